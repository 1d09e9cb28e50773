#include "app/platform/device_location.h"

#include <QtGlobal>

#include "app/core/loader/on_demand_library.h"
#include "app/platform/platform_providers.h"

namespace platform {

namespace {

// Loads the location library at the first question, not when a screen takes the provider.
class OnDemandDeviceLocation : public DeviceLocation {
public:
    QCoro::Task<LocationFix> currentPosition(int timeoutMs) override {
        try {
            if (!loaded_) loaded_.reset(loader::onDemandFunction<DeviceLocation*()>(loader::OnDemandLibrary::location, "appGeoDeviceLocation")());
        } catch (const loader::OnDemandLibraryMissing& e) {
            // An incomplete installation: no position, and the log says why.
            qWarning("%s", e.what());
            co_return LocationFix::of(LocationStatus::unavailable);
        }
        auto fix = loaded_->currentPosition(timeoutMs);
        co_return co_await std::move(fix);
    }

private:
    std::unique_ptr<DeviceLocation> loaded_;
};

}  // namespace

std::shared_ptr<DeviceLocation> createQtDeviceLocation() { return std::make_shared<OnDemandDeviceLocation>(); }

}  // namespace platform
