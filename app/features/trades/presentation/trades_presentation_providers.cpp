/*
 * Makes the trade inspection media picker from the platform's camera capture and file picker, both
 * taken from the container, and hands it out behind its interface.
 */
#include "app/features/trades/presentation/trades_presentation_providers.h"

const di::Provider<std::shared_ptr<TradeInspectionMediaPicker>> tradeInspectionMediaPickerProvider{
    "tradeInspectionMediaPickerProvider", [](di::Ref& ref) -> std::shared_ptr<TradeInspectionMediaPicker> {
        return std::make_shared<ImagePickerTradeInspectionMediaPicker>(ref.watch(platform::cameraCaptureProvider),
                                                                       ref.watch(platform::filePickerProvider));
    }};
