/*
 * Resolves a position through the location device, from a fixed sample or as plainly unavailable,
 * and lets a provider pick which by environment. Problems with the device come back as a status,
 * so code awaiting the answer needs no handler for them.
 */
#include "app/features/agents/location/agents_location_service.h"

#include "app/core/config/app_config.h"
#include "app/platform/platform_providers.h"

QCoro::Task<AgentLocation> GeolocatorAgentsLocationService::resolve() {
    // The local copy keeps the device alive while the coroutine is suspended, even if this service
    // is destroyed meanwhile.
    std::shared_ptr<platform::DeviceLocation> device = device_;
    if (!device) co_return AgentLocation::of(AgentLocationStatus::unavailable);
    try {
        auto ask = device->currentPosition(kFixLimitMs);
        const AgentLocation fix = co_await std::move(ask);
        // A grant without both coordinates is no position.
        if (fix.status == AgentLocationStatus::granted && (!fix.lat || !fix.lng)) co_return AgentLocation::of(AgentLocationStatus::unavailable);
        // A status other than granted goes through unchanged.
        co_return AgentLocation(fix);
    } catch (...) {
        co_return AgentLocation::of(AgentLocationStatus::unavailable);
    }
}

QCoro::Task<AgentLocation> MockAgentsLocationService::resolve() {
    ++resolved_;
    co_return AgentLocation::at(kLatitude, kLongitude);
}

QCoro::Task<AgentLocation> UnavailableAgentsLocationService::resolve() { co_return AgentLocation::of(AgentLocationStatus::unavailable); }

const di::Provider<std::shared_ptr<AgentsLocationService>> agentsLocationServiceProvider{
    "agentsLocationServiceProvider", [](di::Ref& ref) -> std::shared_ptr<AgentsLocationService> {
        // The device provider is watched only in staging; dev leaves the switch and gets the mock,
        // as would a value without a case.
        switch (ref.watch(appConfigProvider).env()) {
        case AppEnv::prod: return std::make_shared<UnavailableAgentsLocationService>();
        case AppEnv::staging: return std::make_shared<GeolocatorAgentsLocationService>(ref.watch(platform::deviceLocationProvider));
        case AppEnv::dev: break;
        }
        return std::make_shared<MockAgentsLocationService>();
    }};
