// The Qt Multimedia player behind the chat's audio player (the on-demand media library).
#include "app/features/chat/presentation/media/chat_audio_player.h"

#include <QAudioOutput>
#include <QDateTime>
#include <QMediaPlayer>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <stdexcept>

#include "app/core/async/signal_within.h"
#include "app/core/loader/on_demand_library.h"

namespace {

// Playback state and media status both lead to reportState(), because Qt tells the end of a track
// through the media status and not through the playback state. The callbacks are looked up at the
// moment of each report, so they can be set after construction, and an empty one is skipped.
class QtChatAudioPlayerDevice : public ChatAudioPlayerDevice {
public:
    QtChatAudioPlayerDevice() {
        player_.setAudioOutput(&output_);
        QObject::connect(&player_, &QMediaPlayer::playbackStateChanged, &player_, [this] { reportState(); });
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_, [this] { reportState(); });
        QObject::connect(&player_, &QMediaPlayer::positionChanged, &player_, [this](qint64 p) {
            if (onPosition) onPosition(std::chrono::milliseconds(p));
        });
        QObject::connect(&player_, &QMediaPlayer::durationChanged, &player_, [this](qint64 d) {
            // Qt gives 0 while the length is unknown, so zero is dropped and the listener hears
            // only of a real duration.
            if (d > 0 && onDuration) onDuration(std::chrono::milliseconds(d));
        });
    }

    // Loops until the media status says ready, failed or late. Each turn reads the status afresh
    // instead of relying on the signal, so a change that came before the wait began is still seen.
    // The guard is tested before the player is touched again, because the player can go away
    // during the wait.
    QCoro::Task<> setSource(QUrl url) override {
        QPointer<QMediaPlayer> guard(&player_);
        player_.setSource(url);
        const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + 20000;
        for (;;) {
            if (!guard) throw std::runtime_error("player gone");
            const QMediaPlayer::MediaStatus s = player_.mediaStatus();
            // Buffering already counts as ready; loading or stalled media goes round the loop
            // again until the deadline.
            if (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia || s == QMediaPlayer::BufferingMedia) co_return;
            if (s == QMediaPlayer::InvalidMedia || player_.error() != QMediaPlayer::NoError)
                throw std::runtime_error("audio source could not be loaded");
            if (QDateTime::currentMSecsSinceEpoch() > deadline) throw std::runtime_error("audio source timed out");
            async::SignalWithin changed(&player_, &QMediaPlayer::mediaStatusChanged, std::chrono::milliseconds(250));
            co_await changed;
        }
    }
    void play() override { player_.play(); }
    void pause() override { player_.pause(); }
    void stop() override { player_.stop(); }
    void seekToStart() override { player_.setPosition(0); }
    bool completed() const override { return player_.mediaStatus() == QMediaPlayer::EndOfMedia; }

private:
    void reportState() {
        if (onState) onState(player_.playbackState() == QMediaPlayer::PlayingState, completed());
    }
    QAudioOutput output_;
    // Declared after the output, so it is destroyed first and never points to an output that is
    // gone.
    QMediaPlayer player_;
};

}  // namespace

// Returns a bare pointer from new, so the caller becomes the owner.
APP_ON_DEMAND_EXPORT ChatAudioPlayerDevice* appMediaChatAudioPlayerDevice() { return new QtChatAudioPlayerDevice; }
