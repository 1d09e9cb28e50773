#pragma once

// The Movements tab: the report card and balances of the first page, the range, export and
// category controls, then the loaded days as rows of one list model drawn by one painted
// delegate (day headers, entries, the end line).

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/features/merchant/books/presentation/ledger_movements_state.h"

namespace platform {
class PrivateFiles;
class ShareService;
}  // namespace platform
class QStackedLayout;
class QVBoxLayout;

// Writes the statement as an owner-only file in a fresh private folder, hands it to the share
// service and removes it once the hand-off is over. The failure's text (the server's refusal
// text when there is one), or nothing on success or dismissal.
QCoro::Task<std::optional<QString>> shareLedgerStatement(std::shared_ptr<platform::PrivateFiles> files,
                                                         std::shared_ptr<platform::ShareService> share, QPointer<QWidget> host,
                                                         QString csv);

// A row's texts shaped for one width, direction, font and language (the delegate's).
struct LedgerMovementsRowTexts;

class LedgerMovementsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Kind { header, day, entry, loadingMore, end, empty };
    enum Role { KindRole = Qt::UserRole + 1, KeyRole };
    struct Row {
        Kind kind = Kind::header;
        int day = -1;
        int entry = -1;
        QString key;  // the entry's id or the day's date, so unchanged rows are kept
        bool operator==(const Row&) const = default;
    };

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Shows these days under the header; rows that stay the same are kept in place, so a
    // further page only adds rows below.
    void setDays(const std::vector<LedgerDay>& days, bool loadingMore, bool atEnd);
    const Row& rowAt(int row) const { return rows_[std::size_t(row)]; }
    const LedgerDay& dayAt(int i) const { return days_[std::size_t(i)]; }
    const MerchantLedgerEntry* entryAt(int row) const;
    // The row of an entry id; -1 when absent.
    int rowOfEntry(const QString& id) const;
    // The delegate keeps a row's shaped texts here until the rows are set again.
    std::shared_ptr<const LedgerMovementsRowTexts>& textsOf(int row) const;

private:
    std::vector<Row> rows_{Row{}};
    std::vector<LedgerDay> days_;
    mutable std::vector<std::shared_ptr<const LedgerMovementsRowTexts>> texts_;
};

class LedgerMovementsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit LedgerMovementsDelegate(std::function<int(int)> headerHeight, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), headerHeight_(std::move(headerHeight)) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void headerResized(const QModelIndex& index) { Q_EMIT sizeHintChanged(index); }

private:
    std::function<int(int)> headerHeight_;
};

class LedgerMovementsView : public QWidget {
    Q_OBJECT
public:
    LedgerMovementsView(di::ProviderContainer& c, QWidget* parent = nullptr);
    LedgerMovementsState& state() { return *state_; }
    LedgerMovementsModel* model() const { return model_; }
    QListView* list() const { return list_; }
    // The export button's action.
    void exportStatement();
    void openEntry(const MerchantLedgerEntry& entry);

private:
    void apply();
    void rebuildHeader();
    void checkNearEnd();
    static QCoro::Task<> pickRange(QPointer<LedgerMovementsView> self);
    static QCoro::Task<> runExport(QPointer<LedgerMovementsView> self, di::ProviderContainer* c, QString csv);

    di::ProviderContainer* container_;
    std::unique_ptr<LedgerMovementsState> state_;
    QStackedLayout* stack_ = nullptr;
    QWidget* loadingPage_ = nullptr;
    QWidget* messageHolder_ = nullptr;
    QVBoxLayout* messageLayout_ = nullptr;
    QListView* list_ = nullptr;
    LedgerMovementsModel* model_ = nullptr;
    LedgerMovementsDelegate* delegate_ = nullptr;
    QWidget* header_ = nullptr;
    QVBoxLayout* headerLayout_ = nullptr;
    int window_ = 0;
    int shownPageSerial_ = -1;
    bool exporting_ = false;
    di::Bindings bindings_{this};
};
