// The Qt Multimedia form of the video view (the on-demand media library).
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QVBoxLayout>

#include "app/platform/media_player_view.h"
#include "app/core/loader/on_demand_library.h"
#include "app/platform/video_picture.h"

namespace platform {
namespace {

// Until the first setSource there is no player, so the controls do nothing and are not remembered:
// a play() made earlier has to be repeated afterwards.
class QtMediaPlayerView : public MediaPlayerView {
public:
    explicit QtMediaPlayerView(QWidget* parent) : MediaPlayerView(parent), video_(new VideoPicture(this)) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(video_);
    }
    // The player goes before the picture whose sink it draws into, and with it the frames it lent.
    ~QtMediaPlayerView() override {
        // The QWidget base would otherwise delete the children in creation order, with the picture
        // first.
        if (!player_) return;
        player_->stop();
        delete player_;
    }
    void setSource(const QUrl& url) override {
        // Later calls reuse the same player, so the signals are connected once and forwarded once
        // per change.
        if (!player_) {
            player_ = new QMediaPlayer(this);
            output_ = new QAudioOutput(this);
            player_->setAudioOutput(output_);
            player_->setVideoSink(video_->sink());
            // Connected before the source is set, so an error or duration from the first load
            // already reaches the view's listeners.
            connect(player_, &QMediaPlayer::errorOccurred, this, &MediaPlayerView::errorOccurred);
            // The new state is not passed on; receivers ask isPlaying(), which is false for paused
            // and stopped alike.
            connect(player_, &QMediaPlayer::playbackStateChanged, this, &MediaPlayerView::playingChanged);
            connect(player_, &QMediaPlayer::durationChanged, this, &MediaPlayerView::durationChanged);
            connect(player_, &QMediaPlayer::positionChanged, this, &MediaPlayerView::positionChanged);
        }
        player_->setSource(url);
    }
    void play() override {
        if (player_) player_->play();
    }
    void pause() override {
        if (player_) player_->pause();
    }
    void stop() override {
        if (player_) player_->stop();
    }
    void setPosition(qint64 positionMs) override {
        if (player_) player_->setPosition(positionMs);
    }
    bool isPlaying() const override { return player_ && player_->playbackState() == QMediaPlayer::PlayingState; }

private:
    VideoPicture* video_;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
};

}  // namespace
}  // namespace platform

// A non-null parent owns the view, as with any child widget; with a null parent the caller has to
// delete it.
APP_ON_DEMAND_EXPORT platform::MediaPlayerView* appMediaPlayerView(QWidget* parent) { return new platform::QtMediaPlayerView(parent); }
