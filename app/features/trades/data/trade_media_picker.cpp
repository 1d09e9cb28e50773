/*
 * Gets one photo or video for an inspection and reads it whole into memory, ready for upload. The
 * camera is tried first, and the file picker takes over when there is none or it reports itself
 * unavailable. Both ways end in a path with an optional type, which is then read, named and
 * checked in one place. An empty result means that nothing was chosen, while failures are thrown
 * as TradeInspectionException.
 */
#include "app/features/trades/data/trade_media_picker.h"

#include <QFile>

#include "app/features/trades/domain/trade_exception.h"
#include "app/platform/camera_capture.h"
#include "app/platform/file_picker.h"
#include "app/platform/platform_error.h"

PickedTradeInspectionMedia ImagePickerTradeInspectionMediaPicker::fromFile(const PickedMediaFile& file,
                                                                           TradeInspectionMediaType type) {
    QFile f(file.path);
    if (!f.open(QIODevice::ReadOnly)) throw TradeInspectionException(QStringLiteral("inspection_capture_failed"));
    QByteArray bytes = f.readAll();
    // Covers an empty file and also a read that failed from the start, since readAll gives no
    // bytes for either.
    if (bytes.isEmpty()) throw TradeInspectionException(QStringLiteral("inspection_capture_failed"));
    const QString name = inspection_media::safeFilename(file.path, type);
    // Without a declared type, mimeFor gets an empty text and has the name to go by.
    const std::optional<QString> mime = inspection_media::mimeFor(type, file.mimeType.value_or(QString()), name);
    if (!mime) throw TradeInspectionException(QStringLiteral("inspection_media_unsupported"));
    PickedTradeInspectionMedia m;
    m.filename = name;
    m.contentType = *mime;
    // Taken before the move, which leaves `bytes` without its content.
    m.sizeBytes = bytes.size();
    m.bytes = std::move(bytes);
    return m;
}

QCoro::Task<std::optional<PickedMediaFile>> ImagePickerTradeInspectionMediaPicker::take(TradeInspectionMediaType type) {
    std::shared_ptr<platform::CameraCapture> camera = camera_;
    std::shared_ptr<platform::FilePicker> files = files_;
    const bool video = type == TradeInspectionMediaType::video;
    bool noCamera = !camera || !camera->hasCamera();
    if (!noCamera) {
        std::optional<platform::CapturedMedia> shot;
        try {
            if (video) {
                auto task = camera->captureVideo(nullptr, platform::VideoOptions{kVideoLimitMs});
                shot = co_await std::move(task);
            } else {
                auto task = camera->capturePhoto(nullptr, platform::PhotoOptions{kPhotoQuality});
                shot = co_await std::move(task);
            }
        } catch (const platform::PlatformError& e) {
            if (e.code() != QLatin1String(platform::codes::kNotAvailable)) throw;
            // Only a flag is set, because C++ allows no co_await inside a handler; the picker is
            // opened further down.
            noCamera = true;
        }
        if (!noCamera) {
            // Leaving the camera without a shot ends the capture; the picker does not open as a
            // second try.
            if (!shot) co_return std::nullopt;
            co_return PickedMediaFile{shot->path, shot->mimeType};
        }
    }
    if (!files) co_return std::nullopt;
    platform::PickRequest request;
    request.kind = video ? platform::PickKind::videos : platform::PickKind::images;
    request.maxCount = 1;
    // fromFile reads the bytes from the path, so the picker need not load them too.
    request.readBytes = false;
    auto pick = files->pickFiles(nullptr, request);
    const QList<platform::PickedFile> picked = co_await std::move(pick);
    if (picked.isEmpty()) co_return std::nullopt;
    co_return PickedMediaFile{picked.front().path, picked.front().mimeType};
}

QCoro::Task<std::optional<PickedTradeInspectionMedia>> ImagePickerTradeInspectionMediaPicker::capture(
    TradeInspectionMediaType type) {
    std::optional<PickedMediaFile> file;
    try {
        auto task = take(type);
        file = co_await std::move(task);
    } catch (...) {
        // Whatever the camera or picker throws becomes this one code.
        throw TradeInspectionException(QStringLiteral("inspection_capture_failed"));
    }
    if (!file) co_return std::nullopt;
    // Outside the try on purpose: inside it, inspection_media_unsupported would turn into
    // inspection_capture_failed.
    co_return fromFile(*file, type);
}
