/*
 * Plays one clip in a widget and paints its cover, frames, state layers and tap badge by hand.
 * setUp() creates a player; its initialized signal leads through onInitialized() to
 * syncPlayback(), while an error or the start limit leads to failPlayback(). Callbacks tied to a
 * player compare its pointer with player_, so a late one can't be taken for the current clip. The
 * active and load inputs, the user's pause and the away state decide together whether the clip
 * plays, the progress tick runs and the wake lock is held. The owner hears of changes through the
 * on... callbacks.
 */
#include "app/features/reels/presentation/viewer/reel_video.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

#include <QEasingCurve>
#include <QLinearGradient>
#include <QTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/reels/presentation/controllers/reel_preferences.h"
#include "app/platform/app_lifecycle.h"
#include "app/platform/screen_wake_lock.h"

namespace {

constexpr int kReelHoldMs = 450;

// Fills the area and keeps the picture's shape, letting the surplus fall outside: 1600x900 on a
// 400x800 page becomes 1422x800, centred, with about 511 pixels cut on each side.
void reelVideoPaintCover(QPainter& p, const QImage& image, const QRect& area) {
    if (image.isNull()) return;
    const QSize scaled = image.size().scaled(area.size(), Qt::KeepAspectRatioByExpanding);
    const QRect target(area.center().x() - scaled.width() / 2, area.center().y() - scaled.height() / 2, scaled.width(), scaled.height());
    p.drawImage(target, image);
}

void reelVideoBadge(QPainter& p, const QPointF& centre, qreal diameter, QStringView icon, qreal opacity = 1.0) {
    p.save();
    p.setOpacity(opacity);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.setBrush(QColor(0, 0, 0, 107));
    p.drawEllipse(centre, diameter / 2, diameter / 2);
    // The icon keeps its share of the disc while the badge grows: 38 pixels at the full diameter
    // of 78, about 32 at 66.3.
    const qreal glyph = diameter * 38.0 / 78.0;
    symbols::paint(p, icon, QRectF(centre.x() - glyph / 2, centre.y() - glyph / 2, glyph, glyph), QColor(255, 255, 255, 242));
    p.restore();
}

}  // namespace

// held_ pairs the calls, so three enables and one disable make one acquire and one release. An
// exception from the lock is swallowed, because playback must go on without it.
void PluginReelWakelock::enable() {
    if (held_ || !lock_) return;
    held_ = true;
    try {
        lock_->acquire(QStringLiteral("Playing a reel"));
    } catch (...) {
    }
}

void PluginReelWakelock::disable() {
    if (!held_ || !lock_) return;
    held_ = false;
    try {
        lock_->release();
    } catch (...) {
    }
}

// The listeners and the lifecycle connection capture this. The two listeners apply a new setting
// only to an initialized player; one that is still loading gets the current values in
// onInitialized().
ReelVideo::ReelVideo(ReelVideoServices services, std::shared_ptr<ReelSeekHandle> seekHandle, std::shared_ptr<ReelWakelock> wakelock,
                     QWidget* parent)
    : QWidget(parent), services_(std::move(services)), seekHandle_(std::move(seekHandle)), wakelock_(std::move(wakelock)) {
    // Qt doesn't clear the background of an opaque widget, so paintEvent() has to cover the whole
    // rect, which its ground gradient does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    clock_.start();
    motion_ = new QTimer(this);
    motion_->setInterval(16);
    connect(motion_, &QTimer::timeout, this, [this] { update(); });
    if (services_.lifecycle) {
        // The signal tells only of later changes, so the present state is read here; a widget
        // built while the app is in the background starts as away.
        appAway_ = services_.lifecycle->state() != platform::AppLifecycleState::resumed;
        away_ = appAway_;
        connect(services_.lifecycle.get(), &platform::AppLifecycle::stateChanged, this, [this](platform::AppLifecycleState s) {
            appAway_ = s != platform::AppLifecycleState::resumed;
            applyAway();
        });
    }
    if (services_.audio)
        audioListener_ = services_.audio->addListener([this](const bool&, const bool& muted) {
            if (player_ && initialized_) player_->setVolume(muted ? 0.0 : 1.0);
        });
    if (services_.autoPlay)
        autoPlayListener_ = services_.autoPlay->addListener([this](const bool&, const bool& advance) {
            // Looping and advancing exclude each other: a clip that loops must not complete, and
            // one that advances has to reach its end.
            looping_ = !advance;
            if (player_ && initialized_) player_->setLooping(looping_);
        });
}

ReelVideo::~ReelVideo() {
    // The listeners hold a bare this, so they must go before the object does.
    if (services_.audio) services_.audio->removeListener(audioListener_);
    if (services_.autoPlay) services_.autoPlay->removeListener(autoPlayListener_);
    feedbackTimer_.reset();
    teardown();
}

// The order of the tests matters. After a failure load_ is usually still true, so testing it first
// would show the loading ring instead of the error. A requested load counts as loading even before
// a player exists.
ReelVideo::Phase ReelVideo::phase() const {
    if (failed_) return Phase::failed;
    if (initialized_ && player_) return Phase::ready;
    if (load_ || player_) return Phase::loading;
    return Phase::dormant;
}

// ---- inputs ----------------------------------------------------------------------------

void ReelVideo::setUrl(const QString& url) {
    if (url == url_) return;
    url_ = url;
    teardown();
    // teardown() leaves these flags alone. A failed_ left over from the old address would make
    // applyLoad() refuse to set up the new one.
    initialized_ = false;
    failed_ = false;
    setUnavailable(false);
    if (load_) setUp();
    update();
}

void ReelVideo::setBackdrop(QImage cover) {
    // A picture that arrives after the first paint cross-fades in from the dark ground.
    const bool fade = backdrop_.isNull() && !cover.isNull() && isVisible();
    backdrop_ = std::move(cover);
    // A start of -1 means no fade: since() then returns 1 and the cover is drawn at full strength
    // at once.
    backdropAt_ = fade ? clock_.elapsed() : -1;
    animate();
    update();
}

// Progress of a fade from 0 to 1. With a duration of 200 ms, 50 ms after the start gives 0.25 and
// anything past 200 ms gives 1. A negative start or a duration of zero counts as finished.
double ReelVideo::since(qint64 startedMs, int durationMs) const {
    if (startedMs < 0 || durationMs <= 0) return 1;
    return std::clamp(double(clock_.elapsed() - startedMs) / durationMs, 0.0, 1.0);
}

// Runs the repaint timer only while something moves. The loading ring and the tap badge have no
// end time of their own here, so they keep it running until the phase changes or the badge is
// cleared.
void ReelVideo::animate() {
    const auto moving = [this](qint64 at, int ms) { return at >= 0 && since(at, ms) < 1; };
    const bool any = phase() == Phase::loading || moving(backdropAt_, kBackdropFadeMs) || moving(frameAt_, kStateFadeMs) ||
                     moving(stateAt_, kStateFadeMs) || moving(pauseAt_, kPauseFadeMs) || tapFeedback_.has_value();
    if (any && isVisible() && !motion_->isActive()) motion_->start();
    else if (!any) motion_->stop();
}

void ReelVideo::setActive(bool active) { setInputs(active, load_); }
void ReelVideo::setLoad(bool load) { setInputs(active_, load); }

void ReelVideo::setInputs(bool active, bool load) {
    const bool activeChanged = active != active_;
    const bool becameActive = active && !active_;
    // Stored before applyLoad(), which reads active_: switching both inputs off in one call then
    // drops the player, and switching both on lets setUp() start playing at once.
    active_ = active;
    if (becameActive && onUserPauseChanged) onUserPauseChanged(userPaused_);
    if (load != load_) applyLoad(load);
    // After a fresh load this returns without effect, as the player isn't initialized yet;
    // onInitialized() makes the same call later.
    if (activeChanged) syncPlayback();
}

void ReelVideo::applyLoad(bool load) {
    load_ = load;
    if (load_) {
        // A failed clip isn't tried again just because loading is asked for; that takes a tap,
        // through retry(), or a new address.
        if (!player_ && !failed_) {
            initialized_ = false;
            setUp();
        }
    } else if (!active_) {
        // Reached only when the page is neither loaded nor active. An active page keeps its player
        // when the load input goes off.
        teardown();
        initialized_ = false;
        frame_ = QImage();
        publishZero();
    }
    update();
}

// ---- set-up ----------------------------------------------------------------------------

void ReelVideo::setUp() {
    if (url_.isEmpty() || !services_.players) {
        failed_ = true;
        setUnavailable(true);
        update();
        return;
    }
    const QUrl address(url_);
    // path() leaves out the query, so clip.m3u8?x=1 is still recognised as HLS. The comparison is
    // case-sensitive.
    const auto hint = address.path().endsWith(QStringLiteral(".m3u8")) ? platform::VideoFormatHint::hls : platform::VideoFormatHint::none;
    teardown();
    player_ = services_.players->create(address, hint);
    endHandled_ = false;
    watchedToEndReported_ = false;
    // The bare pointer serves as the player's identity in the callbacks, which compare it with
    // player_ before they act on it.
    platform::NetworkVideoPlayer* player = player_.get();
    connect(player, &platform::NetworkVideoPlayer::initialized, this, [this, player] { onInitialized(player); });
    connect(player, &platform::NetworkVideoPlayer::failed, this, [this, player](const QString&) { failPlayback(player); });
    connect(player, &platform::NetworkVideoPlayer::playingChanged, this, [this] { update(); });
    QPointer<ReelVideo> self(this);
    player->setFrameReceiver([self](const QImage& frame) {
        if (!self) return;
        // The first picture of a set-up cross-fades over the cover.
        if (self->frame_.isNull() && !frame.isNull()) {
            self->frameAt_ = self->clock_.elapsed();
            self->animate();
        }
        self->frame_ = frame;
        self->update();
    });
    // Our own start limit: the player has none.
    startLimit_ = services_.timers->once(kStartLimitMs, [this, player] {
        if (player_.get() == player && !initialized_) failPlayback(player);
    });
    update();
    player->initialize();
    // The page on screen starts at once, as a bare player does: waiting for the clip to load
    // and only then asking it to play costs a second start of the pipeline. Muted first when
    // the user muted the reels.
    if (active_ && !away_ && !userPaused_) {
        try {
            player->setVolume(services_.audio && services_.audio->state() ? 0.0 : 1.0);
            player->play();
        } catch (...) {
        }
    }
}

// The clip is ready: applies the settings, attaches the seek handle and hands over to
// syncPlayback(), which plays or rewinds it as the page is active or not.
void ReelVideo::onInitialized(platform::NetworkVideoPlayer* player) {
    if (player_.get() != player) return;  // an overtaken set-up; its player is already gone
    startLimit_.reset();
    // Read again here, because a change of mute or auto-advance during loading was skipped by the
    // listeners.
    looping_ = !(services_.autoPlay && services_.autoPlay->state());
    player->setLooping(looping_);
    player->setVolume(services_.audio && services_.audio->state() ? 0.0 : 1.0);
    // A player can report itself initialized and still carry an error; that counts as a failure,
    // before initialized_ is set.
    if (!player->errorDescription().isEmpty()) {
        failPlayback(player);
        return;
    }
    connect(player, &platform::NetworkVideoPlayer::ended, this, [this, player] {
        if (player_.get() == player) onEnded();
    });
    if (seekHandle_) seekHandle_->attach(this, [this](qint64 ms) { seekTo(ms); });
    initialized_ = true;
    update();
    syncPlayback();
}

void ReelVideo::failPlayback(platform::NetworkVideoPlayer* player) {
    if (player_.get() == player) {
        // Moved out first, so player_ is already empty when the owner's callbacks run below, and
        // phase() tells them failed.
        auto owned = std::move(player_);
        startLimit_.reset();
        tick_.reset();
        if (seekHandle_) seekHandle_->detach(this);
        failed_ = true;
        initialized_ = false;
        frame_ = QImage();
        publishZero();
        setUnavailable(true);
        update();
        releaseWakelock();
        disposePlayer(std::move(owned));
        return;
    }
    releaseWakelock();
}

void ReelVideo::retry() {
    if (!failed_) return;
    failed_ = false;
    initialized_ = false;
    // Sent before setUp(), which may report unavailable again at once; the other order would hide
    // that new failure.
    setUnavailable(false);
    setUp();
}

// Drops the player with its timers, wake lock and seek handle, and does nothing harmful when there
// is none. The phase flags and the last frame stay as they are for the caller to reset.
void ReelVideo::teardown() {
    tick_.reset();
    startLimit_.reset();
    releaseWakelock();
    if (seekHandle_) seekHandle_->detach(this);
    if (auto owned = std::move(player_)) {
        try {
            owned->pause();
        } catch (...) {
        }
        disposePlayer(std::move(owned));
    }
}

void ReelVideo::disposePlayer(std::unique_ptr<platform::NetworkVideoPlayer> player) {
    if (!player) return;
    // Deletion waits for the event loop, and until then the player can still emit; without the
    // disconnect and the empty receiver its signals and frames would go on reaching this widget.
    disconnect(player.get(), nullptr, this, nullptr);
    player->setFrameReceiver(nullptr);
    // It may be inside one of its own signals.
    player.release()->deleteLater();
}

// ---- playback ----------------------------------------------------------------------------

void ReelVideo::syncPlayback() {
    if (!player_ || !initialized_) return;
    try {
        if (active_) {
            userPaused_ = false;
            if (!away_) player_->play();
        } else {
            player_->pause();
            player_->seekTo(0);
        }
    } catch (...) {
    }
    syncPlaybackState();
    publishProgress();
}

// Starts or stops the progress tick and the wake lock together, from the flags alone. It has to
// run after each change to one of them, or the screen would stay awake over a paused clip.
void ReelVideo::syncPlaybackState() {
    const bool live = initialized_ && player_ && active_ && !userPaused_ && !away_;
    if (live) {
        if (!tick_)
            tick_ = services_.timers->every(kTickMs, [this] {
                publishProgress();
                // Asked for on each tick; with PluginReelWakelock the repeats end at its held_
                // check.
                acquireWakelock();
            });
        acquireWakelock();
    } else {
        tick_.reset();
        releaseWakelock();
    }
}

// Two causes are merged, the app in the background and the page hidden, and only a change of the
// result acts. If both hold and the page is shown again, away stays true and the clip stays
// paused. Coming back doesn't override the user's pause.
void ReelVideo::applyAway() {
    const bool away = appAway_ || routeAway_;
    if (away == away_) return;
    away_ = away;
    if (player_ && initialized_) {
        try {
            if (away_) player_->pause();
            else if (active_ && !userPaused_) player_->play();
        } catch (...) {
        }
    }
    syncPlaybackState();
}

void ReelVideo::seekTo(qint64 ms) {
    if (!player_ || !initialized_) return;
    try {
        player_->seekTo(ms);
    } catch (...) {
    }
    // Lets the end count again: after a clip has completed, a seek back to 3000 ms and playing on
    // to the end calls onCompleted a second time.
    endHandled_ = false;
    publishProgress();
}

void ReelVideo::publishProgress() {
    if (!player_ || !initialized_) return;
    ReelPlaybackProgress next{player_->positionMs(), player_->durationMs()};
    // An unchanged position is not reported again, so a standing clip causes no needless updates
    // in the owner.
    if (next == progress_) return;
    progress_ = next;
    if (onProgress) onProgress(progress_);
}

// Unlike publishProgress() this needs no player and reports even when the progress is already
// zero.
void ReelVideo::publishZero() {
    progress_ = {};
    if (onProgress) onProgress(progress_);
}

void ReelVideo::setUnavailable(bool value) {
    if (onUnavailableChanged) onUnavailableChanged(value);
}

// Reaching the end is reported once per set-up, even for a looping clip that ends many times.
// Completion is reported only when the clip doesn't loop, and once until endHandled_ is cleared.
void ReelVideo::onEnded() {
    if (!active_ || !initialized_) return;
    if (!watchedToEndReported_) {
        watchedToEndReported_ = true;
        if (onWatchedToEnd) onWatchedToEnd();
    }
    if (!looping_ && !endHandled_) {
        endHandled_ = true;
        if (onCompleted) onCompleted();
    }
}

void ReelVideo::acquireWakelock() {
    wakelockHeld_ = true;
    if (wakelock_) wakelock_->enable();
}

void ReelVideo::releaseWakelock() {
    if (!wakelockHeld_) return;
    if (wakelock_) wakelock_->disable();
    wakelockHeld_ = false;
}

// ---- taps --------------------------------------------------------------------------------

void ReelVideo::handleTap() {
    if (failed_) {
        retry();
        return;
    }
    if (!player_ || !initialized_) return;
    userPaused_ = !userPaused_;
    try {
        if (userPaused_) player_->pause();
        else player_->play();
    } catch (...) {
    }
    syncPlaybackState();
    publishProgress();
    showTapFeedback(userPaused_);
    if (onUserPauseChanged) onUserPauseChanged(userPaused_);
}

void ReelVideo::showTapFeedback(bool paused) {
    // Drops the timer of the previous badge, which would otherwise clear the new one too early.
    feedbackTimer_.reset();
    tapFeedback_ = paused;
    tapAt_ = clock_.elapsed();
    animate();
    update();
    QPointer<ReelVideo> self(this);
    feedbackTimer_ = services_.timers->once(kTapFeedbackMs, [self] {
        if (!self) return;
        self->tapFeedback_.reset();
        self->update();
    });
}

// Ends a press from outside: a hold not yet begun is dropped, and one in progress is reported as
// ended.
void ReelVideo::cancelPress() {
    holdTimer_.reset();
    if (holding_) {
        holding_ = false;
        if (onHoldChanged) onHoldChanged(false);
    }
}

// Only starts the hold timer; what the press becomes is settled later. Released after 200 ms it is
// a click, still down at 450 ms it is a hold.
void ReelVideo::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    holdTimer_ = services_.timers->once(kReelHoldMs, [this] {
        holding_ = true;
        // A click still waiting from just before must not toggle the pause in the middle of the
        // hold.
        clickTimer_.reset();
        if (onHoldChanged) onHoldChanged(true);
    });
}

void ReelVideo::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    holdTimer_.reset();
    // A release that ends a hold returns here, so it isn't taken for a tap as well.
    if (holding_) {
        holding_ = false;
        if (onHoldChanged) onHoldChanged(false);
        return;
    }
    if (clickTimer_) return;  // the second click of a double click
    // The tap waits for the double-click interval, since a first click can't yet be told from half
    // of a double click.
    clickTimer_ = services_.timers->once(QApplication::doubleClickInterval(), [this] {
        // Takes the timer out of the member before the tap is handled and keeps it until this
        // callback ends.
        auto done = std::move(clickTimer_);
        handleTap();
    });
}

void ReelVideo::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    clickTimer_.reset();
    if (onDoubleTap) onDoubleTap();
}

void ReelVideo::showEvent(QShowEvent*) {
    animate();
    routeAway_ = false;
    applyAway();
}

void ReelVideo::hideEvent(QHideEvent*) {
    motion_->stop();
    // A page covered by another route is hidden by the router view.
    routeAway_ = true;
    // Ends the hold here, as a hidden widget may not get the release that would end it.
    if (holding_) {
        holding_ = false;
        if (onHoldChanged) onHoldChanged(false);
    }
    applyAway();
}

// ---- painting ----------------------------------------------------------------------------

double ReelVideo::pauseOpacity() const {
    if (pauseAt_ < 0) return pauseShown_ ? 1.0 : 0.0;
    const double t = QEasingCurve(QEasingCurve::OutQuad).valueForProgress(since(pauseAt_, kPauseFadeMs));
    return pauseFrom_ + ((pauseShown_ ? 1.0 : 0.0) - pauseFrom_) * t;
}

// The clip not yet set up: a soft gold glow and a play placeholder in a thin ring.
void ReelVideo::paintPreview(QPainter& p, double opacity) const {
    const QPointF centre = QRectF(rect()).center();
    p.save();
    p.setOpacity(opacity);
    QRadialGradient glow(centre, 170);
    glow.setColorAt(0, QColor(0xD9, 0xB4, 0x5A, 70));
    glow.setColorAt(1, QColor(0xD9, 0xB4, 0x5A, 0));
    p.fillRect(QRectF(centre.x() - 170, centre.y() - 170, 340, 340), glow);
    p.setPen(QPen(QColor(255, 255, 255, 89), 1.5));
    p.setBrush(QColor(255, 255, 255, 31));
    p.drawEllipse(centre, 39, 39);
    symbols::paint(p, u"play_arrow", QRectF(centre.x() - 20, centre.y() - 20, 40, 40), Qt::white);
    p.restore();
}

void ReelVideo::paintStateLayer(QPainter& p, Phase phase, double opacity) {
    if (opacity <= 0) return;
    const QPointF centre = QRectF(rect()).center();
    p.save();
    p.setOpacity(opacity);
    switch (phase) {
        case Phase::failed: {
            // "Video unavailable" on one line with its icon, the gold "Retry" under it.
            QFont f = font();
            f.setPixelSize(15);
            f.setBold(true);
            QFont hint = font();
            hint.setPixelSize(13);
            const QString title = tr2(QStringLiteral("الفيديو غير متاح"), QStringLiteral("Video unavailable"));
            const QString again = tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry"));
            // Shaped Arabic can draw a little wider than it measures: a few pixels to spare.
            const auto advance = [](const QFont& font, const QString& text) { return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 6; };
            // The 26 is the icon's 20 plus a gap of 6, and the 36 added below is the padding of 18
            // on both sides. A text measuring 120.3 gives 121 + 6 = 127, a line of 153 and a box
            // of 189, if the page is wide enough.
            const int lineW = std::max(advance(f, title), advance(hint, again)) + 26;
            const qreal boxW = std::min<qreal>(260, std::min(width() - 32, lineW + 36));
            const QRectF box(centre.x() - boxW / 2, centre.y() - 36, boxW, 72);
            p.setPen(QPen(QColor(255, 255, 255, 36), 1));
            p.setBrush(QColor(0, 0, 0, 140));
            p.drawRoundedRect(box, 14, 14);
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            const auto line = [&](const QRectF& row, QStringView icon, const QString& text, const QFont& font, const QColor& colour) {
                const int textW = advance(font, text);
                const qreal w = std::min<qreal>(row.width(), textW + 26);
                const qreal left = row.center().x() - w / 2;
                const QRectF glyph(rtl ? left + w - 20 : left, row.center().y() - 10, 20, 20);
                const QRectF words(rtl ? left : left + 26, row.top(), w - 26, row.height());
                symbols::paint(p, icon, glyph, colour);
                p.setFont(font);
                p.setPen(colour);
                // The side is already chosen from rtl; AlignAbsolute stops Qt from mirroring it a
                // second time in a right-to-left layout.
                p.drawText(words, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextSingleLine,
                           QFontMetrics(font).elidedText(text, Qt::ElideRight, int(words.width())));
            };
            line(QRectF(box.left() + 18, box.top() + 10, box.width() - 36, 26), u"videocam_off", title, f, QColor(255, 255, 255, 230));
            line(QRectF(box.left() + 18, box.top() + 38, box.width() - 36, 24), u"refresh", again, hint, QColor(0xD9, 0xB4, 0x5A));
            break;
        }
        case Phase::loading: {
            // The ring turns once a second while the clip loads.
            const int turn = int((clock_.elapsed() % kRingTurnMs) * 360 / kRingTurnMs);
            p.setPen(QPen(QColor(255, 255, 255, 210), 2.4, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. The arc
            // starts at the top and moves clockwise: a quarter into the turn, turn is 90 and the
            // start angle 0. The span of -270 leaves a quarter of the ring open.
            p.drawArc(QRectF(centre.x() - 18, centre.y() - 18, 36, 36), (90 - turn) * 16, -270 * 16);
            break;
        }
        case Phase::dormant:
            paintPreview(p, 1.0);
            break;
        case Phase::ready:
            break;
    }
    p.restore();
}


void ReelVideo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The dark ground, then the cover under a 35 % veil, faded in when it came late.
    QLinearGradient ground(0, 0, 0, height());
    ground.setColorAt(0, QColor(0x1A, 0x17, 0x22));
    ground.setColorAt(1, QColor(0x0B, 0x0A, 0x10));
    p.fillRect(rect(), ground);
    const Phase ph = phase();
    const bool framed = ph == Phase::ready && !frame_.isNull();
    // The cover stands in until the clip's first picture: it goes as the picture comes, so the
    // bands beside a picture of another shape than the page show the ground, never a second
    // picture that reads as the clip before.
    const double coverLeft = framed ? 1.0 - since(frameAt_, kStateFadeMs) : 1.0;
    if (!backdrop_.isNull() && coverLeft > 0) {
        p.save();
        // The two fades multiply: with the cover fully in and the first frame a quarter through
        // its own fade, the cover is drawn at 0.75.
        p.setOpacity(since(backdropAt_, kBackdropFadeMs) * coverLeft);
        reelVideoPaintCover(p, backdrop_, rect());
        p.fillRect(rect(), QColor(0, 0, 0, 89));
        p.restore();
    }
    if (framed) {
        // The clip is fitted, not cropped like the cover: 1920x1080 on a 400x800 page becomes
        // 400x225, placed 287 pixels from the top.
        const QSize scaled = frame_.size().scaled(size(), Qt::KeepAspectRatio);
        p.save();
        p.setOpacity(since(frameAt_, kStateFadeMs));
        p.drawImage(QRect(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled), frame_);
        p.restore();
    }
    const QPointF centre = rect().center();
    // The state layer cross-fades when the state changes: the new one in (ease-out), the old one
    // out (ease-in).
    if (!paintedPhase_) paintedPhase_ = ph;
    // The change is noticed while painting, so the fade starts with the first paint that shows it.
    // The very first phase sets no start time and appears without a fade.
    if (*paintedPhase_ != ph) {
        fadingPhase_ = *paintedPhase_;
        paintedPhase_ = ph;
        stateAt_ = clock_.elapsed();
    }
    const double st = since(stateAt_, kStateFadeMs);
    // Halfway through, the curves give the old layer 0.25 and the new one 0.75.
    if (fadingPhase_ && st < 1) paintStateLayer(p, *fadingPhase_, QEasingCurve(QEasingCurve::InQuad).valueForProgress(1 - st));
    else fadingPhase_.reset();
    paintStateLayer(p, ph, stateAt_ < 0 ? 1.0 : QEasingCurve(QEasingCurve::OutQuad).valueForProgress(st));
    // Over a ready clip the play placeholder fades in while it stands and out while it plays.
    const bool pauseShown = ph == Phase::ready && player_ && !player_->isPlaying();
    if (ph != Phase::ready) {
        // Cleared whenever the clip isn't ready, so the placeholder of the next ready clip fades
        // in from nothing.
        pauseShown_ = false;
        pauseFrom_ = 0;
        pauseAt_ = -1;
    } else if (pauseShown != pauseShown_) {
        // Must come before the two lines below, because pauseOpacity() works from the old
        // pauseShown_ and pauseAt_.
        pauseFrom_ = pauseOpacity();
        pauseShown_ = pauseShown;
        pauseAt_ = clock_.elapsed();
    }
    if (ph == Phase::ready) {
        const double o = pauseOpacity();
        if (o > 0) paintPreview(p, o);
    }
    if (tapFeedback_) {
        // The badge enters: from 85 % of its size and transparent to whole, no exit.
        const double t = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(since(tapAt_, kTapEntranceMs));
        reelVideoBadge(p, centre, 78 * (0.85 + 0.15 * t), *tapFeedback_ ? u"pause" : u"play_arrow", 0.95 * t);
    }
    // Called last because this paint may itself have started a state or pause fade, which needs
    // the timer; when nothing moves any more, the same call stops it.
    animate();
}
