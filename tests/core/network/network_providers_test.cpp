/*
 * Builds a provider container over a fake backend and an in-memory session, then checks the shared
 * HTTP client by its effects. A wallet post must carry the stored token and refresh the money
 * views once, and a refused token refresh must end in a single forced logout signal.
 */
#include <gtest/gtest.h>

#include "app/core/network/network_providers.h"
#include "memory_session_storage.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

TEST(NetworkProviders, TheSharedClientRefreshesMoneyViewsAndSharesOneRefresher) {
    auto backend = test_support::startFakeBackend();
    auto storage = std::make_shared<MemorySessionStorage>();
    storage->seed(QStringLiteral("a1"), QStringLiteral("r1"));
    auto views = std::make_shared<CountingMoneyViewsRefresher>();
    di::ProviderContainer container({
        appConfigProvider.overrideWithValue(AppConfig(backend->baseUrl(), AppEnv::staging, false, false, true)),
        sessionStorageProvider.overrideWithValue(storage),
        moneyViewsRefresherProvider.overrideWithValue(views),
    });
    const auto& client = container.read(dioProvider);
    EXPECT_EQ(client->interceptors().size(), 4u);
    EXPECT_EQ(client->options().connectTimeoutMs, 15000);
    EXPECT_EQ(client->options().receiveTimeoutMs, 30000);
    // The refresh client has no interceptors, so a 401 on the refresh itself cannot start another
    // refresh.
    EXPECT_TRUE(container.read(refreshDioProvider)->interceptors().empty());

    backend->on("POST", "/api/v1/wallet/send", FakeReply::json(201, R"({"success":true,"data":{}})"));
    runTask(client->post(QStringLiteral("/api/v1/wallet/send"), json::Object{{QStringLiteral("idempotency_key"), QStringLiteral("k-1")}}));
    EXPECT_EQ(views->count(), 1);
    EXPECT_EQ(backend->log().last().header("Authorization").value_or(""), "Bearer a1");

    // Both the resource and the refresh answer 401, so the get cannot recover: it throws, and the
    // listener counts one signal.
    backend->on("GET", "/api/v1/me", FakeReply::json(401, "{}"));
    backend->on("POST", "/api/v1/auth/refresh", FakeReply::json(401, "{}"));
    int logouts = 0;
    auto sub = container.listen<int>(forcedLogoutSignalProvider, [&](const int*, const int&) { ++logouts; });
    EXPECT_THROW(runTask(client->get(QStringLiteral("/api/v1/me"))), HttpFailure);
    EXPECT_EQ(logouts, 1);
}
