#pragma once

// What the free-line journey uses besides its backend: the device position, the courier
// fee and opening a holder's position on a web map.

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/features/activation/domain/free_plan_line.h"
#include "app/platform/device_location.h"
#include "app/platform/platform_providers.h"
#include "app/platform/system_opener.h"

enum class ActivationLocationStatus { granted, serviceDisabled, permissionDenied, permissionDeniedForever, unavailable };

struct ActivationLocationResult {
    ActivationLocationStatus status = ActivationLocationStatus::unavailable;
    std::optional<double> latitude;
    std::optional<double> longitude;
};

class ActivationServiceUnavailableException : public std::runtime_error {
public:
    explicit ActivationServiceUnavailableException(QString service)
        : std::runtime_error(("ActivationServiceUnavailableException: " + service + " has no backend in this environment").toStdString()),
          service_(std::move(service)) {}
    const QString& service() const { return service_; }

private:
    QString service_;
};

class ActivationLocationService {
public:
    virtual ~ActivationLocationService() = default;
    virtual QCoro::Task<ActivationLocationResult> captureCurrentLocation() = 0;
    // Whether the page opened; this desktop has neither page, so false.
    virtual QCoro::Task<bool> openLocationSettings() = 0;
    virtual QCoro::Task<bool> openAppSettings() = 0;
};

// The desktop's location source (one fix within 25 s); every problem is a status.
class GeolocatorActivationLocationService : public ActivationLocationService {
public:
    explicit GeolocatorActivationLocationService(std::shared_ptr<platform::DeviceLocation> location) : location_(std::move(location)) {}
    QCoro::Task<ActivationLocationResult> captureCurrentLocation() override;
    QCoro::Task<bool> openLocationSettings() override;
    QCoro::Task<bool> openAppSettings() override;

private:
    std::shared_ptr<platform::DeviceLocation> location_;
};

// "dev": a position is always granted, without coordinates.
class MockActivationLocationService : public ActivationLocationService {
public:
    QCoro::Task<ActivationLocationResult> captureCurrentLocation() override;
    QCoro::Task<bool> openLocationSettings() override;
    QCoro::Task<bool> openAppSettings() override;
};

// "prod": no position service yet.
class UnavailableActivationLocationService : public ActivationLocationService {
public:
    QCoro::Task<ActivationLocationResult> captureCurrentLocation() override;
    QCoro::Task<bool> openLocationSettings() override;
    QCoro::Task<bool> openAppSettings() override;
};

extern const di::Provider<std::shared_ptr<ActivationLocationService>> activationLocationServiceProvider;

class DeliveryFeeService {
public:
    virtual ~DeliveryFeeService() = default;
    // Whole Egyptian pounds.
    virtual QCoro::Task<qint64> representativeFeeEgp() = 0;
};

class MockDeliveryFeeService : public DeliveryFeeService {
public:
    QCoro::Task<qint64> representativeFeeEgp() override;
};

class UnavailableDeliveryFeeService : public DeliveryFeeService {
public:
    QCoro::Task<qint64> representativeFeeEgp() override;
};

extern const di::Provider<std::shared_ptr<DeliveryFeeService>> deliveryFeeServiceProvider;

// The https link that searches the web map for the coordinates.
QUrl freePlanMapUriForCoordinates(double latitude, double longitude, const QString& host = QString());

class FreePlanMapLauncher {
public:
    virtual ~FreePlanMapLauncher() = default;
    virtual QCoro::Task<bool> openHolderLocation(FreePlanHolderMapLocation location) = 0;
    virtual QCoro::Task<bool> openCoordinates(double latitude, double longitude) = 0;
};

// Hands the link to the system opener; any failure is false.
class UrlLauncherFreePlanMapLauncher : public FreePlanMapLauncher {
public:
    explicit UrlLauncherFreePlanMapLauncher(std::shared_ptr<platform::SystemOpener> opener) : opener_(std::move(opener)) {}
    QCoro::Task<bool> openHolderLocation(FreePlanHolderMapLocation location) override;
    QCoro::Task<bool> openCoordinates(double latitude, double longitude) override;

private:
    std::shared_ptr<platform::SystemOpener> opener_;
};

extern const di::Provider<std::shared_ptr<FreePlanMapLauncher>> freePlanMapLauncherProvider;
