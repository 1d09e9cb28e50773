#pragma once

#include <memory>

#include "app/core/di/provider_container.h"
#include "app/features/trades/data/trade_media_picker.h"
#include "app/platform/platform_providers.h"

inline const di::Provider<std::shared_ptr<TradeInspectionMediaPicker>> tradeInspectionMediaPickerProvider{
    "tradeInspectionMediaPickerProvider", [](di::Ref& ref) -> std::shared_ptr<TradeInspectionMediaPicker> {
        return std::make_shared<ImagePickerTradeInspectionMediaPicker>(ref.watch(platform::cameraCaptureProvider),
                                                                       ref.watch(platform::filePickerProvider));
    }};
