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

class QtConnectivity : public Connectivity {
    Q_OBJECT
public:
    explicit QtConnectivity(QObject* parent = nullptr);
    ConnectivityStatus status() const override;
};

}  // namespace platform
