/*
 * Maps the reachability Qt reports to the app's ConnectivityStatus, both when status() is asked
 * and as a statusChanged signal on each change. appNetworkConnectivity builds the object for code
 * outside.
 */
#include "app/platform/connectivity.h"

#include <QNetworkInformation>

#include "app/core/loader/on_demand_library.h"

namespace platform {

namespace {
ConnectivityStatus connectivityOf(QNetworkInformation::Reachability r) {
    switch (r) {
    case QNetworkInformation::Reachability::Online: return ConnectivityStatus::online;
    // Local and Site reach a nearby network but not the internet, so they count as offline: a
    // machine that sees just its router is not online.
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site: return ConnectivityStatus::offline;
    case QNetworkInformation::Reachability::Unknown: return ConnectivityStatus::unknown;
    }
    return ConnectivityStatus::unknown;
}

class QtConnectivity : public Connectivity {
public:
    explicit QtConnectivity(QObject* parent) : Connectivity(parent) {
        // instance() is null until a backend loads and stays null if none can; then nothing is
        // connected and status() answers unknown.
        if (!QNetworkInformation::instance()) QNetworkInformation::loadDefaultBackend();
        if (auto* info = QNetworkInformation::instance())
            connect(info, &QNetworkInformation::reachabilityChanged, this,
                    [this](QNetworkInformation::Reachability r) { Q_EMIT statusChanged(connectivityOf(r)); });
    }

    ConnectivityStatus status() const override {
        auto* info = QNetworkInformation::instance();
        return info ? connectivityOf(info->reachability()) : ConnectivityStatus::unknown;
    }
};

}  // namespace

}  // namespace platform

APP_ON_DEMAND_EXPORT platform::Connectivity* appNetworkConnectivity(QObject* parent) { return new platform::QtConnectivity(parent); }
