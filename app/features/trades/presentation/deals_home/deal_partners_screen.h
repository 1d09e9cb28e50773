#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QWidget>

#include <optional>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/features/trades/data/trade_repository_provider.h"
#include "app/features/trades/domain/trade_records.h"

class QButtonGroup;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;

// The people the user completed deals with; `true` gives only the customers who have not
// come back for a month. One member per flag, dropped when no screen watches it.
extern const di::FutureProviderFamily<std::vector<TradePartnerDto>, bool> dealPartnersProvider;

class DealPartnersModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { keyRole = Qt::UserRole + 1, accountRole, nameRole, detailsRole };
    void setPartners(std::vector<TradePartnerDto> partners);
    const std::vector<TradePartnerDto>& partners() const { return partners_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<TradePartnerDto> partners_;
};

// One painted card per partner; the "New deal" button at the row's end is part of the paint.
class DealPartnerDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kRowHeight = 76;
    static constexpr int kGap = 12;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    static QRect buttonRect(const QRect& row, Qt::LayoutDirection direction);
    static QString buttonLabel();
Q_SIGNALS:
    void newDealPressed(int row);
};

// "People I dealt with".
class DealPartnersScreen : public QWidget {
    Q_OBJECT
public:
    // `shown` puts a list on screen as it is, without asking the server (screenshots).
    DealPartnersScreen(di::ProviderContainer& container, bool lapsed,
                       std::optional<std::vector<TradePartnerDto>> shown = std::nullopt, QWidget* parent = nullptr);
    bool lapsed() const { return lapsed_; }
    void setLapsed(bool lapsed);
    DealPartnersModel* model() const { return model_; }
    // Opens the create-deal page with this partner's account (and trimmed name).
    void openNewDeal(int row);
    void refresh();

private:
    void watch();
    void show(const di::AsyncValue<std::vector<TradePartnerDto>>& value);
    void showList(const std::vector<TradePartnerDto>& partners);
    di::ProviderContainer& container_;
    bool lapsed_;
    bool fixed_ = false;
    QStackedWidget* body_;
    QWidget* loadingPage_;
    QWidget* errorPage_;
    QWidget* emptyPage_;
    QWidget* listPage_;
    QLabel* emptyText_;
    QLabel* explanation_;
    QList<QPushButton*> chips_;
    QListView* list_;
    DealPartnersModel* model_;
    di::Subscription sub_;
};
