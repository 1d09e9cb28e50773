/*
 * Shows the notification centre: a title bar, filter chips and a list drawn by a delegate. State
 * from the notifications controller reaches rebuild through a binding; rebuild picks one of four
 * pages, filters and groups the items, and hands the groups to the model, from which the delegate
 * paints each row. A chip click changes filter_ and runs rebuild again on the state already held.
 * A row click sends the group's unread ids to the controller and then follows its destination, and
 * the first show asks for a refresh.
 */
#include "app/features/notifications/presentation/screens/notifications_screen.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/l10n/shown_dates.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_text_style.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_icons.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/flow_layout.h"
#include "app/core/widgets/state_message.h"
#include "app/core/widgets/home_icons.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/features/notifications/domain/app_push_destination.h"

namespace {

struct NotificationCategoryLook {
    HomeIcon icon;
    QColor tone;
};

// Several categories share a tone, such as deal, shipping and inspection, and identity and
// security share an icon, so neither identifies a category by itself.
NotificationCategoryLook categoryLook(NotificationCategory c) {
    using C = NotificationCategory;
    switch (c) {
    case C::money: return {HomeIcon::wallet, QColor(0x4DD2B5)};
    case C::deal: return {HomeIcon::handshake, QColor(0xAF8B3A)};
    case C::dispute: return {HomeIcon::gavel, QColor(0xE59B47)};
    case C::identity: return {HomeIcon::shield, QColor(0x6FA8E0)};
    case C::security: return {HomeIcon::shield, QColor(0xE26B6B)};
    case C::chat: return {HomeIcon::chat, QColor(0x9B7BD4)};
    case C::rating: return {HomeIcon::star, QColor(0xD4B074)};
    case C::social: return {HomeIcon::comment, QColor(0xFF5470)};
    case C::marketing: return {HomeIcon::tag, QColor(0xD4B074)};
    case C::shipping: return {HomeIcon::truck, QColor(0xAF8B3A)};
    case C::inspection: return {HomeIcon::search, QColor(0xAF8B3A)};
    case C::contract: return {HomeIcon::document, QColor(0xAF8B3A)};
    case C::company: return {HomeIcon::building, QColor(0x6FA8E0)};
    case C::work: return {HomeIcon::briefcase, QColor(0xAF8B3A)};
    case C::promotion: return {HomeIcon::megaphone, QColor(0xD4B074)};
    case C::vault: return {HomeIcon::folder, QColor(0xAF8B3A)};
    case C::system: return {HomeIcon::bell, QColor(0xA8B0C0)};
    }
    return {HomeIcon::bell, QColor(0xA8B0C0)};
}

QString notificationsTitle() { return tr2(QStringLiteral("الإشعارات"), QStringLiteral("Notifications")); }

enum NotificationRoles { kGroupRole = Qt::UserRole + 1 };

}  // namespace

// Gives relative wording while agoWithinWeek yields some, otherwise a zero-padded date: month 3 is
// written 03 and day 9 is written 09.
QString notificationTimeAgo(const QDateTime& createdAt, const QDateTime& now) {
    const QString recent = shown::agoWithinWeek(createdAt, now);
    if (!recent.isEmpty()) return recent;
    // From a week on, the date as year-month-day: the notification centre's own form.
    const QDate d = createdAt.date();
    return QStringLiteral("%1-%2-%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

// A full reset, since the new groups may share nothing with the old; views forget their selection
// and current row.
void NotificationGroupsModel::setGroups(std::vector<AppNotificationGroup> groups) {
    beginResetModel();
    groups_ = std::move(groups);
    endResetModel();
}

QVariant NotificationGroupsModel::data(const QModelIndex& index, int role) const {
    // rowCount is compared too, because an index held from before a reset can point past the end.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const AppNotificationGroup& g = group(index.row());
    // The delegate draws the rows from the group itself, so this text serves accessibility and
    // keyboard search; a missing title becomes the page title.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return g.latest().title.value_or(notificationsTitle());
    if (role == kGroupRole) return index.row();
    return {};
}

// Heights fit what paint draws. With a body the time line starts at 34 + 22 = 56 and is 18 high,
// ending at 74 of 88; without one it ends at 34 + 18 = 52 of 68. Change both methods together.
QSize NotificationTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const NotificationGroupsModel*>(index.model());
    const bool body = model && model->group(index.row()).latest().body.has_value();
    return QSize(option.rect.width(), body ? 88 : 68);
}

void NotificationTileDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const NotificationGroupsModel*>(index.model());
    if (!model) return;
    const AppNotificationGroup& g = model->group(index.row());
    const AppNotification& n = g.latest();
    // Category, title, body and time come from g.latest(), while the unread mark and the figure in
    // the pill cover the whole group.
    const NotificationCategoryLook look = categoryLook(notification_category::forNotification(n.eventType, n.data));
    const bool unread = g.unreadCount() > 0;
    const bool rtl = option.direction == Qt::RightToLeft;
    const QRect r = option.rect;
    // The view shares one painter among its rows, so pen, brush and font must be put back at the
    // end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (unread) p->fillRect(r, QColor(0xAF, 0x8B, 0x3A, 18));
    p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QColor(255, 255, 255, 18));
    // Mirrors an x measured from the start edge.
    const auto x = [&](qreal fromStart, qreal w) { return rtl ? r.right() - fromStart - w : r.left() + fromStart; };
    // start walks from the reading edge: 16 margin, 8 dot and 8 gap put the circle at 32; its 38
    // and a gap of 12 put the text at 82. A row 400 wide leaves 400 - 82 - 16 = 302 for text.
    // Mirrored, with the row at 0 and right() at 399, the dot lands at 399 - 16 - 8 = 375.
    qreal start = 16;
    if (unread) {
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0xAF8B3A));
        p->drawEllipse(QRectF(x(start, 8), r.top() + 24, 8, 8));
    }
    // Added for read rows as well, so circles and titles line up whether or not the dot is drawn.
    start += 8 + 8;
    const QRectF circle(x(start, 38), r.top() + 10, 38, 38);
    QColor fill = look.tone;
    fill.setAlphaF(0.18);
    p->setPen(Qt::NoPen);
    p->setBrush(fill);
    p->drawEllipse(circle);
    paintTintedIcon(*p, homeIcon(look.icon), circle.adjusted(10, 10, -10, -10), look.tone);
    start += 38 + 12;
    const qreal textWidth = r.width() - start - 16;
    // Without AlignAbsolute Qt swaps left and right when the painter's layout is right to left,
    // which would reverse the choice made here.
    const Qt::Alignment align = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    const QString title = n.title.value_or(notificationsTitle());
    QFont tf = AppTextStyle{14.5, unread ? 800 : 600}.font(title);
    p->setFont(tf);
    p->setPen(QColor(0xF1, 0xF2, 0xF6));
    qreal pillWidth = 0;
    QString count;
    // A single notification gets no figure, and pillWidth stays 0 so the title may take the whole
    // width.
    if (g.items.size() >= 2) {
        count = QString::number(g.items.size());
        QFont pf = AppTextStyle{11, 800}.font(count);
        pillWidth = QFontMetricsF(pf).horizontalAdvance(count) + 14;
    }
    // With 302 of text width and a pill 21 wide, the title may use 302 - 29 = 273.
    const qreal titleRoom = textWidth - (pillWidth > 0 ? pillWidth + 8 : 0);
    const QString shownTitle = QFontMetricsF(tf).elidedText(title, Qt::ElideRight, titleRoom);
    // Two units of slack keep rounding from clipping the last letter; min stops that slack from
    // pushing the pill out of the row.
    const qreal titleW = std::min(titleRoom, QFontMetricsF(tf).horizontalAdvance(shownTitle) + 2);
    p->drawText(QRectF(x(start, titleW), r.top() + 10, titleW, 22), align, shownTitle);
    if (!count.isEmpty()) {
        // The pill follows the end of the shown title rather than the row's far edge, so titleW
        // and not titleRoom places it.
        const QRectF pill(x(start + titleW + 8, pillWidth), r.top() + 12, pillWidth, 18);
        QColor pc = look.tone;
        pc.setAlphaF(0.25);
        p->setBrush(pc);
        p->drawRoundedRect(pill, 9, 9);
        // The pill is the tone at a quarter: its figure takes the tone only as deep as still reads there.
        p->setPen(readableOnTint(look.tone, 0.25, AppPalette::dark()));
        p->setFont(AppTextStyle{11, 800}.font(count));
        p->drawText(pill, Qt::AlignCenter, count);
    }
    qreal y = r.top() + 34;
    if (n.body) {
        QFont bf = AppTextStyle{13, 400}.font(*n.body);
        p->setFont(bf);
        p->setPen(QColor(0xB7, 0xBA, 0xC5));
        p->drawText(QRectF(x(start, textWidth), y, textWidth, 20), align,
                    QFontMetricsF(bf).elidedText(*n.body, Qt::ElideRight, textWidth));
        y += 22;
    }
    const QString time = notificationTimeAgo(n.createdAt, QDateTime::currentDateTime());
    p->setFont(AppTextStyle{11, 400}.font(time));
    p->setPen(QColor(0x8E, 0x91, 0x9C));
    p->drawText(QRectF(x(start, textWidth), y, textWidth, 18), align, time);
    p->restore();
}

NotificationsScreen::NotificationsScreen(di::ProviderContainer& c, QWidget* parent)
    : QWidget(parent), container_(&c), model_(new NotificationGroupsModel(this)) {
    setObjectName(QStringLiteral("notificationsScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 12, 12, 12);
    AppTextStyle ts;
    ts.size = 18;
    ts.weight = 800;
    bar->addWidget(new AppText(notificationsTitle(), ts, this), 1);
    markAll_ = new QPushButton(this);
    markAll_->setObjectName(QStringLiteral("notificationsMarkAll"));
    markAll_->setIcon(homeIcon(HomeIcon::tick));
    markAll_->setFlat(true);
    markAll_->setToolTip(tr2(QStringLiteral("تعليم الكل كمقروء"), QStringLiteral("Mark all read")));
    markAll_->setAccessibleName(markAll_->toolTip());
    connect(markAll_, &QPushButton::clicked, this, [this] {
        auto t = container_->read(notificationsControllerProvider.notifier)->markAllRead();
        Q_UNUSED(t);
    });
    bar->addWidget(markAll_);
    auto* prefs = new QPushButton(this);
    prefs->setObjectName(QStringLiteral("notifications_prefs_entry"));
    prefs->setIcon(homeIcon(HomeIcon::sliders));
    prefs->setFlat(true);
    prefs->setToolTip(tr2(QStringLiteral("تفضيلات الإشعارات"), QStringLiteral("Notification preferences")));
    prefs->setAccessibleName(prefs->toolTip());
    connect(prefs, &QPushButton::clicked, this, [this] {
        // Qt does not support exceptions leaving a slot, so a routing failure ends here.
        try {
            container_->read(goRouterProvider)->pushNamed(QStringLiteral("notification-prefs"));
        } catch (...) {
        }
    });
    bar->addWidget(prefs);
    col->addLayout(bar);

    auto* stackHost = new QWidget(this);
    body_ = new QStackedLayout(stackHost);
    loading_ = new QWidget(stackHost);
    {
        auto* l = new QVBoxLayout(loading_);
        AppTextStyle ls;
        ls.size = 14;
        auto* t = new AppText(QStringLiteral("…"), ls, loading_);
        t->setAlignment(Qt::AlignCenter);
        l->addWidget(t);
    }
    error_ = new StateMessage(homeIcon(HomeIcon::cloudOff),
                              tr2(QStringLiteral("تعذّر تحميل الإشعارات. تحقّق من اتصالك وحاول مرة أخرى."),
                                  QStringLiteral("Couldn't load notifications. Check your connection and try again.")),
                              [this] {
                                  // The outcome comes back as a new state through the binding, so
                                  // the handle is dropped.
                                  auto t = container_->read(notificationsControllerProvider.notifier)->refresh();
                                  Q_UNUSED(t);
                              },
                              StateMessage::Alignment::center, stackHost);
    error_->setObjectName(QStringLiteral("notificationsError"));
    empty_ = new QWidget(stackHost);
    {
        auto* l = new QVBoxLayout(empty_);
        // The stretches split spare height 28 to 72, placing the message above the middle: of 500
        // spare, 140 go above and 360 below.
        l->addStretch(28);
        l->addWidget(new AppIconView(homeIcon(HomeIcon::bell), 40, QColor(0x8E, 0x91, 0x9C), empty_), 0, Qt::AlignHCenter);
        AppTextStyle es;
        es.size = 14;
        auto* t = new AppText(tr2(QStringLiteral("لا توجد إشعارات بعد"), QStringLiteral("No notifications yet")), es, empty_);
        t->setObjectName(QStringLiteral("notificationsEmpty"));
        t->setAlignment(Qt::AlignCenter);
        l->addWidget(t);
        l->addStretch(72);
    }
    listPage_ = new QWidget(stackHost);
    {
        auto* l = new QVBoxLayout(listPage_);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        // The chips keep their whole names; where the window is too narrow for all of them in
        // one row they wrap onto the next from the reading start.
        auto* chips = new QWidget(listPage_);
        chips->setObjectName(QStringLiteral("notificationFilters"));
        chips->setAutoFillBackground(false);
        chipsRow_ = new FlowLayout(chips, 8);
        chipsRow_->setContentsMargins(16, 8, 16, 8);
        struct Chip {
            NotificationFilter f;
            HomeIcon icon;
            QString label;
        };
        // Must keep the order of NotificationFilter: rebuild finds the active chip by comparing
        // its index in chips_ with the enum value, so ratings has to stay at index 4.
        const Chip list[] = {
            {NotificationFilter::all, HomeIcon::infinity, tr2(QStringLiteral("الكل"), QStringLiteral("All"))},
            {NotificationFilter::deals, HomeIcon::handshake, tr2(QStringLiteral("الصفقات"), QStringLiteral("Deals"))},
            {NotificationFilter::chat, HomeIcon::chat, tr2(QStringLiteral("الرسائل"), QStringLiteral("Messages"))},
            {NotificationFilter::money, HomeIcon::wallet, tr2(QStringLiteral("المحفظة"), QStringLiteral("Wallet"))},
            {NotificationFilter::ratings, HomeIcon::star, tr2(QStringLiteral("التقييمات"), QStringLiteral("Ratings"))},
            {NotificationFilter::other, HomeIcon::more, tr2(QStringLiteral("أخرى"), QStringLiteral("Other"))},
        };
        for (const Chip& chip : list) {
            // the icon kept beside its name in either direction, a gap between them
            auto* b = new IconLabelButton(chip.label, chips);
            b->setIcon(homeIcon(chip.icon));
            b->setObjectName(QStringLiteral("notificationFilter_%1").arg(int(chip.f)));
            b->setIconSize(QSize(15, 15));
            b->setCheckable(true);
            b->setCursor(Qt::PointingHandCursor);
            const NotificationFilter f = chip.f;
            connect(b, &QPushButton::clicked, this, [this, f] { selectFilter(f); });
            chipsRow_->addWidget(b);
            chips_.push_back(b);
        }
        l->addWidget(chips);
        auto* divider = new QWidget(listPage_);
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background:rgba(255,255,255,0.08);"));
        l->addWidget(divider);
        list_ = new QListView(listPage_);
        list_->setObjectName(QStringLiteral("notificationsList"));
        list_->setAccessibleName(tr2(QStringLiteral("الإشعارات"), QStringLiteral("Notifications")));
        // The view owns neither the model nor the delegate; their parents, the screen and the
        // list, delete them.
        list_->setModel(model_);
        list_->setItemDelegate(new NotificationTileDelegate(list_));
        list_->setFrameShape(QFrame::NoFrame);
        list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list_->setStyleSheet(QStringLiteral("QListView{background:transparent;padding:8px 0;}"));
        list_->setMouseTracking(true);
        connect(list_, &QListView::clicked, this, [this](const QModelIndex& i) { openRow(i.row()); });
        l->addWidget(list_, 1);
        // Shares the space below the chips with the list; rebuild shows exactly one of the two.
        filteredEmpty_ = new StateMessage(homeIcon(HomeIcon::filterOff),
                                          tr2(QStringLiteral("لا إشعارات في هذا التصنيف بعد."),
                                              QStringLiteral("No notifications in this family yet.")),
                                          {}, StateMessage::Alignment::center, listPage_);
        filteredEmpty_->setObjectName(QStringLiteral("notificationsFilteredEmpty"));
        l->addWidget(filteredEmpty_, 1);
    }
    body_->addWidget(loading_);
    body_->addWidget(error_);
    body_->addWidget(empty_);
    body_->addWidget(listPage_);
    col->addWidget(stackHost, 1);

    // Comes after the pages, chips and model exist, since rebuild uses them all.
    di::bindTo<NotificationsPageValue>(bindings_, c, notificationsControllerProvider, [this](const NotificationsPageValue& v) { rebuild(v); });
}

// Runs for new states and after each chip click, so it can see the same value more than once.
void NotificationsScreen::rebuild(const NotificationsPageValue& v) {
    const NotificationsPage* page = v.valueOrNull();
    // Hidden with no page or an empty one; shown but disabled once nothing is unread.
    markAll_->setVisible(page && !page->items.empty());
    markAll_->setEnabled(page && page->unreadCount > 0);
    // hadError_ limits the message to the moment the error appears. Without it each chip click
    // during a failed state would show it again. With no page held, the error page says it
    // instead.
    if (v.hasError() && !hadError_ && page) {
        // A failed refresh keeps the list and says so.
        showAppSnack(this, tr2(QStringLiteral("تعذّر تحميل الإشعارات. تحقّق من اتصالك وحاول مرة أخرى."),
                               QStringLiteral("Couldn't load notifications. Check your connection and try again.")));
    }
    hadError_ = v.hasError();
    if (!page) {
        body_->setCurrentWidget(v.hasError() ? error_ : loading_);
        return;
    }
    // An empty page has its own message and no chips; a page that is merely emptied by the filter
    // goes on to the list page, where the chips stay within reach.
    if (page->items.empty()) {
        body_->setCurrentWidget(empty_);
        return;
    }
    std::vector<AppNotification> kept;
    // Filtering comes before grouping, so a group's figure and unread state cover only the items
    // the filter kept.
    for (const AppNotification& n : page->items)
        if (notificationFilterMatches(filter_, notification_category::forNotification(n.eventType, n.data))) kept.push_back(n);
    model_->setGroups(groupNotifications(kept));
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        const bool on = int(i) == int(filter_);
        // Qt unchecks a checked chip when it is clicked again; setting each chip here puts the
        // active one back.
        chips_[i]->setChecked(on);
        chips_[i]->setStyleSheet(on ? QStringLiteral("QPushButton{color:#D4B074;font-weight:800;border:1px solid #AF8B3A;"
                                                     "border-radius:14px;padding:4px 10px;}")
                                    : QStringLiteral("QPushButton{color:#B7BAC5;border:1px solid rgba(255,255,255,0.12);"
                                                     "border-radius:14px;padding:4px 10px;}"));
        // Its whole name at the weight it now has; the strip scrolls when they do not all fit.
        chips_[i]->setMinimumWidth(chips_[i]->sizeHint().width());
    }
    list_->setVisible(model_->rowCount() > 0);
    filteredEmpty_->setVisible(model_->rowCount() == 0);
    body_->setCurrentWidget(listPage_);
}

void NotificationsScreen::selectFilter(NotificationFilter filter) {
    filter_ = filter;
    rebuild(container_->read(notificationsControllerProvider));
}

void NotificationsScreen::openRow(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    // Has to be a copy: markReadMany can publish at once, and the rebuild that follows replaces
    // the model's groups while g is still needed for the destination.
    const AppNotificationGroup g = model_->group(row);
    auto controller = container_->read(notificationsControllerProvider.notifier);
    if (g.unreadCount() > 0) {
        auto t = controller->markReadMany(g.unreadIds());
        Q_UNUSED(t);
    }
    // Opening the destination does not wait for the server: markReadMany has only run to its first
    // suspension by now.
    const std::optional<QString> dest = AppPushDestination::resolve(g.latest().data);
    // With no destination, or one that leads to this very screen, nothing is pushed onto the
    // router.
    if (!dest || *dest == QLatin1String("/notifications")) return;
    try {
        container_->read(goRouterProvider)->push(*dest);
    } catch (...) {
    }
}

void NotificationsScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x08, 0x09, 0x0F));
}

void NotificationsScreen::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Once the flag is set, later shows return here, so hiding and showing again does not fetch.
    if (refreshScheduled_) return;
    refreshScheduled_ = true;
    QPointer<NotificationsScreen> self = this;
    // Deferred to the event loop, so the refresh starts outside the show event. If the first load
    // is still under way, the controller's fetch counter lets only this later refresh publish.
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        auto t = self->container_->read(notificationsControllerProvider.notifier)->refresh();
        Q_UNUSED(t);
    });
}
