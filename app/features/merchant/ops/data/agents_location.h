#pragma once

// The least the seller location card needs of the agents' location service: one position,
// asked once per press, never failing and never hanging. Unavailable in "prod", the
// desktop's position source in "staging" (25 s at most), a fixed point (Cairo) otherwise.

#include <memory>

#include <qcoro/qcorotask.h>

#include "app/core/config/app_config.h"
#include "app/core/di/provider.h"
#include "app/platform/device_location.h"
#include "app/platform/platform_providers.h"

using AgentLocation = platform::LocationFix;
using AgentLocationStatus = platform::LocationStatus;

class AgentsLocationService {
public:
    virtual ~AgentsLocationService() = default;
    virtual QCoro::Task<AgentLocation> resolve() = 0;
};

class FixedAgentsLocation : public AgentsLocationService {
public:
    explicit FixedAgentsLocation(AgentLocation answer) : answer_(answer) {}
    QCoro::Task<AgentLocation> resolve() override { co_return AgentLocation(answer_); }

private:
    AgentLocation answer_;
};

class DeviceAgentsLocation : public AgentsLocationService {
public:
    explicit DeviceAgentsLocation(std::shared_ptr<platform::DeviceLocation> device) : device_(std::move(device)) {}
    QCoro::Task<AgentLocation> resolve() override;

private:
    std::shared_ptr<platform::DeviceLocation> device_;
};

extern const di::Provider<std::shared_ptr<AgentsLocationService>> agentsLocationServiceProvider;
