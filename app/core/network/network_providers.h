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
extern const di::Provider<std::shared_ptr<const MoneyExitRoutes>> moneyExitRoutesProvider;

// The plain client used only for token refresh: the same base options, no interceptors.
extern const di::Provider<std::shared_ptr<HttpClient>> refreshDioProvider;

// Serialises every refresh of the session's tokens in this process (the token refresher
// and the start-up restore), so two refreshes never race on one rotating refresh token.
extern const di::Provider<std::shared_ptr<net::AsyncMutex>> sessionRefreshGateProvider;

extern const di::Provider<std::shared_ptr<CrossWindowRefreshLock>> crossWindowRefreshLockProvider;

extern const di::Provider<std::shared_ptr<TokenRefresher>> tokenRefresherProvider;

// The shared client every repository calls.
extern const di::Provider<std::shared_ptr<HttpClient>> dioProvider;
