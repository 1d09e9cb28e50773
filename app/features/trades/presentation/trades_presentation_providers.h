#pragma once

#include <memory>

#include "app/core/di/provider_container.h"
#include "app/features/trades/data/trade_media_picker.h"
#include "app/features/trades/presentation/widgets/file_dialog_media_source.h"

inline const di::Provider<std::shared_ptr<TradeMediaSource>> tradeMediaSourceProvider{
    "tradeMediaSourceProvider", [](di::Ref&) -> std::shared_ptr<TradeMediaSource> { return std::make_shared<FileDialogMediaSource>(); }};

inline const di::Provider<std::shared_ptr<TradeInspectionMediaPicker>> tradeInspectionMediaPickerProvider{
    "tradeInspectionMediaPickerProvider", [](di::Ref& ref) -> std::shared_ptr<TradeInspectionMediaPicker> {
        return std::make_shared<ImagePickerTradeInspectionMediaPicker>(ref.watch(tradeMediaSourceProvider));
    }};
