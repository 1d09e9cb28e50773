#pragma once

// The device's position as one small answer, for the screens that centre on the user or fill
// in their location: the desktop's location source in "staging", a fixed sample position in
// "dev", and no location at all in "prod". `resolve` never fails. The answer is the
// platform's fix (status, and both coordinates exactly when granted).

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/core/di/provider.h"
#include "app/platform/device_location.h"

using AgentLocation = platform::LocationFix;
using AgentLocationStatus = platform::LocationStatus;

class AgentsLocationService {
public:
    virtual ~AgentsLocationService() = default;
    virtual QCoro::Task<AgentLocation> resolve() = 0;
};

// The desktop's location source: one fix within 25 seconds; any failure is unavailable.
class GeolocatorAgentsLocationService : public AgentsLocationService {
public:
    static constexpr int kFixLimitMs = 25000;
    explicit GeolocatorAgentsLocationService(std::shared_ptr<platform::DeviceLocation> device) : device_(std::move(device)) {}
    QCoro::Task<AgentLocation> resolve() override;

private:
    std::shared_ptr<platform::DeviceLocation> device_;
};

// "dev": granted at once at the sample position (central Cairo); counts the asks.
class MockAgentsLocationService : public AgentsLocationService {
public:
    static constexpr double kLatitude = 30.0444;
    static constexpr double kLongitude = 31.2357;
    QCoro::Task<AgentLocation> resolve() override;
    int resolved() const { return resolved_; }

private:
    int resolved_ = 0;
};

class UnavailableAgentsLocationService : public AgentsLocationService {
public:
    QCoro::Task<AgentLocation> resolve() override;
};

// One set answer every time (tests and scenes).
class FixedAgentsLocation : public AgentsLocationService {
public:
    explicit FixedAgentsLocation(AgentLocation answer) : answer_(answer) {}
    QCoro::Task<AgentLocation> resolve() override { co_return AgentLocation(answer_); }

private:
    AgentLocation answer_;
};

// "prod" the unavailable service, "staging" the desktop's source, any other environment the mock.
extern const di::Provider<std::shared_ptr<AgentsLocationService>> agentsLocationServiceProvider;
