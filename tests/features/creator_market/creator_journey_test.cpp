/*
 * Drives the clip-buying screens with real clicks and key presses against a loopback HTTP backend,
 * so a request passes from widget to repository, client and PIN interceptor before a scripted
 * handler answers it. The handlers and the test body share state, a flag in one test and lists of
 * request keys in the other, and that state decides what later reads return. A purchase therefore
 * shows on screen after the buy handler has recorded it. Widgets fill in asynchronously, so each
 * step waits with spinUntil before it touches what the previous step produced.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/core/di/provider_container.h"
#include "app/core/json/json_value.h"
#include "app/core/money/money_intents.h"
#include "app/core/money/money_write.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/money_exit_interceptor.h"
#include "app/features/creator_market/data/creator_providers.h"
#include "app/features/creator_market/presentation/clip_detail_screen.h"
#include "app/features/creator_market/presentation/clip_grid.h"
#include "app/features/creator_market/presentation/creator_own_tabs.h"
#include "app/features/creator_market/presentation/creator_shell.h"
#include "app/features/wallet/domain/money_exit_table.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

// Looks through all top-level windows, so a button is found whether it sits in the page or in a
// separate window. Hidden buttons count as absent, and null means not there yet, which is why
// callers wait for a non-null result before they click.
QAbstractButton* creatorJourneyButton(const char* key) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* b = top->findChild<QAbstractButton*>(QString::fromLatin1(key)); b && b->isVisible()) return b;
    return nullptr;
}

}  // namespace

// A new user finds a clip by searching, buys a copy through the PIN prompt and finds it under
// "Bought", all against the loopback backend.
TEST(CreatorJourneyTest, SearchOpenBuyACopyAndFindItUnderBought) {
    auto backend = test_support::startFakeBackend();
    // The handlers copy this pointer, so they and the test body see one flag, and it lives as long
    // as any of them holds it.
    auto bought = std::make_shared<bool>(false);
    backend->on("GET", "/api/v1/creator/challenge", FakeReply::json(200, R"({"data":{"active":false}})"));
    // Without a q parameter the market is empty, so a grid with one row proves that the search
    // text reached the server.
    backend->on("GET", "/api/v1/creator/market", [](const FakeRequest& r) {
        if (!r.query.contains("q=")) return FakeReply::json(200, R"({"data":{"items":[]}})");
        return FakeReply::json(200, R"({"data":{"items":[{"id":"L9","section":"PRODUCT_AD","copyPriceMinor":"15000",
            "product":{"nameAr":"غلاية","nameEn":"Kettle"}}]}})");
    });
    backend->on("GET", "/api/v1/creator/listings/L9", [bought](const FakeRequest&) {
        return FakeReply::json(200, *bought ? R"({"data":{"id":"L9","section":"PRODUCT_AD","copyPriceMinor":"15000",
            "myPurchase":{"id":"P1","kind":"COPY","status":"HELD"}}})"
                                            : R"({"data":{"id":"L9","section":"PRODUCT_AD","copyPriceMinor":"15000"}})");
    });
    // The flag is set only after the header check passes. A buy sent without the PIN proof gets
    // 428 and leaves the listing and the purchases list unchanged.
    backend->on("POST", "/api/v1/creator/listings/L9/buy", [bought](const FakeRequest& r) {
        if (r.header("X-Action-Authorization") != QByteArray("pin-proof")) return FakeReply::json(428, "{}");
        *bought = true;
        return FakeReply::json(200, R"({"success":true})");
    });
    // The row carries no id of its own. L9 appears only inside the nested clip, and that is the id
    // the last check expects the row to have.
    backend->on("GET", "/api/v1/creator/purchases/mine", [bought](const FakeRequest&) {
        return FakeReply::json(200, *bought ? R"({"data":{"items":[{"kind":"COPY","status":"HELD","priceMinor":"15000",
            "clip":{"id":"L9","product":{"nameAr":"غلاية","nameEn":"Kettle"}}}]}})"
                                            : R"({"data":{"items":[]}})");
    });

    HttpOptions o;
    o.baseUrl = backend->baseUrl();
    auto client = buildPlainClient(o);
    auto prompts = std::make_shared<QStringList>();
    // Stands in for the PIN dialog by recording what it was asked to authorize and answering at
    // once. The strings are taken by value, so the coroutine owns its copies.
    const MoneyExitAuthorizer pin = [prompts](QString action, QString target) -> QCoro::Task<std::optional<QString>> {
        prompts->push_back(action + QLatin1Char(':') + target);
        co_return QStringLiteral("pin-proof");
    };
    client->addInterceptor(std::make_shared<MoneyExitInterceptor>(
        [pin] { return pin; }, [](const QByteArray& m, const QString& p) { return moneyExitFor(m, p, walletMoneyExitRoutes()); }));
    // The override makes the screens built on this container use the client that carries the
    // interceptor. With another client the buy would arrive without its proof.
    di::ProviderContainer c({creatorRepositoryProvider.overrideWithValue(
        std::shared_ptr<CreatorRepository>(std::make_shared<HttpCreatorRepository>(client)))});

    CreatorMarketTab market(c);
    market.findChild<QLineEdit*>(QStringLiteral("creatorSearch"))->setText(QStringLiteral("kettle"));
    // Firing the search by hand keeps the test from depending on when typing alone would start it.
    market.firePendingSearch();
    // The grid may not exist yet, so it is checked before its model. This has to be an ASSERT,
    // because front() on an empty list is undefined.
    ASSERT_TRUE(spinUntil([&] { return market.grid() && market.grid()->gridModel()->rowCount() == 1; }));
    const QString id = market.grid()->gridModel()->items().front().card.id;

    // The page opens with the id read from the grid, so a wrong id in the search result would
    // break the purchase below.
    ClipDetailScreen page(c, id);
    page.resize(420, 900);
    // The page must be shown, since the button lookup skips invisible widgets.
    page.show();
    ASSERT_TRUE(spinUntil([&] { return creatorJourneyButton("clipBuyCopy") != nullptr; }));
    creatorJourneyButton("clipBuyCopy")->click();
    ASSERT_TRUE(spinUntil([&] { return creatorJourneyButton("clipConfirmPay") != nullptr; }));
    creatorJourneyButton("clipConfirmPay")->click();
    ASSERT_TRUE(spinUntil([&] { return *bought; }));
    // Comparing the whole list checks the count too: one buy asks for one PIN, for action CLIP_BUY
    // on target L9.
    EXPECT_EQ(*prompts, QStringList{QStringLiteral("CLIP_BUY:L9")});
    EXPECT_TRUE(spinUntil([&] { return page.findChild<QWidget*>(QStringLiteral("clipPurchaseBox")) != nullptr; }));

    // Created after the buy, so its first load already gets the HELD row.
    CreatorMyPurchases mine(c);
    ASSERT_TRUE(spinUntil([&] {
        auto* list = mine.findChild<CreatorRowList*>(QStringLiteral("creatorPurchasesList"));
        return list && list->rowModel()->rowCount() == 1;
    }));
    EXPECT_EQ(mine.findChild<CreatorRowList*>(QStringLiteral("creatorPurchasesList"))->rowModel()->rows().front().id, QStringLiteral("L9"));
}

// A lost buy beside a real earlier purchase of another clip at the same price (two minutes
// before on the server's clock, the client's an hour behind): the clip page says the outcome
// is unknown while the listing shows no purchase of mine, and "Check again" repeats the buy
// under its key, through a new PIN prompt; the key-honouring server books it once.
TEST(CreatorJourneyTest, ALostBuyStaysUnknownUntilCheckAgainBuysItOnce) {
    auto backend = test_support::startFakeBackend();
    // Read once, so the earlier purchase and the client's clock are offset from the same instant.
    const QDateTime server = QDateTime::currentDateTimeUtc();
    // Holds the key of each buy request in order of arrival, including the dropped one, while
    // booked holds the keys that went through.
    QStringList keys;
    QStringList booked;
    backend->on("GET", "/api/v1/creator/listings/L9", [&](const FakeRequest&) {
        return FakeReply::json(200, !booked.isEmpty() ? R"({"data":{"id":"L9","section":"PRODUCT_AD","copyPriceMinor":"15000",
            "myPurchase":{"id":"P2","kind":"COPY","status":"HELD"}}})"
                                                      : R"({"data":{"id":"L9","section":"PRODUCT_AD","copyPriceMinor":"15000"}})");
    });
    // With the server at 12:00 this row is dated 11:58 and the client believes it is 11:00. The
    // row has the right price and looks newer than the attempt, yet it belongs to L8 and must not
    // be taken for the lost buy.
    backend->on("GET", "/api/v1/creator/purchases/mine", [&](const FakeRequest&) {
        return FakeReply::json(200, R"({"data":{"items":[{"kind":"COPY","status":"HELD","priceMinor":"15000","createdAt":")" +
                                        server.addSecs(-120).toString(Qt::ISODate).toUtf8() + R"(","clip":{"id":"L8"}}]}})");
    });
    backend->on("POST", "/api/v1/creator/listings/L9/buy", [&](const FakeRequest& r) {
        const QString key = json::parse(r.body).value["requestKey"].toString();
        keys << key;
        // The key is recorded before the count, so 1 means its first arrival. A retry under a
        // fresh key would be dropped as well, which leaves repeating the same key as the one way
        // to get booked.
        if (keys.count(key) == 1) return FakeReply::drop();
        if (!booked.contains(key)) booked << key;
        return FakeReply::json(200, R"({"success":true})");
    });
    HttpOptions o;
    o.baseUrl = backend->baseUrl();
    auto client = buildPlainClient(o);
    auto prompts = std::make_shared<int>(0);
    const MoneyExitAuthorizer pin = [prompts](QString, QString) -> QCoro::Task<std::optional<QString>> {
        ++*prompts;
        co_return QStringLiteral("pin-proof");
    };
    client->addInterceptor(std::make_shared<MoneyExitInterceptor>(
        [pin] { return pin; }, [](const QByteArray& m, const QString& p) { return moneyExitFor(m, p, walletMoneyExitRoutes()); }));
    di::ProviderContainer c({creatorRepositoryProvider.overrideWithValue(
        std::shared_ptr<CreatorRepository>(std::make_shared<HttpCreatorRepository>(client)))});
    std::shared_ptr<MoneyIntents> intents = c.read(moneyIntentsProvider);
    // Set before the page opens, so the buy is made under the slow clock.
    intents->setClock([server] { return server.addSecs(-3600); });

    ClipDetailScreen page(c, QStringLiteral("L9"));
    page.resize(420, 900);
    page.show();
    ASSERT_TRUE(spinUntil([&] { return creatorJourneyButton("clipBuyCopy") != nullptr; }));
    creatorJourneyButton("clipBuyCopy")->click();
    ASSERT_TRUE(spinUntil([&] { return creatorJourneyButton("clipConfirmPay") != nullptr; }));
    creatorJourneyButton("clipConfirmPay")->click();
    QPushButton* again = nullptr;
    // On success the lambda leaves the button in again for the steps below. It waits for enabled
    // as well as visible, because a disabled button would ignore the key press.
    ASSERT_TRUE(spinUntil([&] {
        auto* box = page.findChild<QWidget*>(QStringLiteral("clipLostAnswer"));
        again = box && box->isVisible() ? box->findChild<QPushButton*>(QStringLiteral("moneyCheckAgain")) : nullptr;
        return again && again->isEnabled();
    }, 5000));
    // A silent resend under the same key would have been booked by now, so an empty list shows
    // that nothing was repeated before the user asked.
    EXPECT_TRUE(booked.isEmpty());
    EXPECT_TRUE(intents->hasUnknown());
    EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("clipPurchaseBox")));
    EXPECT_EQ(again->accessibleName(), moneyCheckAgainText());
    // focusPolicy is a set of bits, so the test masks out the Tab bit and accepts stronger
    // policies that include it.
    EXPECT_TRUE(again->focusPolicy() & Qt::TabFocus);

    again->setFocus();
    // Space activates a focused button, so the retry is exercised from the keyboard and not by a
    // mouse click.
    QTest::keyClick(again, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return page.findChild<QWidget*>(QStringLiteral("clipPurchaseBox")) != nullptr; }, 5000));
    // Both entries are indexed next, so a different count has to stop the test here.
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[1], keys[0]);
    EXPECT_EQ(booked.size(), 1);
    // One prompt for the lost attempt and one for the repeat: the first proof is not reused.
    EXPECT_EQ(*prompts, 2);
    EXPECT_FALSE(intents->hasUnknown());
    // Looked up afresh because the page may have deleted the old box. Either removing it or hiding
    // it passes.
    auto* box = page.findChild<QWidget*>(QStringLiteral("clipLostAnswer"));
    EXPECT_TRUE(!box || !box->isVisible());
}
