/*
 * Assembles two kinds of client. The shared one gets four interceptors, and the order of the
 * addInterceptor calls is the order in which runChain asks them, for requests, replies and
 * failures alike. The plain one gets none, so no hook can add anything to its requests.
 */
#include "app/core/network/dio_client.h"

#include "app/core/network/auth_interceptor.h"
#include "app/core/network/money_write_interceptor.h"
#include "app/core/network/server_refusal_interceptor.h"

HttpOptions apiClientOptions(const QString& apiBaseUrl) {
    HttpOptions o;
    o.baseUrl = apiBaseUrl;
    return o;
}

std::shared_ptr<HttpClient> buildDioClient(HttpOptions options, std::shared_ptr<ForcedLogoutSignal> forcedLogout,
                                           std::function<void()> onMoneyWrite, std::shared_ptr<SessionStorage> storage,
                                           std::shared_ptr<TokenRefresher> refresher,
                                           MoneyExitInterceptor::ReadAuthorizer readAuthorizer,
                                           MoneyExitInterceptor::RouteLookup routeLookup) {
    // Copied first, since the options are moved into the client on the next line and the
    // money-exit interceptor still needs the address.
    const QString baseUrl = options.baseUrl;
    auto client = HttpClient::create(std::move(options));
    // The last argument converts to a weak pointer, so the interceptor does not keep its own
    // client alive.
    client->addInterceptor(std::make_shared<AuthInterceptor>(std::move(storage), std::move(refresher),
                                                             std::move(forcedLogout), client));
    auto moneyExit = std::make_shared<MoneyExitInterceptor>(std::move(readAuthorizer), std::move(routeLookup));
    moneyExit->setBaseUrl(baseUrl);
    client->addInterceptor(std::move(moneyExit));
    client->addInterceptor(std::make_shared<ServerRefusalInterceptor>());
    client->addInterceptor(std::make_shared<MoneyWriteInterceptor>(std::move(onMoneyWrite)));
    return client;
}

std::shared_ptr<HttpClient> buildPlainClient(HttpOptions options) { return HttpClient::create(std::move(options)); }
