/*
 * Drives the treasury's sheets and screens as a user would, in a real window over a provider
 * container. TreasuryRig replaces the repositories, the clock, the user and the clipboard, then
 * offers helpers that find a visible widget by name, press it and answer dialogs. ScriptedTreasury
 * records what a screen sends, and then holds, refuses or passes the call on to the sample data.
 * Most steps are asynchronous, so a test presses, spins until a condition holds, and then compares
 * the records. Much of the checking concerns idempotency keys: when one is made, kept or replaced.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <qcoro/qcorotimer.h>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/user_content.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/company_sample_repository.h"
#include "app/features/company/data/treasury_providers.h"
#include "app/features/company/data/treasury_sample_repository.h"
#include "app/features/company/presentation/treasury/api_key_sheet.h"
#include "app/features/company/presentation/treasury/approvals_screen.h"
#include "app/features/company/presentation/treasury/settle_sheet.h"
#include "app/features/company/presentation/treasury/treasury_screen.h"
#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

// The sample treasury, recording what the screens send and answering as a test scripts it.
class ScriptedTreasury : public SampleCompanyTreasuryRepository {
public:
    // One withdrawal exactly as the sheet sent it, with its key.
    struct Settle {
        qint64 amount;
        QString reference;
        QString type;
        QString key;
    };
    QCoro::Task<SettlementRequested> requestSettlement(QString companyId, qint64 amountMinor, QString destinationRef, QString destinationType,
                                                       QString key) override {
        // Recorded before the wait and the refusal, so a held or refused call is counted too. A
        // test that needs the answer must also wait until the sheet is no longer busy.
        settles.push_back({amountMinor, destinationRef, destinationType, key});
        while (hold) co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        // The code "unavailable" carries an unknown outcome, meaning the money may have moved;
        // other codes mean a definite refusal. The sheet keeps or drops its key by this
        // difference. The refusal stays in force until the test clears it.
        if (!refuse.isEmpty()) throw CompanyException(refuse, refuse == u"unavailable" ? MoneyOutcome::unknown : MoneyOutcome::refused);
        // Without a scripted refusal the sample repository decides, and it can refuse by its own
        // rules, as it does for an amount over the single-signature limit.
        auto t = SampleCompanyTreasuryRepository::requestSettlement(companyId, amountMinor, destinationRef, destinationType, key);
        co_return co_await std::move(t);
    }
    QCoro::Task<> createDualApproval(QString companyId, qint64 amountMinor, QString operationType, json::Object payload, QString key) override {
        // Kept as serialized text, so a test can compare the whole payload at once.
        duals.push_back(json::serialize(json::Value(payload)));
        dualKeys.push_back(key);
        // Has a switch of its own, so a dual-approval request can fail while a withdrawal would
        // pass. It does not look at hold.
        if (!refuseDual.isEmpty())
            throw CompanyException(refuseDual, refuseDual == u"unavailable" ? MoneyOutcome::unknown : MoneyOutcome::refused);
        auto t = SampleCompanyTreasuryRepository::createDualApproval(companyId, amountMinor, operationType, payload, key);
        co_await std::move(t);
    }
    QCoro::Task<> approve(QString requestId, QString key) override {
        // Can be held but has no scripted refusal; a refused approval in these tests comes from
        // the sample data.
        approved.push_back(requestId);
        while (hold) co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        auto t = SampleCompanyTreasuryRepository::approve(requestId, key);
        co_await std::move(t);
    }
    QCoro::Task<> execute(QString requestId, QString key) override {
        executeKeys.push_back(key);
        // Shares refuse with the withdrawal and the report.
        if (!refuse.isEmpty()) throw CompanyException(refuse, refuse == u"unavailable" ? MoneyOutcome::unknown : MoneyOutcome::refused);
        auto t = SampleCompanyTreasuryRepository::execute(requestId, key);
        co_await std::move(t);
    }
    QCoro::Task<> reject(QString requestId, QString reason) override {
        rejections.push_back(reason);
        auto t = SampleCompanyTreasuryRepository::reject(requestId, reason);
        co_await std::move(t);
    }
    QCoro::Task<std::vector<DualApprovalRequest>> fetchApprovals(QString companyId) override {
        // Counted when the read starts, so a higher number does not mean that the answer has
        // arrived.
        ++approvalReads;
        auto t = SampleCompanyTreasuryRepository::fetchApprovals(companyId);
        co_return co_await std::move(t);
    }
    QCoro::Task<std::vector<ApiKeyInfo>> listApiKeys(QString companyId) override {
        ++keyReads;
        auto t = SampleCompanyTreasuryRepository::listApiKeys(companyId);
        co_return co_await std::move(t);
    }
    QCoro::Task<CompanyReport> generateReport(QString companyId, QString from, QString to, QString type) override {
        periods.push_back(from + u' ' + to);
        // No money moves here, so the exception is thrown without an outcome.
        if (!refuse.isEmpty()) throw CompanyException(refuse);
        auto t = SampleCompanyTreasuryRepository::generateReport(companyId, from, to, type);
        co_return co_await std::move(t);
    }
    std::vector<Settle> settles;
    std::vector<QByteArray> duals;
    std::vector<QString> dualKeys;
    std::vector<QString> approved, executeKeys, rejections, periods;
    int approvalReads = 0, keyReads = 0;
    // Empty means that the call goes through to the sample data.
    QString refuse, refuseDual;
    // Held calls poll this flag every two milliseconds, so setting it to false releases them
    // shortly afterwards and not at once.
    bool hold = false;
};

// Remembers whether the last text went out marked secret.
class SecretAwareClipboard : public platform::fakes::FakeClipboard {
public:
    void setText(const QString& text) override {
        // Cleared on a plain copy, so the flag describes the latest text and not an earlier
        // secret.
        sensitive = false;
        FakeClipboard::setText(text);
    }
    void setSensitiveText(const QString& text) override {
        // The qualified call goes past the override above, which would record the text as a plain
        // one.
        FakeClipboard::setText(text);
        sensitive = true;
    }
    bool sensitive = false;
};

// The environment for one test. Members are destroyed in reverse order: the window with its
// screens first, then the subscription, then the container, and last the repository, clipboard and
// clock value that the overrides use.
class TreasuryRig {
public:
    // The overrides use repo and clipboard, which are declared before the container and so already
    // exist. The clock override reads now on each call, so a test moves time just by assigning
    // rig.now. Because it captures this, the rig must stay where it was built.
    explicit TreasuryRig(bool member = true)
        : container({companyRepositoryProvider.overrideWith([member](di::Ref&) -> std::shared_ptr<CompanyRepository> {
                         return std::make_shared<SampleCompanyRepository>(member);
                     }),
                     companyTreasuryRepositoryProvider.overrideWithValue(std::shared_ptr<CompanyTreasuryRepository>(repo)),
                     companyTreasuryClockProvider.overrideWithValue([this] { return now; }),
                     currentUserProvider.overrideWithValue(std::optional<AuthUser>(user())),
                     platform::clipboardServiceProvider.overrideWithValue(std::shared_ptr<platform::ClipboardService>(clipboard))}) {
        RuntimeLocalizations::use(QStringLiteral("en"));
        window.resize(420, 1200);
        window.show();
        // The current company is known before any action.
        company = container.listen<di::AsyncValue<std::optional<CompanyMembership>>>(currentCompanyProvider, [](auto*, auto&) {});
        spinUntil([&] { return !container.read(currentCompanyProvider).isLoading(); });
    }
    // Sets Arabic whatever the language was before the rig was built.
    ~TreasuryRig() { RuntimeLocalizations::use(QStringLiteral("ar")); }
    // The id has to agree with the sample data, in which approval-4 counts as this user's own
    // request.
    static AuthUser user() {
        AuthUser u;
        u.userId = QStringLiteral("mock-user-1");
        return u;
    }
    template <class W>
    W* add(W* w) {
        // The window becomes the owner. A test may still delete the widget earlier, since a
        // QObject removes itself from its parent.
        w->setParent(&window);
        w->resize(420, 1200);
        w->show();
        return w;
    }
    template <class W = QWidget>
    W* visible(const QString& name) {
        // Several widgets can carry one name, for instance when a hidden page remains, so the
        // first visible one is taken. The result is null when there is none.
        for (W* w : window.findChildren<W*>(name))
            if (w->isVisible()) return w;
        return nullptr;
    }
    // Waits up to two seconds for the button. A failed ASSERT here leaves this helper but not the
    // test that called it. Pressing a disabled button has no effect, so callers check isEnabled
    // where that matters.
    void click(const QString& name) {
        QAbstractButton* b = nullptr;
        spinUntil([&] { return (b = visible<QAbstractButton>(name)) != nullptr; }, 2000);
        ASSERT_TRUE(b) << name.toStdString();
        b->click();
        QCoreApplication::processEvents();
    }
    // Answers the open confirmation dialog.
    void answer(bool yes, const QString& confirmName) {
        ModalOverlay* o = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (o = ModalOverlay::topmostOver(&window)) != nullptr; }, 2000));
        // The confirm button is looked up in the same window, because the overlay lies over it.
        if (yes) click(confirmName);
        else o->dismiss();
        QCoreApplication::processEvents();
    }
    // Compares with the message shown at the moment and keeps trying for up to three seconds, so
    // an earlier message does not fail the check.
    bool says(const QString& text) {
        return spinUntil([&] {
            AppSnackBar* bar = AppSnackHost::of(&window)->current();
            return bar && bar->message() == text;
        }, 3000);
    }
    std::shared_ptr<ScriptedTreasury> repo = std::make_shared<ScriptedTreasury>();
    std::shared_ptr<SecretAwareClipboard> clipboard = std::make_shared<SecretAwareClipboard>();
    QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-16T10:00:00Z"), Qt::ISODate);
    di::ProviderContainer container;
    di::Subscription company;
    QWidget window;  // its screens go before the container they read
};

// Uses key events, so the field reacts as it does to a person typing. The field is empty for a
// moment in between, and whatever follows the text has to cope with that.
void typeInto(QLineEdit* e, const QString& text) {
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

}  // namespace

TEST(TreasurySettleSheet, KeyIsMintedOnConfirmKeptWithTheWithdrawalUntilADefiniteAnswer) {
    TreasuryRig rig;
    auto* sheet = rig.add(new SettleSheet(rig.container));
    auto* amount = sheet->findChild<QLineEdit*>(QStringLiteral("settleAmount"));
    auto* ref = sheet->findChild<QLineEdit*>(QStringLiteral("settleRef"));

    // Checks first: nothing is asked or sent.
    rig.click("doSettle");
    // Both fields are empty here, and the amount is reported first.
    EXPECT_EQ(sheet->error(), QString("Enter a valid amount."));
    QTest::keyClicks(amount, QStringLiteral("1,500.5"));
    QTest::keyClicks(ref, QStringLiteral("EG12"));
    rig.click("doSettle");
    EXPECT_EQ(sheet->error(), QString("Enter a destination between five and a hundred characters."));
    EXPECT_FALSE(ModalOverlay::topmostOver(&rig.window));

    // Declining sends nothing and mints nothing.
    QTest::keyClicks(ref, QStringLiteral("3"));
    // The extra character makes the reference EG123, which is five long and just enough.
    rig.click("doSettle");
    rig.answer(false, "confirmSettle");
    EXPECT_TRUE(rig.repo->settles.empty());
    EXPECT_FALSE(sheet->heldKey());

    // A refusal is a definite answer: nothing moved, and the retry is a new attempt.
    rig.repo->refuse = "FORBIDDEN";
    rig.click("doSettle");
    rig.answer(true, "confirmSettle");
    // Waits for both conditions: the call is recorded before its answer arrives, so the count
    // alone would be reached while the sheet is still busy.
    ASSERT_TRUE(spinUntil([&] { return rig.repo->settles.size() == 1 && !sheet->busy(); }));
    EXPECT_EQ(rig.repo->settles[0].amount, 150050);
    EXPECT_EQ(rig.repo->settles[0].reference, "EG123");
    EXPECT_EQ(rig.repo->settles[0].type, "BANK_ACCOUNT");
    EXPECT_TRUE(rig.repo->settles[0].key.startsWith(QStringLiteral("corp-settle-150050-")));
    // The key ends with the rig's time in milliseconds, which shows that it was made at
    // confirmation from the injected clock.
    EXPECT_TRUE(rig.repo->settles[0].key.endsWith(QString::number(rig.now.toMSecsSinceEpoch())));
    EXPECT_EQ(sheet->error(), QString("Withdrawal is for the owner and the finance officer only."));
    EXPECT_FALSE(sheet->heldKey());
    // The time is part of the key, so the clock has to move: at the same instant a new key for the
    // same withdrawal would look like the old one.
    rig.now = rig.now.addSecs(5);
    rig.click("doSettle");
    rig.answer(true, "confirmSettle");
    ASSERT_TRUE(spinUntil([&] { return rig.repo->settles.size() == 2 && !sheet->busy(); }));
    EXPECT_NE(rig.repo->settles[1].key, rig.repo->settles[0].key);

    // A lost answer says so and keeps the key with the withdrawal: typing it again, the
    // amount re-typed as the same money, finds it.
    rig.repo->refuse = "unavailable";
    rig.now = rig.now.addSecs(1);
    rig.click("doSettle");
    rig.answer(true, "confirmSettle");
    ASSERT_TRUE(spinUntil([&] { return rig.repo->settles.size() == 3 && !sheet->busy(); }));
    // A lost answer is reported through its own notice and not as an error, since the sheet cannot
    // say whether the money moved.
    EXPECT_EQ(sheet->lostAnswer().words(), moneyOutcomeUnknownText());
    const QString lost = rig.repo->settles[2].key;
    EXPECT_EQ(sheet->heldKey(), lost);
    // Both "1,500.5" and "1500.50" are 150050 in minor units. The key is found by that value and
    // survives the moment when the field is empty.
    typeInto(amount, QStringLiteral("1500.50"));
    EXPECT_EQ(sheet->heldKey(), lost);
    // The destination type belongs to the withdrawal's identity along with the amount and the
    // reference. Choosing the old type again brings the key back.
    rig.click("dest_PSP");  // another withdrawal
    EXPECT_FALSE(sheet->heldKey());
    rig.click("dest_BANK_ACCOUNT");
    EXPECT_EQ(sheet->heldKey(), lost);
    rig.click("doSettle");
    rig.answer(true, "confirmSettle");
    ASSERT_TRUE(spinUntil([&] { return rig.repo->settles.size() == 4 && !sheet->busy(); }));
    EXPECT_EQ(rig.repo->settles[3].key, lost);

    // Closing the sheet does not lose it: a sheet opened afresh sends the same key, once.
    delete sheet;
    // The new sheet starts with empty fields and finds the key once the same withdrawal is typed,
    // so the key is stored outside the sheet.
    auto* again = rig.add(new SettleSheet(rig.container));
    QTest::keyClicks(again->findChild<QLineEdit*>(QStringLiteral("settleAmount")), QStringLiteral("1,500.5"));
    QTest::keyClicks(again->findChild<QLineEdit*>(QStringLiteral("settleRef")), QStringLiteral("EG123"));
    EXPECT_EQ(again->heldKey(), lost);
    rig.repo->refuse.clear();
    rig.click("doSettle");
    rig.answer(true, "confirmSettle");
    ASSERT_TRUE(spinUntil([&] { return rig.visible("settleRequested") != nullptr; }));
    // Five sends in all: two refused, two whose answer was lost and the one that succeeded.
    ASSERT_EQ(rig.repo->settles.size(), 5u);
    EXPECT_EQ(rig.repo->settles[4].key, lost);
    EXPECT_FALSE(rig.visible("doSettle"));
}

TEST(TreasurySettleSheet, AWithdrawalInFlightWhenItsSheetClosedBlocksTheSameOneInTheNextSheet) {
    TreasuryRig rig;
    auto* sheet = rig.add(new SettleSheet(rig.container));
    QTest::keyClicks(sheet->findChild<QLineEdit*>(QStringLiteral("settleAmount")), QStringLiteral("100"));
    QTest::keyClicks(sheet->findChild<QLineEdit*>(QStringLiteral("settleRef")), QStringLiteral("EG12345"));
    // Set before the press, so the request is certain to be still open when the sheet is deleted.
    rig.repo->hold = true;
    rig.repo->refuse = "unavailable";
    rig.click("doSettle");
    rig.answer(true, "confirmSettle");
    ASSERT_TRUE(spinUntil([&] { return sheet->busy(); }));
    // Deleting the sheet does not cancel the request, which goes on waiting in the repository.
    delete sheet;

    auto* next = rig.add(new SettleSheet(rig.container));
    QTest::keyClicks(next->findChild<QLineEdit*>(QStringLiteral("settleAmount")), QStringLiteral("100"));
    QTest::keyClicks(next->findChild<QLineEdit*>(QStringLiteral("settleRef")), QStringLiteral("EG12345"));
    rig.click("doSettle");
    rig.answer(true, "confirmSettle");
    // The second sheet still asks for confirmation and then becomes busy without sending anything.
    ASSERT_TRUE(spinUntil([&] { return next->busy(); }));
    EXPECT_FALSE(next->findChild<QPushButton*>(QStringLiteral("doSettle"))->isEnabled());
    // The held request now ends as "unavailable", and that releases the waiting sheet as well.
    rig.repo->hold = false;
    ASSERT_TRUE(spinUntil([&] { return !next->busy(); }));
    ASSERT_EQ(rig.repo->settles.size(), 1u);  // the second press waited for the first
    // The lost answer's key is the one the next press carries.
    rig.repo->refuse.clear();
    rig.click("doSettle");
    rig.answer(true, "confirmSettle");
    ASSERT_TRUE(spinUntil([&] { return rig.visible("settleRequested") != nullptr; }));
    ASSERT_EQ(rig.repo->settles.size(), 2u);
    // The same key on both sends lets the server recognise the second as a repeat of the first.
    EXPECT_EQ(rig.repo->settles[1].key, rig.repo->settles[0].key);
}

TEST(TreasurySettleSheet, OneRequestAtATime) {
    TreasuryRig rig;
    auto* sheet = rig.add(new SettleSheet(rig.container));
    QTest::keyClicks(sheet->findChild<QLineEdit*>(QStringLiteral("settleAmount")), QStringLiteral("100"));
    QTest::keyClicks(sheet->findChild<QLineEdit*>(QStringLiteral("settleRef")), QStringLiteral("EG12345"));
    rig.repo->hold = true;
    rig.click("doSettle");
    rig.answer(true, "confirmSettle");
    ASSERT_TRUE(spinUntil([&] { return sheet->busy(); }));
    EXPECT_FALSE(sheet->findChild<QPushButton*>(QStringLiteral("doSettle"))->isEnabled());
    // Called directly, because a disabled button would swallow the press. This shows that the
    // methods themselves refuse while the sheet is busy.
    sheet->submit();
    sheet->openDualApproval();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ModalOverlay::topmostOver(&rig.window));
    rig.repo->hold = false;
    ASSERT_TRUE(spinUntil([&] { return !sheet->busy(); }));
    EXPECT_EQ(rig.repo->settles.size(), 1u);
    EXPECT_TRUE(rig.repo->duals.empty());
}

TEST(TreasurySettleSheet, DualApprovalCarriesTheEditedWithdrawalAndItsChecks) {
    TreasuryRig rig;
    auto* sheet = rig.add(new SettleSheet(rig.container));
    auto* amount = sheet->findChild<QLineEdit*>(QStringLiteral("settleAmount"));
    auto* ref = sheet->findChild<QLineEdit*>(QStringLiteral("settleRef"));
    QTest::keyClicks(amount, QStringLiteral("75,000"));
    QTest::keyClicks(ref, QStringLiteral("  EG380019000500000000263180002 "));
    rig.click("doSettle");
    rig.answer(true, "confirmSettle");
    // No refusal is scripted here: the sample repository itself turns down 75,000 as over its
    // limit, and that brings up the dual-approval button.
    ASSERT_TRUE(spinUntil([&] { return sheet->needsDualApproval() && !sheet->busy(); }));
    EXPECT_EQ(sheet->error(),
              QString("The amount exceeds the single-signature limit. Nothing was created yet — open a dual-approval request."));

    // The request passes the withdrawal's checks: a short reference sends nothing.
    typeInto(ref, QStringLiteral("EG1"));
    rig.click("openDualApproval");
    EXPECT_EQ(sheet->error(), QString("Enter a destination between five and a hundred characters."));
    EXPECT_TRUE(sheet->needsDualApproval());  // the button stays
    typeInto(amount, QStringLiteral("0"));
    typeInto(ref, QStringLiteral("EG380019000500000000263180002"));
    rig.click("openDualApproval");
    EXPECT_EQ(sheet->error(), QString("Enter a valid amount."));
    EXPECT_TRUE(rig.repo->duals.empty());

    rig.repo->refuseDual = "FORBIDDEN";
    // The request has to carry the amount as edited, 8000025 in minor units, and not the 75,000
    // that was refused.
    typeInto(amount, QStringLiteral("80,000.25"));
    rig.click("openDualApproval");
    ASSERT_TRUE(spinUntil([&] { return !sheet->busy() && sheet->error(); }));
    // The same code gets general wording here, while a refused withdrawal names who may withdraw.
    EXPECT_EQ(sheet->error(), QString("Could not save. Try again."));
    // A lost answer says so; the retry carries the same key, so one request is opened.
    rig.repo->refuseDual = "unavailable";
    rig.click("openDualApproval");
    ASSERT_TRUE(spinUntil([&] { return !sheet->busy() && rig.repo->dualKeys.size() == 2; }));
    EXPECT_EQ(sheet->lostAnswer().words(), moneyOutcomeUnknownText());
    // The earlier refusal was definite, so the next attempt has a new key even though neither the
    // fields nor the rig's clock changed.
    EXPECT_NE(rig.repo->dualKeys[1], rig.repo->dualKeys[0]);
    rig.repo->refuseDual.clear();
    const int reads = rig.repo->approvalReads;
    // The listener keeps the approvals provider active, so a later invalidation leads to a new
    // read. The first read is waited for, so that it is not mistaken for the reload.
    auto approvals = rig.container.listen<di::AsyncValue<std::vector<DualApprovalRequest>>>(companyApprovalsProvider, [](auto*, auto&) {});
    ASSERT_TRUE(spinUntil([&] { return rig.repo->approvalReads > reads; }));
    const int before = rig.repo->approvalReads;
    rig.click("openDualApproval");
    ASSERT_TRUE(spinUntil([&] { return rig.visible("dualOpened") != nullptr; }));
    ASSERT_EQ(rig.repo->duals.size(), 3u);
    EXPECT_EQ(rig.repo->duals[2], R"({"amountMinor":8000025,"destinationType":"BANK_ACCOUNT","destinationRef":"EG380019000500000000263180002"})");
    EXPECT_EQ(rig.repo->dualKeys[2], rig.repo->dualKeys[1]);
    EXPECT_TRUE(spinUntil([&] { return rig.repo->approvalReads > before; }));  // the approvals list follows
    // Opening the request sends no withdrawal; the one on record is the attempt that was refused
    // at the start.
    EXPECT_EQ(rig.repo->settles.size(), 1u);
}

TEST(TreasuryApprovals, CardsDecideOnceEachAndSayWhatHappened) {
    TreasuryRig rig;
    auto* screen = rig.add(new CompanyApprovalsScreen(rig.container));
    ASSERT_TRUE(spinUntil([&] { return rig.visible("approve_approval-1") != nullptr; }));
    // The user's own request waits for someone else; the colleague's can be decided.
    EXPECT_TRUE(rig.visible("approvalWaitsOther_approval-4"));
    EXPECT_FALSE(rig.visible("approve_approval-4"));
    EXPECT_TRUE(rig.visible("execute_approval-3"));
    EXPECT_FALSE(rig.visible("approve_approval-5"));  // lapsed at the build's moment

    // A card busy with its approval refuses a second press; another card stays free.
    rig.repo->hold = true;
    rig.click("approve_approval-1");
    ASSERT_TRUE(spinUntil([&] { return screen->busy("approval-1"); }));
    EXPECT_FALSE(rig.visible<QAbstractButton>("approve_approval-1")->isEnabled());
    EXPECT_FALSE(rig.visible<QAbstractButton>("reject_approval-1")->isEnabled());
    // The busy state belongs to one request and not to the whole screen.
    EXPECT_TRUE(rig.visible<QAbstractButton>("approve_approval-2")->isEnabled());
    // Goes past the disabled button to test the guard in the method. The single entry in approved
    // shows that this call sent nothing.
    screen->approve("approval-1");
    rig.repo->hold = false;
    ASSERT_TRUE(spinUntil([&] { return !screen->busy("approval-1"); }));
    EXPECT_EQ(rig.repo->approved, std::vector<QString>{"approval-1"});
    // Approved once: the card now says the user approved and waits for another approval.
    ASSERT_TRUE(spinUntil([&] { return rig.visible("approvalWaitsOther_approval-1") != nullptr; }));

    // A refused decision with a company code is told and the list reloads.
    const int reads = rig.repo->approvalReads;
    // The card no longer offers the button, so the method is called directly. The sample data then
    // refuses a second approval by the same user.
    screen->approve("approval-1");
    EXPECT_TRUE(rig.says("You have already approved this request."));
    EXPECT_TRUE(spinUntil([&] { return rig.repo->approvalReads > reads; }));

    // Execution: a lost answer keeps its key for the next press; success says so.
    rig.repo->refuse = "unavailable";
    rig.click("execute_approval-3");
    EXPECT_TRUE(rig.says(moneyOutcomeUnknownText()));
    // The card has to be free again, because a press while it is busy would be ignored.
    ASSERT_TRUE(spinUntil([&] { return !screen->busy("approval-3"); }));
    rig.repo->refuse.clear();
    rig.click("execute_approval-3");
    EXPECT_TRUE(rig.says("The transfer was executed and awaits confirmation."));
    ASSERT_EQ(rig.repo->executeKeys.size(), 2u);
    EXPECT_EQ(rig.repo->executeKeys[0], rig.repo->executeKeys[1]);
    // Rules out that the two keys match merely because both are empty.
    EXPECT_FALSE(rig.repo->executeKeys[0].isEmpty());
    ASSERT_TRUE(spinUntil([&] { return rig.visible("execute_approval-3") == nullptr; }));
}

TEST(TreasuryApprovals, RejectAsksForAReason) {
    TreasuryRig rig;
    rig.add(new CompanyApprovalsScreen(rig.container));
    ASSERT_TRUE(spinUntil([&] { return rig.visible("reject_approval-2") != nullptr; }));
    rig.click("reject_approval-2");
    QPlainTextEdit* reason = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (reason = rig.visible<QPlainTextEdit>("rejectReason")) != nullptr; }));
    // Six characters as typed but two once trimmed, so the length check has to run on the trimmed
    // text.
    QTest::keyClicks(reason, QStringLiteral("  no  "));
    rig.click("confirmReject");
    EXPECT_TRUE(rig.visible("rejectReasonError"));
    EXPECT_TRUE(rig.repo->rejections.empty());
    // Set in one go and not typed, so the limit of 300 also has to hold for text that arrives
    // without key presses.
    reason->setPlainText(QString(400, 'x'));
    EXPECT_EQ(reason->toPlainText().size(), 300);
    reason->setPlainText(QStringLiteral("  Not budgeted this quarter "));
    rig.click("confirmReject");
    ASSERT_TRUE(spinUntil([&] { return rig.repo->rejections.size() == 1; }));
    // The reason reaches the repository already trimmed.
    EXPECT_EQ(rig.repo->rejections[0], "Not budgeted this quarter");
    ASSERT_TRUE(spinUntil([&] { return rig.visible("reject_approval-2") == nullptr; }));

    // Dismissing sends nothing.
    rig.click("reject_approval-1");
    ASSERT_TRUE(spinUntil([&] { return rig.visible("rejectReason") != nullptr; }));
    rig.click("cancelReject");
    QCoreApplication::processEvents();
    // Still the one rejection from before: cancelling the dialog added none.
    EXPECT_EQ(rig.repo->rejections.size(), 1u);
}

TEST(TreasuryApiKeys, RawKeyShownOnceCopiedAsASecretAndNeverLogged) {
    TreasuryRig rig;
    QStringList logged;
    // Qt takes a plain function pointer as message handler, so the lambda cannot capture the list
    // and reaches it through this static pointer. It has to be set before the handler is
    // installed.
    static QStringList* sink = nullptr;
    sink = &logged;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { sink->push_back(m); });

    auto* sheet = rig.add(new ApiKeySheet(rig.container));
    ASSERT_TRUE(spinUntil([&] { return rig.visible("apiKeyRow_key-1") != nullptr; }));
    EXPECT_TRUE(rig.visible("revokeApiKey_key-1"));
    EXPECT_FALSE(rig.visible("revokeApiKey_key-2"));  // revoked already
    // The prefix is a code shown whole on its own; the company's name and the state beside it
    // are not marked as codes.
    auto* prefix = rig.visible<AppText>("apiKeyPrefix_key-2");
    ASSERT_TRUE(prefix);
    // The shown text may carry direction marks, so they are stripped before comparing.
    EXPECT_EQ(bidi::plain(prefix->text()), QStringLiteral("ck_live_9XK3"));
    // At least its natural width means that the prefix is not cut short.
    EXPECT_GE(prefix->width(), prefix->naturalWidth());
    EXPECT_TRUE(isShownCode(prefix));
    auto* state = rig.visible<AppText>("apiKeyState_key-2");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->text(), QStringLiteral(" · Revoked"));
    EXPECT_FALSE(isShownCode(state));
    EXPECT_FALSE(isShownCode(rig.visible("apiKeyName_key-2")));
    const int reads = rig.repo->keyReads;

    // The read scope is on at the start, so this press leaves none chosen. With the name missing
    // as well, the name is reported first.
    rig.click("scope_read");
    rig.click("createApiKey");
    EXPECT_EQ(sheet->error(), QString("Give it a name of at least two characters."));
    QTest::keyClicks(sheet->findChild<QLineEdit*>(QStringLiteral("apiKeyName")), QStringLiteral(" Books "));
    rig.click("createApiKey");
    EXPECT_EQ(sheet->error(), QString("Choose at least one scope."));
    rig.click("scope_settle");
    EXPECT_TRUE(rig.visible("settleScopeWarning"));
    rig.click("createApiKey");
    ASSERT_TRUE(spinUntil([&] { return sheet->hasCreatedKey(); }));
    auto* raw = rig.visible<QLabel>("rawApiKey");
    ASSERT_TRUE(raw);
    // Copied out because the label goes with the sheet, while the search through the log comes
    // after that.
    const QString key = raw->text();
    EXPECT_TRUE(key.startsWith("ck_demo_"));
    EXPECT_FALSE(rig.visible("createApiKey"));
    EXPECT_EQ(rig.repo->keyReads, reads);  // the list is not read again while the sheet is open

    rig.click("copyApiKey");
    EXPECT_EQ(rig.clipboard->text(), key);
    EXPECT_TRUE(rig.clipboard->sensitive);
    EXPECT_TRUE(rig.says("Key copied"));
    // Deleted while the handler is still installed, so messages from the teardown are collected
    // too. The former handler then has to return before the list goes out of scope, since the
    // static pointer still leads to it.
    delete sheet;
    qInstallMessageHandler(previous);
    for (const QString& m : logged) EXPECT_FALSE(m.contains(key)) << m.toStdString();
}

TEST(TreasuryApiKeys, ClipboardCopyIsClearedOnlyIfStillThere) {
    auto clipboard = std::make_shared<SecretAwareClipboard>();
    // The last argument is a short delay, so the test does not have to wait long for the clearing.
    copySecretBriefly(clipboard, QStringLiteral("ck_secret_1"), 20);
    EXPECT_TRUE(clipboard->sensitive);
    ASSERT_TRUE(spinUntil([&] { return clipboard->text().isEmpty(); }, 2000));
    copySecretBriefly(clipboard, QStringLiteral("ck_secret_2"), 20);
    clipboard->setText(QStringLiteral("something the user copied since"));
    // Waits well past the delay, so the clearing has had its chance to run. That nothing happens
    // cannot be polled for, so a fixed wait is needed.
    QTest::qWait(80);
    EXPECT_EQ(clipboard->text(), "something the user copied since");
}

TEST(TreasuryReports, GenerateOverThirtyLocalDays) {
    TreasuryRig rig;
    // Set as local time because the period is counted in local days; the expected dates then hold
    // in whichever zone the test runs.
    rig.now = QDateTime(QDate(2026, 3, 31), QTime(15, 0), Qt::LocalTime);
    auto* panel = rig.add(new TreasuryReportsPanel(rig.container));
    rig.click("reportType_TRANSACTIONS");
    rig.click("generateReport");
    ASSERT_TRUE(spinUntil([&] { return rig.visible("reportResult") != nullptr; }));
    // The end is the last second of 31 March, and the start is the beginning of the day thirty
    // days earlier, 1 March.
    EXPECT_EQ(rig.repo->periods, std::vector<QString>{"2026-03-01T00:00:00Z 2026-03-31T23:59:59Z"});
    // The marks around the figure isolate it from the direction of the text beside it.
    EXPECT_TRUE(rig.visible<AppText>("reportResult")->text().startsWith("Report generated: 42 rows, totalling \u206631,850.00\u2069 EGP"));
    rig.click("reportType_FEES");
    EXPECT_FALSE(rig.visible("reportResult"));  // a new choice clears the result
    rig.repo->refuse = "FORBIDDEN";
    rig.click("generateReport");
    // Waits for the end of the run as well as the error text, so the message is read in its final
    // state.
    ASSERT_TRUE(spinUntil([&] { return !panel->generating() && rig.visible("reportError"); }));
    EXPECT_EQ(rig.visible<AppText>("reportError")->text(), "Could not load the company");
}

TEST(TreasuryScreen, WithoutACompanyOnlyTheActionPanelsShow) {
    TreasuryRig none(false);
    none.add(new CompanyTreasuryScreen(none.container));
    ASSERT_TRUE(spinUntil([&] { return none.visible("openSettle") != nullptr; }));
    // Gives late updates a chance to arrive, so the absence checks below do not pass merely
    // because they ran too early.
    QCoreApplication::processEvents();
    EXPECT_FALSE(none.visible("treasuryBreakdown"));
    EXPECT_FALSE(none.visible("treasuryTopup"));
    EXPECT_TRUE(none.visible("generateReport"));
    EXPECT_TRUE(none.visible("openApiKey"));
    none.click("generateReport");
    // The press is accepted but nothing is sent, because there is no company to report on.
    EXPECT_TRUE(none.repo->periods.empty());

    TreasuryRig member;
    member.add(new CompanyTreasuryScreen(member.container));
    // The counterpart with a membership: the panels that were missing above now appear.
    ASSERT_TRUE(spinUntil([&] { return member.visible("treasuryBreakdown") != nullptr; }));
    EXPECT_TRUE(member.visible("treasuryTopup"));
    EXPECT_TRUE(member.visible("treasurySegment_SETTLEMENT_HOLDING"));
}
