#pragma once

// A video picture with its player and sound, for a viewer that shows one clip. The form is
// Qt Multimedia's, from the on-demand media library; the player itself is made at the first
// `setSource`.

#include <QUrl>
#include <QWidget>

namespace platform {

class MediaPlayerView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    ~MediaPlayerView() override = default;
    virtual void setSource(const QUrl& url) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setPosition(qint64 positionMs) = 0;
    virtual bool isPlaying() const = 0;

Q_SIGNALS:
    void errorOccurred();
    void playingChanged();
    void durationChanged(qint64 durationMs);
    void positionChanged(qint64 positionMs);
};

// Throws OnDemandLibraryMissing when the media library is missing.
MediaPlayerView* createMediaPlayerView(QWidget* parent);

}  // namespace platform
