/*
 * Shows one lane of reels at a time under a header that fades away by itself. showLane drops the
 * old lane's subscriptions and content, then follows the new lane's controller; each state it
 * publishes becomes a loading page, a message or a viewer through setContent. The header is driven
 * by chromeVisible_, lanesOpen_ and the shared clean-view flag: code that changes one of them
 * calls applyChrome, which works out what is drawn, and wakeChrome arms the timer that hides it.
 * The pause, page-turn and clean-view notifiers outlive the screen, so its listeners must be
 * removed with it.
 */
#include "app/features/reels/presentation/feed/reel_feed_screen.h"

#include <QApplication>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QWindow>

#include <cmath>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/window/app_window.h"
#include "app/core/window/window_brand_mark.h"
#include "app/core/window/window_buttons.h"
#include "app/core/window/window_channel.h"
#include "app/core/window/window_title.h"
#include "app/features/reels/browse/reel_browse_module.h"
#include "app/features/reels/data/reel_live_repository.h"
#include "app/features/reels/presentation/controllers/feed_controllers.h"
#include "app/features/reels/presentation/sheets/reel_interests_sheet.h"
#include "app/features/reels/presentation/viewer/reel_shared_state.h"
#include "app/features/reels/presentation/viewer/reel_viewer_parts.h"
#include "app/platform/haptics.h"
#include "app/platform/platform_providers.h"

namespace {

// `here` is the name of the window the feed is shown in.
QString reelsDravelElsewhereText(const QString& here) {
    return tr2(QStringLiteral("يفتح Dravel في نافذة خاصة به، وهذا الجهاز لا يشغّل إلا نافذة واحدة من البرنامج في كل مرة: أغلق %1 ثم افتح Dravel.")
                   .arg(here),
               QStringLiteral("Dravel opens in a window of its own, and this computer runs one window of the program at a time: "
                              "quit %1, then open Dravel.")
                   .arg(here));
}

const QString kReelFeedFailed() {
    return tr2(QStringLiteral("تعذّر تحميل لحظات. حاول مرة أخرى لاحقاً."), QStringLiteral("Couldn't load moments. Please try again later."));
}

QString reelLaneEmptyText(ReelFeedTab tab) {
    switch (tab) {
        case ReelFeedTab::forYou: return tr2(QStringLiteral("لا توجد لحظات بعد"), QStringLiteral("No moments yet"));
        case ReelFeedTab::following:
            return tr2(QStringLiteral("لم تتابع أحدًا بعد. اضغط صورة أي فارس ثمّ «متابعة» لتظهر لحظاته هنا."),
                       QStringLiteral("You are not following anyone yet. Tap a knight's picture, then Follow, and their moments appear here."));
        case ReelFeedTab::interests:
            return tr2(QStringLiteral("لا مقاطع في اهتماماتك بعد. اختر اهتماماتك من «⋯ ← اهتماماتي»."),
                       QStringLiteral("No clips in your interests yet. Pick them from «⋯ → My interests»."));
        case ReelFeedTab::near:
            return tr2(QStringLiteral("لا مقاطع من محافظتك بعد. اختر محافظتك من «⋯ ← اهتماماتي»."),
                       QStringLiteral("No clips from your area yet. Pick your area from «⋯ → My interests»."));
        case ReelFeedTab::requests:
            return tr2(QStringLiteral("لا طلبات شراء ولا فرص عمل بعد. انشر أوّل طلب من زرّ «+»."),
                       QStringLiteral("No buy requests or opportunities yet. Post the first one with «+»."));
    }
    // Reached only by a value outside the enumerators. Leaving out a default label lets compilers
    // warn when a new lane has no text.
    return {};
}

// These become the object names of the lane buttons. They go through fromLatin1, so they must stay
// within Latin-1.
const char* reelLaneKey(ReelFeedTab tab) {
    switch (tab) {
        case ReelFeedTab::forYou: return "reelsTabForYou";
        case ReelFeedTab::following: return "reelsTabFollowing";
        case ReelFeedTab::interests: return "reelsTabInterests";
        case ReelFeedTab::near: return "reelsTabNear";
        case ReelFeedTab::requests: return "reelsTabRequests";
    }
    return "";
}

QToolButton* reelHeaderText(QWidget* parent, const QString& text, const QString& name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoRaise(true);
    return b;
}

// The host's picture in a circle inside a red ring; the person icon stays when it fails.
QCoro::Task<> reelFeedLoadAvatar(QPointer<QToolButton> button, std::shared_ptr<ImageCache> cache, QString url) {
    auto image = co_await cache->load(url);
    // The live row can be rebuilt while the picture loads, which deletes the button; the guarded
    // pointer is then null and the picture is dropped.
    if (!button || !image) co_return;
    // The canvas is 100 px square. The picture fills a circle of radius 44, and the 5 px pen drawn
    // on a radius of 47 covers 44.5 to 49.5, so the ring neither overlaps the picture nor is cut
    // at the edge.
    QPixmap ring(100, 100);
    ring.fill(Qt::transparent);
    QPainter p(&ring);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(6, 6, 88, 88));
    p.setClipPath(circle);
    const QImage scaled = image->scaled(88, 88, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // Expanding makes both sides at least 88, and the surplus is split evenly. A 176 by 88 result
    // is drawn at x = 6 - 44 = -38, and the clip cuts off both sides.
    p.drawImage(QPointF(6 + (88 - scaled.width()) / 2.0, 6 + (88 - scaled.height()) / 2.0), scaled);
    // The ring lies outside the picture's circle, so it would vanish with the clip still on.
    p.setClipping(false);
    p.setPen(QPen(QColor(0xE5, 0x48, 0x4D), 5));
    p.drawEllipse(QRectF(3, 3, 94, 94));
    // Painting must end before the pixmap is copied into the icon.
    p.end();
    button->setIcon(QIcon(ring));
}

}  // namespace

QString reelLaneLabel(ReelFeedTab tab) {
    switch (tab) {
        case ReelFeedTab::forYou: return tr2(QStringLiteral("لك"), QStringLiteral("For you"));
        case ReelFeedTab::following: return tr2(QStringLiteral("المتابَعون"), QStringLiteral("Following"));
        case ReelFeedTab::interests: return tr2(QStringLiteral("مجالي"), QStringLiteral("My fields"));
        case ReelFeedTab::near: return tr2(QStringLiteral("قريب منك"), QStringLiteral("Near you"));
        case ReelFeedTab::requests: return tr2(QStringLiteral("طلبات وفرص"), QStringLiteral("Requests"));
    }
    return {};
}

// A given initialReelId does more than choose the first reel: it selects the feed provider, skips
// the interests question, and makes the destructor discard that feed.
ReelFeedScreen::ReelFeedScreen(di::ProviderContainer& container, std::optional<QString> initialReelId, QWidget* parent)
    : QWidget(parent), container_(container), initialReelId_(std::move(initialReelId)), timers_(container.read(reelTimersProvider)) {
    setObjectName(QStringLiteral("ReelFeedScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x0B, 0x0A, 0x10));
    setPalette(pal);

    header_ = new QWidget(this);
    header_->setObjectName(QStringLiteral("reelsHeader"));
    // The band's shade lies under the header, not in it: drawn or not, the header takes clicks
    // only on its controls, and the rest of the band leaves them to the clip (its rail's
    // first buttons stand there).
    scrim_ = new ReelViewerTopScrim(this);
    scrim_->setObjectName(QStringLiteral("reelsHeaderScrim"));
    scrim_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* close = makeReelViewerCloseButton(header_, [this] {
        container_.read(platform::hapticsProvider)->selectionClick();
        auto router = container_.read(goRouterProvider);
        // With no page to pop, leaveOr receives a callback that goes to the home route. The
        // callback reads the router again instead of keeping this one.
        if (router && router->canPop()) router->pop();
        else leaveOr(this, container_.read(appWindowProvider), [this] {
            if (auto r = container_.read(goRouterProvider)) r->go(QStringLiteral("/home"));
        });
    });
    close_ = close;
    auto* pill = reelHeaderText(header_, QString(), QStringLiteral("reelsLaneMenu"));
    pill->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    lanePill_ = pill;
    // The arrow follows the label: the button runs against the reading direction.
    lanePill_->setLayoutDirection(RuntimeLocalizations::isEnglish() ? Qt::RightToLeft : Qt::LeftToRight);
    lanePill_->setIconSize(QSize(22, 22));
    lanePill_->setStyleSheet(QStringLiteral("QToolButton{color:white;font-size:17px;font-weight:700;background:transparent;border:none;}"));
    connect(lanePill_, &QToolButton::clicked, this, &ReelFeedScreen::toggleLanes);

    // The brand mark while the lane menu is closed; the way back to Corvel while it is open.
    const AppWindow window = container_.read(appWindowProvider);
    brandMark_ = new WindowBrandMark(AppWindow::zenvar, 30, header_);
    brandMark_->setObjectName(QStringLiteral("reelsZenvarMark"));
    openCorvel_ = new OpenCorvelButton(window, QColor(0, 0, 0, 107), header_);

    laneMenu_ = new QWidget(this);
    laneMenu_->setObjectName(QStringLiteral("reelsLaneMenuPanel"));
    // The menu's content keeps its own height; the panel over it unrolls.
    laneInner_ = new QWidget(laneMenu_);
    auto* menu = new QVBoxLayout(laneInner_);
    menu->setContentsMargins(12, 4, 12, 8);
    menu->setSpacing(8);
    auto* switcher = new QWidget(laneMenu_);
    switcher->setObjectName(QStringLiteral("reelsLaneSwitch"));
    auto* row = new QHBoxLayout(switcher);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The entries are created under laneMenu_, but adding them to this layout moves them under
    // laneInner_. That is what lets the panel clip them while it unrolls.
    menu->addWidget(switcher, 0, Qt::AlignHCenter);
    auto* addIcon = new AddWindowIconButton(AppWindow::zenvar, AddWindowIconButton::Form::labelled,
                                            {QColor(Qt::white), QColor(0, 0, 0, 107)}, QStringLiteral("reelsAddIcon"), laneMenu_);
    menu->addWidget(addIcon, 0, Qt::AlignHCenter);
    auto* dravel = new QToolButton(laneMenu_);
    dravel->setObjectName(QStringLiteral("reelsOpenDravel"));
    dravel->setText(QStringLiteral("Dravel"));
    dravel->setIcon(symbols::icon(u"auto_awesome", QColor(0xD9, 0xB4, 0x5A)));
    dravel->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    dravel->setCursor(Qt::PointingHandCursor);
    dravel->setStyleSheet(QStringLiteral("QToolButton{color:#D9B45A;background:rgba(0,0,0,0.42);border:none;border-radius:14px;padding:6px 14px;font-weight:600;}"));
    dravel->setAccessibleName(QStringLiteral("Dravel"));
    // The creator market is a window (a program run) of its own, and this host opens no other
    // window and runs one instance: say so rather than leave the button silent.
    const QString here = ::windowTitle(window, container_.read(appBrandProvider));
    connect(dravel, &QToolButton::clicked, this, [this, here] { showAppSnack(this, reelsDravelElsewhereText(here)); });
    menu->addWidget(dravel, 0, Qt::AlignHCenter);
    // The order must match the numeric values of ReelFeedTab, because applyChrome marks the button
    // whose index equals int(tab_).
    for (ReelFeedTab t : {ReelFeedTab::forYou, ReelFeedTab::following, ReelFeedTab::interests, ReelFeedTab::near, ReelFeedTab::requests}) {
        auto* b = reelHeaderText(switcher, reelLaneLabel(t), QString::fromLatin1(reelLaneKey(t)));
        b->setCheckable(true);
        connect(b, &QToolButton::clicked, this, [this, t] { selectLane(t); });
        row->addWidget(b);
        laneButtons_.push_back(b);
    }
    laneMenu_->hide();
    addReelBrowseFeedEntries(header_, container_);
    // The header fades in and out; the lane menu unrolls from the top centre.
    headerAnim_ = new QVariantAnimation(this);
    headerAnim_->setDuration(kHeaderFadeMs);
    connect(headerAnim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (headerFade_) headerFade_->setOpacity(v.toDouble());
        if (scrimFade_) scrimFade_->setOpacity(v.toDouble());
    });
    // Runs only when a fade reaches its end. Faded out, the header is reduced to its buttons;
    // faded in, it is masked to all it holds.
    connect(headerAnim_, &QVariantAnimation::finished, this, [this] {
        if (!headerShown_) keepHiddenControls();
        else maskHeaderToControls();
        // A fully shown header draws without the effect, as plain widgets.
        if (headerShown_ && headerFade_) {
            // Removing an effect deletes it, so the pointer is cleared with it; a null pointer
            // tells applyChrome to create a new one for the next fade.
            header_->setGraphicsEffect(nullptr);
            headerFade_ = nullptr;
        }
        if (headerShown_ && scrimFade_) {
            scrim_->setGraphicsEffect(nullptr);
            scrimFade_ = nullptr;
        }
        if (!headerShown_) scrim_->hide();
    });
    laneAnim_ = new QVariantAnimation(this);
    laneAnim_->setDuration(kLaneMenuMs);
    laneAnim_->setEasingCurve(QEasingCurve::OutCubic);
    // The panel's height is worked out from laneReveal_ in layoutHeader, so each step of the
    // animation has to lay the header out again.
    connect(laneAnim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        laneReveal_ = v.toDouble();
        layoutHeader();
    });
    connect(laneAnim_, &QVariantAnimation::finished, this, [this] {
        if (laneReveal_ <= 0) laneMenu_->hide();
    });
    scrim_->setGeometry(0, 0, 10, 190);

    // Without tracking, Qt delivers move events only while a button is held, and mouseMoveEvent
    // ignores exactly those.
    setMouseTracking(true);
    // Comes after the browse entries are added, so their buttons are watched too. A button that is
    // also a direct child is registered twice here, but Qt keeps a single registration per filter
    // object.
    for (QAbstractButton* b : header_->findChildren<QAbstractButton*>()) b->installEventFilter(this);
    // What the header holds moves on its own (the browse entries follow the header's width once
    // shown): the part that takes clicks follows it.
    for (QWidget* w : header_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->installEventFilter(this);
    // The keyboard moving in the feed shows the header, as the pointer does: its controls are
    // drawn then, so Tab reaches them. Focus arriving from outside (the window activated, the
    // page opened) is no move of the user's and lets the header fade.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old && now && isAncestorOf(old) && isAncestorOf(now) && !reelCleanView().state()) wakeChrome();
    });
    // While paused, wakeChrome shows the header without arming its timer, so it stays. Resuming
    // arms the timer with a delay of its own.
    pauseListener_ = reelUserPaused().addListener([this](const bool&, const bool& paused) { wakeChrome(paused ? kChromeMs : kChromeAfterResumeMs); });
    turnListener_ = reelPageTurns().addListener([this](const int&, const int&) { wakeChrome(); });
    cleanListener_ = reelCleanView().addListener([this](const bool&, const bool&) { applyChrome(); });
    // The flag is shared beyond this screen, so a pause left from earlier must not hold the new
    // header open.
    reelUserPaused().set(false);

    // Needs the widgets built above: the layout and chrome code it reaches uses the close button,
    // lane pill, marks and menu without null checks. Only content_, liveRow_, feed_ and lane_ may
    // be null at this point.
    showLane();
    applyChrome();
    wakeChrome();
    // Only a feed opened without a particular reel asks about interests. The zero timer puts the
    // question off until the constructor has returned and the event loop runs.
    if (!initialReelId_) {
        QPointer<ReelFeedScreen> self(this);
        auto repository = container_.read(zenvarRepositoryProvider);
        QTimer::singleShot(0, this, [self, repository] {
            if (self) askInterests(self, repository);
        });
    }
}

ReelFeedScreen::~ReelFeedScreen() {
    chromeTimer_.reset();
    // The listeners go before the flag is cleared below; otherwise clearing a pause would call
    // wakeChrome on a screen being destroyed.
    reelUserPaused().removeListener(pauseListener_);
    reelPageTurns().removeListener(turnListener_);
    reelCleanView().removeListener(cleanListener_);
    // feed_ and lane_ share one listener id. showLane sets only one of the two at a time, so the
    // id belongs to whichever is not null.
    if (feed_) feed_->removeListener(laneListener_);
    if (lane_) lane_->removeListener(laneListener_);
    reelUserPaused().set(false);
    // A feed opened at one reel is that page's own: it goes with it instead of staying for the run.
    if (initialReelId_) {
        // The screen gives up its own share before the provider is told to drop the feed.
        feed_.reset();
        container_.invalidate(feedControllerProvider(initialReelId_));
    }
}

QCoro::Task<> ReelFeedScreen::askInterests(QPointer<ReelFeedScreen> self, std::shared_ptr<ZenvarRepository> repository) {
    // The prompt can outlast the screen, so the callback and the code after the wait both check
    // self. The callback invalidates the interests and nearby lanes so that they are built anew.
    auto task = maybeAskReelInterests(QPointer<QWidget>(self.data()), repository, [self] {
        if (self) {
            self->container_.invalidate(interestsLaneControllerProvider);
            self->container_.invalidate(nearLaneControllerProvider);
        }
    });
    co_await std::move(task);
    // Asked before the reels came, the prompt gives the keyboard back to what had it then (the
    // way out): it goes to the reels, so the arrows turn them.
    if (self) self->keyboardToReels();
}

// Null while a loading page or a message is shown, or before there is any content, so callers test
// the result.
ReelViewer* ReelFeedScreen::viewer() const { return qobject_cast<ReelViewer*>(content_); }

void ReelFeedScreen::keyboardToReels() {
    ReelViewer* v = viewer();
    // An open overlay keeps the keyboard, and a loading page or message has no reels to steer.
    if (!v || !isVisible() || ModalOverlay::topmostOver(this)) return;
    // Never taken from where someone works beside the feed (the list pane, a field).
    QWidget* at = QApplication::focusWidget();
    // Focus counts as free to take when no widget has it, when the window itself has it, or when
    // it is already inside this screen.
    if (!at || at == window() || isAncestorOf(at)) v->setFocus(Qt::OtherFocusReason);
}

// ---- header ------------------------------------------------------------------------------

void ReelFeedScreen::wakeChrome(int afterMs) {
    // Each wake replaces the running timer, so continued pointer movement keeps pushing the fade
    // back.
    chromeTimer_.reset();
    if (!chromeVisible_) {
        chromeVisible_ = true;
        applyChrome();
    }
    // A paused reel or an open lane menu holds the header with no timer at all. Whatever ends that
    // condition must call wakeChrome again, as the resume listener, toggleLanes and selectLane do.
    if (reelUserPaused().state() || lanesOpen_) return;
    QPointer<ReelFeedScreen> self(this);
    chromeTimer_ = timers_->once(afterMs, [self] {
        if (!self) return;
        // Takes the timer out of the member while its callback runs. The wakeChrome call below
        // resets chromeTimer_ and would otherwise destroy the timer in use.
        auto done = std::move(self->chromeTimer_);
        if (reelUserPaused().state() || self->lanesOpen_) return;
        // A header control with the keyboard stays drawn: the bar waits until it moves on.
        if (self->header_->isAncestorOf(QApplication::focusWidget())) {
            // Arms a new countdown, so the focus test repeats each time it runs out until the
            // keyboard has left the header.
            self->wakeChrome();
            return;
        }
        self->chromeVisible_ = false;
        self->applyChrome();
    });
}

// Brings the widgets in line with the current flags and can be called at any time. A fade starts
// only when the wanted visibility differs from headerShown_, while labels, lane buttons and layout
// are refreshed on each call.
void ReelFeedScreen::applyChrome() {
    const bool shown = chromeVisible_ && !reelCleanView().state();
    if (shown != headerShown_) {
        headerShown_ = shown;
        if (!headerFade_) {
            headerFade_ = new QGraphicsOpacityEffect(header_);
            // With no effect present the header rests at the end opposite to the wanted one, so a
            // fade-out starts at 1.0 and a first appearance at 0.0.
            headerFade_->setOpacity(shown ? 0.0 : 1.0);
            header_->setGraphicsEffect(headerFade_);
        }
        if (!scrimFade_) {
            scrimFade_ = new QGraphicsOpacityEffect(scrim_);
            scrimFade_->setOpacity(headerFade_->opacity());
            scrim_->setGraphicsEffect(scrimFade_);
        }
        // Starting from the current opacity lets a fade turn round midway: a header woken at 0.4
        // goes from 0.4 to 1.0 without a jump.
        const double from = headerFade_->opacity();
        // Stopping midway emits no finished signal, so the handler that masks the header and
        // removes the effects does not run for an abandoned fade.
        headerAnim_->stop();
        if (shown) {
            scrim_->show();
            header_->show();
            maskHeaderToControls();
        }
        // While it fades out it takes no clicks: they reach the video.
        header_->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
        headerAnim_->setStartValue(from);
        headerAnim_->setEndValue(shown ? 1.0 : 0.0);
        headerAnim_->start();
    }
    const bool menu = shown && lanesOpen_;
    // True when the panel's visibility is wrong or its unrolling is incomplete. A menu closed at
    // 0.3 is still visible, so it rolls back from 0.3 to 0, and the animation's finished handler
    // hides it there.
    if (menu != laneMenu_->isVisibleTo(this) || (menu ? laneReveal_ < 1 : laneReveal_ > 0)) {
        if (menu) laneMenu_->show();
        laneAnim_->stop();
        laneAnim_->setStartValue(laneReveal_);
        laneAnim_->setEndValue(menu ? 1.0 : 0.0);
        // Hiding the whole header takes the menu with it at once.
        if (!shown) {
            laneReveal_ = 0;
            laneMenu_->hide();
        } else {
            laneAnim_->start();
        }
    }
    // The live row and the lane menu both start 52 px from the top, so the row gives way while the
    // menu is open.
    if (liveRow_) liveRow_->setVisible(shown && !lanesOpen_ && tab_ == ReelFeedTab::following);
    setReelBrowseFeedLanesOpen(header_, lanesOpen_);
    lanePill_->setText(reelLaneLabel(tab_));
    lanePill_->setIcon(symbols::icon(lanesOpen_ ? u"expand_less" : u"expand_more", Qt::white));
    for (std::size_t i = 0; i < laneButtons_.size(); ++i) {
        const bool on = int(i) == int(tab_);
        laneButtons_[i]->setChecked(on);
        laneButtons_[i]->setStyleSheet(on ? QStringLiteral("QToolButton{color:white;font-weight:700;border:none;border-bottom:2px solid white;background:transparent;padding:4px 6px;}")
                                          : QStringLiteral("QToolButton{color:rgba(255,255,255,0.62);border:none;background:transparent;padding:4px 6px;}"));
    }
    // Comes last because the label set above changes the pill's width, and the open state decides
    // which mark is visible.
    layoutHeader();
}

void ReelFeedScreen::toggleLanes() {
    container_.read(platform::hapticsProvider)->selectionClick();
    lanesOpen_ = !lanesOpen_;
    // An open menu keeps the header up, so a countdown already running must not end under it.
    // Closing the menu arms a new one through wakeChrome.
    if (lanesOpen_) chromeTimer_.reset();
    applyChrome();
    if (!lanesOpen_) wakeChrome();
}

void ReelFeedScreen::selectLane(ReelFeedTab tab) {
    container_.read(platform::hapticsProvider)->selectionClick();
    // Compared before tab_ is overwritten. Choosing the current lane only closes the menu and
    // leaves its viewer and controller in place.
    const bool changed = tab != tab_;
    tab_ = tab;
    // Cleared before showLane, because building the live row can call applyChrome, which hides
    // that row while the menu counts as open.
    lanesOpen_ = false;
    if (changed) showLane();
    applyChrome();
    wakeChrome();
}

void ReelFeedScreen::layoutHeader() {
    header_->setGeometry(0, 0, width(), 190);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    close_->move(rtl ? width() - close_->width() - 8 : 8, 4);
    const QSize corvel = openCorvel_->sizeHint();
    // Both directions keep 56 px between the outer edge and the mark. At a width of 400, x is 56
    // left to right, or 400 - 52 - 4 - 30 = 314 right to left, where the mark ends at 344.
    const int markX = rtl ? width() - 52 - 4 - 30 : 52 + 4;
    brandMark_->setGeometry(markX, 4 + (44 - 30) / 2, 30, 30);
    openCorvel_->setGeometry(rtl ? width() - 52 - 4 - corvel.width() : 52 + 4, 4 + (44 - corvel.height()) / 2, corvel.width(),
                             corvel.height());
    // The mark and the button share one place beside the close button, so exactly one of them is
    // shown. This is settled before placeLanePill, which measures the visible one.
    brandMark_->setVisible(!lanesOpen_);
    openCorvel_->setVisible(lanesOpen_);
    scrim_->setGeometry(0, 0, width(), 190);
    placeLanePill();
    const int menuHeight = laneInner_->sizeHint().height();
    laneInner_->setGeometry(0, 0, width(), menuHeight);
    // Only the panel's height follows the animation: a 120 px menu at 0.25 shows its top 30 px.
    // The minimum of 1 keeps the panel from having no height in the first steps, when rounding
    // gives 0.
    laneMenu_->setGeometry(0, 52, width(), std::max(laneReveal_ > 0 ? 1 : 0, int(std::lround(menuHeight * laneReveal_))));
    if (liveRow_) liveRow_->setGeometry(0, 52, width(), 86);
    // The raising order sets the stack: shade, header, menu, then live row on top. The content is
    // lowered beneath them in setContent.
    scrim_->raise();
    header_->raise();
    if (headerShown_) maskHeaderToControls();
    laneMenu_->raise();
    if (liveRow_) liveRow_->raise();
}

// Centred over the feed, unless that crosses the buttons at either end of the header (a narrow
// window with the lane menu open shows more of them): then centred in the room between them.
void ReelFeedScreen::placeLanePill() {
    const QSize pill = lanePill_->sizeHint();
    // Centres the pill on the same line as the brand mark: a 36 px pill gets y = 4 + 8 - 4 = 8 and
    // its middle at 26, as does the 30 px mark placed at 11.
    const int y = 4 + (52 - pill.height()) / 2 - 4;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRect start = close_->geometry();
    for (QWidget* w : {static_cast<QWidget*>(brandMark_), static_cast<QWidget*>(openCorvel_)})
        if (w->isVisibleTo(header_)) start |= w->geometry();
    // The close button and mark stand at the reading start, so the free room lies right of them,
    // or left of them in a right-to-left layout. QRect::right() is the last pixel inside, hence
    // the + 1.
    int from = rtl ? 0 : start.right() + 1, to = rtl ? start.left() : width();
    // Without visible browse entries, the room reaches to the far edge of the header.
    if (QWidget* end = header_->findChild<QWidget*>(QStringLiteral("reelsBrowseEntries"), Qt::FindDirectChildrenOnly);
        end && end->isVisibleTo(header_)) {
        if (rtl) from = end->geometry().right() + 1;
        else to = end->geometry().left();
    }
    constexpr int gap = 4;
    from += gap;
    to -= gap;
    int x = (width() - pill.width()) / 2;
    // For example, a 120 px pill in a 400 px header would span 140 to 260. If the room is only 100
    // to 236, x becomes 100 + (136 - 120) / 2 = 108. A pill wider than the room starts at its
    // beginning, since the surplus is held at 0.
    if (x < from || x + pill.width() > to) x = from + qMax(0, (to - from - pill.width()) / 2);
    lanePill_->setGeometry(x, y, pill.width(), pill.height());
}

// The header answers only where what it holds stands (drawn, its marks too; faded, its buttons
// alone); the rest of the band lets clicks reach the video. False when nothing is left.
bool ReelFeedScreen::maskHeaderToControls() {
    QRegion held;
    // A mask cuts drawing as well as clicks, so a shown header must include its marks. Once faded,
    // only buttons matter; they may be nested, so their positions are mapped into the header.
    if (headerShown_) {
        for (QWidget* w : header_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(header_)) held += w->geometry();
    } else {
        for (QAbstractButton* b : header_->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(header_)) held += QRect(b->mapTo(header_, QPoint(0, 0)), b->size());
    }
    // Setting an empty region would remove the mask and open the whole band to clicks, so the
    // caller is told instead.
    if (held.isEmpty()) return false;
    header_->setMask(held);
    return true;
}

// Faded out, the header's buttons still answer where they stand (a click needs no hover to
// find them) and bring the header back.
void ReelFeedScreen::keepHiddenControls() {
    // With no visible button left to click, the header is hidden entirely; applyChrome shows it
    // again.
    if (!maskHeaderToControls()) {
        header_->hide();
        return;
    }
    // Undoes the click-through set for the fade-out. From here the mask alone decides which clicks
    // reach the header.
    header_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

// Only observes: the events are passed on to their targets, so a press on a faded button both
// works that button and wakes the header.
bool ReelFeedScreen::eventFilter(QObject* watched, QEvent* event) {
    // The buttons at the header's end place themselves as they grow with the lane menu.
    if (watched->parent() == header_ && watched->objectName() == QLatin1String("reelsBrowseEntries") &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeLanePill();
    // During a fade the mask is left alone, as the finished handler sets it at the end.
    if (watched->parent() == header_ && header_->isVisibleTo(this) && headerAnim_->state() != QAbstractAnimation::Running) {
        const QEvent::Type t = event->type();
        if (t == QEvent::Move || t == QEvent::Resize || t == QEvent::Show || t == QEvent::Hide) maskHeaderToControls();
    }
    if (event->type() == QEvent::MouseButtonPress && !headerShown_ && qobject_cast<QAbstractButton*>(watched)) wakeChrome();
    // The pointer moving over the feed shows the header, as a touch on a phone would. The
    // pages under it take no hover moves, so the window's own are watched.
    if (watched == pointerWindow_ && event->type() == QEvent::MouseMove) {
        const auto* m = static_cast<QMouseEvent*>(event);
        // The filter stays on the window while this screen is hidden, hence the visibility test.
        // The position is mapped from global coordinates because the event belongs to the window,
        // which may be larger than the feed.
        if (!m->buttons() && isVisible() && rect().contains(mapFromGlobal(m->globalPosition().toPoint())) &&
            !reelCleanView().state())
            wakeChrome();
    }
    return QWidget::eventFilter(watched, event);
}

void ReelFeedScreen::mouseMoveEvent(QMouseEvent* e) {
    if (!e->buttons() && !reelCleanView().state()) wakeChrome();
    QWidget::mouseMoveEvent(e);
}

// Lets showEvent tell a return to the feed from its first appearance.
void ReelFeedScreen::hideEvent(QHideEvent*) { wasHidden_ = true; }

void ReelFeedScreen::showEvent(QShowEvent*) {
    // The native window may not exist before the first show, and it differs if the page moves to
    // another top-level window, so the filter is moved over here.
    if (QWindow* w = window()->windowHandle(); w != pointerWindow_) {
        if (pointerWindow_) pointerWindow_->removeEventFilter(this);
        pointerWindow_ = w;
        if (w) w->installEventFilter(this);
    }
    // Back from a page pushed over the feed (a live's viewer): the running lives again.
    if (wasHidden_ && tab_ == ReelFeedTab::following) container_.invalidate(activeLivesProvider);
    // Back from such a page the keyboard is on the reels again, so the arrows turn them (the
    // window would give it to its first control, which may be in the pane beside), unless
    // someone is typing elsewhere.
    if (wasHidden_) {
        // Deferred until the show has been handled, so this choice of focus comes after any made
        // during it.
        QTimer::singleShot(0, this, [self = QPointer<ReelFeedScreen>(this)] {
            if (!self || !self->isVisible()) return;
            QWidget* at = QApplication::focusWidget();
            const bool typing = at && at->isVisible() && !self->isAncestorOf(at) &&
                                (at->inherits("QLineEdit") || at->inherits("QTextEdit") || at->inherits("QPlainTextEdit"));
            ReelViewer* v = self->viewer();
            if (v && v->isVisible() && !typing) v->setFocus(Qt::OtherFocusReason);
        });
    }
    // Cleared only after both checks above have read it.
    wasHidden_ = false;
}

void ReelFeedScreen::resizeEvent(QResizeEvent*) {
    if (content_) content_->setGeometry(rect());
    layoutHeader();
}

// ---- lanes -------------------------------------------------------------------------------

void ReelFeedScreen::setContent(QWidget* w) {
    if (content_ == w) return;
    // The old content may be the message whose retry callback is running right now, so it is
    // hidden at once but deleted only when control is back in the event loop.
    if (content_) content_->deleteLater(), content_->hide();
    content_ = w;
    content_->setParent(this);
    content_->setGeometry(rect());
    content_->show();
    // Showing a new child puts it on top of its siblings, so it is sent back under the header,
    // menu and live row.
    content_->lower();
    keyboardToReels();
}

void ReelFeedScreen::showLane() {
    // The old listener must go while laneListener_ still holds its id, since subscribing to the
    // next lane overwrites it.
    if (feed_) feed_->removeListener(laneListener_);
    if (lane_) lane_->removeListener(laneListener_);
    feed_.reset();
    lane_.reset();
    laneKeep_.close();
    livesKeep_.close();
    if (liveRow_) liveRow_->deleteLater(), liveRow_ = nullptr;
    // Clearing content_ makes placeViewer build a new viewer. Otherwise the old one would receive
    // the new lane's reels while its loadMore still pointed at the old controller.
    if (content_) content_->deleteLater(), content_->hide(), content_ = nullptr;
    switch (tab_) {
        case ReelFeedTab::forYou:
            feed_ = container_.read(feedControllerProvider(initialReelId_));
            laneListener_ = feed_->addListener([this](const auto&, const auto&) { showFeedState(); });
            // The listener reports later changes only, so the state already there is drawn by
            // hand.
            showFeedState();
            return;
        case ReelFeedTab::following:
            rebuildLiveRow();
            showListState(container_.read(followingFeedControllerProvider), reelLaneEmptyText(tab_));
            return;
        case ReelFeedTab::interests:
        case ReelFeedTab::near:
        case ReelFeedTab::requests: {
            const auto& provider = tab_ == ReelFeedTab::interests ? interestsLaneControllerProvider
                                   : tab_ == ReelFeedTab::near    ? nearLaneControllerProvider
                                                                  : requestsLaneControllerProvider;
            // The callback is empty because the subscription serves only to keep the lane's
            // provider in use until laneKeep_ is closed. State changes arrive through the listener
            // added in showListState.
            laneKeep_ = container_.listen<std::shared_ptr<FollowingFeedController>>(
                provider, [](const auto*, const auto&) {}, false);
            showListState(container_.read(provider), reelLaneEmptyText(tab_));
            return;
        }
    }
}

// S appears in no parameter, so callers must name it. When a viewer already exists it only
// receives the new list; the initial reel and loadMore take effect when one is created.
template <class S>
void ReelFeedScreen::placeViewer(const std::vector<FeedReel>& reels, std::optional<QString> initial, std::function<void()> loadMore) {
    if (auto* v = viewer()) {
        v->setReels(reels);
        return;
    }
    setContent(new ReelViewer(ReelViewerServices::from(container_), reels, std::move(initial), std::move(loadMore)));
}

void ReelFeedScreen::showFeedState() {
    if (!feed_) return;
    const auto& s = feed_->state();
    if (s.hasError()) {
        setContent(new ReelViewerMessage(kReelFeedFailed(), [this] {
            // Discards the failed controller; showLane then reads the provider again, since feed_
            // still points at the discarded one.
            container_.invalidate(feedControllerProvider(initialReelId_));
            showLane();
        }));
    } else if (s.isLoading() || !s.hasData()) {
        setContent(new ReelViewerLoading);
    } else if (s.data()->reels.empty()) {
        setContent(new ReelViewerMessage(reelLaneEmptyText(ReelFeedTab::forYou), nullptr));
    } else {
        // The viewer's callback holds the controller weakly, so a viewer awaiting deletion does
        // not keep an abandoned feed alive.
        std::weak_ptr<FeedController> weak = feed_;
        placeViewer<FeedState>(s.data()->reels, initialReelId_, [weak] {
            if (auto f = weak.lock()) f->loadMore();
        });
    }
    // The flag limits the notice to once per screen, although later states of the feed may carry
    // linkedReelMissing again.
    if (s.hasData() && !s.isLoading() && s.data()->linkedReelMissing && !missingNoticeShown_) {
        missingNoticeShown_ = true;
        QPointer<ReelFeedScreen> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                showAppSnack(self, tr2(QStringLiteral("المقطع الذي فتحت رابطه لم يعد متاحاً."),
                                       QStringLiteral("The moment from that link is no longer available.")));
        });
    }
    layoutHeader();
}

void ReelFeedScreen::showListState(std::shared_ptr<FollowingFeedController> controller, QString emptyText) {
    lane_ = std::move(controller);
    // One closure draws both the current state and later ones. It reads lane_ afresh on each run
    // and does nothing once the lane has been dropped.
    const auto render = [this, emptyText] {
        if (!lane_) return;
        const auto& s = lane_->state();
        std::weak_ptr<FollowingFeedController> weak = lane_;
        if (s.hasError()) {
            setContent(new ReelViewerMessage(kReelFeedFailed(), [weak] {
                // Retries on the same controller, so the result arrives through the listener
                // already attached; the main feed replaces its controller instead.
                if (auto l = weak.lock()) l->refresh();
            }));
        } else if (s.isLoading() || !s.hasData()) {
            setContent(new ReelViewerLoading);
        } else if (s.data()->reels.empty()) {
            setContent(new ReelViewerMessage(emptyText, nullptr));
        } else {
            placeViewer<ReelListState>(s.data()->reels, std::nullopt, [weak] {
                if (auto l = weak.lock()) l->loadMore();
            });
        }
        layoutHeader();
    };
    laneListener_ = lane_->addListener([render](const auto&, const auto&) { render(); });
    render();
}

// Running lives of followed hosts; a tap opens the live's viewer.
void ReelFeedScreen::rebuildLiveRow() {
    livesKeep_ = container_.listen<di::AsyncValue<std::vector<ReelLive>>>(
        activeLivesProvider,
        [this](const auto*, const di::AsyncValue<std::vector<ReelLive>>& v) {
            // The row is rebuilt for each new value, and is removed even when the new value brings
            // nothing to show.
            if (liveRow_) liveRow_->deleteLater(), liveRow_ = nullptr;
            if (!v.hasData() || v.hasError()) return;
            std::vector<ReelLive> followed;
            for (const auto& l : *v.data())
                if (l.isFollowed) followed.push_back(l);
            if (followed.empty()) return;
            liveRow_ = new QWidget(this);
            liveRow_->setObjectName(QStringLiteral("reelsLiveRow"));
            auto* row = new QHBoxLayout(liveRow_);
            row->setContentsMargins(12, 0, 12, 0);
            row->setSpacing(12);
            for (const auto& l : followed) {
                auto* b = new QToolButton(liveRow_);
                b->setObjectName(QStringLiteral("reelsLive_") + l.id);
                b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
                b->setIcon(symbols::icon(u"person", Qt::white));
                b->setIconSize(QSize(50, 50));
                if (l.hostAvatarUrl && !l.hostAvatarUrl->trimmed().isEmpty())
                    reelFeedLoadAvatar(QPointer<QToolButton>(b), container_.read(imageCacheProvider), l.hostAvatarUrl->trimmed());
                b->setText(tr2(QStringLiteral("مباشر"), QStringLiteral("LIVE")));
                b->setStyleSheet(QStringLiteral("QToolButton{color:#FF7A7E;font-weight:700;border:none;background:transparent;}"));
                // Copies the id, because l refers to an element of a local vector that is gone by
                // the time of a tap.
                connect(b, &QToolButton::clicked, this, [this, id = l.id] {
                    container_.read(platform::hapticsProvider)->selectionClick();
                    if (auto router = container_.read(goRouterProvider)) router->push(AppRoutes::liveViewerPath(id));
                });
                row->addWidget(b);
            }
            row->addStretch();
            liveRow_->show();
            // Decides whether the new row may stay visible, for instance not under an open lane
            // menu, and gives it its place through layoutHeader.
            applyChrome();
        },
        true);
}
