/*
 * Drives the account page and its edit, email and deletion flows with a scripted repository in
 * place of a server. AccountPageFixture joins that repository, a provider container and a window;
 * a test scripts the repository, calls open(), waits with spinUntil for the wanted state and then
 * finds widgets by object name. Delays in the scripted replies hold loading and saving states long
 * enough to be observed. The deletion flow runs without a window, against a fake dialog layer that
 * logs each step. The interface language is shared by the whole process, so tests that change it
 * put Arabic back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QTimeZone>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/storage/locale_preferences_store.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_link_button.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/app_text_field.h"
#include "app/core/widgets/state_message.h"
#include "app/core/widgets/state_pill.h"
#include "app/features/home/domain/home_rules.h"
#include "app/features/profile/account/presentation/account_deactivation.h"
#include "app/features/profile/account/presentation/account_edit_sheet.h"
#include "app/features/profile/account/presentation/account_email_verification.h"
#include "app/features/profile/account/presentation/account_profile_screen.h"
#include "app/features/profile/account/presentation/account_profile_view_rules.h"
#include "app/features/profile/account/presentation/account_sheet_parts.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/data/vault_repository.h"
#include "tests/features/profile/account/account_test_support.h"

using test_support::spinUntil;

namespace {

// Tests that compare English texts use this fixture. The language is set through a static call,
// and TearDown also runs after a failed ASSERT has left the test body, so Arabic is back before
// the next test starts.
class AccountPageEnglish : public ::testing::Test {
protected:
    void SetUp() override { RuntimeLocalizations::use(QStringLiteral("en")); }
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

// Only the id and phone are filled in. Names, status and flags keep their defaults, so a test sets
// just the fields whose effect it checks.
AccountProfile accountPageProfile() {
    AccountProfile p;
    p.id = QStringLiteral("u-1");
    p.phone = QStringLiteral("+201001234567");
    return p;
}

// The screen with its own container, shown in a window (the snack host and the sheets need one).
struct AccountPageFixture {
    // Shared with the container's overrides, so a test can change the profile, the delay or the
    // next failure while the screen is already using the repository.
    std::shared_ptr<ScriptedProfileRepository> repo = std::make_shared<ScriptedProfileRepository>();
    // Declared before the window because members are destroyed in reverse order: the window and
    // the screen built on this container go first, the container after them.
    std::unique_ptr<di::ProviderContainer> c;
    std::unique_ptr<QWidget> window;
    // Owned by the window as its Qt parent and null until open() has run, so it must not be
    // deleted here or used earlier.
    AccountProfileScreen* screen = nullptr;
    explicit AccountPageFixture(int delayMs = 0, AppEnv env = AppEnv::dev) {
        repo->delayMs = delayMs;
        c = std::make_unique<di::ProviderContainer>(accountTestOverrides(repo, env));
        // The language tile reads the stored language; keep the one the test runs in.
        test_support::runTask(c->read(localePreferencesStoreProvider)->writeLanguageCode(RuntimeLocalizations::isEnglish() ? QStringLiteral("en") : QStringLiteral("ar")));
    }
    // Kept apart from the constructor so that a test can edit the scripted profile, or put another
    // container in place, before the screen makes its first read. The scope is attached before the
    // screen is created, so the container is in place when the child widgets are built.
    void open() {
        window = std::make_unique<QWidget>();
        window->resize(420, 900);
        di::ProviderScope::attach(window.get(), c.get());
        screen = new AccountProfileScreen(*c, window.get());
        screen->resize(420, 900);
        window->show();
    }
    // Searches the whole tree under the window by object name. The result is null when no child
    // has that name or when it isn't a W, which is how tests check that a row is absent; a hidden
    // widget is still found.
    template <class W>
    W* find(const QString& key) const {
        return window->findChild<W*>(key);
    }
};

TEST_F(AccountPageEnglish, StatesKeepWhatIsShownWhileReloading) {
    // The 30 ms delay keeps the first answer back, so the skeleton can be checked right after
    // open(), before spinUntil lets the reply arrive.
    AccountPageFixture f(30);
    f.open();
    EXPECT_EQ(f.screen->shown(), AccountProfileScreen::Shown::skeleton);
    EXPECT_TRUE(f.find<QWidget>(QStringLiteral("profileSkeleton")));
    ASSERT_TRUE(spinUntil([&] { return f.screen->shown() == AccountProfileScreen::Shown::profile; }));

    // Invalidating makes the controller load again. The provider reports loading at once, yet the
    // screen goes on showing the profile it already has.
    f.c->invalidate(accountProfileControllerProvider);
    EXPECT_TRUE(f.c->read(accountProfileControllerProvider).isLoading());
    EXPECT_EQ(f.screen->shown(), AccountProfileScreen::Shown::profile);  // no skeleton on a reload

    // A reload that is only pending keeps the profile, but one that fails replaces it with the
    // error message, even though a profile was loaded before.
    f.repo->failFetch = QStringLiteral("profile_network_error");
    f.c->invalidate(accountProfileControllerProvider);
    ASSERT_TRUE(spinUntil([&] { return f.screen->shown() == AccountProfileScreen::Shown::error; }));
    auto* error = f.find<StateMessage>(QStringLiteral("profileError"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->messageText()->text(), QStringLiteral("Connection failed. Check your internet and try again."));

    // The scripted failure has to be cleared before the click, or the retry would fail again and
    // the wait for the profile would run out.
    f.repo->failFetch.reset();
    error->retryButton()->click();
    EXPECT_EQ(f.screen->shown(), AccountProfileScreen::Shown::error);  // the message stays until the answer
    ASSERT_TRUE(spinUntil([&] { return f.screen->shown() == AccountProfileScreen::Shown::profile; }));

}

// Two kinds of restart are compared. Reloading the controller keeps the shown profile, while
// replacing the repository beneath it drops that profile and shows the skeleton, so one session
// user's data doesn't stay up while another's loads.
TEST_F(AccountPageEnglish, NewRepositoryStartsOverWithTheSkeleton) {
    AccountPageFixture f;
    // A repository per build, as "dev" makes one for each session user.
    f.c = std::make_unique<di::ProviderContainer>([] {
        auto o = accountTestOverrides(std::make_shared<ScriptedProfileRepository>());
        // Added after the shared overrides so that this factory answers for the provider. Being a
        // factory, it gives a fresh repository each time the provider is rebuilt, and each one has
        // the delay that makes the skeleton visible.
        o.push_back(profileRepositoryProvider.overrideWith([](di::Ref&) -> std::shared_ptr<ProfileRepository> {
            auto repo = std::make_shared<ScriptedProfileRepository>();
            repo->delayMs = 30;
            return repo;
        }));
        return o;
    }());
    // The fixture's constructor wrote the language through the container that has just been
    // replaced, so it is written again through the new one before the screen reads it.
    test_support::runTask(f.c->read(localePreferencesStoreProvider)->writeLanguageCode(QStringLiteral("en")));
    f.open();
    ASSERT_TRUE(spinUntil([&] { return f.screen->shown() == AccountProfileScreen::Shown::profile; }));
    f.c->invalidate(accountProfileControllerProvider);
    EXPECT_EQ(f.screen->shown(), AccountProfileScreen::Shown::profile);
    // Lets the controller's own reload finish first. The repository is then replaced from a
    // settled state, and the skeleton that follows can only come from that replacement.
    ASSERT_TRUE(spinUntil([&] { return !f.c->read(accountProfileControllerProvider).isLoading(); }));
    f.c->invalidate(profileRepositoryProvider);
    EXPECT_EQ(f.screen->shown(), AccountProfileScreen::Shown::skeleton);
    EXPECT_TRUE(spinUntil([&] { return f.screen->shown() == AccountProfileScreen::Shown::profile; }));
}

// A ProfileException with a code that has no text of its own and an exception of another type both
// end in the same general message. The network code, checked in the reload test above, has a
// separate text.
TEST_F(AccountPageEnglish, LoadFailureTexts) {
    EXPECT_EQ(accountProfileLoadError(std::make_exception_ptr(ProfileException(QStringLiteral("session_expired")))),
              QStringLiteral("Couldn't load your account. Please try again."));
    EXPECT_EQ(accountProfileLoadError(std::make_exception_ptr(std::runtime_error("x"))), QStringLiteral("Couldn't load your account. Please try again."));
}

// The isFrozen flag decides before the status does: with the flag set, even a pending closure
// reads "Frozen". A status of frozen without the flag reads "Active", and so does a missing
// status.
TEST_F(AccountPageEnglish, StatusPillPrecedenceAndNames) {
    struct Case {
        bool frozen;
        std::optional<AccountStatus> status;
        const char* text;
    };
    const Case cases[] = {
        {true, AccountStatus::closurePending, "Frozen"},
        {false, AccountStatus::frozen, "Active"},
        {false, AccountStatus::closurePending, "Closure pending"},
        {false, std::nullopt, "Active"},
    };
    for (const Case& c : cases) {
        AccountProfile p = accountPageProfile();
        p.isFrozen = c.frozen;
        p.status = c.status;
        EXPECT_EQ(accountStatusLook(p).text, QString::fromLatin1(c.text));
    }
    AccountProfile p = accountPageProfile();
    // The placeholder display name counts as no name, so the human name is built from the first
    // and last names, each trimmed: " Mona " and "Adel" give "Mona Adel".
    p.displayName = kPlaceholderDisplayName;
    p.firstName = QStringLiteral(" Mona ");
    p.lastName = QStringLiteral("Adel");
    EXPECT_EQ(accountHumanName(p), QStringLiteral("Mona Adel"));
    EXPECT_EQ(accountFullName(p), QStringLiteral("Mona Adel"));
    // A real display name goes before the first and last names and is trimmed too.
    p.displayName = QStringLiteral("  Mo  ");
    EXPECT_EQ(accountHumanName(p), QStringLiteral("Mo"));
    p.displayName.reset();
    p.firstName.reset();
    // A last name of only spaces counts as missing. With the other names reset, both functions
    // return nothing instead of an empty text.
    p.lastName = QStringLiteral(" ");
    EXPECT_FALSE(accountHumanName(p));
    EXPECT_FALSE(accountFullName(p));
}

TEST_F(AccountPageEnglish, ViewRowsFollowTheProfile) {
    AccountPageFixture f;
    // The scripted profile is changed before open(), so the first load already carries these
    // values and no reload is needed.
    f.repo->profile.publicAccountId.reset();
    f.repo->profile.status = AccountStatus::closurePending;
    f.repo->profile.countryIso = QStringLiteral("FR");
    f.repo->profile.accountType = QStringLiteral("PREMIUM");
    f.open();
    ASSERT_TRUE(spinUntil([&] { return f.screen->shown() == AccountProfileScreen::Shown::profile; }));
    EXPECT_EQ(f.find<AppText>(QStringLiteral("accountName"))->text(), QStringLiteral("A Knight of Corvel Pay"));
    EXPECT_EQ(f.find<AppText>(QStringLiteral("accountNumberValue"))->text(), QStringLiteral("Account number unavailable right now"));
    EXPECT_FALSE(f.find<QWidget>(QStringLiteral("accountShareTrust")));  // no number, no share row (and no slot yet)
    EXPECT_EQ(f.find<AppText>(QStringLiteral("accountCountryValue"))->text(), QStringLiteral("FR"));
    EXPECT_EQ(f.find<AppText>(QStringLiteral("accountEmailValue"))->text(), QStringLiteral("Not provided"));
    EXPECT_EQ(f.find<StatePill>(QStringLiteral("accountStatusPill"))->shownLabel(), QStringLiteral("Closure pending"));
    EXPECT_EQ(f.find<AppText>(QStringLiteral("accountTypeValue"))->text(), QStringLiteral("Personal account"));  // not the server's code
    EXPECT_TRUE(f.find<QWidget>(QStringLiteral("stagingToolDomains")));
    EXPECT_TRUE(f.find<QWidget>(QStringLiteral("accountMyLines")));  // "dev" offers the extra line
}

TEST_F(AccountPageEnglish, StagingToolsAbsentInProd) {
    AccountPageFixture f(0, AppEnv::prod);
    f.open();
    ASSERT_TRUE(spinUntil([&] { return f.screen->shown() == AccountProfileScreen::Shown::profile; }));
    // The card widget exists in "prod" as well but is empty and takes no height. The test
    // therefore needs both checks: the height of the card and the absence of the tools inside it.
    auto* card = f.find<QWidget>(QStringLiteral("stagingToolsCard"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->height(), 0);
    EXPECT_FALSE(f.find<QWidget>(QStringLiteral("stagingToolDomains")));
    EXPECT_FALSE(f.find<QWidget>(QStringLiteral("accountMyLines")));
}

// A plain TEST, not the English fixture, because each row picks its own language; Arabic is put
// back after the last row.
TEST(AccountPageStagingTools, TheCardIsTitledStagingInEveryBuildButProd) {
    struct Case {
        AppEnv env;
        const char* language;
        const char* title;
    } cases[] = {
        {AppEnv::dev, "en", "Testing (staging)"},
        {AppEnv::dev, "ar", "أدوات الاختبار (staging)"},
        {AppEnv::staging, "en", "Testing (staging)"},
        {AppEnv::staging, "ar", "أدوات الاختبار (staging)"},
    };
    for (const Case& c : cases) {
        // Names the environment and language in each failure message of this pass, since all rows
        // share the same assertions.
        SCOPED_TRACE(std::string(appEnvName(c.env).toStdString()) + " " + c.language);
        // Comes before the fixture is built: its constructor stores whatever language is current,
        // and the page takes its texts from that language.
        RuntimeLocalizations::use(QString::fromLatin1(c.language));
        AccountPageFixture f(0, c.env);
        f.open();
        ASSERT_TRUE(spinUntil([&] { return f.screen->shown() == AccountProfileScreen::Shown::profile; }));
        auto* title = f.find<AppText>(QStringLiteral("stagingToolsTitle"));
        ASSERT_TRUE(title);
        // The Arabic titles are UTF-8 in the source, so they need fromUtf8; fromLatin1 would turn
        // each byte into a character of its own.
        EXPECT_EQ(title->text(), QString::fromUtf8(c.title));
        EXPECT_TRUE(f.find<QWidget>(QStringLiteral("stagingToolLineTasks")));
    }
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST_F(AccountPageEnglish, CopyingTwiceLeavesOneBar) {
    AccountPageFixture f;
    f.open();
    ASSERT_TRUE(spinUntil([&] { return f.screen->shown() == AccountProfileScreen::Shown::profile; }));
    auto* copy = f.find<QAbstractButton>(QStringLiteral("accountNumberCopy"));
    ASSERT_TRUE(copy);
    // Two clicks in a row with no event loop in between. The count below is taken over the whole
    // window, so a first bar that was merely queued for deletion would still be found and give 2.
    copy->click();
    copy->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("KX-AAA111"));
    EXPECT_EQ(AppSnackHost::of(f.window.get())->current()->message(), QStringLiteral("CorvelPay account number copied"));
    EXPECT_EQ(f.window->findChildren<AppSnackBar*>(QStringLiteral("accountSnackBar")).size(), 1);
}

TEST_F(AccountPageEnglish, EditSheetSavesOnlyChangesOnce) {
    // The 40 ms delay keeps a write pending long enough to see isSaving() and to try a second
    // submit during it.
    AccountPageFixture f(40);
    AccountProfile p = accountPageProfile();
    p.displayName = QStringLiteral("Mona");
    f.open();
    // The sheet compares its fields with this local profile, whose display name is "Mona", not
    // with the one the page loaded. Setting the window as parent gives the sheet an owner and puts
    // it under the window whose snack host is read below.
    auto* sheet = new AccountEditSheet(*f.c, p, nullptr);
    sheet->setParent(f.window.get());
    sheet->displayNameField()->setText(QStringLiteral("  Mona "));  // spaces only: no change
    // The field is trimmed before it is compared, so "  Mona " equals the stored name. With
    // nothing changed, submit() neither enters the saving state nor calls the repository.
    sheet->submit();
    EXPECT_FALSE(sheet->isSaving());
    EXPECT_EQ(f.repo->updates, 0);

    EXPECT_EQ(sheet->displayNameField()->editor()->maxLength(), 100);
    // Changes the first name only, then presses Return in the last name field: the key saves the
    // whole sheet, not just the field it was typed in.
    sheet->firstNameField()->setText(QStringLiteral("Mona"));
    QTest::keyClick(sheet->lastNameField()->editor(), Qt::Key_Return);  // "done" saves like the button
    EXPECT_TRUE(sheet->isSaving());
    sheet->submit();  // a second tap while saving sends nothing
    ASSERT_TRUE(spinUntil([&] { return !sheet->isSaving(); }));
    EXPECT_EQ(f.repo->updates, 1);
    // The first index is the recorded write, the second the name within it. Slot 1 is the first
    // name, following the order display, first, last in which updateProfile takes them.
    EXPECT_EQ(f.repo->names[0][1], QStringLiteral("Mona"));

    // From here writes are refused. The sheet must leave the saving state, keep what was typed and
    // explain the refusal in the snack bar, so that the user can correct the entry and submit
    // again.
    f.repo->failWrite = QStringLiteral("validation_error");
    sheet->lastNameField()->setText(QStringLiteral("Adel"));
    sheet->submit();
    ASSERT_TRUE(spinUntil([&] { return !sheet->isSaving(); }));
    EXPECT_EQ(sheet->lastNameField()->text(), QStringLiteral("Adel"));  // the typed text stays
    EXPECT_EQ(AppSnackHost::of(f.window.get())->current()->message(), QStringLiteral("Please check your details and try again."));
    EXPECT_EQ(accountEditErrorMessage(QStringLiteral("profile_network_error")),
              QStringLiteral("Connection failed. Check your internet and try again."));
    // A code without a text of its own falls back to the general message.
    EXPECT_EQ(accountEditErrorMessage(QStringLiteral("session_expired")), QStringLiteral("Couldn't save your changes. Please try again."));
}

TEST(AccountEmailRules, AddressShapeDigitsAndTexts) {
    // An address needs text before the @, and after it a dot with text on both sides. "a.b@c"
    // fails because its only dot comes before the @, and "a@b." because nothing follows the dot.
    const std::pair<const char*, bool> addresses[] = {
        {"a@b.c", true}, {"@b.c", false}, {"a@.c", false}, {"a@b.", false}, {"a.b@c", false}, {"ab", false}, {"x.y@mail.example.com", true},
    };
    for (const auto& [a, ok] : addresses) EXPECT_EQ(accountLooksLikeEmail(QString::fromLatin1(a)), ok) << a;
    // Mixes Arabic-Indic digits with the Persian forms of 3 and 1. Both sets become ASCII digits
    // in place, and other characters such as the x are left alone.
    EXPECT_EQ(accountNormalizeDigits(QStringLiteral("٩٠٧۳۱٥x")), QStringLiteral("907315x"));
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(accountEmailErrorMessage(QStringLiteral("email_verification_unavailable")), QStringLiteral("Email verification is unavailable now"));
    EXPECT_EQ(accountEmailErrorMessage(QStringLiteral("email_verification_failed")), QStringLiteral("Email could not be verified. Try again."));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST_F(AccountPageEnglish, EmailSheetSteps) {
    AccountPageFixture f;
    f.open();
    AccountProfile p = accountPageProfile();
    p.emailVerificationAvailable = true;
    // The prompt is offered only while verification is available and the email isn't verified yet.
    // The flag is turned back afterwards so that the sheet below starts from an unverified
    // profile.
    EXPECT_TRUE(AccountEmailPromptCard::appliesTo(p));
    p.emailVerified = true;
    EXPECT_FALSE(AccountEmailPromptCard::appliesTo(p));
    p.emailVerified = false;

    auto* sheet = new AccountEmailVerificationSheet(*f.c, p, nullptr);
    sheet->setParent(f.window.get());
    EXPECT_FALSE(sheet->isVerifying());
    sheet->emailField()->setText(QStringLiteral("a@b"));
    // "a@b" has no dot after the @, so the sheet refuses it itself: it sets an error code, stays
    // on the address step and doesn't become busy.
    sheet->request();
    EXPECT_EQ(sheet->errorCode(), QStringLiteral("email_invalid"));
    EXPECT_FALSE(sheet->isBusy());

    sheet->emailField()->setText(QStringLiteral("  Mona@Example.COM "));
    sheet->request();
    ASSERT_TRUE(spinUntil([&] { return sheet->isVerifying(); }));
    // The address is trimmed and put in lower case before it becomes the target of the
    // verification.
    EXPECT_EQ(sheet->targetEmail(), QStringLiteral("mona@example.com"));
    EXPECT_EQ(sheet->codeField()->text(), QStringLiteral("907315"));  // the development code, outside "prod"
    EXPECT_EQ(sheet->codeField()->editor()->maxLength(), 6);

    // Five characters, one of them a letter, aren't a valid code; verify() reports this under its
    // own error code.
    sheet->codeField()->setText(QStringLiteral("12a45"));
    sheet->verify();
    EXPECT_EQ(sheet->errorCode(), QStringLiteral("email_code_invalid"));
    // Going back keeps the address in its normalised form but empties the code field, because a
    // code belongs to the address it was requested for.
    sheet->changeEmail();
    EXPECT_FALSE(sheet->isVerifying());
    EXPECT_EQ(sheet->emailField()->text(), QStringLiteral("mona@example.com"));
    EXPECT_TRUE(sheet->codeField()->text().isEmpty());
}

// The deletion flow over a fake vault and fake dialogs.
class AccountDeletionUi : public AccountDeactivationUi {
public:
    // Each call the flow makes adds one entry, prefixed with its kind. Comparing the whole list
    // checks the order and also that nothing extra was shown.
    std::vector<QString> log;
    std::vector<bool> answers;
    bool open = true;
    bool pageOpen() const override { return open; }
    QCoro::Task<bool> confirm(AppConfirmDialogOptions o) override {
        log.push_back(QStringLiteral("ask:") + o.title);
        // Answers are used up from the front, one per question. Once they run out the reply is
        // "no", so a question that a row didn't foresee can't go on to delete the account.
        const bool a = answers.empty() ? false : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        co_return a;
    }
    QCoro::Task<> info(QString title, QString, AccountFeedbackTone, std::optional<QString>) override {
        log.push_back(QStringLiteral("info:") + title);
        co_return;
    }
    void snack(QString message, AccountFeedbackTone) override { log.push_back(QStringLiteral("snack:") + message); }
    QCoro::Task<> exportVault() override {
        log.push_back(QStringLiteral("export"));
        co_return;
    }
};

class AccountDeletionVault : public MockVaultRepository {
public:
    bool fail = false;
    bool empty = false;
    QCoro::Task<VaultHome> home() override {
        // Thrown inside a coroutine, so the exception is kept in the task and reaches the flow
        // where it awaits the result, not at the call to home().
        if (fail) throw std::runtime_error("vault unreadable");
        VaultHome h;
        // One default item is enough: the flow needs to see that the vault isn't empty, not what
        // it holds.
        if (!empty) h.recent.push_back(VaultItem{});
        co_return h;
    }
};

// Each row runs the whole flow once with its own repository, vault and dialogs. A pending closure
// ends it at once; otherwise the download is offered unless the vault is known to be empty, the
// deletion is confirmed, and the outcome of the request is shown.
TEST_F(AccountPageEnglish, DeletionStepsInOrder) {
    struct Case {
        const char* what;
        bool vaultFails, vaultEmpty;
        std::vector<bool> answers;
        std::optional<AccountStatus> status;
        // The code the repository refuses the request with; nullopt lets the request succeed.
        std::optional<QString> refusal;
        std::vector<const char*> log;
        // Counts the requests made, not those granted: a refused row still expects 1, while a row
        // that stops before the request expects 0.
        int requests;
    };
    // In "download first" the first true accepts the download and the second confirms the
    // deletion, giving question, export, question, snack and one request. In "unreadable vault"
    // declining the download still leads to the deletion question, and declining that ends the
    // flow with no message and no request.
    const Case cases[] = {
        {"pending", false, false, {}, AccountStatus::closurePending, std::nullopt, {"info:Already requested"}, 0},
        {"empty vault", false, true, {true}, std::nullopt, std::nullopt,
         {"ask:Delete account", "snack:Deletion requested. Your account will be deleted within 24 hours."}, 1},
        {"download first", false, false, {true, true}, std::nullopt, std::nullopt,
         {"ask:Before you delete your account", "export", "ask:Delete account",
          "snack:Deletion requested. Your account will be deleted within 24 hours."},
         1},
        // A vault that cannot be read may hold files: the download is offered all the same.
        {"unreadable vault", true, false, {false, false}, std::nullopt, std::nullopt,
         {"ask:Before you delete your account", "ask:Delete account"}, 0},
        {"balance", false, true, {true}, std::nullopt, QStringLiteral("closure_blocked_balance"),
         {"ask:Delete account", "info:Withdraw your balance first"}, 1},
        {"deals", false, true, {true}, std::nullopt, QStringLiteral("closure_blocked_active_deals"),
         {"ask:Delete account", "info:Finish your deals first"}, 1},
        {"already", false, true, {true}, std::nullopt, QStringLiteral("closure_already_requested"), {"ask:Delete account", "info:Already requested"}, 1},
        {"other", false, true, {true}, std::nullopt, QStringLiteral("profile_network_error"),
         {"ask:Delete account", "snack:Couldn't submit your request. Please try again."}, 1},
    };
    for (const Case& c : cases) {
        auto repo = std::make_shared<ScriptedProfileRepository>();
        repo->failWrite = c.refusal;
        auto vault = std::make_shared<AccountDeletionVault>();
        vault->fail = c.vaultFails;
        vault->empty = c.vaultEmpty;
        auto o = accountTestOverrides(repo);
        // Converted to the base pointer type for the vault provider, while the test keeps its own
        // typed pointer to script the fake.
        o.push_back(vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(vault)));
        di::ProviderContainer container(std::move(o));
        auto ui = std::make_shared<AccountDeletionUi>();
        ui->answers = c.answers;
        AccountProfile p = accountPageProfile();
        p.status = c.status;
        test_support::runTask(runDeactivateAccountFlow(ui, container, p));
        std::vector<QString> expected;
        for (const char* e : c.log) expected.push_back(QString::fromUtf8(e));
        EXPECT_EQ(ui->log, expected) << c.what;
        EXPECT_EQ(repo->deactivations, c.requests) << c.what;
    }
}

}  // namespace

namespace {
// Columns of a widget's picture holding its ink: pixels unlike the ground at its corner (the
// test window's ground is pale, the values' ink near white, so any step counts).
std::pair<int, int> accountValueInkColumns(QWidget* w) {
    const QImage img = w->grab().toImage();
    // Assumes that the top left pixel lies outside the text; the brightness of every other pixel
    // is compared with it.
    const int ground = qGray(img.pixel(0, 0));
    // These start values mark an empty picture: with no ink found the result is {width, -1}, which
    // the caller detects by last being below 0.
    int first = img.width(), last = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (std::abs(qGray(img.pixel(x, y)) - ground) > 3) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}
}  // namespace

// A value that reads left to right (phone, account number) and the joining date stand on the
// page's reading side under their labels: at the right in Arabic, at the left in English.
TEST(AccountPageValues, StandOnTheReadingSideInEitherLanguage) {
    for (const QString& lang : {QStringLiteral("ar"), QStringLiteral("en")}) {
        RuntimeLocalizations::use(lang);
        const bool rtl = lang == QStringLiteral("ar");
        {
            // The inner block closes the window and the container before the loop moves on to the
            // other language.
            AccountPageFixture f;
            f.repo->profile.publicAccountId = QStringLiteral("KX-7Q2M9A");
            f.repo->profile.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0), QTimeZone::utc());
            f.open();
            // Set before the wait, so the layout already has its direction when the profile's
            // values appear.
            f.window->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);  // as the program's window has it
            ASSERT_TRUE(spinUntil([&] { return f.screen->shown() == AccountProfileScreen::Shown::profile; })) << lang.toStdString();
            for (const char* key : {"accountPhoneValue", "accountNumberValue", "accountMemberSinceValue"}) {
                auto* value = f.find<AppText>(QString::fromLatin1(key));
                ASSERT_TRUE(value) << key;
                const auto [first, last] = accountValueInkColumns(value);
                // Without ink the comparisons below would say nothing about the side, so a blank
                // value stops the test here.
                ASSERT_GE(last, 0) << lang.toStdString() << " " << key;
                // Two bounds per side. For a value 300 wide, Arabic ink must end past column 288
                // and start past column 100; English ink must start before column 12 and end
                // before column 200. The first bound ties the text to its edge, the second rejects
                // ink that stretches across the whole width.
                if (rtl) {
                    EXPECT_GT(last, value->width() - 12) << key;
                    EXPECT_GT(first, value->width() / 3) << key;
                } else {
                    EXPECT_LT(first, 12) << key;
                    EXPECT_LT(last, value->width() * 2 / 3) << key;
                }
            }
        }
    }
    RuntimeLocalizations::use(QStringLiteral("ar"));
}
