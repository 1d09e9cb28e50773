/*
 * Supplies the device and fee services around activation: the current position, the courier's fee,
 * and opening a holder's position on a map. The location and fee services have sample and refusing
 * versions, chosen by environment in the providers at the end, while the map launcher is the same
 * everywhere. The real services turn platform errors into a status or false, whereas the refusing
 * ones throw ActivationServiceUnavailableException for a position or a fee. The map launcher
 * builds its address with freePlanMapUriForCoordinates() and hands it to the system opener.
 */
#include "app/features/activation/data/journey_services.h"

#include <QLocale>
#include <QUrlQuery>

#ifndef FREE_PLAN_MAP_HOST
// A build may define its own host. It has to be a quoted string, since QStringLiteral accepts
// nothing but a literal.
#define FREE_PLAN_MAP_HOST "www.google.com"
#endif

QCoro::Task<ActivationLocationResult> GeolocatorActivationLocationService::captureCurrentLocation() {
    // A local reference keeps the platform object alive while the reading is pending, even if this
    // service is destroyed meanwhile.
    std::shared_ptr<platform::DeviceLocation> location = location_;
    platform::LocationFix fix;
    try {
        auto reading = location->currentPosition(platform::DeviceLocation::kDefaultTimeoutMs);
        fix = co_await std::move(reading);
    } catch (...) {
        // Any exception while reading the position becomes a status, so callers of this version
        // have one result to examine and nothing to catch.
        co_return ActivationLocationResult{ActivationLocationStatus::unavailable, std::nullopt, std::nullopt};
    }
    switch (fix.status) {
        case platform::LocationStatus::granted:
            // The one outcome that carries coordinates; in the others both stay empty.
            co_return ActivationLocationResult{ActivationLocationStatus::granted, fix.lat, fix.lng};
        case platform::LocationStatus::serviceDisabled:
            co_return ActivationLocationResult{ActivationLocationStatus::serviceDisabled, std::nullopt, std::nullopt};
        case platform::LocationStatus::permissionDenied:
            co_return ActivationLocationResult{ActivationLocationStatus::permissionDenied, std::nullopt, std::nullopt};
        case platform::LocationStatus::permissionDeniedForever:
            co_return ActivationLocationResult{ActivationLocationStatus::permissionDeniedForever, std::nullopt, std::nullopt};
        case platform::LocationStatus::unavailable: break;
    }
    co_return ActivationLocationResult{ActivationLocationStatus::unavailable, std::nullopt, std::nullopt};
}

// A Linux desktop has no location settings page and no per-application settings page.
QCoro::Task<bool> GeolocatorActivationLocationService::openLocationSettings() { co_return false; }
QCoro::Task<bool> GeolocatorActivationLocationService::openAppSettings() { co_return false; }

QCoro::Task<ActivationLocationResult> MockActivationLocationService::captureCurrentLocation() {
    // Granted but without coordinates, so callers must test the two values and not rely on the
    // status alone.
    co_return ActivationLocationResult{ActivationLocationStatus::granted, std::nullopt, std::nullopt};
}
QCoro::Task<bool> MockActivationLocationService::openLocationSettings() { co_return true; }
QCoro::Task<bool> MockActivationLocationService::openAppSettings() { co_return false; }

QCoro::Task<ActivationLocationResult> UnavailableActivationLocationService::captureCurrentLocation() {
    throw ActivationServiceUnavailableException(QStringLiteral("ActivationLocationService"));
    // Unreachable, but it makes the function a coroutine, so the exception arrives when the task
    // is awaited and not at the call.
    co_return {};
}
// Opening settings answers false here instead of throwing, unlike capturing a position.
QCoro::Task<bool> UnavailableActivationLocationService::openLocationSettings() { co_return false; }
QCoro::Task<bool> UnavailableActivationLocationService::openAppSettings() { co_return false; }

// Whole pounds, not hundredths: 30 here matches the 3000 on the sample couriers.
QCoro::Task<qint64> MockDeliveryFeeService::representativeFeeEgp() { co_return 30; }

QCoro::Task<qint64> UnavailableDeliveryFeeService::representativeFeeEgp() {
    throw ActivationServiceUnavailableException(QStringLiteral("DeliveryFeeService"));
    co_return 0;
}

namespace {
// The shortest text that reads back as the same number; a whole value keeps ".0".
QString freePlanMapDegrees(double value) {
    // QString::number ignores the user's locale, so the decimal sign is always a point and cannot
    // be confused with the comma between the two coordinates.
    QString t = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // Adds ".0" to bare digits alone: 30 becomes "30.0", while 30.0444, "1e-05", "nan" and "inf"
    // are left as they are.
    if (!t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e')) && !t.contains(QLatin1Char('n')) && !t.contains(QLatin1Char('i')))
        t += QStringLiteral(".0");
    return t;
}
}  // namespace

QUrl freePlanMapUriForCoordinates(double latitude, double longitude, const QString& host) {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    // An empty host selects the built-in one, which is what openCoordinates() relies on.
    url.setHost(host.isEmpty() ? QStringLiteral(FREE_PLAN_MAP_HOST) : host);
    url.setPath(QStringLiteral("/maps/search/"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("api"), QStringLiteral("1"));
    // Latitude comes first, so 30.0444 and 31.2357 give the value "30.0444,31.2357".
    query.addQueryItem(QStringLiteral("query"), freePlanMapDegrees(latitude) + QLatin1Char(',') + freePlanMapDegrees(longitude));
    url.setQuery(query);
    return url;
}

// Passes the two numbers by value, so the returned task does not depend on the location argument.
QCoro::Task<bool> UrlLauncherFreePlanMapLauncher::openHolderLocation(FreePlanHolderMapLocation location) {
    return openCoordinates(location.latitude, location.longitude);
}

QCoro::Task<bool> UrlLauncherFreePlanMapLauncher::openCoordinates(double latitude, double longitude) {
    std::shared_ptr<platform::SystemOpener> opener = opener_;
    try {
        auto opening = opener->openLink(freePlanMapUriForCoordinates(latitude, longitude));
        const platform::OpenOutcome outcome = co_await std::move(opening);
        // Every outcome other than opened, and any exception, is reported as false.
        co_return outcome == platform::OpenOutcome::opened;
    } catch (...) {
        co_return false;
    }
}

const di::Provider<std::shared_ptr<ActivationLocationService>> activationLocationServiceProvider{
    "activationLocationServiceProvider", [](di::Ref& ref) -> std::shared_ptr<ActivationLocationService> {
        switch (ref.watch(appConfigProvider).env()) {
            case AppEnv::staging:
                return std::make_shared<GeolocatorActivationLocationService>(ref.watch(platform::deviceLocationProvider));
            // In production a request for the position throws instead of giving a status, so
            // callers need to handle both.
            case AppEnv::prod: return std::make_shared<UnavailableActivationLocationService>();
            case AppEnv::dev: break;
        }
        return std::make_shared<MockActivationLocationService>();
    }};

const di::Provider<std::shared_ptr<DeliveryFeeService>> deliveryFeeServiceProvider{
    "deliveryFeeServiceProvider", [](di::Ref& ref) -> std::shared_ptr<DeliveryFeeService> {
        // Just dev has a fee to show; staging and production both get the version that throws.
        if (ref.watch(appConfigProvider).env() == AppEnv::dev) return std::make_shared<MockDeliveryFeeService>();
        return std::make_shared<UnavailableDeliveryFeeService>();
    }};

const di::Provider<std::shared_ptr<FreePlanMapLauncher>> freePlanMapLauncherProvider{
    "freePlanMapLauncherProvider", [](di::Ref& ref) -> std::shared_ptr<FreePlanMapLauncher> {
        return std::make_shared<UrlLauncherFreePlanMapLauncher>(ref.watch(platform::systemOpenerProvider));
    }};
