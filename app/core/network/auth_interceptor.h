/*
 * Declares the interceptor that takes part at two points of the client's chain: before a request
 * leaves and after it has failed. Both hooks receive their argument by value, and the private
 * coroutines are static. What those coroutines need is handed over as parameters, so a suspended
 * one holds its own share and has no use for the interceptor object.
 */
#pragma once

#include <memory>

#include "app/core/network/http_interceptor.h"

class HttpClient;
class SessionStorage;
class TokenRefresher;
class ForcedLogoutSignal;

// The bearer token on every request to the API origin, and one shared refresh with a
// single retry when a request outside "/api/v1/auth/" is refused with 401.
class AuthInterceptor : public HttpInterceptor {
public:
    static constexpr const char* kRetriedExtra = "corvelpay.auth.retried";

    AuthInterceptor(std::shared_ptr<SessionStorage> storage, std::shared_ptr<TokenRefresher> refresher,
                    std::shared_ptr<ForcedLogoutSignal> forcedLogout, std::weak_ptr<HttpClient> client);

    bool hasRequestHook() const override { return true; }
    bool hasErrorHook() const override { return true; }
    QCoro::Task<RequestStep> onRequest(HttpRequest request) override;
    QCoro::Task<ErrorStep> onError(HttpFailure failure) override;

    static bool shouldAttemptRefresh(const HttpFailure& failure);

private:
    static QCoro::Task<RequestStep> addToken(std::shared_ptr<SessionStorage> storage, std::weak_ptr<HttpClient> client,
                                             HttpRequest request);
    static QCoro::Task<ErrorStep> handle(std::shared_ptr<SessionStorage> storage, std::shared_ptr<TokenRefresher> refresher,
                                         std::shared_ptr<ForcedLogoutSignal> forcedLogout,
                                         std::weak_ptr<HttpClient> client, HttpFailure failure);
    static QCoro::Task<ErrorStep> retry(std::weak_ptr<HttpClient> client, HttpFailure failure);

    std::shared_ptr<SessionStorage> storage_;
    std::shared_ptr<TokenRefresher> refresher_;
    std::shared_ptr<ForcedLogoutSignal> forcedLogout_;
    // Weak because the client's core holds this interceptor in its list: a shared pointer here
    // would close a cycle, and neither would ever be freed.
    std::weak_ptr<HttpClient> client_;
};
