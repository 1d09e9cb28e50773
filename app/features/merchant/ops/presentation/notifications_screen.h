#pragma once

// "My alerts": the merchant's alerts as painted cards, each able to mark itself read or mute
// its kind (critical kinds excepted), with a switch between all and unread alerts.

#include <QAbstractListModel>
#include <QHash>
#include <QListView>
#include <QStyledItemDelegate>

#include <optional>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/widgets/painted_action_buttons.h"
#include "app/features/merchant/ops/domain/ops_records.h"

namespace alert_card {
// The title: the alert's title, else its category.
QString title(const MerchantNotification& n);
// The date part of the time text: up to the first "T", whole without one.
std::optional<QString> dateText(const MerchantNotification& n);
bool offersMarkRead(const MerchantNotification& n);
bool offersMute(const MerchantNotification& n);
QString markReadLabel();
QString muteLabel();
QString criticalNote();
// The card's error after a failed mute: its own text for a critical kind, else the server's
// refusal text, else the generic one.
QString muteFailure(const std::exception_ptr& error);
}  // namespace alert_card

// One card's own state: busy while its call runs, and its last failure.
struct AlertCardState {
    bool busy = false;
    QString error;
};

class AlertsModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setAlerts(std::vector<MerchantNotification> alerts);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const MerchantNotification& alert(int row) const { return alerts_[std::size_t(row)]; }
    AlertCardState state(const QString& id) const { return states_.value(id); }
    void setState(const QString& id, AlertCardState s);
    int rowOf(const QString& id) const;

private:
    std::vector<MerchantNotification> alerts_;
    QHash<QString, AlertCardState> states_;  // kept across reloads by id
};

enum class AlertButton { markRead, mute };

class AlertCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kGap = 8;
    explicit AlertCardDelegate(AlertsModel* model, QObject* parent = nullptr);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QRect buttonRect(const QRect& card, Qt::LayoutDirection dir, int row, AlertButton which) const;
    // What the card paints that a keyboard and a screen reader reach: "markRead_", "mute_",
    // "criticalNote_" and "notifError_", each followed by the alert's id.
    std::vector<PaintedAction> paintedActions(const QRect& card, Qt::LayoutDirection dir, int row) const;

private:
    struct Layout;
    Layout layoutFor(const QRect& card, Qt::LayoutDirection dir, int row) const;
    AlertsModel* model_;
};

class AlertsView : public QListView {
    Q_OBJECT
public:
    explicit AlertsView(QWidget* parent = nullptr);
    AlertsModel* alerts() const { return model_; }
    std::optional<QPoint> buttonPoint(int row, AlertButton which) const;

Q_SIGNALS:
    void pressed(const MerchantNotification& alert, AlertButton which);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    AlertsModel* model_;
    AlertCardDelegate* delegate_;
};

QWidget* makeMerchantNotificationsScreen(di::ProviderContainer& c);
