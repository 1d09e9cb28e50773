// The Qt Multimedia player of network clips (the on-demand media library).
#include "app/platform/network_video_player.h"
#include "app/core/loader/on_demand_library.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

namespace platform {
namespace {

// A clip's pipeline and the outputs it writes to. Ended while it still starts, it first lets
// its start finish: the video sink's set-up on a streaming thread waits for this thread to
// start the picture surface, and an end on this thread waits for that thread's state change
// (QMediaPlayer's stop, inside even an empty setSource). The two waited on each other until
// Qt's one-second limit on the surface gave up, the window frozen that long at each swipe.
class ClipPipeline : public QObject {
public:
    ClipPipeline() { player.setAudioOutput(&audio); }
    ~ClipPipeline() override {
        QObject::disconnect(&player, nullptr, this, nullptr);
        // No source lets go of the clip (its pipeline's null state) rather than keeping it paused.
        player.setSource(QUrl());
    }

    // Ends `pipeline` now, or once it no longer starts (loaded, failed or past a limit), from
    // the event loop and with the application object at the latest.
    static void end(std::unique_ptr<ClipPipeline> pipeline) {
        if (pipeline->player.mediaStatus() != QMediaPlayer::LoadingMedia || !QCoreApplication::instance()) return;
        ClipPipeline* ending = pipeline.release();
        // Its start may still reach playing before it goes: nothing of it is heard.
        ending->audio.setMuted(true);
        ending->setObjectName(QLatin1String(kEndingName));
        ending->setParent(QCoreApplication::instance());
        static const bool endedWithTheApplication = [] {
            // Early in the application object's end, while its event dispatcher still runs.
            qAddPostRoutine([] {
                if (QCoreApplication* app = QCoreApplication::instance())
                    qDeleteAll(app->findChildren<QObject*>(QLatin1String(kEndingName), Qt::FindDirectChildrenOnly));
            });
            return true;
        }();
        Q_UNUSED(endedWithTheApplication);
        auto done = [ending] { ending->deleteLater(); };
        QObject::connect(&ending->player, &QMediaPlayer::mediaStatusChanged, ending, [done](QMediaPlayer::MediaStatus s) {
            if (s != QMediaPlayer::LoadingMedia) done();
        });
        QObject::connect(&ending->player, &QMediaPlayer::errorOccurred, ending, done);
        QTimer::singleShot(kStartLimitMs, ending, done);
    }

    static constexpr char kEndingName[] = "endingClipPipeline";
    static constexpr int kStartLimitMs = 5000;

    QAudioOutput audio;
    QVideoSink sink;
    QMediaPlayer player;  // last: it goes before the outputs it writes to
};

class QtNetworkVideoPlayer : public NetworkVideoPlayer {
public:
    QtNetworkVideoPlayer(const QUrl& url, VideoFormatHint hint) : url_(url), hint_(hint), clip_(std::make_unique<ClipPipeline>()) {
        QMediaPlayer& player = clip_->player;
        QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) { onStatus(s); });
        QObject::connect(&player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error e, const QString& text) {
            if (e == QMediaPlayer::NoError) return;
            error_ = text.isEmpty() ? QStringLiteral("playback error") : text;
            Q_EMIT failed(error_);
        });
        QObject::connect(&player, &QMediaPlayer::playbackStateChanged, this,
                         [this](QMediaPlayer::PlaybackState s) { Q_EMIT playingChanged(s == QMediaPlayer::PlayingState); });
    }
    ~QtNetworkVideoPlayer() override {
        // What the pipeline tells while it ends reaches nothing of this object.
        QObject::disconnect(&clip_->player, nullptr, this, nullptr);
        QObject::disconnect(&clip_->sink, nullptr, this, nullptr);
        ClipPipeline::end(std::move(clip_));
    }

    void initialize() override {
        // GStreamer finds HLS from the playlist itself; the hint needs no setting here.
        Q_UNUSED(hint_);
        // Qt 6.4's setSource starts the pipeline and at once seeks it with a flush while its own
        // streaming thread may be connecting an output as the decoder's pads appear; rarely (once
        // in some thousands of set-ups under load) the two wait on each other inside Qt. The
        // outputs are removed and connected again inside the call, so no order of ours avoids it.
        clip_->player.setSource(url_);
    }
    bool isInitialized() const override { return initialized_; }
    void play() override { clip_->player.play(); }
    void pause() override { clip_->player.pause(); }
    void seekTo(qint64 ms) override { clip_->player.setPosition(ms); }
    void setLooping(bool looping) override { looping_ = looping; }
    void setVolume(double volume) override { clip_->audio.setVolume(float(volume)); }
    bool isPlaying() const override { return clip_->player.playbackState() == QMediaPlayer::PlayingState; }
    qint64 positionMs() const override { return clip_->player.position(); }
    std::optional<qint64> durationMs() const override {
        const qint64 duration = clip_->player.duration();
        return duration > 0 ? std::optional<qint64>(duration) : std::nullopt;
    }
    QString errorDescription() const override { return error_; }
    void setFrameReceiver(std::function<void(const QImage&)> receiver) override {
        receiver_ = std::move(receiver);
        // The sink is linked once, with the first receiver. Linking it again, or clearing a
        // receiver at a page's teardown, would rebuild the pipeline's video branch on this
        // thread while a streaming thread pushes into it, a flush through the demuxer each time.
        if (sinkLinked_ || !receiver_) return;
        sinkLinked_ = true;
        clip_->player.setVideoSink(&clip_->sink);
        QObject::connect(&clip_->sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            if (receiver_ && frame.isValid()) receiver_(frame.toImage());
        });
    }

private:
    void onStatus(QMediaPlayer::MediaStatus s) {
        if (!initialized_ && (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia)) {
            initialized_ = true;
            Q_EMIT initialized();
        } else if (s == QMediaPlayer::InvalidMedia && error_.isEmpty()) {
            error_ = QStringLiteral("invalid media");
            Q_EMIT failed(error_);
        } else if (s == QMediaPlayer::EndOfMedia) {
            Q_EMIT ended();
            if (looping_) {
                clip_->player.setPosition(0);
                clip_->player.play();
            }
        }
    }

    QUrl url_;
    VideoFormatHint hint_;
    std::function<void(const QImage&)> receiver_;
    std::unique_ptr<ClipPipeline> clip_;
    bool initialized_ = false;
    bool sinkLinked_ = false;
    bool looping_ = true;
    QString error_;
};

class QtNetworkVideoPlayerFactory : public NetworkVideoPlayerFactory {
public:
    std::unique_ptr<NetworkVideoPlayer> create(const QUrl& url, VideoFormatHint hint) override {
        return std::make_unique<QtNetworkVideoPlayer>(url, hint);
    }
};

}  // namespace

}  // namespace platform

APP_ON_DEMAND_EXPORT platform::NetworkVideoPlayerFactory* appMediaVideoPlayerFactory() { return new platform::QtNetworkVideoPlayerFactory; }
