// The Qt Multimedia form of the video view (the on-demand media library).
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QVBoxLayout>
#include <QVideoWidget>

#include "app/platform/media_player_view.h"
#include "app/platform/on_demand_library.h"

namespace platform {
namespace {

class QtMediaPlayerView : public MediaPlayerView {
public:
    explicit QtMediaPlayerView(QWidget* parent) : MediaPlayerView(parent), video_(new QVideoWidget(this)) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        video_->setAspectRatioMode(Qt::KeepAspectRatio);
        l->addWidget(video_);
    }
    ~QtMediaPlayerView() override {
        if (player_) player_->stop();
    }
    void setSource(const QUrl& url) override {
        if (!player_) {
            player_ = new QMediaPlayer(this);
            output_ = new QAudioOutput(this);
            player_->setAudioOutput(output_);
            player_->setVideoOutput(video_);
            connect(player_, &QMediaPlayer::errorOccurred, this, &MediaPlayerView::errorOccurred);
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
    QVideoWidget* video_;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
};

}  // namespace
}  // namespace platform

APP_ON_DEMAND_EXPORT platform::MediaPlayerView* appMediaPlayerView(QWidget* parent) { return new platform::QtMediaPlayerView(parent); }
