/*
 * Asks the platform for one position and turns every outcome into a ChatLocationResult. The result
 * starts as unavailable and is changed only by a clearer answer, so a null source or an exception
 * from the platform ends as unavailable without further code. The provider at the end builds the
 * service over the platform's location source.
 */
#include "app/features/chat/presentation/media/chat_location_service.h"

#include "app/platform/platform_providers.h"

QCoro::Task<ChatLocationResult> DeviceChatLocationService::getCurrentLocation() {
    ChatLocationResult out;
    out.status = ChatLocationStatus::unavailable;
    if (!location_) co_return out;
    platform::LocationFix fix;
    try {
        auto t = location_->currentPosition(kFixTimeoutMs);
        fix = co_await std::move(t);
    } catch (...) {
        co_return out;
    }
    // A granted fix with a latitude but no longitude leaves the switch unchanged, so the caller
    // gets unavailable and no half-filled coordinates.
    switch (fix.status) {
    case platform::LocationStatus::granted:
        // A granted fix always carries both coordinates; one without them is no fix.
        if (fix.lat && fix.lng) {
            out.status = ChatLocationStatus::granted;
            out.latitude = fix.lat;
            out.longitude = fix.lng;
        }
        break;
    case platform::LocationStatus::serviceDisabled:
        out.status = ChatLocationStatus::serviceDisabled;
        break;
    case platform::LocationStatus::permissionDenied:
        out.status = ChatLocationStatus::permissionDenied;
        break;
    case platform::LocationStatus::permissionDeniedForever:
        out.status = ChatLocationStatus::permissionDeniedForever;
        break;
    // Nothing to set, since the result already says unavailable.
    case platform::LocationStatus::unavailable:
        break;
    }
    co_return out;
}

const di::Provider<std::shared_ptr<ChatLocationService>> chatLocationServiceProvider{
    "chatLocationServiceProvider", [](di::Ref& ref) -> std::shared_ptr<ChatLocationService> {
        return std::make_shared<DeviceChatLocationService>(ref.watch(platform::deviceLocationProvider));
    }};
