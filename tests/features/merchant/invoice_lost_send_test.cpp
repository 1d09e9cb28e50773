/*
 * Plays a lost answer through the send-invoice sheet, the real HTTP repository and a fake backend.
 * `keys` notes each send request that arrives and `booked` only those the server carried out, and
 * the invoice list is answered from `booked`, so the client sees the true state whenever it looks.
 * The first click ends as unknown, and the second, through the check button, must finish the same
 * send.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/core/di/provider_container.h"
#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_intents.h"
#include "app/core/widgets/app_text.h"
#include "app/core/money/money_write.h"
#include "app/core/network/network_providers.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/merchant/books/data/merchant_collect_repository.h"
#include "app/features/merchant/books/presentation/invoice_sheets.h"
#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"
#include "tests/features/trades/trades_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_task.h"

using test_support::spinUntil;

// A paid send whose answer was lost, beside a real earlier invoice of the same amount sent by
// the same channel to another customer two minutes before (the client's clock an hour behind):
// the sheet says the outcome is unknown while this invoice is still a draft, and "Check again"
// repeats the send under its key; the key-honouring server sends and charges it once.
TEST(InvoiceLostSend, ALostSendStaysUnknownUntilCheckAgainSendsItOnce) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto backend = test_support::startFakeBackend();
    // One instant serves as the base for both the earlier invoice and the client's clock, so the
    // gap between them does not depend on how fast the test runs.
    const QDateTime server = QDateTime::currentDateTimeUtc();
    QStringList keys;
    QStringList booked;
    backend->on("GET", "/api/v1/merchant/invoices", [&](const FakeRequest&) {
        // Decided at each request: inv-2 is a draft until a key is booked, then sent by the chosen
        // channel.
        const QByteArray mine = booked.isEmpty() ? R"("status":"DRAFT")" : R"("status":"SENT","sendChannel":"SMS_CORVEL")";
        // inv-1 matches in description, amount and channel but has another id and buyer, so
        // matching on those fields alone would wrongly report success.
        return FakeReply::json(200, R"({"success":true,"data":{"invoices":[
            {"id":"inv-1","description":"Chair","amountMinor":"50000","buyerName":"Mona","status":"SENT","sendChannel":"SMS_CORVEL","createdAt":")" +
                                        server.addSecs(-120).toString(Qt::ISODate).toUtf8() + R"("},
            {"id":"inv-2","description":"Chair","amountMinor":"50000","buyerName":"Karim",)" + mine + "}]}}");
    });
    backend->on("GET", "/api/v1/merchant/credits", FakeReply::json(200, R"({"success":true,"data":{"balance":10}})"));
    backend->on("POST", "/api/v1/merchant/invoices/inv-2/send", [&](const FakeRequest& r) {
        const QString key = QString::fromUtf8(r.header("Idempotency-Key").value_or(QByteArray()));
        keys << key;
        // The first request with a given key loses its connection before anything is booked. A
        // retry under a new key would be dropped in the same way.
        if (keys.count(key) == 1) return FakeReply::drop();
        // Repeating a booked key gives the same answer without a second booking.
        if (!booked.contains(key)) booked << key;
        return FakeReply::json(200, R"({"success":true,"data":{"invoice":{"id":"inv-2","status":"SENT"},"deepLink":"https://corvel.example/i/inv-2"}})");
    });
    auto clipboard = std::make_shared<platform::fakes::FakeClipboard>();
    di::ProviderContainer c({
        protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
        merchantCollectRepositoryProvider.overrideWithValue(
            std::shared_ptr<MerchantCollectRepository>(std::make_shared<HttpMerchantCollectRepository>(sharedClientFor(backend->baseUrl())))),
        platform::clipboardServiceProvider.overrideWithValue(std::shared_ptr<platform::ClipboardService>(clipboard)),
    });
    std::shared_ptr<MoneyIntents> intents = c.read(moneyIntentsProvider);
    // With the clock an hour behind, inv-1, made two minutes ago by the server, lies 58 minutes in
    // the client's future. Comparing times alone would make it look newer than this send.
    intents->setClock([server] { return server.addSecs(-3600); });
    QWidget host;
    host.resize(420, 900);
    host.show();
    MerchantInvoice invoice;
    invoice.id = QStringLiteral("inv-2");
    invoice.amountMinor = QStringLiteral("50000");
    invoice.status = QStringLiteral("DRAFT");
    // The overlay may be deleted when the sheet closes, and the guarded pointer then turns null.
    QPointer<ModalOverlay> overlay = openSendInvoiceSheet(&host, c, invoice);
    QCoreApplication::processEvents();
    auto* sheet = overlay->findChild<CollectSendInvoiceSheet*>();
    ASSERT_TRUE(sheet);
    sheet->findChild<QPushButton*>(QStringLiteral("channel_SMS_CORVEL"))->click();
    QPushButton* again = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        again = sheet->findChild<QPushButton*>(QStringLiteral("moneyCheckAgain"));
        // Being visible is not enough; the wait ends when the button can also be used.
        return again && again->isVisible() && again->isEnabled();
    }, 5000));
    EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("invoiceSendLost"))->findChild<AppText*>(QStringLiteral("lostAnswerWords"))->text(),
              moneyOutcomeUnknownText());
    EXPECT_TRUE(booked.isEmpty());
    EXPECT_TRUE(intents->hasUnknown());
    // The list was read at least once while inv-2 was a draft, and that must not be taken as a
    // final answer.
    EXPECT_GE(backend->count("GET", QStringLiteral("/api/v1/merchant/invoices")), 1);
    EXPECT_EQ(again->accessibleName(), QStringLiteral("Check again"));
    EXPECT_TRUE(again->focusPolicy() & Qt::TabFocus);

    again->setFocus();
    // Pressed with the keyboard, so the button has to work without a mouse too.
    QTest::keyClick(again, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return !overlay || overlay->isFinished(); }, 5000));
    // Checked first, because both entries are indexed next.
    ASSERT_EQ(keys.size(), 2);
    // The shared key is what lets the server treat the second request as a repeat.
    EXPECT_EQ(keys[1], keys[0]);
    EXPECT_EQ(booked.size(), 1);
    EXPECT_FALSE(intents->hasUnknown());
    // The link comes from the answer to the repeated send, so the finished send still delivers it.
    EXPECT_EQ(clipboard->text(), QStringLiteral("https://corvel.example/i/inv-2"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}
