#pragma once

#include <functional>

#include "app/platform/device_location.h"

class QGeoPositionInfoSource;

namespace platform {

// Qt Positioning's default source (or the one the factory makes: tests feed an NMEA log).
// No source: serviceDisabled. Access refused: permissionDenied. A closed source:
// serviceDisabled. No fix in time or any other error: unavailable.
class QtDeviceLocation : public DeviceLocation {
public:
    using SourceFactory = std::function<QGeoPositionInfoSource*()>;
    explicit QtDeviceLocation(SourceFactory factory = {});
    QCoro::Task<LocationFix> currentPosition(int timeoutMs) override;

private:
    SourceFactory factory_;
};

}  // namespace platform
