/*
 * Declares the contracts home page and the parts it is built from. Contracts from the shared state
 * pass through contractsForFilter() into ContractListModel, and ContractCardDelegate paints them
 * using the lines contractCardLines() works out. The filtering and line functions are free
 * functions that need no widget.
 */
#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QWidget>

#include <vector>

#include "app/core/di/provider_scope.h"
#include "app/features/contracts/domain/contract.h"

class GoldCtaButton;
class QListView;
class QStackedWidget;
class QVBoxLayout;
class QHBoxLayout;
class QLabel;
class AppRouter;
struct ContractCenterState;

// The numeric values end up in the chips' object names, so the order matters.
enum class ContractFilter { all, pending, active, draft, closed };

// The contracts the filter shows, in list order.
std::vector<Contract> contractsForFilter(ContractFilter filter, const std::vector<Contract>& contracts);
QString contractFilterLabel(ContractFilter filter);

// What a card says under its title.
struct ContractCardLines {
    // Never set together with withLine.
    bool awaitsParty = false;        // "Waiting for the other party to join"
    std::optional<QString> withLine;  // "With: <name>"
    std::optional<QString> progress;  // signatures (and witnesses), drafts and pending only
    std::optional<QString> amount;
};
ContractCardLines contractCardLines(const Contract& contract, const QString& userId);

class ContractListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // Returns the contract's id from data().
    enum Role { contractIdRole = Qt::UserRole + 1 };
    using QAbstractListModel::QAbstractListModel;
    void setContracts(std::vector<Contract> contracts, QString userId);
    // Throws std::out_of_range for a bad row. The reference is valid only until the next
    // setContracts().
    const Contract& at(int row) const { return contracts_.at(std::size_t(row)); }
    const QString& userId() const { return userId_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<Contract> contracts_;
    QString userId_;
};

// Paints one contract card per row.
class ContractCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Keeps only the filter as its own state; the contracts belong to the contract center controller.
class ContractsHomeScreen : public QWidget {
    Q_OBJECT
public:
    explicit ContractsHomeScreen(di::ProviderContainer& container, QWidget* parent = nullptr);

    ContractFilter filter() const { return filter_; }
    void setFilter(ContractFilter filter);
    ContractListModel* model() const { return model_; }
    // Takes a row of the filtered model.
    void openContract(int row);
    void back();

private:
    void rebuild(const ContractCenterState& state);
    QCoro::Task<void> openCreate();
    AppRouter* router() const;

    di::ProviderContainer& container_;
    ContractFilter filter_ = ContractFilter::all;
    QStackedWidget* body_;
    QWidget* loadingPage_;
    QWidget* errorPage_;
    QWidget* listPage_;
    QLabel* pendingCount_;
    QLabel* activeCount_;
    QHBoxLayout* filterBar_;
    // Parallel to the filter array in the source file, index by index.
    std::vector<class QPushButton*> filterChips_;
    // Switches between emptyBlock_ and list_ inside listPage_.
    QStackedWidget* listArea_;
    QWidget* emptyBlock_;
    QLabel* emptyTitle_;
    QLabel* emptyBody_;
    QListView* list_;
    ContractListModel* model_;
    GoldCtaButton* createBar_;
    // Holds the state subscription that drives rebuild().
    di::Bindings bindings_{this};
};

QWidget* buildContractsHomeScreen(di::ProviderContainer& container);
