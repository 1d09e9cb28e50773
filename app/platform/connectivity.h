#pragma once

// Whether the network is reachable, through QNetworkInformation where a backend exists.

#include <QObject>

namespace platform {

enum class ConnectivityStatus { online, offline, unknown };

class Connectivity : public QObject {
    Q_OBJECT
public:
    explicit Connectivity(QObject* parent = nullptr) : QObject(parent) {}
    virtual ConnectivityStatus status() const = 0;

Q_SIGNALS:
    void statusChanged(platform::ConnectivityStatus status);
};

// Through QNetworkInformation, from the network library (loaded here; throws
// OnDemandLibraryMissing when it cannot be).
Connectivity* makeQtConnectivity(QObject* parent = nullptr);

}  // namespace platform
