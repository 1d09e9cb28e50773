#pragma once

// The video layer of one reel page: a player only while its page asks to load, playing
// only while the page is active, not paused by the user, the application is resumed and
// the page is on top; the clip's cover beneath it; 15 s to start or it fails; taps pause,
// resume or retry; preferences apply live; the end of the clip is reported once per
// set-up (watched to end) and, without looping, as completed.

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "app/features/reels/domain/reel_timers.h"
#include "app/platform/network_video_player.h"

namespace platform {
class AppLifecycle;
class ScreenWakeLock;
}  // namespace platform
class ReelAudioController;
class ReelAutoPlayController;

struct ReelPlaybackProgress {
    qint64 positionMs = 0;
    std::optional<qint64> durationMs;
    bool operator==(const ReelPlaybackProgress&) const = default;
};

// Lets the page seek whichever surface is set up now.
class ReelSeekHandle {
public:
    void attach(const void* owner, std::function<void(qint64)> seek) {
        owner_ = owner;
        seek_ = std::move(seek);
    }
    void detach(const void* owner) {
        if (owner_ != owner) return;
        owner_ = nullptr;
        seek_ = nullptr;
    }
    void seek(qint64 positionMs) const {
        if (seek_) seek_(positionMs);
    }
    bool attached() const { return bool(seek_); }

private:
    const void* owner_ = nullptr;
    std::function<void(qint64)> seek_;
};

// Keeps the screen awake while a clip plays; enabling twice holds once.
class ReelWakelock {
public:
    virtual ~ReelWakelock() = default;
    virtual void enable() = 0;
    virtual void disable() = 0;
};

class PluginReelWakelock : public ReelWakelock {
public:
    explicit PluginReelWakelock(std::shared_ptr<platform::ScreenWakeLock> lock) : lock_(std::move(lock)) {}
    ~PluginReelWakelock() override { disable(); }
    void enable() override;
    void disable() override;

private:
    std::shared_ptr<platform::ScreenWakeLock> lock_;
    bool held_ = false;
};

enum class AutoPlayNextAction { advance, stop, loadMore };

struct ReelVideoServices {
    std::shared_ptr<platform::NetworkVideoPlayerFactory> players;
    std::shared_ptr<ReelTimers> timers;
    std::shared_ptr<platform::AppLifecycle> lifecycle;  // may be null: always resumed
    std::shared_ptr<ReelAudioController> audio;
    std::shared_ptr<ReelAutoPlayController> autoPlay;
};

class QPainter;

class ReelVideo : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStartLimitMs = 15000;
    static constexpr int kTickMs = 250;
    static constexpr int kTapFeedbackMs = 500;

    ReelVideo(ReelVideoServices services, std::shared_ptr<ReelSeekHandle> seekHandle, std::shared_ptr<ReelWakelock> wakelock,
              QWidget* parent = nullptr);
    ~ReelVideo() override;

    void setUrl(const QString& url);
    void setBackdrop(QImage cover);
    void setActive(bool active);
    void setLoad(bool load);
    // Both at once, as a page rebuild gives them: a page that stops being active and stops
    // loading in the same step drops its player.
    void setInputs(bool active, bool load);

    std::function<void()> onDoubleTap;
    std::function<void(bool)> onHoldChanged;
    std::function<void(bool)> onUserPauseChanged;  // given while the page is active
    std::function<void()> onWatchedToEnd;
    std::function<void()> onCompleted;
    std::function<void(const ReelPlaybackProgress&)> onProgress;
    std::function<void(bool)> onUnavailableChanged;

    enum class Phase { dormant, loading, ready, failed };
    Phase phase() const;
    bool userPaused() const { return userPaused_; }
    bool isAway() const { return away_; }
    bool looping() const { return looping_; }
    bool hasPlayer() const { return bool(player_); }
    platform::NetworkVideoPlayer* player() const { return player_.get(); }
    const ReelPlaybackProgress& progress() const { return progress_; }
    // A picture of the clip has arrived since the player was set up.
    bool hasFrame() const { return !frame_.isNull(); }
    bool unavailable() const { return failed_; }

    // The tap, as a click that no second click followed.
    void handleTap();
    void retry();
    // The press became a drag of the pager: no tap and no hold from it.
    void cancelPress();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void applyLoad(bool load);
    void setUp();
    void onInitialized(platform::NetworkVideoPlayer* player);
    void failPlayback(platform::NetworkVideoPlayer* player);
    void teardown();
    void disposePlayer(std::unique_ptr<platform::NetworkVideoPlayer> player);
    void syncPlayback();
    void syncPlaybackState();
    void applyAway();
    void seekTo(qint64 ms);
    void publishProgress();
    void publishZero();
    void setUnavailable(bool value);
    void onEnded();
    void acquireWakelock();
    void releaseWakelock();
    void showTapFeedback(bool paused);
    // Keeps repainting while a fade, an entrance or the loading ring moves.
    void animate();
    double since(qint64 startedMs, int durationMs) const;
    double pauseOpacity() const;
    void paintPreview(QPainter& p, double opacity) const;
    void paintStateLayer(QPainter& p, Phase phase, double opacity);

    ReelVideoServices services_;
    std::shared_ptr<ReelSeekHandle> seekHandle_;
    std::shared_ptr<ReelWakelock> wakelock_;
    QString url_;
    QImage backdrop_;
    QImage frame_;
    bool active_ = false;
    bool load_ = false;

    std::unique_ptr<platform::NetworkVideoPlayer> player_;
    bool initialized_ = false;
    bool failed_ = false;
    bool looping_ = true;
    bool endHandled_ = false;
    bool watchedToEndReported_ = false;
    bool wakelockHeld_ = false;
    bool userPaused_ = false;
    bool appAway_ = false;
    bool routeAway_ = false;
    bool away_ = false;
    std::optional<bool> tapFeedback_;  // true: paused
    ReelPlaybackProgress progress_;

    std::unique_ptr<ReelTimer> tick_;
    std::unique_ptr<ReelTimer> startLimit_;
    std::unique_ptr<ReelTimer> feedbackTimer_;
    std::unique_ptr<ReelTimer> clickTimer_;
    std::unique_ptr<ReelTimer> holdTimer_;
    bool holding_ = false;
    int audioListener_ = 0;
    int autoPlayListener_ = 0;
    // Motion, by the clock of the paint: when each look began (ms of `clock_`, -1: none).
    class QTimer* motion_ = nullptr;
    QElapsedTimer clock_;
    qint64 backdropAt_ = -1, frameAt_ = -1, pauseAt_ = -1, tapAt_ = -1;
    qint64 stateAt_ = -1;
    std::optional<Phase> paintedPhase_, fadingPhase_;
    bool pauseShown_ = false;
    double pauseFrom_ = 0;

public:
    static constexpr int kBackdropFadeMs = 240;
    static constexpr int kStateFadeMs = 200;
    static constexpr int kPauseFadeMs = 180;
    static constexpr int kTapEntranceMs = 160;
    static constexpr int kRingTurnMs = 1000;
};
