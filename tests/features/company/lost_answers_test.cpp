/*
 * Checks what a company's money pages do when the answer to a payment or withdrawal is lost on the
 * way. LostRig joins a loopback server, the real treasury and payroll repositories and a visible
 * window; a test scripts the server, opens a page, presses its button and lets the first request
 * drop. The page must then say that the outcome is unknown and offer a repeat, which must carry
 * the first request's idempotency key. The server handlers record the keys received and the keys
 * booked, and those two lists prove that nothing was booked twice.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_intents.h"
#include "app/core/widgets/app_text.h"
#include "app/core/money/money_write.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/network_providers.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/company_sample_repository.h"
#include "app/features/company/data/payroll_providers.h"
#include "app/features/company/data/payroll_repository.h"
#include "app/features/company/data/treasury_providers.h"
#include "app/features/company/data/treasury_repository.h"
#include "app/features/company/presentation/payroll/company_payroll_screen.h"
#include "app/features/company/presentation/treasury/settle_sheet.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

// The company's money pages over the loopback server and the real repositories, with the
// client's clock an hour behind the server's.
struct LostRig {
    LostRig() {
        backend = test_support::startFakeBackend();
        HttpOptions o;
        o.baseUrl = backend->baseUrl();
        std::shared_ptr<HttpClient> client = buildPlainClient(o);
        AuthUser user;
        user.userId = QStringLiteral("mock-user-1");
        // Membership comes from the samples while treasury and payroll go over HTTP, so the
        // company id in the request paths below, company-demo-1, is the samples' one. The store is
        // new for each rig, so nothing kept in it by one case reaches the next.
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
            companyRepositoryProvider.overrideWith(
                [](di::Ref&) -> std::shared_ptr<CompanyRepository> { return std::make_shared<SampleCompanyRepository>(true); }),
            companyTreasuryRepositoryProvider.overrideWithValue(std::shared_ptr<CompanyTreasuryRepository>(std::make_shared<ApiCompanyTreasuryRepository>(client))),
            payrollRepositoryProvider.overrideWithValue(std::shared_ptr<PayrollRepository>(std::make_shared<ApiPayrollRepository>(client))),
            currentUserProvider.overrideWithValue(std::optional<AuthUser>(user)),
        });
        RuntimeLocalizations::use(QStringLiteral("en"));
        window = std::make_unique<QWidget>();
        window->resize(420, 1200);
        window->show();
        // The empty listener keeps the membership subscribed for the rig's whole life, and the
        // wait settles it before a page is opened on it.
        company = container->listen<di::AsyncValue<std::optional<CompanyMembership>>>(currentCompanyProvider, [](auto*, auto&) {});
        spinUntil([&] { return !container->read(currentCompanyProvider).isLoading(); });
        intents = container->read(moneyIntentsProvider);
        const QDateTime serverNow = server;
        // The clock is frozen an hour behind the server's instant: a payment stamped at(-120) lies
        // 3600 - 120 = 3480 seconds, or 58 minutes, in this client's future. Telling an earlier
        // payment from the lost one by comparing times would therefore go wrong. The instant is
        // captured by value, so the clock does not depend on the rig.
        intents->setClock([serverNow] { return serverNow.addSecs(-3600); });
        backend->fallback([](const FakeRequest&) { return FakeReply::json(200, R"({"success":true,"data":{}})"); });
    }
    ~LostRig() {
        // Pages hold the container, so the window that owns them goes first, then the
        // subscription, then the container itself.
        window.reset();
        company.close();
        container.reset();
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }
    template <class W = QWidget>
    W* visible(const QString& name) const {
        for (W* w : window->findChildren<W*>(name))
            if (w->isVisible()) return w;
        return nullptr;
    }
    // The page tells the lost answer inside itself.
    bool saysLost() const {
        auto* words = visible<AppText>(QStringLiteral("lostAnswerWords"));
        return words && words->text() == moneyOutcomeUnknownText();
    }
    QString snack() const {
        AppSnackBar* bar = AppSnackHost::of(window.get())->current();
        return bar ? bar->message() : QString();
    }
    QByteArray at(int secs) const { return server.addSecs(secs).toString(Qt::ISODateWithMs).toUtf8(); }

    // Read once when the rig is built, so the timestamps from at() and the client's clock are
    // offsets from the same instant.
    QDateTime server = QDateTime::currentDateTimeUtc();
    QStringList keys;    // every key the write carried
    QStringList booked;  // the keys the server booked
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<di::ProviderContainer> container;
    std::shared_ptr<MoneyIntents> intents;
    di::Subscription company;
    std::unique_ptr<QWidget> window;
};

// "Withdraw" of `amount` to EG12345, then "Yes, withdraw".
void confirmWithdrawal(LostRig& rig, SettleSheet* sheet, const QString& amount = QStringLiteral("1,500.5")) {
    auto* amountField = sheet->findChild<QLineEdit*>(QStringLiteral("settleAmount"));
    // A test may call this twice on one sheet: the amount is replaced, while the reference is
    // typed only into an empty field, since typing again would append to it.
    amountField->clear();
    // Typed key by key with its grouping comma; 1,500.5 is 150050 in minor units, the figure of
    // the earlier request in the dual approval case.
    QTest::keyClicks(amountField, amount);
    auto* reference = sheet->findChild<QLineEdit*>(QStringLiteral("settleRef"));
    if (reference->text().isEmpty()) QTest::keyClicks(reference, QStringLiteral("EG12345"));
    sheet->findChild<QPushButton*>(QStringLiteral("doSettle"))->click();
    QAbstractButton* yes = nullptr;
    // The predicate also fills in yes. A failed ASSERT leaves just this function, so the caller
    // carries on to its own wait.
    ASSERT_TRUE(spinUntil([&] {
        ModalOverlay* dialog = ModalOverlay::topmostOver(rig.window.get());
        return dialog && (yes = dialog->findChild<QAbstractButton*>(QStringLiteral("confirmSettle"))) != nullptr;
    }));
    yes->click();
}

}  // namespace

// Every company page whose money write can lose its answer, beside a real earlier payment of
// the same amount (two minutes before on the server, another destination or batch): the lost
// one stays unknown, whatever the reload shows, and "Check again" repeats it under its key, so
// the key-honouring server books it once.
TEST(CompanyLostAnswers, ALostWriteStaysUnknownUntilCheckAgainBooksItOnce) {
    // Each row is one page: script sets up the server before the page exists, openAndPress
    // performs the write and hands back the page, and the last two tell the unknown state from the
    // finished one. The loop below runs the same checks over all rows, so another page needs just
    // another row.
    struct Row {
        const char* name;
        QString path;     // the write
        QByteArray done;  // its answer once it is booked
        std::function<void(LostRig&)> script;
        std::function<QWidget*(LostRig&)> openAndPress;
        std::function<bool(LostRig&)> saysUnknown;
        std::function<bool(LostRig&)> showsDone;
    };
    const QString settle = QStringLiteral("/api/v1/corporate/company-demo-1/settle");
    const QString dual = QStringLiteral("/api/v1/corporate/company-demo-1/dual-approval");
    const Row rows[] = {
        {"withdrawal", settle, R"({"success":true,"data":{"confirmDeadline":"2026-12-20T10:00:00Z"}})", [](LostRig&) {},
         [](LostRig& rig) -> QWidget* {
             auto* sheet = new SettleSheet(*rig.container, rig.window.get());
             sheet->resize(420, 1200);
             sheet->show();
             confirmWithdrawal(rig, sheet);
             return sheet;
         },
         [](LostRig& rig) { return rig.saysLost(); },
         [](LostRig& rig) { return rig.visible(QStringLiteral("settleRequested")) != nullptr; }},
        {"dual approval", dual, R"({"success":true,"data":{}})",
         [&](LostRig& rig) {
             // The plain withdrawal is refused outright here, which is a known outcome; the button
             // that opens a dual approval appears in reply, and that second write is the one that
             // loses its answer.
             rig.backend->on("POST", settle, FakeReply::json(409, R"({"success":false,"error":{"code":"REQUIRES_DUAL_APPROVAL"}})"));
             // Waiting there: another member's request of the same amount to another account.
             const QByteArray earlier = R"({"id":"a0","amountMinor":"150050","status":"PENDING","operationType":"EXTERNAL_SETTLEMENT","requestedAt":")" +
                                        rig.at(-120) + R"(","expiresAt":")" + rig.at(1800) + R"("})";
             rig.backend->on("GET", dual, FakeReply::json(200, R"({"success":true,"data":{"requests":[)" + earlier + "]}}"));
         },
         [](LostRig& rig) -> QWidget* {
             auto* sheet = new SettleSheet(*rig.container, rig.window.get());
             sheet->resize(420, 1200);
             sheet->show();
             confirmWithdrawal(rig, sheet);
             QPushButton* b = nullptr;
             spinUntil([&] { return (b = rig.visible<QPushButton>(QStringLiteral("openDualApproval"))) && b->isEnabled(); });
             if (b) b->click();
             return sheet;
         },
         [](LostRig& rig) {
             // What the reload saw is told beside the unknown outcome, never taken for it.
             return rig.saysLost() && rig.visible(QStringLiteral("lostAnswerHint"));
         },
         [](LostRig& rig) { return rig.visible(QStringLiteral("dualOpened")) != nullptr; }},
        {"payroll", QStringLiteral("/api/v1/payroll/batches/b-2/process"), R"({"success":true,"data":{}})",
         [](LostRig& rig) {
             // The batches as the server has them: last month's equal payroll paid two minutes ago.
             rig.backend->on("GET", QStringLiteral("/api/v1/payroll/batches"), [&rig](const FakeRequest&) {
                 // Worked out anew for every request, so a reload shows b-2 as DRAFT until the
                 // repeat has been booked. b-1 has the same total and is already paid, and must
                 // not be taken for b-2.
                 const QByteArray status = rig.booked.isEmpty() ? "DRAFT" : "PROCESSING";
                 return FakeReply::json(200, R"({"success":true,"data":{"batches":[
                     {"id":"b-1","reference":"November","total_amount_minor":"300000","status":"PROCESSED","employee_count":2},
                     {"id":"b-2","reference":"December","total_amount_minor":"300000","status":")" + status + R"(","employee_count":2}]}})");
             });
         },
         [](LostRig& rig) -> QWidget* {
             auto* screen = new CompanyPayrollScreen(*rig.container);
             screen->setParent(rig.window.get());
             // setParent() hides a widget, so show() has to come after it.
             screen->resize(420, 1200);
             screen->show();
             QPushButton* pay = nullptr;
             spinUntil([&] { return (pay = rig.visible<QPushButton>(QStringLiteral("payrollPay_b-2"))) && pay->isEnabled(); });
             if (pay) pay->click();
             return screen;
         },
         [](LostRig& rig) { return rig.saysLost() && rig.visible(QStringLiteral("payrollLost_b-2")); },
         [](LostRig& rig) { return rig.snack() == QStringLiteral("Payroll paid. Each employee now confirms receipt."); }},
    };
    for (const Row& row : rows) {
        LostRig rig;
        row.script(rig);
        // A key-honouring server: a key's first request is lost before anything is booked; a
        // repeat under that key books it once and answers it.
        QStringList& keys = rig.keys;
        QStringList& booked = rig.booked;
        rig.backend->on("POST", row.path, [&](const FakeRequest& r) {
            const QString key = QString::fromUtf8(r.header("Idempotency-Key").value_or(QByteArray()));
            // The key is added before it is counted, so a key's first request counts 1 and is
            // dropped, and its repeat counts 2 and is booked. A repeat under a fresh key would
            // count 1 again and be dropped as well, and the page would not reach its done state.
            keys << key;
            if (keys.count(key) == 1) return FakeReply::drop();
            if (!booked.contains(key)) booked << key;
            return FakeReply::json(200, row.done);
        });
        QWidget* page = row.openAndPress(rig);
        ASSERT_TRUE(page) << row.name;
        QPushButton* again = nullptr;
        ASSERT_TRUE(spinUntil([&] { return row.saysUnknown(rig) && (again = rig.visible<QPushButton>(QStringLiteral("moneyCheckAgain"))) && again->isEnabled(); }, 5000))
            << row.name;
        EXPECT_FALSE(row.showsDone(rig)) << row.name;
        // The server has booked nothing yet, so a page showing success here would have mistaken
        // the earlier equal payment for this one.
        EXPECT_TRUE(booked.isEmpty()) << row.name;
        EXPECT_TRUE(rig.intents->hasUnknown()) << row.name;
        EXPECT_EQ(again->accessibleName(), QStringLiteral("Check again")) << row.name;
        EXPECT_TRUE(again->focusPolicy() & Qt::TabFocus) << row.name;
        // Pressed from the keyboard.
        again->setFocus();
        QTest::keyClick(again, Qt::Key_Space);
        ASSERT_TRUE(spinUntil([&] { return row.showsDone(rig); }, 5000)) << row.name;
        // ASSERT, because keys[1] is read next. Two equal keys with one booking mean that the
        // write took effect once.
        ASSERT_EQ(keys.size(), 2) << row.name;
        EXPECT_EQ(keys[1], keys[0]) << row.name;
        EXPECT_EQ(booked.size(), 1) << row.name;
        EXPECT_FALSE(rig.intents->hasUnknown()) << row.name;
        EXPECT_FALSE(rig.visible(QStringLiteral("moneyCheckAgain"))) << row.name;
        // Deleting the page also takes it out of its parent window, so the rig does not delete it
        // again; when an ASSERT returns early, the window deletes it instead.
        delete page;
    }
}

// Another withdrawal requested from the same sheet hides the form, not the first one's lost
// answer: it stays told with "Check again", which books the first one once under its key.
TEST(CompanyLostAnswers, AnotherWithdrawalDoneLeavesTheFirstOnesLostAnswerShown) {
    LostRig rig;
    const QString settle = QStringLiteral("/api/v1/corporate/company-demo-1/settle");
    QStringList keys, booked;
    // Only the very first request is dropped, whatever its key, so the second withdrawal gets
    // through at once.
    rig.backend->on("POST", settle, [&](const FakeRequest& r) {
        const QString key = QString::fromUtf8(r.header("Idempotency-Key").value_or(QByteArray()));
        keys << key;
        // The first withdrawal's first request is lost; everything else is booked once.
        if (keys.size() == 1) return FakeReply::drop();
        if (!booked.contains(key)) booked << key;
        return FakeReply::json(200, R"({"success":true,"data":{}})");
    });
    auto* sheet = new SettleSheet(*rig.container, rig.window.get());
    sheet->resize(420, 1200);
    sheet->show();
    confirmWithdrawal(rig, sheet);
    ASSERT_TRUE(spinUntil([&] { return rig.saysLost() && rig.visible<QPushButton>(QStringLiteral("moneyCheckAgain")); }, 5000));

    // Another amount: another withdrawal, requested.
    confirmWithdrawal(rig, sheet, QStringLiteral("200"));
    ASSERT_TRUE(spinUntil([&] { return rig.visible(QStringLiteral("settleRequested")) != nullptr; }, 5000));
    ASSERT_EQ(booked.size(), 1);
    EXPECT_TRUE(rig.saysLost()) << "the first withdrawal's lost answer is still told";
    QPushButton* again = rig.visible<QPushButton>(QStringLiteral("moneyCheckAgain"));
    ASSERT_TRUE(again);
    again->click();
    ASSERT_TRUE(spinUntil([&] { return booked.size() == 2; }, 5000));
    ASSERT_EQ(keys.size(), 3);
    // The requests arrive as first, second, first again, so the third key has to equal the first
    // and not the latest one.
    EXPECT_EQ(keys[2], keys[0]);
    // The server books before the page has read the answer, so the button's disappearance needs a
    // wait of its own.
    ASSERT_TRUE(spinUntil([&] { return !rig.visible(QStringLiteral("moneyCheckAgain")); }, 5000));
    EXPECT_FALSE(rig.intents->hasUnknown());
    delete sheet;
}
