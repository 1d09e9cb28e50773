#pragma once

// One position fix from the desktop's location source (Qt Positioning's default source).
// Every outcome is a status; the call never throws.

#include <qcoro/qcorotask.h>

#include <optional>

namespace platform {

enum class LocationStatus {
    granted,
    serviceDisabled,          // no location source, or it is switched off
    permissionDenied,         // the source refused access
    permissionDeniedForever,  // refused for good (no desktop source reports this)
    unavailable,              // no fix in time, or the source failed
};

struct LocationFix {
    LocationStatus status = LocationStatus::unavailable;
    std::optional<double> lat;  // both present exactly when granted
    std::optional<double> lng;

    static LocationFix of(LocationStatus s) { return LocationFix{s, std::nullopt, std::nullopt}; }
    static LocationFix at(double lat, double lng) { return LocationFix{LocationStatus::granted, lat, lng}; }
};

class DeviceLocation {
public:
    static constexpr int kDefaultTimeoutMs = 25000;
    virtual ~DeviceLocation() = default;
    // Asks anew every time (no cached fix), with high accuracy, within `timeoutMs`.
    virtual QCoro::Task<LocationFix> currentPosition(int timeoutMs = kDefaultTimeoutMs) = 0;
};

}  // namespace platform
