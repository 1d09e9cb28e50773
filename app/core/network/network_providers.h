#pragma once

#include <memory>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/network/async_completion.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/forced_logout_signal.h"
#include "app/core/network/http_client.h"
#include "app/core/network/money_exit_routes.h"
#include "app/core/network/token_refresher.h"
#include "app/core/storage/session_storage.h"
#include "app/core/network/money_views_refresher.h"

// The money-exit table; the composition root overrides it with the feature modules' rows.
inline const di::Provider<std::shared_ptr<const MoneyExitRoutes>> moneyExitRoutesProvider{
    "moneyExitRoutesProvider", [](di::Ref&) { return std::make_shared<const MoneyExitRoutes>(); }};

// The plain client used only for token refresh: the same base options, no interceptors.
inline const di::Provider<std::shared_ptr<HttpClient>> refreshDioProvider{
    "refreshDioProvider",
    [](di::Ref& ref) { return buildPlainClient(apiClientOptions(ref.watch(appConfigProvider).apiBaseUrl())); }};

// Serialises every refresh of the session's tokens in this process (the token refresher
// and the start-up restore), so two refreshes never race on one rotating refresh token.
inline const di::Provider<std::shared_ptr<net::AsyncMutex>> sessionRefreshGateProvider{
    "sessionRefreshGateProvider", [](di::Ref&) { return std::make_shared<net::AsyncMutex>(); }};

inline const di::Provider<std::shared_ptr<CrossWindowRefreshLock>> crossWindowRefreshLockProvider{
    "crossWindowRefreshLockProvider", [](di::Ref&) { return std::make_shared<CrossWindowRefreshLock>(); }};

inline const di::Provider<std::shared_ptr<TokenRefresher>> tokenRefresherProvider{
    "tokenRefresherProvider", [](di::Ref& ref) {
        return std::make_shared<TokenRefresher>(ref.watch(refreshDioProvider), ref.watch(sessionStorageProvider),
                                                ref.watch(crossWindowRefreshLockProvider),
                                                ref.watch(sessionRefreshGateProvider));
    }};

// The shared client every repository calls.
inline const di::Provider<std::shared_ptr<HttpClient>> dioProvider{
    "dioProvider", [](di::Ref& ref) {
        di::ProviderContainer* container = &ref.container();
        // A reply may arrive after the container is gone: the build token tells.
        std::weak_ptr<void> alive = ref.buildToken();
        auto onMoneyWrite = [container, alive] {
            if (alive.expired()) return;
            if (const auto& refresher = container->read(moneyViewsRefresherProvider)) refresher->refresh();
        };
        std::shared_ptr<const MoneyExitRoutes> routes = ref.watch(moneyExitRoutesProvider);
        auto lookup = [routes](const QByteArray& method, const QString& path) {
            return moneyExitFor(method, path, *routes);
        };
        return buildDioClient(apiClientOptions(ref.watch(appConfigProvider).apiBaseUrl()),
                              ref.watch(forcedLogoutSignalProvider.notifier), onMoneyWrite,
                              ref.watch(sessionStorageProvider), ref.watch(tokenRefresherProvider),
                              &MoneyExitAuthorizerSlot::current, lookup);
    }};
