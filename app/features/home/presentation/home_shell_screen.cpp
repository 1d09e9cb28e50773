/*
 * Builds the home page: a scrolling column with the header, banners, cards and reel sections,
 * above a bottom bar that stays in place. Data comes from providers in the shared container. The
 * header throws away its content and builds it anew when a watched provider calls back, while the
 * suggested steps are replaced only when the user's verified state flips. Header and bar buttons
 * open pages by route name on top of the home. The first show starts a chain of prompts that run
 * one after another, and a return to the foreground starts a throttled refresh.
 */
#include "app/features/home/presentation/home_shell_screen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/money_views_refresher.h"
#include "app/core/router/router_provider.h"
#include "app/core/sharing/shared_link_resume.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/accessible_names.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_icons.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/screen_halo.h"
#include "app/features/app_update/presentation/app_update_views.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/auth/presentation/session_prompts.h"
#include "app/features/home/data/home_services.h"
#include "app/features/home/domain/home_rules.h"
#include "app/features/home/presentation/home_cards.h"
#include "app/core/widgets/home_icons.h"
#include "app/features/notifications/presentation/controllers/notifications_controller.h"
#include "app/platform/app_lifecycle.h"
#include "app/platform/platform_providers.h"
#include "app/features/home/presentation/home_text.h"
#include "app/core/widgets/app_symbols.h"

namespace {

// Shared by the unverified tag in the header and by the icons and labels of the bottom bar, so a
// change here shows in both places.
const QColor kShellGrey(0x8C, 0x95, 0xA7);
const QColor kShellTeal(0x4D, 0xD2, 0xB5);

// The gold-ringed avatar with the initial.
class HomeAvatar : public QWidget {
public:
    HomeAvatar(QString initial, QWidget* parent) : QWidget(parent), initial_(std::move(initial)) { setFixedSize(48, 48); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xD4, 0xB0, 0x74), 2));
        p.setBrush(QColor(0x1A, 0x1B, 0x24));
        // A 2-px pen straddles the outline, so the rectangle is pulled in by 1 px per side. The
        // 48-px widget gets a 46-px ellipse and the ring's outer edge lands on the widget's edge
        // instead of being clipped.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        QFont f = AppTextStyle{20, 800}.font(initial_);
        p.setFont(f);
        p.setPen(QColor(0xF1, 0xE6, 0xC8));
        p.drawText(rect(), Qt::AlignCenter, initial_);
    }

private:
    QString initial_;
};

// A 38-px round button with an optional red count over its top end corner.
class HomeHeaderButton : public QPushButton {
public:
    // A badge of nullopt means no count is drawn or announced. The count is fixed for the button's
    // life; a new count reaches the screen because the header builds new buttons.
    HomeHeaderButton(HomeIcon icon, const QString& tip, std::optional<QString> badge, QWidget* parent)
        : QPushButton(parent), icon_(homeIcon(icon)), badge_(std::move(badge)) {
        // Wider than the 38-px circle, which spans x 3 to 41 and y 1 to 39. The margin leaves room
        // for the circle's outline and lets the count reach past the circle to the widget's edge.
        setFixedSize(44, 40);
        setToolTip(tip);
        setAccessibleName(tip);
        // The red count is heard with the button it stands on, right after its name.
        if (badge_) setAccessibleDescription(*badge_ + tr2(QStringLiteral(" غير مقروءة"), QStringLiteral(" unread")));
        setCursor(Qt::PointingHandCursor);
        setFlat(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(3, 1, 38, 38);
        p.setPen(QPen(QColor(255, 255, 255, 28), 1));
        p.setBrush(QColor(255, 255, 255, underMouse() ? 24 : 12));
        p.drawEllipse(circle);
        // Centres an 18-px icon in the circle: the centre is (22, 20), so the icon starts at (13,
        // 11).
        paintTintedIcon(p, icon_, QRectF(circle.center().x() - 9, circle.center().y() - 9, 18, 18), QColor(0xE8, 0xE2, 0xD0));
        if (!badge_) return;
        QFont f = AppTextStyle{9, 800}.font(*badge_);
        p.setFont(f);
        // The minimum equals the pill's height, so a short count gives a full circle. Text 5 px
        // wide asks for 13 and gets 16; text 14 px wide gets 22.
        const qreal w = std::max<qreal>(16, QFontMetricsF(f).horizontalAdvance(*badge_) + 8);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Painter coordinates are not mirrored for right-to-left layouts, so the side is picked by
        // hand. A 22-px pill starts at x 22 in left-to-right and at x 0 in right-to-left.
        const QRectF pill(rtl ? 0 : width() - w, 0, w, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(fillUnder(QColor(0xE2, 0x4B, 0x4B), Qt::white));
        p.drawRoundedRect(pill, 8, 8);
        p.setPen(Qt::white);
        p.drawText(pill, Qt::AlignCenter, *badge_);
    }

private:
    QIcon icon_;
    std::optional<QString> badge_;
};

}  // namespace

HomeHeader::HomeHeader(di::ProviderContainer& c, QWidget* parent)
    : QWidget(parent), container_(&c), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("homeHeader"));
    layout_->setContentsMargins(0, 0, 0, 0);
    // The callbacks ignore the value they receive, because rebuild reads all three providers
    // itself. Whichever one changed, the header is drawn from one current set. The layout is
    // created in the initialiser list, so it exists before a callback can need it.
    di::bindTo<std::optional<AuthUser>>(bindings_, c, currentUserProvider, [this](const std::optional<AuthUser>&) { rebuild(); });
    di::bindTo<di::AsyncValue<AccountProfile>>(bindings_, c, accountProfileControllerProvider, [this](const di::AsyncValue<AccountProfile>&) { rebuild(); });
    di::bindTo<int>(bindings_, c, notificationsUnreadCountProvider, [this](const int&) { rebuild(); });
}

void HomeHeader::rebuild() {
    const std::optional<AuthUser>& user = container_->read(currentUserProvider);
    const auto& profileValue = container_->read(accountProfileControllerProvider);
    std::optional<AccountProfile> profile;
    // The profile stays unset while loading and after an error, even if the value still carries
    // data. The name is then worked out with no profile and the account number button is left out.
    if (!profileValue.isLoading() && !profileValue.hasError() && profileValue.valueOrNull()) profile = *profileValue.valueOrNull();
    const int unread = container_->read(notificationsUnreadCountProvider);
    // With no signed-in user this is false, so the header shows the unverified tag.
    const bool verified = user && user->kycStatus == KycStatus::verified;
    name_ = homeHeaderName(user, profile);
    const std::optional<QString> badge = homeBadgeText(unread);
    badge_ = badge.value_or(QString());
    di::ProviderContainer* c = container_;

    // Hiding takes the old content out of the layout's space at once, while deletion waits for the
    // event loop. A rebuild set off from inside one of the old buttons therefore does not destroy
    // that button while its signal is still being delivered.
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    auto* col = new QVBoxLayout(content_);
    col->setContentsMargins(0, 8, 0, 0);
    col->setSpacing(12);

    auto* profileBody = new QWidget(content_);
    auto* pr = new QHBoxLayout(profileBody);
    pr->setContentsMargins(6, 6, 6, 6);
    pr->setSpacing(12);
    pr->addWidget(new HomeAvatar(homeAvatarInitial(name_, layoutDirection() == Qt::RightToLeft), profileBody), 0, Qt::AlignTop);
    auto* nc = new QVBoxLayout;
    nc->setSpacing(4);
    auto* nameText = homeText(name_, 17, 900, 2, profileBody);
    nameText->setObjectName(QStringLiteral("homeHeaderName"));
    nc->addWidget(nameText);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    // No profile, no account number and a number made of spaces all end as an empty string, which
    // leaves the button out. The trimmed text is both what is shown and what is copied.
    const QString accountId = profile && profile->publicAccountId ? profile->publicAccountId->trimmed() : QString();
    if (!accountId.isEmpty()) {
        auto* copy = new QPushButton(profileBody);
        copy->setObjectName(QStringLiteral("homeHeaderAccountNumber"));
        // Keeps the icon and the number in the same order when the rest of the page runs right to
        // left.
        copy->setLayoutDirection(Qt::LeftToRight);
        copy->setFlat(true);
        copy->setCursor(Qt::PointingHandCursor);
        copy->setText(accountId);
        symbols::setButtonIcon(copy, u"content_copy");
        copy->setStyleSheet(QStringLiteral("color:#B7BAC5;border:none;font-size:12px;"));
        const QString tip = tr2(QStringLiteral("نسخ رقم حساب CorvelPay"), QStringLiteral("Copy CorvelPay account number"));
        copy->setToolTip(tip);
        copy->setAccessibleName(tip);
        QPointer<QWidget> page = this;
        connect(copy, &QPushButton::clicked, this, [accountId, page] {
            QGuiApplication::clipboard()->setText(accountId);
            if (page)
                showAppSnack(page, tr2(QStringLiteral("تم نسخ رقم حساب CorvelPay"), QStringLiteral("CorvelPay account number copied")));
        });
        line->addWidget(copy);
    }
    const QColor tagColor = verified ? kShellTeal : kShellGrey;
    auto* tag = homeText((verified ? tr2(QStringLiteral("موثّق"), QStringLiteral("Verified"))
                                                             : tr2(QStringLiteral("غير موثّق"), QStringLiteral("Unverified"))),
                          11.5, 700, 1, profileBody, tagColor);
    tag->setObjectName(QStringLiteral("homeHeaderVerification"));
    line->addWidget(tag);
    if (nameText) a11y::hearWith(nameText, tag);
    line->addStretch();
    nc->addLayout(line);
    pr->addLayout(nc, 1);
    AppCardOptions po;
    po.padding = QMargins(0, 0, 0, 0);
    po.radius = 18;
    po.color = QColor(0, 0, 0, 0);
    po.borderColor = QColor(0, 0, 0, 0);
    // Captures the container rather than the header, as the other navigation handlers here do. The
    // container must outlive the page, since these handlers use the raw pointer on each tap.
    po.onTap = [c] { homePushNamed(*c, QStringLiteral("profile")); };
    auto* profileRow = new AppCard(profileBody, po, content_);
    profileRow->setObjectName(QStringLiteral("homeHeaderProfile"));
    col->addWidget(profileRow);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(7);
    // Parented at once, so Tab reaches the chip before the buttons after it.
    if (auto chip = c->read(homeWorkspaceChipProvider)) {
        // The provider holds a factory, which may be empty. A fresh chip is made on each rebuild
        // because the previous one is destroyed with the old content.
        QWidget* made = chip();
        made->setParent(content_);
        actions->addWidget(made);
    }
    actions->addStretch();
    struct Button {
        HomeIcon icon;
        QString tip;
        QString route;
        QString key;
        std::optional<QString> badge;
    };
    const Button buttons[] = {
        {HomeIcon::search, tr2(QStringLiteral("البحث عن حساب"), QStringLiteral("Find an account")), QStringLiteral("find-account"),
         QStringLiteral("homeHeaderSearch"), std::nullopt},
        {HomeIcon::bell, tr2(QStringLiteral("الإشعارات"), QStringLiteral("Notifications")), QStringLiteral("notifications"),
         QStringLiteral("homeHeaderNotifications"), badge},
        {HomeIcon::envelope, tr2(QStringLiteral("الرسائل"), QStringLiteral("Messages")), QStringLiteral("chat"),
         QStringLiteral("homeHeaderMessages"), std::nullopt},
    };
    for (const Button& b : buttons) {
        auto* button = new HomeHeaderButton(b.icon, b.tip, b.badge, content_);
        button->setObjectName(b.key);
        // Copied out of the local array, which is gone by the time the button is clicked.
        const QString route = b.route;
        connect(button, &QPushButton::clicked, content_, [c, route] { homePushNamed(*c, route); });
        actions->addWidget(button);
    }
    col->addLayout(actions);
    layout_->addWidget(content_);
}

HomeBottomNav::HomeBottomNav(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("homeBottomNav"));
    setProperty(kKeepsClearOfMessages, true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 8, 4, 8);
    row->setSpacing(0);
    struct Item {
        HomeBottomNavItem item;
        HomeIcon icon;
        QString label;
        QString route;
    };
    const Item items[] = {
        {HomeBottomNavItem::zenvar, HomeIcon::play, QStringLiteral("Zenvar"), QStringLiteral("reels")},
        {HomeBottomNavItem::wallet, HomeIcon::wallet, tr2(QStringLiteral("المحفظة"), QStringLiteral("Wallet")), QStringLiteral("wallet")},
        {HomeBottomNavItem::deals, HomeIcon::handshake, tr2(QStringLiteral("صفقاتي"), QStringLiteral("My Deals")), QStringLiteral("trades")},
        {HomeBottomNavItem::contracts, HomeIcon::document, tr2(QStringLiteral("العقود"), QStringLiteral("Contracts")),
         QStringLiteral("contracts")},
        {HomeBottomNavItem::account, HomeIcon::person, tr2(QStringLiteral("حسابي"), QStringLiteral("Account")), QStringLiteral("profile")},
    };
    di::ProviderContainer* cc = &c;
    for (const Item& it : items) {
        auto* button = new QPushButton(this);
        // The name is built from the route, not from the label or the enum value: the deals entry
        // becomes homeNav_trades.
        button->setObjectName(QStringLiteral("homeNav_") + it.route);
        // The visible text sits in a child label and the button has no text of its own, so a
        // screen reader needs the name set here.
        button->setAccessibleName(it.label);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(48);
        auto* bl = new QVBoxLayout(button);
        bl->setContentsMargins(0, 2, 0, 2);
        bl->setSpacing(3);
        bl->addWidget(new AppIconView(homeIcon(it.icon), 22, kShellGrey, button), 0, Qt::AlignHCenter);
        auto* label = homeText(it.label, 10, 500, 1, button, kShellGrey);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        // Lets presses on the text go to the button underneath.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        bl->addWidget(label);
        const QString route = it.route;
        connect(button, &QPushButton::clicked, this, [cc, route] { homePushNamed(*cc, route); });
        // Equal stretch shares the width evenly among the five entries. With 4-px side margins, a
        // 408-px bar gives each one 80 px.
        row->addWidget(button, 1);
    }
}

void HomeBottomNav::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x0C, 0x0D, 0x14));
    QColor gold(0xAF, 0x8B, 0x3A);
    gold.setAlphaF(0.5);
    // Drawn after the background, which would otherwise cover it. At half opacity the gold blends
    // with the dark fill into a hairline along the top edge.
    p.fillRect(QRect(0, 0, width(), 1), gold);
}

HomeShellScreen::HomeShellScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("homeShellScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Created before the scroll area, so it lies beneath it in the stacking order. The scroll
    // area, its viewport and the column need their transparent backgrounds for the halo and the
    // painted base colour to show through.
    new ScreenHalo(this);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("homeScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;} QScrollArea > QWidget#qt_scrollarea_viewport > QWidget{background:transparent;}"));
    auto* column = new QWidget;
    auto* col = new QVBoxLayout(column);
    col->setContentsMargins(20, 20, 20, 32);
    col->setSpacing(0);
    col->addWidget(new HomeHeader(c, column));
    col->addSpacing(16);
    col->addWidget(new AppUpdateBanner(column));
    col->addWidget(new HomeCountryBanner(c, column));
    col->addSpacing(16);
    // The provider may hold no factory, and then the column simply has no activation card.
    if (auto card = c.read(homeActivateCardProvider)) col->addWidget(card());
    col->addWidget(new HomeOverviewCard(c, column));
    col->addSpacing(20);
    // A layout of its own marks the place of the suggested steps, so rebuildSteps can swap them
    // without knowing their position in the column. It has to exist before the user binding below,
    // whose callback fills it.
    stepsSlot_ = new QVBoxLayout;
    stepsSlot_->setContentsMargins(0, 0, 0, 0);
    col->addLayout(stepsSlot_);
    col->addSpacing(20);
    col->addWidget(new HomeReelSections(c, column));
    col->addStretch();
    scroll->setWidget(column);
    outer->addWidget(scroll, 1);
    // Added to the outer layout and not to the column, so it stays put while the page scrolls.
    outer->addWidget(new HomeBottomNav(c, this));

    di::bindTo<std::optional<AuthUser>>(bindings_, c, currentUserProvider, [this](const std::optional<AuthUser>&) { rebuildSteps(); });
    // The centre's first load runs once the home watches the count.
    auto* lifecycle = c.read(platform::appLifecycleProvider).get();
    connect(lifecycle, &platform::AppLifecycle::stateChanged, this,
            [this](platform::AppLifecycleState s) { onLifecycle(int(s)); });
}

void HomeShellScreen::rebuildSteps() {
    const std::optional<AuthUser>& user = container_->read(currentUserProvider);
    const bool verified = user && user->kycStatus == KycStatus::verified;
    // Other changes to the user end here. If the user's name changes while the verified state
    // stays true, the steps on screen are kept.
    if (verified_ == verified) return;
    verified_ = verified;
    // takeAt hands over the layout item but does not delete its widget, so the two are released
    // separately.
    while (QLayoutItem* item = stepsSlot_->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    // Built without a parent; adding it to the slot makes the column its parent, and the column
    // then owns it.
    stepsSlot_->addWidget(new HomeSuggestedSteps(*container_, verified));
}

void HomeShellScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x08, 0x09, 0x0F));
}

void HomeShellScreen::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A widget gets a show event each time it becomes visible again, and the flag keeps the
    // prompts to one run per screen instance.
    if (promptsScheduled_) return;
    promptsScheduled_ = true;
    QPointer<HomeShellScreen> self = this;
    // The zero delay lets the show event finish before a prompt can open.
    QTimer::singleShot(0, this, [self] {
        auto t = runPrompts(self);
        Q_UNUSED(t);
    });
}

// Takes a guarded pointer because the page may be destroyed while a prompt is waiting for an
// answer. The pointer must be tested again after each co_await before the page is used. The order
// is name, PIN, then shared link, each starting once the one before has finished.
QCoro::Task<> HomeShellScreen::runPrompts(QPointer<HomeShellScreen> self) {
    if (!self) co_return;
    auto name = maybeAskName(self.data());
    co_await std::move(name);
    if (!self) co_return;
    auto pin = maybeSuggestPin(self.data());
    co_await std::move(pin);
    if (!self) co_return;
    di::ProviderContainer* c = self->container_;
    SharedLinkResumeDeps deps;
    std::shared_ptr<AppRouter> router = c->read(goRouterProvider);
    deps.store = c->read(sharedLinkStoreProvider);
    // Without a store there is nothing to resume from, so the chain ends here.
    if (!deps.store) co_return;
    deps.table = router->sharedTable();
    // The clipboard is read when the resume step calls this, not while the dependencies are being
    // gathered.
    deps.readClipboard = []() -> std::optional<QString> { return QGuiApplication::clipboard()->text(); };
    // The navigation callback holds the router weakly, so keeping the callback does not keep the
    // router alive. If the router is gone, the call does nothing.
    std::weak_ptr<AppRouter> weakRouter = router;
    deps.navigate = [weakRouter](QString location) {
        if (auto r = weakRouter.lock()) r->go(location);
    };
    auto resume = maybeResumeSharedLink(QPointer<QWidget>(self.data()), std::move(deps));
    co_await std::move(resume);
}

QCoro::Task<> HomeShellScreen::pullToRefresh() {
    di::ProviderContainer* c = container_;
    // Unlike the refresh on resume, this one does not ask the throttle and leaves the money views
    // alone. The returned task completes when the reel refresh does.
    auto t = refreshHomeReelSections(*c);
    co_await std::move(t);
}

void HomeShellScreen::onLifecycle(int state) {
    if (state != int(platform::AppLifecycleState::resumed)) return;
    // Asked after the state check, so going to the background does not count against the throttle.
    // A refusal skips both the reel sections and the money views.
    if (!container_->read(resumeRefreshThrottleProvider)->allow()) return;
    auto t = refreshHomeReelSections(*container_);
    Q_UNUSED(t);
    if (auto refresher = container_->read(moneyViewsRefresherProvider)) refresher->refresh();
}

QWidget* buildWorkspaceHomeGate(di::ProviderContainer& c) {
    di::ProviderContainer* container = &c;
    // A gate that is set receives a builder instead of a finished screen, so it can decide when to
    // create the home. With no gate the screen is built directly. The new screen has no parent, so
    // whoever receives it must take ownership.
    if (const HomeGate& gate = c.read(homeGateProvider)) return gate(c, [container] { return new HomeShellScreen(*container); });
    return new HomeShellScreen(c);
}
