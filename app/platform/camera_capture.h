#pragma once

// Photo and video capture with a camera. Without a camera the call throws PlatformError
// "not_available" and callers offer the file picker instead; a closed capture window gives
// nothing.

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace platform {

struct CapturedMedia {
    QString path;      // in the private folder
    QString name;      // base name of the path
    QString mimeType;  // "image/jpeg" for photos, the recorder's type for videos
};

struct PhotoOptions {
    int quality = -1;  // JPEG quality 0..100; -1: the encoder's default
};

struct VideoOptions {
    int maxDurationMs = 0;  // 0: no limit; recording stops by itself at the limit
};

class CameraCapture {
public:
    virtual ~CameraCapture() = default;
    virtual bool hasCamera() const = 0;
    virtual QCoro::Task<std::optional<CapturedMedia>> capturePhoto(QWidget* context, PhotoOptions options) = 0;
    virtual QCoro::Task<std::optional<CapturedMedia>> captureVideo(QWidget* context, VideoOptions options) = 0;
};

}  // namespace platform
