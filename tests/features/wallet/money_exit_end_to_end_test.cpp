/*
 * Sends a trade confirmation and a wallet transfer through the shared client to a local fake
 * server, with the wallet module composed over in-memory stores and its PIN sheet shown on a real
 * window. Each request runs as a task while the test spins the event loop: it waits for the sheet,
 * types or dismisses, waits for the task to end, then reads the server's log. The authorizer lives
 * in a process-wide slot, so it has to be installed before the first request and gone once the
 * window is destroyed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/core/bootstrap/app_composition.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/network_providers.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/wallet/presentation/money_exit_prompt/money_exit_prompt.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_sheet.h"
#include "app/features/wallet/wallet_module.h"
#include "tests/core/network/memory_session_storage.h"
#include "tests/support/fake_backend.h"

using test_support::spinUntil;
using test_support::startTask;

namespace {

// A money exit through the shared client, with the wallet's prompt as the process-wide
// authorizer, against a real HTTP server.
TEST(MoneyExitEndToEnd, AsksForThePinOnceSendsTheTokenAndNothingWhenCancelled) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto backend = test_support::startFakeBackend();
    auto storage = std::make_shared<MemorySessionStorage>();
    storage->seed(QStringLiteral("a1"), QStringLiteral("r1"));
    const AppConfig config(backend->baseUrl(), AppEnv::staging, false, false, false);
    std::vector<di::Override> overrides = composeModules(config, {&walletModule()}).overrides;
    overrides.push_back(appConfigProvider.overrideWithValue(config));
    overrides.push_back(sessionStorageProvider.overrideWithValue(storage));
    overrides.push_back(protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()));
    di::ProviderContainer container(overrides);

    backend->on("GET", "/api/v1/wallet/auth/me", FakeReply::json(200, R"({"success":true,"data":{"hasPin":true,"locked":false}})"));
    backend->on("POST", "/api/v1/wallet/auth/action-authorization", FakeReply::json(200, R"({"success":true,"data":{"token":"act-1"}})"));
    // The fake server matches on the decoded path: the client asks for T%201 below, and both the
    // route and the counts are written "T 1".
    backend->on("POST", "/api/v1/trades/T 1/confirm", FakeReply::json(200, R"({"success":true,"data":{}})"));

    auto window = std::make_unique<QWidget>();
    window->resize(420, 700);
    window->show();
    installWalletMoneyExitAuthorizer(container, window.get());
    const auto& client = container.read(dioProvider);
    const std::function<bool()> sheetShown = [&] {
        // Filters on visibility, because a closed sheet can remain a child of the window until it
        // is deleted.
        for (WalletPinSheet* s : window->findChildren<WalletPinSheet*>())
            if (s->isVisible()) return true;
        return false;
    };

    auto paid = startTask(client->post(QStringLiteral("/api/v1/trades/T%201/confirm"), json::Object{{QStringLiteral("idempotency_key"), QStringLiteral("k-1")}}));
    ASSERT_TRUE(spinUntil(sheetShown));
    EXPECT_EQ(backend->count("POST", "/api/v1/trades/T 1/confirm"), 0);  // nothing leaves before the PIN
    // With exactly one sheet, the findChild below cannot pick a different one.
    ASSERT_EQ(window->findChildren<WalletPinSheet*>().size(), 1);
    WalletPinSheet* sheet = window->findChild<WalletPinSheet*>();
    QTest::keyClicks(sheet->pinField(), QStringLiteral("482913"));
    QTest::keyClick(sheet->pinField(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return paid->done; }));
    EXPECT_FALSE(paid->error);
    // Lets queued events run, so a second sheet that was about to open would be seen by the next
    // check.
    QApplication::processEvents();
    EXPECT_FALSE(sheetShown());  // asked once

    // The authorization must come directly before the exit, hence the last two entries of the log.
    const FakeRequest& authorization = backend->log()[backend->log().size() - 2];
    EXPECT_EQ(authorization.path, QStringLiteral("/api/v1/wallet/auth/action-authorization"));
    // Compared byte by byte, so the order of the fields counts too. The targetId is the decoded
    // path segment, "T 1" and not "T%201".
    EXPECT_EQ(authorization.body, QByteArray(R"({"action":"TRADE_RELEASE","targetId":"T 1","pin":"482913"})"));
    const FakeRequest& exit = backend->log().last();
    EXPECT_EQ(exit.header("X-Action-Authorization").value_or(""), QByteArray("act-1"));
    EXPECT_EQ(backend->count("POST", "/api/v1/wallet/auth/trusted-device"), 0);  // this desktop cannot check the user

    // Cancelled: the request fails locally with 428 and is never sent.
    auto cancelled = startTask(client->post(QStringLiteral("/api/v1/trades/T%201/confirm"), json::Object{{QStringLiteral("idempotency_key"), QStringLiteral("k-1")}}));
    ASSERT_TRUE(spinUntil(sheetShown));
    ModalOverlay::topmostOver(window.get())->dismiss();
    ASSERT_TRUE(spinUntil([&] { return cancelled->done; }));
    ASSERT_TRUE(cancelled->error);
    // Rethrown to reach the typed failure; an exception of another type escapes the handler and
    // fails the test.
    try {
        std::rethrow_exception(cancelled->error);
    } catch (const HttpFailure& f) {
        EXPECT_EQ(f.status(), 428);
        EXPECT_EQ(f.response()->body["code"].toString(), QStringLiteral("ACTION_AUTHORIZATION_CANCELLED"));
    }
    // Still the one confirmation from the first half.
    EXPECT_EQ(backend->count("POST", "/api/v1/trades/T 1/confirm"), 1);

    // A transfer carries its own authorization and asks nothing here.
    backend->on("POST", "/api/v1/wallet/send", FakeReply::json(200, R"({"success":true,"data":{"amount_minor":"1"}})"));
    auto transfer = startTask(client->post(QStringLiteral("/api/v1/wallet/send"), json::Object{{QStringLiteral("idempotency_key"), QStringLiteral("k-2")}}));
    ASSERT_TRUE(spinUntil([&] { return transfer->done; }));
    EXPECT_FALSE(sheetShown());

    // Destroying the window must empty the slot, or later requests in this process would reach an
    // authorizer whose window is gone.
    window.reset();
    EXPECT_FALSE(MoneyExitAuthorizerSlot::current());
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

}  // namespace
