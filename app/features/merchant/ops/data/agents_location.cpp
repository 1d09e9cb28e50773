#include "app/features/merchant/ops/data/agents_location.h"

QCoro::Task<AgentLocation> DeviceAgentsLocation::resolve() {
    std::shared_ptr<platform::DeviceLocation> device = device_;
    try {
        auto t = device->currentPosition(platform::DeviceLocation::kDefaultTimeoutMs);
        AgentLocation fix = co_await std::move(t);
        co_return fix;
    } catch (...) {
        co_return AgentLocation::of(AgentLocationStatus::unavailable);
    }
}
