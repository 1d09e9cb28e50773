#pragma once

// A video player for a network (or local) address, as the reels surface uses it: set-up,
// play, pause, seek, looping, volume, position and duration, the end of the clip, an error
// description and a picture view. The desktop form is Qt Multimedia (GStreamer); HLS needs
// GStreamer's "bad" plugins. Set-up has no time limit of its own: callers keep theirs.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

#include "app/core/di/provider.h"

#include <QImage>

#include <functional>

namespace platform {

enum class VideoFormatHint { none, hls };

class NetworkVideoPlayer : public QObject {
    Q_OBJECT
public:
    ~NetworkVideoPlayer() override = default;
    // Starts loading; `initialized` or `failed` follows once.
    virtual void initialize() = 0;
    virtual bool isInitialized() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seekTo(qint64 positionMs) = 0;
    // Looping is ours: at the end the clip reports `ended`, then starts again.
    virtual void setLooping(bool looping) = 0;
    virtual void setVolume(double volume) = 0;  // 0..1
    virtual bool isPlaying() const = 0;
    virtual qint64 positionMs() const = 0;
    virtual std::optional<qint64> durationMs() const = 0;
    virtual QString errorDescription() const = 0;
    // Every new picture of the clip goes to `receiver` (one receiver per player).
    virtual void setFrameReceiver(std::function<void(const QImage&)> receiver) = 0;

Q_SIGNALS:
    void initialized();
    void failed(const QString& description);
    void ended();
    void playingChanged(bool playing);
};

class NetworkVideoPlayerFactory {
public:
    virtual ~NetworkVideoPlayerFactory() = default;
    virtual std::unique_ptr<NetworkVideoPlayer> create(const QUrl& url, VideoFormatHint hint) = 0;
};

std::shared_ptr<NetworkVideoPlayerFactory> createQtVideoPlayerFactory();

extern const di::Provider<std::shared_ptr<NetworkVideoPlayerFactory>> networkVideoPlayerFactoryProvider;

}  // namespace platform
