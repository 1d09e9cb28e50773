/*
 * Builds the preferences page and ties its checkboxes to the preferences controller. The
 * constructor lays out a stack of loading, error and loaded pages, with one card per notification
 * group and one checkbox per channel, and records the boxes in switches_. A click goes through
 * toggle to the controller's toggleGroup, and the state published there comes back through the
 * binding to rebuild, which sets the boxes again. The error page's retry calls refresh on the same
 * controller.
 */
#include "app/features/notifications/presentation/screens/notification_prefs_screen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/state_message.h"
#include "app/core/widgets/state_pill.h"
#include "app/core/widgets/home_icons.h"

namespace {

// What a group's card shows; both strings have already been through tr2.
struct PrefsGroupLook {
    QString title;
    QString subtitle;
    HomeIcon icon;
    QColor color;
};

PrefsGroupLook prefsGroupLook(const QString& key) {
    if (key == QLatin1String("deals"))
        return {tr2(QStringLiteral("الصفقات وسيرها"), QStringLiteral("Deals & their journey")),
                tr2(QStringLiteral("الدعوات والالتزام والتسليم والمُهَل"), QStringLiteral("Invites, commitment, delivery and deadlines")),
                HomeIcon::handshake, QColor(0xAF8B3A)};
    if (key == QLatin1String("ratings"))
        return {tr2(QStringLiteral("التقييمات"), QStringLiteral("Ratings")),
                tr2(QStringLiteral("تقييمات الصفقات وقرارات الاعتراض"), QStringLiteral("Deal ratings and appeal decisions")),
                HomeIcon::star, QColor(0xD4B074)};
    if (key == QLatin1String("social"))
        return {tr2(QStringLiteral("التفاعل والمحتوى"), QStringLiteral("Engagement & content")),
                tr2(QStringLiteral("تعليقات المقاطع والتسوق العائلي"), QStringLiteral("Moment comments and family shopping")),
                HomeIcon::comment, QColor(0xFF5470)};
    // Reached by "marketing", the one listed group without a test above, and also by an unknown
    // key.
    return {tr2(QStringLiteral("العروض والنقاط"), QStringLiteral("Offers & points")),
            tr2(QStringLiteral("النقاط والمستويات وعروض CorvelPay"), QStringLiteral("Points, tiers and CorvelPay offers")),
            HomeIcon::tag, QColor(0x9B7BD4)};
}

// lines caps the text through setMaxLines, and secondary changes only the fallback colour role.
AppText* prefsText(const QString& text, qreal size, int weight, int lines, QWidget* parent, bool secondary = false) {
    AppTextStyle s;
    s.size = size;
    s.weight = weight;
    s.lineHeight = 1.5;
    auto* t = new AppText(text, s, parent);
    t->setMaxLines(lines);
    if (secondary) t->setFallbackColor(AppText::ColorRole::textSecondary);
    return t;
}

QWidget* prefsGroupIcon(HomeIcon icon, const QColor& color, QWidget* parent) {
    auto* w = new AppIconView(homeIcon(icon), 22, color, parent);
    // The same 42 by 42 box in each card lets the texts beside it start at the same edge.
    w->setFixedSize(42, 42);
    return w;
}

}  // namespace

QString NotificationPrefsScreen::saveFailedText() {
    return tr2(QStringLiteral("تعذّر حفظ التغيير — أُعيدت المفاتيح كما كانت."),
               QStringLiteral("Couldn't save the change — the switches were restored."));
}

// The container is kept as a pointer and used by later clicks and rebuilds, so it has to outlive
// the screen.
NotificationPrefsScreen::NotificationPrefsScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("notificationPrefsScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    AppTextStyle ts;
    ts.size = 18;
    ts.weight = 800;
    auto* title = new AppText(tr2(QStringLiteral("تفضيلات الإشعارات"), QStringLiteral("Notification preferences")), ts, this);
    title->setContentsMargins(16, 12, 16, 12);
    col->addWidget(title);
    auto* host = new QWidget(this);
    body_ = new QStackedLayout(host);
    loading_ = prefsText(QStringLiteral("…"), 14, 400, 1, host);
    error_ = new StateMessage(homeIcon(HomeIcon::cloudOff),
                              tr2(QStringLiteral("تعذّر تحميل التفضيلات. تحقّق من اتصالك وحاول مرة أخرى."),
                                  QStringLiteral("Couldn't load your preferences. Check your connection and try again.")),
                              [this] {
                                  // The task handle is dropped; the refresh runs on and its result
                                  // arrives through the binding.
                                  auto t = container_->read(notificationPrefsControllerProvider.notifier)->refresh();
                                  Q_UNUSED(t);
                              },
                              StateMessage::Alignment::center, host);
    error_->setObjectName(QStringLiteral("notificationPrefsError"));

    auto* scroll = new QScrollArea(host);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Both the scroll area and its content are made transparent so the dark fill from paintEvent
    // shows through.
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;} QScrollArea > QWidget#qt_scrollarea_viewport > QWidget{background:transparent;}"));
    // Created without a parent; scroll->setWidget below takes ownership.
    loaded_ = new QWidget;
    auto* list = new QVBoxLayout(loaded_);
    list->setContentsMargins(20, 20, 20, 20);
    list->setSpacing(0);
    list->addWidget(prefsText(tr2(QStringLiteral("تحكّم فيما يصلك من إشعارات لكل مجموعة وقناة. إشعارات المال والأمان تبقى مفعّلة دائمًا لحمايتك."),
                                  QStringLiteral("Control what reaches you, per group and channel. Money & security alerts always stay on to protect you.")),
                              13.5, 400, 4, loaded_, true));
    list->addSpacing(16);
    {
        // This card only informs: it has no checkbox and no entry in switches_, so rebuild leaves
        // it alone.
        const QColor gold(0xAF8B3A);
        auto* body = new QWidget;
        auto* row = new QHBoxLayout(body);
        row->setSpacing(12);
        row->addWidget(prefsGroupIcon(HomeIcon::shield, gold, body), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        auto* head = new QHBoxLayout;
        head->addWidget(prefsText(tr2(QStringLiteral("المال والأمان"), QStringLiteral("Money & security")), 15, 800, 1, body), 1);
        head->addWidget(new StatePill(tr2(QStringLiteral("مفعّلة دائمًا"), QStringLiteral("Always on")), gold, homeIcon(HomeIcon::lock), body));
        texts->addLayout(head);
        texts->addWidget(prefsText(tr2(QStringLiteral("تصلك دائمًا ولا يمكن إيقافها، لأنها تخص أموالك وأمان حسابك."),
                                       QStringLiteral("Always delivered and cannot be turned off — they protect your funds and your account.")),
                                   12, 400, 3, body, true));
        row->addLayout(texts, 1);
        AppCardOptions o;
        o.borderColor = gold;
        o.radius = 18;
        auto* card = new AppCard(body, o, loaded_);
        card->setObjectName(QStringLiteral("notificationPrefsMandatory"));
        list->addWidget(card);
        list->addSpacing(12);
    }
    // Cards follow the order of notificationPrefGroups; a group added there gets its card and
    // switches here without further code.
    for (const NotificationPrefGroup& group : notificationPrefGroups()) {
        const PrefsGroupLook look = prefsGroupLook(group.key);
        auto* body = new QWidget;
        auto* gc = new QVBoxLayout(body);
        gc->setSpacing(10);
        auto* head = new QHBoxLayout;
        head->setSpacing(12);
        head->addWidget(prefsGroupIcon(look.icon, look.color, body), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->addWidget(prefsText(look.title, 15, 800, 1, body));
        texts->addWidget(prefsText(look.subtitle, 12, 400, 2, body, true));
        head->addLayout(texts, 1);
        gc->addLayout(head);
        auto* divider = new QWidget(body);
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background:rgba(255,255,255,0.08);"));
        gc->addWidget(divider);
        // key goes into the object name only; label is the visible text.
        struct Channel {
            NotificationPrefChannel channel;
            HomeIcon icon;
            QString label;
            const char* key;
        };
        const Channel channels[] = {
            {NotificationPrefChannel::push, HomeIcon::bell, tr2(QStringLiteral("إشعارات الهاتف"), QStringLiteral("Phone push")), "push"},
            {NotificationPrefChannel::sms, HomeIcon::sms, tr2(QStringLiteral("رسائل نصية"), QStringLiteral("SMS")), "sms"},
            {NotificationPrefChannel::inApp, HomeIcon::inbox, tr2(QStringLiteral("داخل التطبيق"), QStringLiteral("In-app")), "inApp"},
        };
        for (const Channel& ch : channels) {
            auto* row = new QHBoxLayout;
            row->setSpacing(10);
            row->addWidget(new AppIconView(homeIcon(ch.icon), 18, QColor(0xB7, 0xBA, 0xC5), body));
            row->addWidget(prefsText(ch.label, 13.5, 400, 1, body), 1);
            auto* box = new QCheckBox(body);
            // Gives names such as notificationPref_deals_push, made from keys and so the same in
            // both languages.
            box->setObjectName(QStringLiteral("notificationPref_%1_%2").arg(group.key, QString::fromLatin1(ch.key)));
            // The channel label repeats in each card, so the spoken name puts the group title
            // before it.
            box->setAccessibleName(look.title + QStringLiteral(" · ") + ch.label);
            // Copies for the lambda, which runs long after the loop variables are gone.
            const NotificationPrefGroup g = group;
            const NotificationPrefChannel channel = ch.channel;
            // clicked fires for the user's action but not for setChecked, so rebuild can set the
            // boxes without starting another save.
            connect(box, &QCheckBox::clicked, this, [this, g, channel](bool on) {
                auto t = toggle(QPointer<NotificationPrefsScreen>(this), g, channel, on);
                Q_UNUSED(t);
            });
            row->addWidget(box);
            gc->addLayout(row);
            // rebuild and switchFor find the box by this pair of group key and channel.
            switches_.push_back({group.key, ch.channel, box});
        }
        AppCardOptions o;
        o.radius = 18;
        list->addWidget(new AppCard(body, o, loaded_));
        list->addSpacing(12);
    }
    list->addStretch();
    scroll->setWidget(loaded_);
    // The order sets the indexes: loading 0, error 1, scroll area 2, and rebuild relies on that 2.
    body_->addWidget(loading_);
    body_->addWidget(error_);
    body_->addWidget(scroll);
    col->addWidget(host, 1);
    // Bound last, when the pages and switches_ that rebuild uses exist.
    di::bindTo<NotificationPrefsValue>(bindings_, c, notificationPrefsControllerProvider, [this](const NotificationPrefsValue& v) { rebuild(v); });
}

void NotificationPrefsScreen::rebuild(const NotificationPrefsValue& v) {
    // Without a snapshot there is nothing to put in the boxes, so only the page changes: error if
    // the load failed, loading otherwise.
    if (!v.valueOrNull()) {
        body_->setCurrentWidget(v.hasError() ? error_ : loading_);
        return;
    }
    auto controller = container_->read(notificationPrefsControllerProvider.notifier);
    // The boxes are set again from the controller on each loaded state, which is how one goes back
    // after a refused save once the reload has published.
    for (const Switch& s : switches_)
        for (const NotificationPrefGroup& g : notificationPrefGroups())
            if (g.key == s.group) s.box->setChecked(controller->groupEnabled(g, s.channel));
    // loaded_ sits inside the scroll area and is not itself a page of the stack, so
    // setCurrentWidget(loaded_) would not work here.
    body_->setCurrentIndex(2);
}

QCheckBox* NotificationPrefsScreen::switchFor(const QString& groupKey, NotificationPrefChannel channel) const {
    for (const Switch& s : switches_)
        if (s.group == groupKey && s.channel == channel) return s.box;
    return nullptr;
}

// Static, with the screen passed as a QPointer, because the screen may be destroyed during the
// save; self is null from then on.
QCoro::Task<> NotificationPrefsScreen::toggle(QPointer<NotificationPrefsScreen> self, NotificationPrefGroup group,
                                              NotificationPrefChannel channel, bool enabled) {
    if (!self) co_return;
    auto controller = self->container_->read(notificationPrefsControllerProvider.notifier);
    try {
        co_await controller->toggleGroup(group, channel, enabled);
    } catch (const std::exception& e) {
        // The save may have outlasted the screen, and the message needs a living widget to appear
        // on.
        if (!self) co_return;
        // No refusal text and an empty one are treated alike: both fall back to saveFailedText.
        const QString refusal = ServerRefusals::forError(e, RuntimeLocalizations::localeCode()).value_or(QString());
        // toggleGroup rethrows after its reload has ended, so the message does not appear before
        // the reload is over.
        showAppSnack(self, refusal.isEmpty() ? saveFailedText() : refusal);
    }
}

void NotificationPrefsScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x08, 0x09, 0x0F));
}
