/*
 * Builds the merchant's alerts page, whose cards are painted by a delegate instead of being
 * widgets. Loaded alerts enter AlertsModel through setAlerts, and the delegate's layoutFor then
 * supplies the one geometry that sizing, painting, mouse hits and keyboard actions share. A press
 * leaves AlertsView as the pressed signal and starts alertAct, which marks the card busy, awaits
 * the repository and writes the outcome back under the alert's id. Because the result is addressed
 * by id and not by row, a reload in the middle of a call does not send it to the wrong card.
 */
#include "app/features/merchant/ops/presentation/notifications_screen.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/merchant/ops/data/merchant_store_ops_repository.h"
#include "app/features/merchant/ops/presentation/ops_list_pane.h"
#include "app/features/merchant/ops/presentation/ops_ui.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace alert_card {

QString title(const MerchantNotification& n) { return n.title ? *n.title : n.category; }

std::optional<QString> dateText(const MerchantNotification& n) {
    if (!n.at) return std::nullopt;
    const qsizetype t = n.at->indexOf(QLatin1Char('T'));
    // With the "T" at index 10 the first ten characters stay; indexOf gives -1 when there is none,
    // and the text is then returned whole.
    return t < 0 ? *n.at : n.at->left(t);
}

bool offersMarkRead(const MerchantNotification& n) { return !n.read; }
bool offersMute(const MerchantNotification& n) { return !n.isCritical(); }
QString markReadLabel() { return tr2(QStringLiteral("علّمه مقروءًا"), QStringLiteral("Mark read")); }
QString muteLabel() { return tr2(QStringLiteral("أسكِت هذا النوع"), QStringLiteral("Mute this kind")); }
QString criticalNote() { return tr2(QStringLiteral("حرجٌ — يصلك دائمًا"), QStringLiteral("Critical — always delivered")); }

QString muteFailure(const std::exception_ptr& error) {
    // merchantCode is empty for a failure that is not a MerchantDataException. An empty optional
    // never equals a string, so such failures go on to refusalOr.
    if (ops_ui::merchantCode(error) == QStringLiteral("critical_not_muteable"))
        return tr2(QStringLiteral("التنبيهات الحرجة لا تُسكَت."), QStringLiteral("Critical alerts cannot be muted."));
    return ops_ui::refusalOr(error, ops_text::saveFailed());
}

}  // namespace alert_card

void AlertsModel::setAlerts(std::vector<MerchantNotification> alerts) {
    // A full reset makes the view forget its rows and their heights, both of which may differ in
    // the new list. states_ is left alone, so a card whose call is running when a reload lands is
    // still busy afterwards.
    beginResetModel();
    alerts_ = std::move(alerts);
    endResetModel();
}

// The list is flat: a valid parent is a row, and rows have no children.
int AlertsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(alerts_.size()); }

QVariant AlertsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    // The delegate paints from alert() directly, so these roles serve readers of the model other
    // than the painter, such as the view's type-to-search and assistive tools.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return alert_card::title(alert(index.row()));
    return {};
}

void AlertsModel::setState(const QString& id, AlertCardState s) {
    // The state is stored before the row is looked up. An outcome for an alert that is not in the
    // list right now is kept, and just the view update is skipped.
    states_.insert(id, std::move(s));
    const int row = rowOf(id);
    if (row < 0) return;
    // The card's height may change with its error line.
    beginResetModel();
    endResetModel();
}

// Linear search by id; the first match wins, and -1 means the alert is not in the current list.
int AlertsModel::rowOf(const QString& id) const {
    for (std::size_t i = 0; i < alerts_.size(); ++i)
        if (alerts_[i].notificationId == id) return int(i);
    return -1;
}

namespace {

constexpr int kAlertPad = 14;
constexpr int kAlertHead = 22;
constexpr int kAlertButtonH = 32;

QFont alertFont(qreal px, int weight) {
    QFont f;
    // Pixel sizes are whole numbers, so 12.5 becomes 12 and 11.5 becomes 11. Measuring and
    // painting both come through here and therefore round alike.
    f.setPixelSize(int(px));
    f.setWeight(QFont::Weight(weight));
    return f;
}

int alertTextHeight(const QString& text, const QFont& font, int width) {
    if (text.isEmpty()) return 0;
    // The 2000 px are just room for the wrap; the result is the height the wrapped text takes at
    // this width.
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, 2000), Qt::TextWordWrap, text).height();
}

// The 28 px leave 14 px on either side of the centred label.
int alertButtonWidth(const QString& label) { return QFontMetrics(alertFont(13, 700)).horizontalAdvance(label) + 28; }

}  // namespace

// The places of a card's parts. A rect left empty means that the card does not have that part, and
// the painting and action code tests for this with isEmpty instead of repeating the conditions.
struct AlertCardDelegate::Layout {
    QRect head, body, error, markRead, mute, note;
    int height = 0;
};

AlertCardDelegate::AlertCardDelegate(AlertsModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

// Stacks the parts from the top down and derives the height from where they end; the height of
// `card` is not read, which is why sizeHint can pass 0. With a body of 16 px and no error, y goes
// 14, 42 after the head, 64 after the body and 96 after the buttons, and the bottom padding makes
// the height 110.
AlertCardDelegate::Layout AlertCardDelegate::layoutFor(const QRect& card, Qt::LayoutDirection dir, int row) const {
    const MerchantNotification& n = model_->alert(row);
    const AlertCardState s = model_->state(n.notificationId);
    Layout l;
    const QRect inner = card.adjusted(kAlertPad, kAlertPad, -kAlertPad, 0);
    int y = inner.top();
    l.head = QRect(inner.left(), y, inner.width(), kAlertHead);
    y += kAlertHead + 6;
    if (n.body && !n.body->isEmpty()) {
        const int h = alertTextHeight(*n.body, alertFont(13, 400), inner.width());
        l.body = QRect(inner.left(), y, inner.width(), h);
        y += h + 6;
    }
    if (!s.error.isEmpty()) {
        const int h = alertTextHeight(s.error, alertFont(12.5, 600), inner.width());
        l.error = QRect(inner.left(), y, inner.width(), h);
        y += h + 6;
    }
    int x = inner.left();
    // Works in left-to-right offsets and mirrors the finished rect for a right-to-left view. It
    // reads y by reference, so the body and error heights must be added before the first call. A
    // 100 px button moves the next one 108 px along.
    const auto place = [&](int w) {
        const QRect r = QStyle::visualRect(dir, inner, QRect(x, y, w, kAlertButtonH));
        x += w + 8;
        return r;
    };
    if (alert_card::offersMarkRead(n)) l.markRead = place(alertButtonWidth(alert_card::markReadLabel()));
    // A card gets either the mute button or the critical note. The note takes the width left on
    // the row, at least 10 px, and starts at the row's edge when there is no mark-read button.
    if (alert_card::offersMute(n)) l.mute = place(alertButtonWidth(alert_card::muteLabel()));
    else l.note = place(qMax(10, inner.right() - x));
    y += kAlertButtonH;
    l.height = y + kAlertPad - card.top();
    return l;
}

QSize AlertCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The floor of 240 px keeps the word wrap from being measured against a tiny or empty rect,
    // which would give an extremely tall card. kGap is part of the row but not of the card, so
    // whoever starts from a row's rect has to cut it off again.
    const int width = qMax(240, option.rect.width());
    return QSize(width, layoutFor(QRect(0, 0, width, 0), option.direction, index.row()).height + kGap);
}

// Gives an empty rect for a button the card does not offer. An empty QRect contains no point, so
// mouseReleaseEvent can test the hit without asking first whether the button exists.
QRect AlertCardDelegate::buttonRect(const QRect& card, Qt::LayoutDirection dir, int row, AlertButton which) const {
    const Layout l = layoutFor(card, dir, row);
    return which == AlertButton::markRead ? l.markRead : l.mute;
}

std::vector<PaintedAction> AlertCardDelegate::paintedActions(const QRect& card, Qt::LayoutDirection dir, int row) const {
    const MerchantNotification& n = model_->alert(row);
    const AlertCardState s = model_->state(n.notificationId);
    const Layout l = layoutFor(card, dir, row);
    std::vector<PaintedAction> out;
    // The entries follow the order from the top of the card to the bottom. The key prefixes must
    // match those tested in AlertsView; "notifError_" and "criticalNote_" match neither test
    // there, so activating such a text emits nothing.
    if (!l.error.isEmpty()) out.push_back({QStringLiteral("notifError_") + n.notificationId, s.error, l.error, true, true});
    if (!l.markRead.isEmpty()) out.push_back({QStringLiteral("markRead_") + n.notificationId, alert_card::markReadLabel(), l.markRead, !s.busy});
    if (!l.mute.isEmpty()) out.push_back({QStringLiteral("mute_") + n.notificationId, alert_card::muteLabel(), l.mute, !s.busy});
    if (!l.note.isEmpty()) out.push_back({QStringLiteral("criticalNote_") + n.notificationId, alert_card::criticalNote(), l.note, true, true});
    return out;
}

void AlertCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int row = index.row();
    const MerchantNotification& n = model_->alert(row);
    const AlertCardState s = model_->state(n.notificationId);
    const Qt::LayoutDirection dir = option.direction;
    const QRect card = option.rect.adjusted(0, 0, 0, -kGap);
    const Layout l = layoutFor(card, dir, row);
    const Qt::Alignment start = ops_ui::startAlign(dir);
    // The painter is shared with the other rows, so the pen, brush, font, hint and layout
    // direction set below have to be undone at the end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QColor border = n.read ? domain_look::panelBorder() : ops_look::accent();
    if (!n.read) border.setAlphaF(0.55);
    p->setPen(QPen(border, 1));
    p->setBrush(domain_look::panelFill());
    // The half pixel inset puts the 1 px pen on pixel centres; on whole coordinates antialiasing
    // would smear it over two pixels.
    p->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);

    const bool critical = n.isCritical();
    const QRect icon = QStyle::visualRect(dir, l.head, QRect(l.head.left(), l.head.top() + 1, 20, 20));
    symbols::paint(*p, critical ? u"priority_high" : u"notifications_none", QRectF(icon), critical ? ops_look::danger() : ops_look::muted());
    // Stays 0 without a date, which hands that width to the title.
    int dateW = 0;
    if (const auto date = alert_card::dateText(n)) {
        p->setFont(alertFont(11.5, 500));
        dateW = p->fontMetrics().horizontalAdvance(*date) + 6;
        // QRect::right() is left + width - 1, hence the + 1 that makes the box end exactly at the
        // head's edge.
        const QRect box = QStyle::visualRect(dir, l.head, QRect(l.head.right() - dateW + 1, l.head.top(), dateW, kAlertHead));
        p->setPen(ops_look::muted());
        // The date is drawn left to right in an Arabic view too, so its digit groups keep their
        // order. The direction is put back before the title is drawn.
        p->setLayoutDirection(Qt::LeftToRight);
        p->drawText(box, Qt::AlignVCenter | Qt::AlignHCenter, *date);
        p->setLayoutDirection(dir);
    }
    p->setFont(alertFont(14, 700));
    p->setPen(domain_look::textMain());
    // The 28 px are the 20 px icon and 8 px of space. A 300 px head with dateW 66 leaves 300 - 28
    // - 66 - 6 = 200 px, and a longer title is elided.
    const QRect titleBox = QStyle::visualRect(dir, l.head, QRect(l.head.left() + 28, l.head.top(), l.head.width() - 28 - dateW - 6, kAlertHead));
    p->drawText(titleBox, Qt::AlignVCenter | start, p->fontMetrics().elidedText(alert_card::title(n), Qt::ElideRight, titleBox.width()));
    if (!l.body.isEmpty()) {
        // This font has to equal the one layoutFor measured with, or the wrapped text would not
        // fit its rect; the same holds for the error below. l.body is non-empty only if layoutFor
        // found a body, so the optional holds a value here.
        p->setFont(alertFont(13, 400));
        p->setPen(domain_look::textSecondary());
        p->drawText(l.body, Qt::TextWordWrap | start, *n.body);
    }
    if (!l.error.isEmpty()) {
        p->setFont(alertFont(12.5, 600));
        p->setPen(ops_look::danger());
        p->drawText(l.error, Qt::TextWordWrap | start, s.error);
    }
    // Draws one outlined pill, or nothing for an empty rect. While the card is busy the label has
    // alpha 0.4 and the edge 0.4 * 0.6 = 0.24, the same state in which presses are ignored.
    const auto button = [&](const QRect& r, const QString& label, const QColor& color) {
        if (r.isEmpty()) return;
        QColor c = color;
        if (s.busy) c.setAlphaF(0.4);
        QColor edge = c;
        edge.setAlphaF(c.alphaF() * 0.6);
        p->setPen(QPen(edge, 1));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), kAlertButtonH / 2.0, kAlertButtonH / 2.0);
        p->setFont(alertFont(13, 700));
        p->setPen(c);
        p->drawText(r, Qt::AlignCenter, label);
    };
    button(l.markRead, alert_card::markReadLabel(), ops_look::accent());
    button(l.mute, alert_card::muteLabel(), domain_look::textSecondary());
    if (!l.note.isEmpty()) {
        p->setFont(alertFont(12.5, 600));
        p->setPen(ops_look::danger());
        p->drawText(l.note, Qt::AlignVCenter | start, p->fontMetrics().elidedText(alert_card::criticalNote(), Qt::ElideRight, l.note.width()));
    }
    p->restore();
}

AlertsView::AlertsView(QWidget* parent) : QListView(parent) {
    setObjectName(QStringLiteral("merchantAlertsList"));
    setAccessibleName(tr2(QStringLiteral("التنبيهات"), QStringLiteral("Alerts")));
    // Model and delegate come first because the callbacks further down use both; each has the view
    // as its parent and is deleted with it.
    model_ = new AlertsModel(this);
    delegate_ = new AlertCardDelegate(model_, this);
    setModel(model_);
    setItemDelegate(delegate_);
    setResizeMode(QListView::Adjust);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Ends the viewport 72 px above the view's lower edge, so rows do not scroll into that strip.
    setViewportMargins(0, 0, 0, 72);
    // Opens the painted buttons to keyboard and screen reader. The first callback lists a row's
    // actions on the card rect, without the gap, and the second turns an action's key back into
    // the signal a mouse press emits.
    new PaintedActionButtons(
        this,
        [this](const QModelIndex& index, const QRect& rowRect) {
            return delegate_->paintedActions(rowRect.adjusted(0, 0, 0, -AlertCardDelegate::kGap), layoutDirection(), index.row());
        },
        [this](const QModelIndex& index, const QString& key) {
            const MerchantNotification& n = model_->alert(index.row());
            // The same busy test as in mouseReleaseEvent: neither way of pressing may start a
            // second call for a card while its first one runs.
            if (model_->state(n.notificationId).busy) return;
            if (key.startsWith(u"markRead_")) Q_EMIT pressed(n, AlertButton::markRead);
            else if (key.startsWith(u"mute_")) Q_EMIT pressed(n, AlertButton::mute);
        });
}

// The centre of a painted button in viewport coordinates, or nothing if the card does not offer
// it.
std::optional<QPoint> AlertsView::buttonPoint(int row, AlertButton which) const {
    const QRect r = delegate_->buttonRect(visualRect(model_->index(row)).adjusted(0, 0, 0, -AlertCardDelegate::kGap), layoutDirection(), row, which);
    if (r.isEmpty()) return std::nullopt;
    return r.center();
}

// Finds the card under the pointer and compares the point with the rects that paint uses. A
// release on a busy card, or outside both buttons, goes to the base class as usual.
void AlertsView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (index.isValid() && !model_->state(model_->alert(index.row()).notificationId).busy) {
        const QRect card = visualRect(index).adjusted(0, 0, 0, -AlertCardDelegate::kGap);
        for (AlertButton which : {AlertButton::markRead, AlertButton::mute}) {
            if (delegate_->buttonRect(card, layoutDirection(), index.row(), which).contains(at)) {
                // Return straight after the signal: alertAct resets the model while handling it,
                // after which `index` is stale.
                Q_EMIT pressed(model_->alert(index.row()), which);
                return;
            }
        }
    }
    QListView::mouseReleaseEvent(event);
}

void AlertsView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // Card heights depend on the wrap width, so a resize has to measure the rows again. The
    // delayed form folds several resizes into one layout pass.
    scheduleDelayedItemsLayout();
}

namespace {

// Runs one card's call from busy to outcome. The alert is taken by value because the signal passes
// a reference into the model, which a reload during the await may replace; the view is a QPointer
// because the page may close in the meantime.
QCoro::Task<> alertAct(QPointer<AlertsView> view, di::ProviderContainer* c, MerchantNotification alert, AlertButton which) {
    const QString id = alert.notificationId;
    // The view has just emitted the press, so it needs no check before the first co_await. An
    // error from an earlier try is cleared here too.
    view->alerts()->setState(id, AlertCardState{true, QString()});
    QPointer<QWidget> snackHost = view->window();
    std::shared_ptr<MerchantStoreOpsRepository> repo = c->read(merchantStoreOpsRepositoryProvider);
    // Made before the await and used after it in place of the raw pointer, which is not touched
    // again.
    const di::LiveContainer live(c);
    std::exception_ptr failure;
    try {
        if (which == AlertButton::markRead) {
            auto t = repo->markRead(id);
            co_await std::move(t);
        } else {
            auto t = repo->setMuted(alert.category, true);
            co_await std::move(t);
        }
    } catch (...) {
        // Keep the failure and leave the handler, so that success and failure both pass the check
        // on the view below.
        failure = std::current_exception();
    }
    // Comes before the view check: the alert has been marked even if the page is gone, so the
    // loaded list is out of date either way.
    if (!failure && which == AlertButton::markRead) live.invalidate(merchantNotificationsProvider);
    if (!view) co_return;
    if (failure) {
        // Clearing busy allows another try. A failed mute can name its reason, while a failed
        // mark-read shows the general text.
        view->alerts()->setState(id, AlertCardState{false, which == AlertButton::mute ? alert_card::muteFailure(failure) : ops_text::saveFailed()});
        co_return;
    }
    // A default state has neither busy nor error, which makes the card idle again.
    view->alerts()->setState(id, AlertCardState{});
    // A muted kind stays on screen; the list is not reloaded.
    if (which == AlertButton::mute && snackHost) showAppSnack(snackHost, tr2(QStringLiteral("أُسكِت هذا النوع."), QStringLiteral("That kind is muted.")));
}

// Wires view, provider and actions into one pane. The callbacks keep the container's address, so
// the container has to outlive the pane.
QWidget* alertsPane(di::ProviderContainer& c) {
    auto* view = new AlertsView;
    di::ProviderContainer* container = &c;
    OpsListPane<MerchantNotification>::Options o;
    o.provider = &merchantNotificationsProvider;
    o.list = view;
    o.show = [view](const std::vector<MerchantNotification>& alerts) { view->alerts()->setAlerts(alerts); };
    o.emptyText = [container] {
        // Read when the message is built, so an empty list is explained by the filter in force at
        // that moment.
        return container->read(merchantUnreadOnlyProvider) ? tr2(QStringLiteral("قرأت كلّ شيء."), QStringLiteral("You have read everything."))
                                                           : tr2(QStringLiteral("لا تنبيهات."), QStringLiteral("No alerts."));
    };
    auto* pane = new OpsListPane<MerchantNotification>(c, std::move(o));
    pane->setObjectName(QStringLiteral("merchantAlertsBody"));
    QPointer<AlertsView> guarded = view;
    QObject::connect(view, &AlertsView::pressed, pane, [guarded, container](const MerchantNotification& n, AlertButton which) {
        // The task handle is dropped and the coroutine runs on by itself. No caller receives its
        // exceptions, which is why alertAct catches those of the repository call.
        auto t = alertAct(guarded, container, n, which);
        Q_UNUSED(t);
    });
    return pane;
}

// The app bar's filter: all alerts or unread ones only.
class AlertsFilterButton : public QToolButton {
public:
    explicit AlertsFilterButton(di::ProviderContainer& c) {
        setObjectName(QStringLiteral("toggleUnread"));
        setAutoRaise(true);
        setCursor(Qt::PointingHandCursor);
        di::ProviderContainer* container = &c;
        // The click just flips the provider. Icon and tooltip follow through the binding below, so
        // they also follow a change made elsewhere.
        QObject::connect(this, &QToolButton::clicked, this, [container] {
            const bool now = container->read(merchantUnreadOnlyProvider);
            container->read(merchantUnreadOnlyProvider.notifier)->set(!now);
        });
        di::bindTo<bool>(bindings_, c, merchantUnreadOnlyProvider, [this](const bool& unreadOnly) {
            // Icon and tooltip tell what the next click does, not what is shown now: with the
            // unread filter on they offer to show all.
            symbols::setGlyph(this, unreadOnly ? u"filter_list_off" : u"filter_list", 20);
            setToolTip(unreadOnly ? tr2(QStringLiteral("اعرض الكلّ"), QStringLiteral("Show all"))
                                  : tr2(QStringLiteral("غير المقروء فقط"), QStringLiteral("Unread only")));
        });
    }

private:
    di::Bindings bindings_{this};
};

}  // namespace

// Assembles the page from the pane and the filter button. The two do not know each other; they
// meet in merchantUnreadOnlyProvider, which the button writes and the empty message reads.
QWidget* makeMerchantNotificationsScreen(di::ProviderContainer& c) {
    WorkspaceScaffoldOptions frame;
    frame.title = tr2(QStringLiteral("تنبيهاتي"), QStringLiteral("My alerts"));
    frame.body = alertsPane(c);
    frame.actions = {new AlertsFilterButton(c)};
    frame.currentKey = QStringLiteral("merchant.notifications");
    auto* page = new WorkspaceScaffold(c, frame);
    page->setObjectName(QStringLiteral("merchantNotificationsScreen"));
    return page;
}
