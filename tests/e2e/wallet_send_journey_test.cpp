// The money road through the real root and pages against the loopback fake backend: sign
// in, open the wallet, send money with the PIN, see the receipt and the transfer in the list.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <atomic>

#include "app/app_root.h"
#include "app/core/router/app_router.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/app_update/data/app_update_repository.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/wallet/presentation/screens/transactions_screens.h"
#include "app/features/wallet/presentation/widgets/transaction_tile.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_sheet.h"
#include "e2e/journey_support.h"
#include "support/fake_backend.h"
#include "support/run_task.h"
#include "e2e/hands.h"

using test_support::spinUntil;

namespace {

// Each test gets a new fixture, so a new backend and an empty journey. The fake's money replies
// hang on one flag, `sent`: the POST to the send route sets it, and the summary and transactions
// handlers read it, so balance and list change together and only after a transfer was really
// posted.
class WalletSendJourney : public ::testing::Test {
protected:
    // Routes are registered before the app exists; the test builds the app itself, since its
    // config needs the running backend's base URL.
    void SetUp() override {
        backend = test_support::startFakeBackend();
        backend->on("POST", QStringLiteral("/api/v1/auth/send-otp"),
                    FakeReply::json(200, R"({"success":true,"data":{"message":"sent","phone":"+201001234567"}})"));
        // This reply is fixed: it succeeds whatever code is posted. It describes a returning user
        // whose PIN is already set, which the PIN step further on fits.
        backend->on("POST", QStringLiteral("/api/v1/auth/verify-otp"),
                    FakeReply::json(200, R"({"success":true,"data":{"is_new":false,"access_token":"a1","refresh_token":"r1",
                        "expires_in":900,"pin_set":true,"user":{"id":"u-7","phone":"+201001234567","role":"user","kyc_level":1}}})"));
        backend->on("GET", QStringLiteral("/api/v1/auth/me"),
                    FakeReply::json(200, R"({"success":true,"data":{"id":"u-7","phone":"+201001234567","role":"user","kyc_level":1}})"));
        backend->on("GET", QStringLiteral("/api/v1/account/terms"), FakeReply::json(200, R"({"success":true,"data":{"required":false,"version":"1"}})"));
        // Amounts are text in minor units, so "100000" is 1,000.00. The handler runs at each
        // request, so a summary fetched after the send reports 100000 - 15050 = 84950. The total
        // and the only wallet item must carry the same figure.
        backend->on("GET", QStringLiteral("/api/v1/wallet/summary"), [this](const FakeRequest&) {
            const QByteArray available = sent ? "84950" : "100000";
            return FakeReply::json(200, R"({"success":true,"data":{"currency":"EGP","total_available_minor":")" + available +
                                             R"(","total_locked_minor":"0","total_pending_minor":"0","wallets":{"MEEZA":{"count":1,"items":[
                                             {"msisdn":"01001234567","is_default":true,"available_minor":")" + available + R"("}]}}}})");
        });
        // Empty until the send, then exactly one row. The waits for a row count of 1 and the check
        // for "tx-9" rest on that.
        backend->on("GET", QStringLiteral("/api/v1/wallet/transactions"), [this](const FakeRequest&) {
            if (!sent) return FakeReply::json(200, R"({"success":true,"data":{"transactions":[]}})");
            return FakeReply::json(200, R"({"success":true,"data":{"transactions":[{"id":"tx-9","entry_type":"TRANSFER_OUT","side":"DEBIT",
                "amount_egp":"150.50","counterparty_phone":"01009998887","created_at":"2026-12-15T10:00:00Z"}]}})");
        });
        backend->on("GET", QStringLiteral("/api/v1/wallet/auth/me"), FakeReply::json(200, R"({"success":true,"data":{"hasPin":true,"locked":false}})"));
        backend->on("POST", QStringLiteral("/api/v1/wallet/auth/payment-authorization"),
                    FakeReply::json(200, R"({"success":true,"data":{"token":"pay-1"}})"));
        // The flag is set before the reply is returned, so a reload that the reply sets off
        // already gets the reduced balance and the new row. With no fee, amount, net amount and
        // sender debit are all 15050, the 150.50 typed in the form.
        backend->on("POST", QStringLiteral("/api/v1/wallet/send"), [this](const FakeRequest&) {
            sent = true;
            return FakeReply::json(201, R"({"success":true,"data":{"serial_code":"TX-2291","amount_minor":"15050","fee_minor":"0",
                "net_amount_minor":"15050","sender_debit_minor":"15050","currency":"EGP"}})");
        });
    }

    template <class W>
    W* find(const char* name) {
        W* w = nullptr;
        spinUntil([&] {
            for (W* c : app->findChildren<W*>(QString::fromLatin1(name)))
                if (c->isVisible()) w = c;
            return w != nullptr;
        }, 5000);
        if (!w) ADD_FAILURE() << "no visible " << name;
        return w;
    }
    // Waits up to 8 seconds for the router to stand at `path`. A timeout records where it stopped
    // as a non-fatal failure and returns false, so callers wrap this in ASSERT_TRUE to end the
    // test there.
    bool reaches(const QString& path) {
        const bool ok = spinUntil([&] { return app->router()->currentPath() == path; }, 8000);
        if (!ok) ADD_FAILURE() << "stuck at " << app->router()->currentPath().toStdString();
        // Runs the events the navigation left queued, so the next click meets a page that has
        // handled them.
        QCoreApplication::processEvents();
        return ok;
    }

    // Members are destroyed in reverse order, so the app declared below goes away before the store
    // and the backend it uses.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    std::unique_ptr<CorvelPayApp> app;
    bool sent = false;
};

// Steps use ASSERT because each screen is reached from the one before it, and going on after a
// miss would only add misleading failures. Checks on the request's content use EXPECT, so one
// wrong field doesn't hide the others.
TEST_F(WalletSendJourney, SignInSendMoneyAndFindItInTheList) {
    const AppConfig config(backend->baseUrl(), AppEnv::staging, false, false, false);
    // The fixture and the app share one store object, new for this test, so no earlier session can
    // skip the sign-in. Both values are converted to base-class pointers for the overrides, and
    // the vector is moved away below, so it must not be read afterwards.
    std::vector<di::Override> extra{
        protectedStoreProvider.overrideWithValue(std::shared_ptr<ProtectedStore>(store)),
        appUpdateRepositoryProvider.overrideWithValue(std::shared_ptr<AppUpdateRepository>(std::make_shared<NoopAppUpdateRepository>())),
    };
    app = std::make_unique<CorvelPayApp>(std::make_unique<di::ProviderContainer>(
        rootOverrides(config, StartArguments{AppWindow::main, AppBrand::ovalo}, std::move(extra))));
    // Sized before it is shown, so the first visible layout already has the journey's window size.
    app->resize(hands::kWindowWidth, hands::kWindowHeight);
    app->show();
    hands::Hands h(app.get());

    // Sign in with the code the server sent (outside "dev" nothing shows it).
    ASSERT_TRUE(h.click(QStringLiteral("تسجيل الدخول"), 8000));
    // The field is found by its hint text. The number is typed with its leading zero, although the
    // hint begins at 1 and the backend's user carries the +20 form.
    ASSERT_TRUE(h.typeInto(QStringLiteral("1XXXXXXXXX"), QStringLiteral("01001234567")));
    ASSERT_TRUE(h.click(QStringLiteral("إرسال رمز التحقق")));
    ASSERT_TRUE(h.sees(QStringLiteral("أدخل رمز التحقق")));
    ASSERT_TRUE(h.typeInto(QStringLiteral("••••••"), QStringLiteral("135790")));
    ASSERT_TRUE(h.click(QStringLiteral("تأكيد")));
    ASSERT_TRUE(reaches(QStringLiteral("/home")));

    // The wallet from the home, then Send.
    ASSERT_TRUE(h.click(QStringLiteral("المحفظة")));
    ASSERT_TRUE(reaches(QStringLiteral("/wallet")));
    ASSERT_TRUE(h.click(QStringLiteral("إرسال")));
    ASSERT_TRUE(reaches(QStringLiteral("/send")));
    ASSERT_TRUE(h.typeInto(QStringLiteral("اسم، رقم، أو IBAN"), QStringLiteral("01009998887")));
    // The request body checked later must hold "150.50", which is what proves that the stray
    // letter never left the form.
    ASSERT_TRUE(h.typeInto(QStringLiteral("0.00"), QStringLiteral("150.50x")));  // the x is dropped
    ASSERT_TRUE(h.click(QStringLiteral("مراجعة وتأكيد")));
    ASSERT_TRUE(h.sees(QStringLiteral("تأكيد التحويل")));
    ASSERT_TRUE(h.click(QStringLiteral("متابعة")));
    ASSERT_TRUE(h.sees(QStringLiteral("أدخل الرقم السرّي للمحفظة")));
    // The authorization route also answers with a fixed reply, so these digits are not verified.
    // What counts is that its token, "pay-1", reaches the send request.
    ASSERT_TRUE(h.typeInto(QStringLiteral("الرقم السرّي"), QStringLiteral("482913")));
    // Return submits the sheet; no button is clicked between here and the receipt.
    h.press(Qt::Key_Return);

    // The receipt, then back on the wallet.
    ASSERT_TRUE(h.sees(QStringLiteral("تم التحويل بنجاح"), 8000));
    // Review, confirmation and PIN together must lead to a single transfer; a repeated POST would
    // show up as 2.
    EXPECT_EQ(backend->count("POST", QStringLiteral("/api/v1/wallet/send")), 1);
    FakeRequest send;
    // The loop keeps the last match, which is the only one when the count above holds.
    for (const FakeRequest& r : backend->log())
        if (r.path == QStringLiteral("/api/v1/wallet/send")) send = r;
    const json::Value body = json::parse(send.body).value;
    // The request carries the amount as decimal text, "150.50", while the send reply uses minor
    // units, "15050". Mixing the two forms would change the sum a hundredfold.
    EXPECT_EQ(body["amount"].toString(), QStringLiteral("150.50"));
    EXPECT_EQ(body["to_phone"].toString(), QStringLiteral("01009998887"));
    EXPECT_EQ(body["payment_authorization_token"].toString(), QStringLiteral("pay-1"));
    EXPECT_EQ(body["idempotency_key"].toString().size(), 36);
    ASSERT_TRUE(h.click(QStringLiteral("تم")));
    ASSERT_TRUE(reaches(QStringLiteral("/wallet")));
    // The wallet draws its recent activity again once it has reloaded; a person sees the transfer there first.
    ASSERT_TRUE(spinUntil([&] {
        // Several widgets may bear this name, so hidden ones are skipped. One row can only come
        // from a fetch made after the send, because the earlier reply had none.
        for (auto* recent : app->findChildren<TransactionListView*>(QStringLiteral("walletRecentList")))
            if (recent->isVisible() && recent->rows()->rowCount() == 1) return true;
        return false;
    }, 8000));
    // The 84950 minor units of the reloaded summary, drawn as pounds.
    ASSERT_TRUE(h.sees(QStringLiteral("849.50")));

    // The transfer is in the list of all operations.
    ASSERT_TRUE(h.click(QStringLiteral("عرض الكل")));
    ASSERT_TRUE(reaches(QStringLiteral("/transactions")));
    // The fake's row is a debit of "150.50", which the tile shows with a minus sign beside the
    // other party's number.
    ASSERT_TRUE(h.sees(QStringLiteral("01009998887 − جنيه 150.50")));
    // The pointer is asserted before use, as `at(0)` needs both a list and a row in it.
    TransactionListView* list = journey::shownTransactions(app.get(), 1);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->rows()->at(0).id, QStringLiteral("tx-9"));

    // Back the ways a person has: the page's arrow, Escape, Alt+Left (the desktop's back key)
    // and, in Arabic, Alt with the arrow that points back there (right).
    ASSERT_TRUE(h.click(QStringLiteral("رجوع")));
    ASSERT_TRUE(reaches(QStringLiteral("/wallet")));
    h.press(Qt::Key_Escape);
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    // Send is opened from the home this time, so going back must lead to the home and not to the
    // wallet. It is opened twice because each key combination uses up one visit.
    ASSERT_TRUE(h.click(QStringLiteral("تحويل")));
    ASSERT_TRUE(reaches(QStringLiteral("/send")));
    h.press(Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    ASSERT_TRUE(h.click(QStringLiteral("تحويل")));
    ASSERT_TRUE(reaches(QStringLiteral("/send")));
    h.press(Qt::Key_Right, Qt::AltModifier);
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
}

}  // namespace
