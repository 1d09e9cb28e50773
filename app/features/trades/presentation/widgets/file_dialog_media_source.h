#pragma once

#include "app/features/trades/data/trade_media_picker.h"

// The desktop has no camera flow: capture and gallery both let the user choose a file.
class FileDialogMediaSource : public TradeMediaSource {
public:
    QCoro::Task<std::optional<PickedFile>> capture(TradeInspectionMediaType type) override;
    QCoro::Task<std::optional<PickedFile>> pickGalleryImage() override;
};
