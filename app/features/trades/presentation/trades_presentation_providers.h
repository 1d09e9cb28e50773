/*
 * Declares the provider through which other code gets the inspection media picker without naming
 * its implementation.
 */
#pragma once

#include <memory>

#include "app/core/di/provider_container.h"
#include "app/features/trades/data/trade_media_picker.h"
#include "app/platform/platform_providers.h"

extern const di::Provider<std::shared_ptr<TradeInspectionMediaPicker>> tradeInspectionMediaPickerProvider;
