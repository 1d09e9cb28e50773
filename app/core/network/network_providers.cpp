/*
 * Builds the two HTTP clients and the session-refresh objects that sit between them. The plain
 * client feeds the token refresher and the refresher feeds the full client, so the dependencies
 * run one way. The full client also gets callbacks for finished money writes and for looking up
 * money exits.
 */
#include "app/core/network/network_providers.h"

const di::Provider<std::shared_ptr<const MoneyExitRoutes>> moneyExitRoutesProvider{
    "moneyExitRoutesProvider", [](di::Ref&) { return std::make_shared<const MoneyExitRoutes>(); }};

const di::Provider<std::shared_ptr<HttpClient>> refreshDioProvider{
    "refreshDioProvider",
    [](di::Ref& ref) { return buildPlainClient(apiClientOptions(ref.watch(appConfigProvider).apiBaseUrl())); }};

const di::Provider<std::shared_ptr<net::AsyncMutex>> sessionRefreshGateProvider{
    "sessionRefreshGateProvider", [](di::Ref&) { return std::make_shared<net::AsyncMutex>(); }};

const di::Provider<std::shared_ptr<CrossWindowRefreshLock>> crossWindowRefreshLockProvider{
    "crossWindowRefreshLockProvider", [](di::Ref&) { return std::make_shared<CrossWindowRefreshLock>(); }};

const di::Provider<std::shared_ptr<TokenRefresher>> tokenRefresherProvider{
    "tokenRefresherProvider", [](di::Ref& ref) {
        // The refresher gets the plain client: dioProvider watches this provider, so using that
        // client here would close a circle.
        return std::make_shared<TokenRefresher>(ref.watch(refreshDioProvider), ref.watch(sessionStorageProvider),
                                                ref.watch(crossWindowRefreshLockProvider),
                                                ref.watch(sessionRefreshGateProvider));
    }};

const di::Provider<std::shared_ptr<HttpClient>> dioProvider{
    "dioProvider", [](di::Ref& ref) {
        di::ProviderContainer* container = &ref.container();
        // A reply may arrive after the container is gone: the build token tells.
        std::weak_ptr<void> alive = ref.buildToken();
        auto onMoneyWrite = [container, alive] {
            // This check must come before `container` is touched, as the raw pointer does not keep
            // the container alive.
            if (alive.expired()) return;
            // Read at each money write instead of watched during the build; a null refresher is
            // skipped.
            if (const auto& refresher = container->read(moneyViewsRefresherProvider)) refresher->refresh();
        };
        std::shared_ptr<const MoneyExitRoutes> routes = ref.watch(moneyExitRoutesProvider);
        // The lambda owns a share of the table, so `*routes` stays valid for as long as the client
        // keeps the callback.
        auto lookup = [routes](const QByteArray& method, const QString& path) {
            return moneyExitFor(method, path, *routes);
        };
        return buildDioClient(apiClientOptions(ref.watch(appConfigProvider).apiBaseUrl()),
                              ref.watch(forcedLogoutSignalProvider.notifier), onMoneyWrite,
                              ref.watch(sessionStorageProvider), ref.watch(tokenRefresherProvider),
                              &MoneyExitAuthorizerSlot::current, lookup);
    }};
