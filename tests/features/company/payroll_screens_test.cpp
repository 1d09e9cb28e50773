/*
 * Drives the payroll texts, pages and sheets against a sample repository whose writes can be held
 * open, refused or made to fail. A screen test builds a PayrollRig, which puts that repository
 * into a provider container and shows the widget under test in a visible window. The test then
 * clicks or calls the screen, spins the event loop until a state appears, and checks both what is
 * visible and what the repository recorded. The language is shared state: the rig switches to
 * English and leaves Arabic behind, while text tests without a rig choose it themselves.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <qcoro/qcorotimer.h>

#include <stdexcept>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/counted_words.h"
#include "app/core/l10n/plural_rules.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/company_sample_repository.h"
#include "app/features/company/data/payroll_providers.h"
#include "app/features/company/data/payroll_sample_repository.h"
#include "app/features/company/presentation/payroll/company_payroll_screen.h"
#include "app/features/company/presentation/payroll/my_salaries_screen.h"
#include "app/features/company/presentation/payroll/payroll_batch_screen.h"
#include "app/features/company/presentation/payroll/payroll_texts.h"
#include "app/core/session/sign_in_status.h"
#include "app/core/storage/encrypted_file_store.h"
#include "app/core/storage/keychain_key_source.h"
#include "support/late_secret_service.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

// The dev samples, with the writes a test scripts: what each call carried, a gate that holds
// a call open, and the failure it ends with.
class ScriptedPayroll : public SamplePayrollRepository {
public:
    // The key is recorded before the gate, so a test can see that the call arrived while it is
    // still held. The failure is read after the gate, so one set during the wait still applies to
    // this call.
    QCoro::Task<> process(QString batchId, QString key) override {
        payKeys.push_back(key);
        co_await gate();
        if (payFailure) std::rethrow_exception(payFailure);
        // Reached only without a scripted failure, so a failed payment leaves the sample batch
        // unpaid and it can be paid again.
        auto t = SamplePayrollRepository::process(batchId, key);
        co_await std::move(t);
    }
    // Key and amounts are recorded for refused attempts too, which lets a test compare the key of
    // a refusal with the key of the retry.
    QCoro::Task<PayrollBatchCreated> createBatch(QString company, PayrollAmounts amounts, QString key, QString reference) override {
        createKeys.push_back(key);
        created.push_back(amounts);
        co_await gate();
        if (!refuse.isEmpty()) throw CompanyException(refuse, MoneyOutcome::refused);
        auto t = SamplePayrollRepository::createBatch(company, amounts, key, reference);
        co_return co_await std::move(t);
    }
    // There is no gate here. A refusal stops only unforced calls, so a forced retry gets through
    // while refuse is still set.
    QCoro::Task<> setEmployeeState(QString company, QString linkId, PayrollLinkAction action, bool force, QString reason) override {
        linkCalls.push_back({action, force, reason});
        if (!refuse.isEmpty() && !force) throw CompanyException(refuse);
        auto t = SamplePayrollRepository::setEmployeeState(company, linkId, action, force, reason);
        co_await std::move(t);
    }
    QCoro::Task<> claim(QString holdId) override {
        claims.push_back(holdId);
        co_await gate();
        auto t = SamplePayrollRepository::claim(holdId);
        co_await std::move(t);
    }
    // Fails independently of claim, so a test can let the money arrive and still lose the receipt.
    QCoro::Task<PayrollReceipt> receipt(QString holdId) override {
        if (failReceipt) throw CompanyException(QStringLiteral("not_found"));
        auto t = SamplePayrollRepository::receipt(holdId);
        co_return co_await std::move(t);
    }
    // Sleeps in 2 ms steps instead of blocking, so the event loop keeps handling clicks while a
    // call is held. Clearing hold releases every waiting call, but only once the loop runs again.
    QCoro::Task<> gate() {
        while (hold) co_await QCoro::sleepFor(std::chrono::milliseconds(2));
    }
    struct LinkCall {
        PayrollLinkAction action;
        bool force;
        QString reason;
    };
    // Filled in call order with each attempt that reached the repository, successful or not, so
    // the sizes count attempts.
    QStringList payKeys, createKeys, claims;
    std::vector<PayrollAmounts> created;
    std::vector<LinkCall> linkCalls;
    // Null lets payments through. An exception_ptr can carry a CompanyException as well as an
    // unrelated type, and it stays in force for later calls until it is reset.
    std::exception_ptr payFailure;
    // The company error code to refuse with; empty means no refusal. It stays set until a test
    // clears it.
    QString refuse;
    bool hold = false;
    bool failReceipt = false;
};

// Adds the shared overrides to the ones the test brought. Without a userId the current user is
// overridden with an empty optional, not left to the real provider.
std::vector<di::Override> payrollOverrides(const std::shared_ptr<ScriptedPayroll>& repo, const std::optional<QString>& userId,
                                          std::vector<di::Override> more) {
    more.push_back(companyRepositoryProvider.overrideWithValue(std::shared_ptr<CompanyRepository>(std::make_shared<SampleCompanyRepository>())));
    more.push_back(payrollRepositoryProvider.overrideWithValue(std::shared_ptr<PayrollRepository>(repo)));
    more.push_back(currentUserProvider.overrideWithValue(userId ? std::optional<AuthUser>(AuthUser{*userId}) : std::optional<AuthUser>()));
    return more;
}

struct PayrollRig {
    // The container is built from the member repo, not from r, which has already been moved from.
    // This works because repo is declared before container and is therefore initialised first.
    explicit PayrollRig(std::shared_ptr<ScriptedPayroll> r, std::optional<QString> userId = std::nullopt, std::vector<di::Override> more = {})
        : repo(std::move(r)), container(payrollOverrides(repo, userId, std::move(more))) {
        RuntimeLocalizations::use(QStringLiteral("en"));
        window.resize(420, 1000);
        // The window must be shown: isVisible() is false for a child of a hidden window, so
        // visible() would find nothing.
        window.show();
    }
    // Sets Arabic whatever was in use before, so a later test that needs English has to select it.
    ~PayrollRig() { RuntimeLocalizations::use(QStringLiteral("ar")); }
    template <class S>
    S* show(S* s) {
        // The window takes ownership, so the returned pointer must not be deleted or used after
        // the rig. Changing the parent hides a widget, which is why show() comes after it.
        s->setParent(&window);
        s->resize(420, 1000);
        s->show();
        return s;
    }
    template <class W>
    W* visible(const QString& name) {
        // The search covers all descendants and includes hidden ones, so the first match by name
        // is not enough. Null means nothing with that name is on screen, which tests use both to
        // wait and to check absence.
        for (W* w : window.findChildren<W*>(name))
            if (w->isVisible()) return w;
        return nullptr;
    }
    // The message bar says it, or the page's lost answer does.
    bool says(const QString& text) {
        // Spins for up to 3000 ms, which also gives a pending write the time to finish. The text
        // must match exactly, and a message still showing from an earlier step counts too.
        return spinUntil([&] {
            AppSnackBar* bar = AppSnackHost::of(&window)->current();
            if (bar && bar->message() == text) return true;
            for (AppText* t : window.findChildren<AppText*>(QStringLiteral("lostAnswerWords")))
                if (t->isVisible() && t->text() == text) return true;
            return false;
        }, 3000);
    }
    // Destruction runs in reverse order: the window with its child screens, then the container,
    // then this reference to the repository. Moving window above container would leave screens
    // alive after the container they were built with.
    std::shared_ptr<ScriptedPayroll> repo;
    di::ProviderContainer container;
    QWidget window;
};

}  // namespace

TEST(PayrollTexts, LabelsAndErrors) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    struct Row {
        const char* status;
        const char* text;
        PayrollTone tone;
    };
    // REJECTED shares its words with FAILED and INVALID but not their bad tone. An unknown status
    // reads as not paid yet instead of as a failure.
    for (const Row& r : {Row{"HELD", "Waiting for him", PayrollTone::plain}, Row{"CLAIMED", "Received", PayrollTone::good},
                         Row{"REVERSED", "Returned to the treasury", PayrollTone::plain}, Row{"FAILED", "Not paid", PayrollTone::bad},
                         Row{"INVALID", "Not paid", PayrollTone::bad}, Row{"REJECTED", "Not paid", PayrollTone::plain},
                         Row{"WHATEVER", "Not paid yet", PayrollTone::plain}})
        EXPECT_EQ(payrollLineLabel(QString::fromLatin1(r.status)), (PayrollLabel{QString::fromLatin1(r.text), r.tone})) << r.status;
    EXPECT_EQ(payrollLinkLabel("TERMINATED"), (PayrollLabel{"Ended", PayrollTone::waiting}));
    EXPECT_EQ(payrollLinkLabel("ACTIVE").tone, PayrollTone::good);
    for (const char* s : {"DRAFT", "VALIDATING"}) EXPECT_EQ(payrollBatchStatusLabel(s), "Ready to pay");
    // Unlike an unknown line status, an unknown batch status falls back to "Not paid".
    EXPECT_EQ(payrollBatchStatusLabel("SOMETHING"), "Not paid");
    EXPECT_EQ(payrollErrorText("FORBIDDEN"), "Your role in the company does not allow this step");
    EXPECT_EQ(payrollErrorText("EMPLOYEE_LINK_INVALID_TRANSITION"), "Something changed — refresh the page.");
    // Outside its own table the company table answers, then the generic text.
    EXPECT_EQ(payrollErrorText("EXCEEDS_DAILY_LIMIT"), "This exceeds the company's daily or monthly limits");
    EXPECT_EQ(payrollErrorText("no-such-code"), "That did not go through");
    // The exception's own words, "boom", must not reach the user.
    EXPECT_EQ(payrollFailureText(std::make_exception_ptr(std::runtime_error("boom")), "test"), "That did not go through");
    EXPECT_EQ(payrollPersonName(std::nullopt, QString("CP-1")), "CP-1");
    // An empty name counts as missing, and with no second value to fall back on a dash is shown.
    EXPECT_EQ(payrollPersonName(QString(""), std::nullopt), "—");
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(bidi::plain(payrollReceivedText(3, 5)), "استلم 3 من 5");
}

TEST(PayrollTexts, InviteeIsAPhoneOrAnAccount) {
    struct Row {
        const char* typed;
        const char* phone;
        const char* account;
    };
    // Spaces are removed first, so "010 1234 5678" becomes an 11-digit phone. Ten digits starting
    // with 1 are a phone and stay as typed, with no zero added, while ten digits starting with 0
    // are an account. A leading plus makes it a phone even when letters follow; the same number
    // without the plus is an account.
    for (const Row& r : {Row{"010 1234 5678", "01012345678", nullptr}, Row{"1012345678", "1012345678", nullptr},
                         Row{"+201012345678", "+201012345678", nullptr}, Row{"+20abc", "+20abc", nullptr},
                         Row{"201012345678", nullptr, "201012345678"}, Row{" CP-100200 ", nullptr, "CP-100200"},
                         Row{"0101234567", nullptr, "0101234567"}}) {
        const auto who = payrollInviteeOf(QString::fromUtf8(r.typed));
        ASSERT_TRUE(who) << r.typed;
        EXPECT_EQ(who->phone, r.phone ? std::optional<QString>(QString::fromLatin1(r.phone)) : std::nullopt) << r.typed;
        EXPECT_EQ(who->account, r.account ? std::optional<QString>(QString::fromLatin1(r.account)) : std::nullopt) << r.typed;
    }
    EXPECT_FALSE(payrollInviteeOf(" 1 2 3 "));  // three characters once the spaces go
}

TEST(PayrollTexts, BatchFormReading) {
    using Typed = std::vector<std::pair<QString, QString>>;
    // Amounts are kept in hundredths: "1,500" is 1500 × 100 = 150000, and the Arabic digits with
    // their own decimal sign read 12.5, giving 1250. The name is trimmed.
    const auto draft = payrollBatchDraftOf(" Oct ", Typed{{"u1", "1,500"}, {"u2", " "}, {"u3", "١٢٫٥"}});
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->reference, "Oct");
    EXPECT_EQ(draft->amounts, (PayrollAmounts{{"u1", 150000}, {"u3", 1250}}));  // the empty one is not paid
    struct Row {
        const char* name;
        Typed typed;
    };
    // One bad entry rejects the whole form, even beside a valid 100. The rows cover no amount at
    // all, a zero, a word, a one-letter name, and 1.005, which would be 100.5 hundredths and so
    // not a whole number.
    for (const Row& r : {Row{"Oct", {{"u1", ""}, {"u2", ""}}}, Row{"Oct", {{"u1", "100"}, {"u2", "0"}}},
                         Row{"Oct", {{"u1", "100"}, {"u2", "ten"}}}, Row{"O", {{"u1", "100"}}}, Row{"Oct", {{"u1", "1.005"}}}})
        EXPECT_FALSE(payrollBatchDraftOf(QString::fromLatin1(r.name), r.typed)) << r.name << " " << r.typed.back().second.toStdString();
}

TEST(PayrollTexts, ReceiptTimeInTheGivenZone) {
    // The zone is passed in, so the result does not depend on the machine's own. Cairo is two
    // hours ahead of UTC on both winter dates, which turns 07:07 into 09:07.
    const QTimeZone cairo("Africa/Cairo");
    ASSERT_TRUE(cairo.isValid());
    EXPECT_EQ(payrollReceiptTime(QDateTime(QDate(2024, 3, 5), QTime(7, 7), QTimeZone::utc()), cairo), "2024-03-05 09:07");
    // Across midnight the local day is the one shown.
    EXPECT_EQ(payrollReceiptTime(QDateTime(QDate(2024, 12, 31), QTime(22, 30), QTimeZone::utc()), cairo), "2025-01-01 00:30");
    // A missing time and an invalid QDateTime both give the dash.
    EXPECT_EQ(payrollReceiptTime(std::nullopt, cairo), "—");
    EXPECT_EQ(payrollReceiptTime(QDateTime(), cairo), "—");
}

TEST(PluralRules, ArabicAndEnglishCategories) {
    using P = PluralCategory;
    struct Row {
        qint64 n;
        P ar;
        P en;
    };
    // Above 100 Arabic goes by the last two digits: 103 ends in 03 and is few, 111 ends in 11 and
    // is many. Zero, one and two belong to those exact numbers, so 100 and 102 are other.
    for (const Row& r : {Row{0, P::zero, P::other}, Row{1, P::one, P::one}, Row{2, P::two, P::other}, Row{3, P::few, P::other},
                         Row{10, P::few, P::other}, Row{11, P::many, P::other}, Row{99, P::many, P::other}, Row{100, P::other, P::other},
                         Row{102, P::other, P::other}, Row{103, P::few, P::other}, Row{111, P::many, P::other}}) {
        // The flag selects the language: false is Arabic, true is English.
        EXPECT_EQ(pluralCategory(r.n, false), r.ar) << r.n;
        EXPECT_EQ(pluralCategory(r.n, true), r.en) << r.n;
    }
    // A shown fraction is "other" in both: "1.0 hours".
    EXPECT_EQ(pluralCategory(1, 1, true), P::other);
    // With one decimal shown, 2 loses its Arabic dual form just as 1 loses its English singular
    // above.
    EXPECT_EQ(pluralCategory(2, 1, false), P::other);
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(payrollHoursText(1.5), "1.5 hours");
    EXPECT_EQ(payrollHoursText(1.0), "1.0 hours");
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(payrollHoursText(1.5), "1.5 ساعة");
    // 0 takes the plural word, while 101 falls in the category other and takes the singular one.
    EXPECT_EQ(countedWords(0, CountedNoun::day, false), "0 أيام");
    EXPECT_EQ(countedWords(101, CountedNoun::day, false), "101 يوم");
}

TEST(PayrollScreen, RowsOfferWhatEachBatchAndEmployeeAllows) {
    auto repo = std::make_shared<ScriptedPayroll>();
    // This user did not upload batch-2, so the approve button is expected for it.
    PayrollRig rig(repo, QStringLiteral("someone-else"));
    rig.show(new CompanyPayrollScreen(rig.container));
    // Batches and employees are both waited for, because the absence checks below would pass
    // trivially on a page that has not loaded.
    ASSERT_TRUE(spinUntil([&] { return rig.visible<QWidget>("payrollBatch_batch-1") && rig.visible<QWidget>("payrollEmp_link-1"); }));
    EXPECT_TRUE(rig.visible<QWidget>("payrollSummary"));
    EXPECT_TRUE(rig.visible<QWidget>("payrollReceived_batch-1"));  // completed: 2 of 2 received
    EXPECT_FALSE(rig.visible<QWidget>("payrollReceived_batch-3"));
    EXPECT_TRUE(rig.visible<QPushButton>("payrollPay_batch-3"));
    EXPECT_FALSE(rig.visible<QPushButton>("payrollPay_batch-1"));
    EXPECT_TRUE(rig.visible<QPushButton>("payrollApprove_batch-2"));
    EXPECT_FALSE(rig.visible<QWidget>("payrollOwnBatch_batch-2"));

    // The uploader sees the note instead of the approve button.
    PayrollRig mine(std::make_shared<ScriptedPayroll>(), QStringLiteral("member-2"));
    mine.show(new CompanyPayrollScreen(mine.container));
    ASSERT_TRUE(spinUntil([&] { return mine.visible<QWidget>("payrollOwnBatch_batch-2"); }));
    EXPECT_FALSE(mine.visible<QPushButton>("payrollApprove_batch-2"));
}

TEST(PayrollScreen, PayNowIsOneKeyedWriteAtATimePerBatch) {
    auto repo = std::make_shared<ScriptedPayroll>();
    PayrollRig rig(repo);
    auto* screen = rig.show(new CompanyPayrollScreen(rig.container));
    ASSERT_TRUE(spinUntil([&] { return rig.visible<QPushButton>("payrollPay_batch-3"); }));
    // Set before the click, so the payment is still open while the busy state is checked.
    repo->hold = true;
    rig.visible<QPushButton>("payrollPay_batch-3")->click();
    ASSERT_TRUE(spinUntil([&] { return repo->payKeys.size() == 1; }));
    EXPECT_TRUE(screen->payBusy("batch-3"));
    EXPECT_FALSE(rig.visible<QPushButton>("payrollPay_batch-3")->isEnabled());
    EXPECT_TRUE(rig.visible<QPushButton>("payrollApprove_batch-2")->isEnabled());  // another row is not held
    // Two ways to pay twice: click() does nothing on a disabled button, while the direct pay()
    // goes past the button and meets the screen's own guard.
    rig.visible<QPushButton>("payrollPay_batch-3")->click();
    screen->pay(PayrollBatch{"batch-3", "x", "300000", "DRAFT"});
    // Gives a second write the chance to show up before the attempts are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(repo->payKeys.size(), 1);
    EXPECT_FALSE(repo->payKeys[0].isEmpty());

    // A failure that is no company code may have reached the server: said so, the row freed.
    repo->payFailure = std::make_exception_ptr(std::runtime_error("broken"));
    repo->hold = false;
    EXPECT_TRUE(rig.says(moneyOutcomeUnknownText()));
    EXPECT_FALSE(screen->payBusy("batch-3"));
    ASSERT_TRUE(spinUntil([&] { return rig.visible<QPushButton>("payrollPay_batch-3") && rig.visible<QPushButton>("payrollPay_batch-3")->isEnabled(); }));

    // A refusal says the server's reason.
    repo->payFailure = std::make_exception_ptr(CompanyException("INSUFFICIENT_CORPORATE_BALANCE", MoneyOutcome::refused));
    rig.visible<QPushButton>("payrollPay_batch-3")->click();
    EXPECT_TRUE(rig.says("The company treasury is not enough for this deal"));
    ASSERT_TRUE(spinUntil([&] { return !screen->payBusy("batch-3"); }));
    repo->payFailure = nullptr;
    rig.visible<QPushButton>("payrollPay_batch-3")->click();
    EXPECT_TRUE(rig.says("Payroll paid. Each employee now confirms receipt."));
    // The unknown, the refused and the successful attempt; the blocked click and the direct call
    // added none.
    ASSERT_EQ(repo->payKeys.size(), 3);
    ASSERT_TRUE(spinUntil([&] { return rig.visible<QWidget>("payrollReceived_batch-3"); }));
    EXPECT_FALSE(rig.visible<QPushButton>("payrollPay_batch-3"));
}

// A slow or silent secret service: Pay now is pressed while the protected store waits for its
// key, and the page and its container go first. The late answer touches neither and sends
// nothing.
TEST(PayrollScreen, AKeyAnsweredAfterThePageWentTouchesNothing) {
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silent until the end" : "answering late");
        QTemporaryDir dir;
        const QString path = dir.filePath("protected_store.bin");
        // The silent service holds its answer until answerAll(); the other one answers by itself
        // after 150 ms.
        auto secrets = silent ? std::make_shared<test_support::LateSecretService>()
                              : std::make_shared<test_support::LateSecretService>(std::chrono::milliseconds(150));
        // Like secrets, the repository is declared outside the block below, so it can still be
        // asked once the rig is gone.
        auto repo = std::make_shared<ScriptedPayroll>();
        {
            std::shared_ptr<ProtectedStore> store = std::make_shared<EncryptedFileStore>(
                path, std::make_shared<KeychainKeySource>(KeychainKeySource::Options::forStore(path), secrets));
            PayrollRig rig(repo, QStringLiteral("member-1"),
                           {protectedStoreProvider.overrideWithValue(store), signedInUserIdProvider.overrideWithValue(QStringLiteral("member-1"))});
            auto* screen = rig.show(new CompanyPayrollScreen(rig.container));
            ASSERT_TRUE(spinUntil([&] { return rig.visible<QPushButton>("payrollPay_batch-3"); }));
            rig.visible<QPushButton>("payrollPay_batch-3")->click();
            // The block may end only when the press is really waiting for the key; ending it
            // earlier would not test a late answer.
            ASSERT_TRUE(spinUntil([&] { return secrets->waiting() > 0; }));
            EXPECT_TRUE(screen->payBusy("batch-3"));
        }
        if (silent) secrets->answerAll();
        ASSERT_TRUE(spinUntil([&] { return secrets->waiting() == 0; }));
        QTest::qWait(100);  // what the answer woke runs to its end
        EXPECT_TRUE(repo->payKeys.isEmpty());
    }
}

TEST(PayrollScreen, BatchSheetKeepsOneKeyPerSheet) {
    auto repo = std::make_shared<ScriptedPayroll>();
    PayrollRig rig(repo);
    // The amount fields are named after the user id, such as user-11, not after the link id. The
    // second employee has no name, only a code.
    const std::vector<PayrollEmployee> linked{PayrollEmployee{"link-1", "user-11", "ACTIVE", QString("Ahmed"), {}, {}},
                                              PayrollEmployee{"link-2", "user-12", "ACTIVE", std::nullopt, QString("CP-2"), {}}};
    auto* sheet = rig.show(new PayrollBatchSheet(rig.container, "company-demo-1", linked));
    sheet->findChild<QLineEdit*>("payrollBatchRef")->setText("November");
    sheet->findChild<QLineEdit*>("payrollAmount_user-11")->setText("abc");
    sheet->create();  // an invalid form sends nothing
    EXPECT_TRUE(rig.says("Enter a payroll name and an amount for at least one employee"));
    EXPECT_TRUE(repo->createKeys.isEmpty());

    sheet->findChild<QLineEdit*>("payrollAmount_user-11")->setText("1500");
    repo->refuse = QStringLiteral("INSUFFICIENT_CORPORATE_BALANCE");
    sheet->create();
    EXPECT_TRUE(rig.says("The company treasury is not enough for this deal"));
    // The next create() has to start from a sheet that is no longer busy.
    ASSERT_TRUE(spinUntil([&] { return !sheet->busy(); }));
    // Another amount, the same sheet: still the same key.
    sheet->findChild<QLineEdit*>("payrollAmount_user-12")->setText("٢٠٠");
    repo->refuse.clear();
    bool finished = false;
    QObject::connect(sheet, &PayrollBatchSheet::finished, [&] { finished = true; });
    sheet->create();
    ASSERT_TRUE(spinUntil([&] { return finished; }));
    // One key from the refused attempt and one from the successful one; the invalid form never
    // reached the repository.
    ASSERT_EQ(repo->createKeys.size(), 2);
    EXPECT_EQ(repo->createKeys[0], repo->createKeys[1]);
    EXPECT_TRUE(repo->createKeys[0].startsWith("payroll-"));
    // 1500 typed in Latin digits becomes 150000 and 200 in Arabic digits becomes 20000. Only the
    // last attempt is compared, since the refused one was recorded too.
    EXPECT_EQ(repo->created.back(), (PayrollAmounts{{"user-11", 150000}, {"user-12", 20000}}));

    auto* next = rig.show(new PayrollBatchSheet(rig.container, "company-demo-1", linked));
    next->findChild<QLineEdit*>("payrollBatchRef")->setText("December");
    next->findChild<QLineEdit*>("payrollAmount_user-11")->setText("10");
    next->create();
    ASSERT_TRUE(spinUntil([&] { return repo->createKeys.size() == 3; }));
    // The key belongs to the sheet, so a new sheet for the same company and employees must bring a
    // new one.
    EXPECT_NE(repo->createKeys[2], repo->createKeys[0]);
}

TEST(PayrollScreen, EndingALinkWithSalariesWaitingAsksThenForces) {
    auto repo = std::make_shared<ScriptedPayroll>();
    PayrollRig rig(repo);
    const PayrollEmployee e{"link-1", "user-11", "ACTIVE", QString("Ahmed"), {}, {}};
    auto* sheet = rig.show(new PayrollEmployeeSheet(rig.container, "company-demo-1", e));
    // Ending a link needs a reason, so without one nothing is sent.
    sheet->run(PayrollLinkAction::terminate);
    EXPECT_TRUE(rig.says("Write the reason first."));
    EXPECT_TRUE(repo->linkCalls.empty());

    sheet->findChild<QLineEdit*>("payrollReason")->setText(" left the company ");
    // Stays set to the end of the test, since the forced call passes the scripted refusal anyway.
    repo->refuse = QStringLiteral("EMPLOYEE_HAS_PENDING_HOLDS");
    // Pausing with the same refusal only says so.
    sheet->run(PayrollLinkAction::pause);
    ASSERT_TRUE(spinUntil([&] { return repo->linkCalls.size() == 1 && !sheet->busy(); }));
    EXPECT_FALSE(ModalOverlay::topmostOver(&rig.window));

    sheet->run(PayrollLinkAction::terminate);
    // The unforced attempt goes out first; its refusal for waiting salaries is what opens the
    // question.
    ASSERT_TRUE(spinUntil([&] { return ModalOverlay::topmostOver(&rig.window) != nullptr; }));
    auto* yes = ModalOverlay::topmostOver(&rig.window)->findChild<QAbstractButton*>("appConfirmConfirm");
    ASSERT_TRUE(yes);
    EXPECT_EQ(yes->text(), "End and return the money");
    yes->click();
    // The calls in order: the pause, the end without force, and the forced end after the
    // confirmation.
    ASSERT_TRUE(spinUntil([&] { return repo->linkCalls.size() == 3; }));
    EXPECT_EQ(repo->linkCalls[2].action, PayrollLinkAction::terminate);
    EXPECT_TRUE(repo->linkCalls[2].force);
    EXPECT_FALSE(repo->linkCalls[1].force);
    // The spaces typed around the reason are gone by the time it is sent.
    EXPECT_EQ(repo->linkCalls[2].reason, "left the company");
    EXPECT_TRUE(rig.says("His link to the company ended."));
}

TEST(PayrollScreen, BatchPageLinesAndReceipt) {
    auto repo = std::make_shared<ScriptedPayroll>();
    PayrollRig rig(repo);
    auto* page = rig.show(new PayrollBatchScreen(rig.container, "batch-1", QString()));
    ASSERT_TRUE(spinUntil([&] { return page->list()->lines()->rowCount() == 2; }));
    EXPECT_TRUE(rig.visible<QWidget>("payrollBatchHead"));
    EXPECT_TRUE(PayrollLineDelegate::hasReceipt(page->list()->lines()->items[0]));
    // A receipt needs both a claimed status and a hold id. This line has the status but no hold;
    // after the two changes below it has the hold but not the status.
    PayrollLine claimedWithoutHold{"l", "1", "CLAIMED"};
    EXPECT_FALSE(PayrollLineDelegate::hasReceipt(claimedWithoutHold));
    claimedWithoutHold.holdId = "h";
    claimedWithoutHold.status = "PENDING_CLAIM";
    EXPECT_FALSE(PayrollLineDelegate::hasReceipt(claimedWithoutHold));

    page->openReceipt(0);
    ASSERT_TRUE(spinUntil([&] { return rig.visible<QWidget>("payrollReceipt"); }));
    EXPECT_EQ(rig.visible<QWidget>("receiptMethod") != nullptr, true);
    // The first receipt has to go, or the later check that a failed one opens no overlay would
    // find it.
    ModalOverlay::topmostOver(&rig.window)->dismiss();

    repo->failReceipt = true;
    page->openReceipt(1);
    EXPECT_TRUE(rig.says("That did not go through"));
    EXPECT_FALSE(ModalOverlay::topmostOver(&rig.window));

    // An id the samples do not have must end in the page's error state.
    auto* missing = rig.show(new PayrollBatchScreen(rig.container, "batch-none", QString()));
    ASSERT_TRUE(spinUntil([&] { return missing->findChild<QWidget*>("payrollBatchError") != nullptr; }));
}

TEST(MySalaries, AcceptThenReceiveWithItsReceipt) {
    auto repo = std::make_shared<ScriptedPayroll>();
    PayrollRig rig(repo);
    auto* page = rig.show(new MySalariesScreen(rig.container));
    ASSERT_TRUE(spinUntil([&] { return rig.visible<QPushButton>("payrollAccept_invite-token-1"); }));
    rig.visible<QPushButton>("payrollAccept_invite-token-1")->click();
    EXPECT_TRUE(rig.says("Linked. Its salaries will arrive here."));
    // Accepting removes the invitation and brings in the salary of the new link, so both changes
    // are waited for.
    ASSERT_TRUE(spinUntil([&] { return rig.visible<QPushButton>("payrollClaim_SH-0301-01") && !rig.visible<QPushButton>("payrollAccept_invite-token-1"); }));

    repo->hold = true;
    rig.visible<QPushButton>("payrollClaim_SH-0201-01")->click();
    ASSERT_TRUE(spinUntil([&] { return repo->claims.size() == 1; }));
    EXPECT_TRUE(page->receiving("SH-0201-01"));
    EXPECT_FALSE(rig.visible<QPushButton>("payrollClaim_SH-0201-01")->isEnabled());
    // Only the salary being received is locked; the other one can still be claimed.
    EXPECT_TRUE(rig.visible<QPushButton>("payrollClaim_SH-0301-01")->isEnabled());
    rig.visible<QPushButton>("payrollClaim_SH-0201-01")->click();
    repo->hold = false;
    EXPECT_TRUE(rig.says("Added to your wallet"));
    ASSERT_TRUE(spinUntil([&] { return rig.visible<QWidget>("payrollReceipt"); }));
    // The second click on the disabled button left no trace, so a single claim was sent.
    EXPECT_EQ(repo->claims, QStringList{"SH-0201-01"});
    ModalOverlay::topmostOver(&rig.window)->dismiss();

    // A receipt that cannot be read after the money came: the error follows the success.
    repo->failReceipt = true;
    rig.visible<QPushButton>("payrollClaim_SH-0301-01")->click();
    EXPECT_TRUE(rig.says("That did not go through"));
    EXPECT_FALSE(ModalOverlay::topmostOver(&rig.window));
    // Both salaries are claimed by now, so the list becomes empty even though the second receipt
    // could not be read.
    ASSERT_TRUE(spinUntil([&] { return rig.visible<QWidget>("payrollHoldsEmpty"); }));
}
