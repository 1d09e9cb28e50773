#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "app/core/network/http_client.h"
#include "app/core/network/money_exit_interceptor.h"

class ForcedLogoutSignal;
class SessionStorage;
class TokenRefresher;

// The base options of the shared and the plain clients: connect 15 s, receive 30 s, JSON.
HttpOptions apiClientOptions(const QString& apiBaseUrl);

// The shared client with its interceptors in order: authorization, money-exit
// authorization, refusal recording, money-write refresh.
std::shared_ptr<HttpClient> buildDioClient(HttpOptions options, std::shared_ptr<ForcedLogoutSignal> forcedLogout,
                                           std::function<void()> onMoneyWrite, std::shared_ptr<SessionStorage> storage,
                                           std::shared_ptr<TokenRefresher> refresher,
                                           MoneyExitInterceptor::ReadAuthorizer readAuthorizer = &MoneyExitAuthorizerSlot::current,
                                           MoneyExitInterceptor::RouteLookup routeLookup = nullptr);

// A client without interceptors: token refresh, error reports, uploads to presigned URLs
// (which must never carry the session's authorization).
std::shared_ptr<HttpClient> buildPlainClient(HttpOptions options);
