// The Qt Multimedia player of the reels' sound previews (the on-demand media library).
#include "app/features/reels/upload/reel_sound_widgets.h"

#include <QAudioOutput>
#include <QCoroSignal>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>

#include "app/core/network/transfer_address.h"
#include "app/core/loader/on_demand_library.h"

namespace {

// Answers load() by funnelling status changes, errors and a time limit into one timer, then
// reading the player's state.
class QtReelAudioPlayer : public ReelAudioPlayer {
public:
    QtReelAudioPlayer() {
        player_.setAudioOutput(&output_);
        connect(&player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::EndOfMedia) Q_EMIT completed();
        });
    }
    QCoro::Task<bool> load(QString url) override {
        // Becomes null if the player is deleted during the wait, so it is tested before any member
        // is touched again.
        QPointer<QtReelAudioPlayer> self(this);
        if (!isHttpsTransferAddress(url)) co_return false;
        auto* latch = new QTimer(this);
        latch->setSingleShot(true);
        connect(&player_, &QMediaPlayer::mediaStatusChanged, latch, [latch](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::InvalidMedia || s == QMediaPlayer::BufferedMedia) latch->start(0);
        });
        connect(&player_, &QMediaPlayer::errorOccurred, latch, [latch] { latch->start(0); });
        // Armed before setSource(): a status change raised inside that call restarts the timer
        // with 0, and arming afterwards would put the full 15 seconds back. Even with 0 the
        // timeout comes from the event loop, so it cannot fire before the co_await below listens.
        latch->start(15000);
        player_.setSource(QUrl(url.trimmed()));
        co_await qCoro(latch, &QTimer::timeout);
        if (!self) co_return false;
        // The latch is also the context of both connections, so deleting it removes them and
        // repeated loads do not pile up handlers.
        latch->deleteLater();
        // The state decides, not what ended the wait: media still loading after 15 seconds gives
        // false.
        const auto s = player_.mediaStatus();
        co_return player_.error() == QMediaPlayer::NoError && (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia);
    }
    void play() override { player_.play(); }
    void pause() override { player_.pause(); }

private:
    QMediaPlayer player_;
    QAudioOutput output_;
};

}  // namespace

// The new player has no parent, so the caller must take ownership.
APP_ON_DEMAND_EXPORT ReelAudioPlayer* appMediaReelAudioPlayer() { return new QtReelAudioPlayer; }
