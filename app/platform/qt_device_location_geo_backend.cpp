// Qt Positioning behind the device location (the on-demand location library).
#include "app/platform/qt_device_location.h"

#include <QGeoPositionInfoSource>
#include <QTimer>

#include <qcoro/qcorosignal.h>

#include <memory>

#include "app/core/loader/on_demand_library.h"
#include "app/platform/platform_providers.h"

namespace platform {

namespace {

// One request: settles once, from the fix, the source's error or its own time limit.
class LocationRequest : public QObject {
    Q_OBJECT
public:
    // Takes over the source by becoming its parent. The handlers and the guard timer are set up
    // before requestUpdate, because a source may answer during that call.
    LocationRequest(QGeoPositionInfoSource* source, int timeoutMs) : source_(source) {
        source_->setParent(this);
        connect(source_, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo& info) {
            const QGeoCoordinate c = info.coordinate();
            // An invalid position does not settle the request; it goes on waiting for a better
            // one, an error or the timer.
            if (!info.isValid() || !c.isValid()) return;
            settle(LocationFix::at(c.latitude(), c.longitude()));
        });
        connect(source_, &QGeoPositionInfoSource::errorOccurred, this, [this](QGeoPositionInfoSource::Error e) {
            switch (e) {
            case QGeoPositionInfoSource::AccessError: settle(LocationFix::of(LocationStatus::permissionDenied)); break;
            case QGeoPositionInfoSource::ClosedError: settle(LocationFix::of(LocationStatus::serviceDisabled)); break;
            case QGeoPositionInfoSource::NoError: break;
            default: settle(LocationFix::of(LocationStatus::unavailable)); break;
            }
        });
        // The source's own time-out is not relied on: some sources never report one.
        guard_.setSingleShot(true);
        connect(&guard_, &QTimer::timeout, this, [this] { settle(LocationFix::of(LocationStatus::unavailable)); });
        guard_.start(timeoutMs);
        source_->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
        source_->requestUpdate(timeoutMs);
    }
    bool settled() const { return settled_; }
    LocationFix result() const { return result_; }

Q_SIGNALS:
    void done();

private:
    // The first outcome wins, and later ones are dropped. The result is stored before done() is
    // emitted, since the waiting coroutine may read it during the emission.
    void settle(LocationFix fix) {
        if (settled_) return;
        settled_ = true;
        result_ = fix;
        guard_.stop();
        Q_EMIT done();
    }
    QGeoPositionInfoSource* source_;
    QTimer guard_;
    bool settled_ = false;
    LocationFix result_;
};

}  // namespace

QtDeviceLocation::QtDeviceLocation(SourceFactory factory) : factory_(std::move(factory)) {}

QCoro::Task<LocationFix> QtDeviceLocation::currentPosition(int timeoutMs) {
    QGeoPositionInfoSource* source = nullptr;
    // An exception from the factory is reported as a status, so callers handle one kind of
    // failure.
    try {
        source = factory_ ? factory_() : QGeoPositionInfoSource::createDefaultSource(nullptr);
    } catch (...) {
        co_return LocationFix::of(LocationStatus::unavailable);
    }
    if (!source) co_return LocationFix::of(LocationStatus::serviceDisabled);
    // A time limit of 0 or less becomes 1 ms, so the guard timer still gets a valid interval.
    auto request = std::make_unique<LocationRequest>(source, qMax(1, timeoutMs));
    // A request that settled in its constructor has already emitted done(), and waiting for it now
    // would never end.
    if (!request->settled()) co_await qCoro(request.get(), &LocationRequest::done);
    const LocationFix fix = request->result();
    // The coroutine may be resumed from inside done(), so the sender must outlive this step and is
    // deleted later by the event loop.
    request.release()->deleteLater();
    co_return fix;
}

}  // namespace platform

// Without a factory, the object uses Qt's default source. The caller owns the result.
APP_ON_DEMAND_EXPORT platform::DeviceLocation* appGeoDeviceLocation() { return new platform::QtDeviceLocation; }

#include "qt_device_location_geo_backend.moc"
