// The Qt Multimedia player of network clips (the on-demand media library).
#include "app/platform/network_video_player.h"
#include "app/core/loader/on_demand_library.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QVideoFrame>
#include <QVideoSink>

namespace platform {
namespace {

class QtNetworkVideoPlayer : public NetworkVideoPlayer {
public:
    QtNetworkVideoPlayer(const QUrl& url, VideoFormatHint hint) : url_(url), hint_(hint) {
        player_.setAudioOutput(&audio_);
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) { onStatus(s); });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error e, const QString& text) {
            if (e == QMediaPlayer::NoError) return;
            error_ = text.isEmpty() ? QStringLiteral("playback error") : text;
            Q_EMIT failed(error_);
        });
        QObject::connect(&player_, &QMediaPlayer::playbackStateChanged, this,
                         [this](QMediaPlayer::PlaybackState s) { Q_EMIT playingChanged(s == QMediaPlayer::PlayingState); });
    }
    ~QtNetworkVideoPlayer() override {
        QObject::disconnect(&player_, nullptr, this, nullptr);
        // No source takes the pipeline straight to its null state, which stops each streaming
        // thread before it waits on it. A stop would pause it and then seek it with a flush, and
        // the player's own end unlinks the video sink from it: a thread blocked while holding
        // its pad's lock then holds this one for good.
        player_.setSource(QUrl());
    }

    void initialize() override {
        // GStreamer finds HLS from the playlist itself; the hint needs no setting here.
        Q_UNUSED(hint_);
        // Qt 6.4's setSource starts the pipeline and at once seeks it with a flush while its own
        // streaming thread may be connecting an output as the decoder's pads appear; rarely (once
        // in some thousands of set-ups under load) the two wait on each other inside Qt. The
        // outputs are removed and connected again inside the call, so no order of ours avoids it.
        player_.setSource(url_);
    }
    bool isInitialized() const override { return initialized_; }
    void play() override { player_.play(); }
    void pause() override { player_.pause(); }
    void seekTo(qint64 ms) override { player_.setPosition(ms); }
    void setLooping(bool looping) override { looping_ = looping; }
    void setVolume(double volume) override { audio_.setVolume(float(volume)); }
    bool isPlaying() const override { return player_.playbackState() == QMediaPlayer::PlayingState; }
    qint64 positionMs() const override { return player_.position(); }
    std::optional<qint64> durationMs() const override {
        return player_.duration() > 0 ? std::optional<qint64>(player_.duration()) : std::nullopt;
    }
    QString errorDescription() const override { return error_; }
    void setFrameReceiver(std::function<void(const QImage&)> receiver) override {
        receiver_ = std::move(receiver);
        // The sink is linked once, with the first receiver. Linking it again, or clearing a
        // receiver at a page's teardown, would rebuild the pipeline's video branch on this
        // thread while a streaming thread pushes into it, a flush through the demuxer each time.
        if (sinkLinked_ || !receiver_) return;
        sinkLinked_ = true;
        player_.setVideoSink(&sink_);
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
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
                player_.setPosition(0);
                player_.play();
            }
        }
    }

    QUrl url_;
    VideoFormatHint hint_;
    QAudioOutput audio_;
    QVideoSink sink_;
    std::function<void(const QImage&)> receiver_;
    QMediaPlayer player_;  // last: it goes before the outputs it writes to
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
