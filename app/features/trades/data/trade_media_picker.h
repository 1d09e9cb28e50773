#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/features/trades/domain/trade_inspection_media.h"

namespace platform {
class CameraCapture;
class FilePicker;
}  // namespace platform

// A file the camera or a picker produced: where it is and the type it reports.
struct PickedMediaFile {
    QString path;
    std::optional<QString> mimeType;
};

// Captures inspection media and checks its name and type.
class TradeInspectionMediaPicker {
public:
    virtual ~TradeInspectionMediaPicker() = default;
    virtual QCoro::Task<std::optional<PickedTradeInspectionMedia>> capture(TradeInspectionMediaType type) = 0;
};

// The camera of the platform layer (photos at quality 92, videos of at most 120 s); a
// desktop without a camera lets the user choose a file instead.
class ImagePickerTradeInspectionMediaPicker : public TradeInspectionMediaPicker {
public:
    static constexpr int kPhotoQuality = 92;
    static constexpr int kVideoLimitMs = 120 * 1000;

    ImagePickerTradeInspectionMediaPicker(std::shared_ptr<platform::CameraCapture> camera,
                                          std::shared_ptr<platform::FilePicker> files)
        : camera_(std::move(camera)), files_(std::move(files)) {}
    QCoro::Task<std::optional<PickedTradeInspectionMedia>> capture(TradeInspectionMediaType type) override;

    // The checks on a captured file, apart from the camera: bytes read, name made safe,
    // type allowed. Throws TradeInspectionException.
    static PickedTradeInspectionMedia fromFile(const PickedMediaFile& file, TradeInspectionMediaType type);

private:
    QCoro::Task<std::optional<PickedMediaFile>> take(TradeInspectionMediaType type);
    std::shared_ptr<platform::CameraCapture> camera_;
    std::shared_ptr<platform::FilePicker> files_;
};
