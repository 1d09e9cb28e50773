/*
 * Answers the position question either with a fixed answer or from the device, with the provider
 * choosing by environment and each failure of the device turned into an ordinary "unavailable"
 * answer.
 */
#include "app/features/merchant/ops/data/agents_location.h"

QCoro::Task<AgentLocation> DeviceAgentsLocation::resolve() {
    // This copy lives in the coroutine frame, so the device outlasts the wait even if the service
    // is destroyed meanwhile.
    std::shared_ptr<platform::DeviceLocation> device = device_;
    try {
        auto t = device->currentPosition(platform::DeviceLocation::kDefaultTimeoutMs);
        AgentLocation fix = co_await std::move(t);
        co_return fix;
    } catch (...) {
        co_return AgentLocation::of(AgentLocationStatus::unavailable);
    }
}

const di::Provider<std::shared_ptr<AgentsLocationService>> agentsLocationServiceProvider{
    "agentsLocationServiceProvider", [](di::Ref& ref) -> std::shared_ptr<AgentsLocationService> {
        switch (ref.watch(appConfigProvider).env()) {
        case AppEnv::prod: return std::make_shared<FixedAgentsLocation>(AgentLocation::of(AgentLocationStatus::unavailable));
        case AppEnv::staging: return std::make_shared<DeviceAgentsLocation>(ref.watch(platform::deviceLocationProvider));
        case AppEnv::dev: break;
        }
        // Reached from the dev case through its break.
        return std::make_shared<FixedAgentsLocation>(AgentLocation::at(30.0444, 31.2357));
    }};
