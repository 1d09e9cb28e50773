#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/features/trades/domain/trade_inspection_media.h"

// A file the user picked or captured: where it is and the type the picker reports.
struct PickedFile {
    QString path;
    std::optional<QString> mimeType;
};

// The capture and gallery pickers the deal flows need, until the platform layer offers
// its own. Nothing when the user closes the picker; a failure of the picker throws.
class TradeMediaSource {
public:
    virtual ~TradeMediaSource() = default;
    virtual QCoro::Task<std::optional<PickedFile>> capture(TradeInspectionMediaType type) = 0;
    virtual QCoro::Task<std::optional<PickedFile>> pickGalleryImage() = 0;
};

// Captures inspection media and checks its name and type.
class TradeInspectionMediaPicker {
public:
    virtual ~TradeInspectionMediaPicker() = default;
    virtual QCoro::Task<std::optional<PickedTradeInspectionMedia>> capture(TradeInspectionMediaType type) = 0;
};

class ImagePickerTradeInspectionMediaPicker : public TradeInspectionMediaPicker {
public:
    explicit ImagePickerTradeInspectionMediaPicker(std::shared_ptr<TradeMediaSource> source) : source_(std::move(source)) {}
    QCoro::Task<std::optional<PickedTradeInspectionMedia>> capture(TradeInspectionMediaType type) override;

    // The checks on a picked file, apart from the picker: bytes read, name made safe, type
    // allowed. Throws TradeInspectionException.
    static PickedTradeInspectionMedia fromFile(const PickedFile& file, TradeInspectionMediaType type);

private:
    std::shared_ptr<TradeMediaSource> source_;
};
