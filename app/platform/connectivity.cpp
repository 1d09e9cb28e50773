#include "app/platform/connectivity.h"

#include <QNetworkInformation>

namespace platform {

namespace {
ConnectivityStatus connectivityOf(QNetworkInformation::Reachability r) {
    switch (r) {
    case QNetworkInformation::Reachability::Online: return ConnectivityStatus::online;
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site: return ConnectivityStatus::offline;
    case QNetworkInformation::Reachability::Unknown: return ConnectivityStatus::unknown;
    }
    return ConnectivityStatus::unknown;
}
}  // namespace

QtConnectivity::QtConnectivity(QObject* parent) : Connectivity(parent) {
    if (!QNetworkInformation::instance()) QNetworkInformation::loadDefaultBackend();
    if (auto* info = QNetworkInformation::instance())
        connect(info, &QNetworkInformation::reachabilityChanged, this,
                [this](QNetworkInformation::Reachability r) { Q_EMIT statusChanged(connectivityOf(r)); });
}

ConnectivityStatus QtConnectivity::status() const {
    auto* info = QNetworkInformation::instance();
    return info ? connectivityOf(info->reachability()) : ConnectivityStatus::unknown;
}

}  // namespace platform
