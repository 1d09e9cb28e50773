/*
 * Opens each sign-in page on its own, over a scripted repository and a controller seeded with a
 * chosen AuthState, then checks what the page shows and which repository calls it makes. The
 * fixture builds a new container and root widget for each open, so one test can open several pages
 * in turn while the repository, the name account and the pending link carry over. Answers are
 * queued on the repository before the action that uses them, and the tests then spin the event
 * loop until the controller's state has settled. Expected texts are Arabic, except in the test
 * that switches the locale to English and back.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/pending_links.h"
#include "app/core/window/app_window.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/auth/auth_module.h"
#include "app/features/auth/presentation/auth_scenes.h"
#include "app/features/auth/presentation/screens/auth_entry_screen.h"
#include "app/features/auth/presentation/screens/login_pin_screen.h"
#include "app/features/auth/presentation/screens/otp_screen.h"
#include "app/features/auth/presentation/screens/phone_form_screen.h"
#include "app/features/auth/presentation/screens/splash_screen.h"
#include "app/features/auth/presentation/session_prompts.h"
#include "support/run_task.h"
#include "tests/features/auth/presentation/scripted_auth_repository.h"

namespace {

// One page under a container whose controller starts from a given state.
class PageTest : public ::testing::Test {
protected:
    // Page has to be constructible without arguments. The returned page belongs to root, so the
    // pointer, like one fetched through child(), is good only until the next open() or TearDown.
    // Anything that shapes the overrides, such as pendingDeal, must be set before the call.
    template <class Page>
    Page* open(AuthState state, const char* env = "dev", AppWindow window = AppWindow::main) {
        std::vector<di::Override> o;
        authModule().addOverrides(AppConfig::developmentDefault(), o);
        // Names under .invalid never resolve, so a request that bypassed the scripted repository
        // would reach no server. env must be a name appEnvFromName knows, because its result is
        // dereferenced without a check.
        o.push_back(appConfigProvider.overrideWithValue(
            AppConfig(QStringLiteral("https://api.invalid"), *appEnvFromName(QString::fromLatin1(env)), false, false, false)));
        o.push_back(appWindowProvider.overrideWithValue(window));
        o.push_back(protectedStoreProvider.overrideWithValue(std::shared_ptr<ProtectedStore>(std::make_shared<MemoryProtectedStore>())));
        // The link is overridden just for tests that set one; the others keep the provider as it
        // is.
        if (pendingDeal) {
            auto link = std::make_shared<PendingReelLink>();
            link->location = pendingDeal;
            o.push_back(pendingReelLinkProvider.overrideWithValue(link));
        }
        o.push_back(namePromptAccountProvider.overrideWithValue(std::shared_ptr<NamePromptAccount>(account)));
        // The factory captures copies of the state and of the repository pointer instead of the
        // fixture. Each container's controller therefore starts from the state passed to this
        // open(), while all of them talk to the one repository.
        auto r = repo;
        o.push_back(authControllerProvider.overrideWithNotifier([state, r](di::Ref&) -> std::shared_ptr<AuthController> {
            return std::make_shared<SeededAuthController>(state, r);
        }));
        container = std::make_unique<di::ProviderContainer>(std::move(o));
        root = std::make_unique<QWidget>();
        di::ProviderScope::attach(root.get(), container.get());
        auto* page = new Page;
        // The page gets its parent before root is shown, so showing root shows the page with it. A
        // child added to a parent that is already visible stays hidden until it is shown itself.
        page->setParent(root.get());
        page->resize(420, 760);
        root->resize(420, 760);
        root->show();
        // Delivers the pending show and layout events, so the visibility checks that follow see
        // the page as laid out.
        QCoreApplication::processEvents();
        return page;
    }
    // The widgets are destroyed before the container that root was attached to by plain pointer.
    void TearDown() override {
        root.reset();
        container.reset();
    }
    // The downcast holds because open() overrides the provider with a SeededAuthController. Call
    // it after open(); it reads from the current container, so it gives the controller of the page
    // opened last.
    SeededAuthController& controller() {
        return static_cast<SeededAuthController&>(*container->read(authControllerProvider.notifier));
    }
    template <class W = QWidget>
    W* child(const char* name) {
        // Finds hidden widgets too, and gives null when no widget has both the name and the type
        // W. A test of visibility therefore also relies on the widget existing.
        return root->findChild<W*>(QString::fromLatin1(name));
    }
    // A missing label, a hidden one and an empty text all come back as an empty string, so
    // expecting QString() means that no error is showing.
    QString errorText(const char* name) {
        auto* t = child<AppText>(name);
        return t && t->isVisibleTo(root.get()) ? t->text() : QString();
    }

    // Shared by all pages a test opens: recorded calls and unused answers pile up until the test
    // clears them.
    std::shared_ptr<ScriptedAuthRepository> repo = std::make_shared<ScriptedAuthRepository>();
    std::optional<QString> pendingDeal;
    // Loads a profile whose first field holds nothing but spaces, which still leads to the name
    // prompt, and counts updateProfile calls so a test can show that nothing was saved.
    class BlankNameAccount : public NamePromptAccount {
    public:
        int saves = 0;
        QCoro::Task<NamePromptProfile> load() override { co_return NamePromptProfile{QStringLiteral("  "), {}, {}}; }
        QCoro::Task<> updateProfile(QString, QString, QString) override {
            ++saves;
            co_return;
        }
    };
    std::shared_ptr<BlankNameAccount> account = std::make_shared<BlankNameAccount>();
    // Declared before root, so implicit member destruction would also take the widgets down first.
    std::unique_ptr<di::ProviderContainer> container;
    std::unique_ptr<QWidget> root;
};

AuthState pageState(AuthStatus s) {
    AuthState a;
    a.status = s;
    return a;
}

// Runs both phone forms through the same steps. A row expects either an error text with no
// repository call, or a call with no error.
TEST_F(PageTest, PhoneFormsCheckLocallyBeforeAnyRequest) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    struct Case {
        bool reg;
        const char* country;  // "eg" or "sa"
        const char* phone;
        const char* name;
        QString error;
        QString call;
    };
    const QString invalid = QStringLiteral("Invalid phone number; check how many digits it has");
    // The country decides what counts as valid: 1001234567 is refused for "sa" in the second row
    // and accepted for "eg" in the last. In the fourth row both the name and the phone are bad,
    // and the name's message is the one expected.
    const Case cases[] = {
        {false, "eg", "01001234567", "", QString(), QStringLiteral("requestOtp:01001234567")},  // trunk 0, sent as typed
        {false, "sa", "1001234567", "", invalid, QString()},
        {false, "eg", "12345", "", invalid, QString()},
        {true, "eg", "123", "   ", QStringLiteral("Please enter your full name"), QString()},  // name is checked first
        {true, "eg", "1001234567", " Mona ", QString(), QStringLiteral("requestOtp:1001234567")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phone);
        // Calls from the previous row would otherwise be taken for this row's first call.
        repo->calls.clear();
        // Queued for every row, including those that should send nothing; the clear at the end of
        // the loop drops an answer that was not used, so it cannot reach the next row.
        repo->otpAnswers.push_back([] { return std::optional<QString>(); });
        PhoneFormScreen* page = c.reg ? static_cast<PhoneFormScreen*>(open<RegisterScreen>(pageState(AuthStatus::unauthenticated)))
                                      : open<LoginScreen>(pageState(AuthStatus::unauthenticated));
        // Rows marked "eg" select nothing and rely on the country the page starts with.
        if (QString::fromLatin1(c.country) == QStringLiteral("sa")) page->selectCountry(CountryCode::sa);
        const QString key = c.reg ? QStringLiteral("register") : QStringLiteral("login");
        // Types into the line edit inside the named field, key by key, so input handling runs as
        // it does for a user.
        QTest::keyClicks(root->findChild<QWidget*>(key + QStringLiteral("PhoneField"))->findChild<QLineEdit*>(),
                         QString::fromLatin1(c.phone));
        if (c.reg) child<QWidget>("registerNameField")->findChild<QLineEdit*>()->setText(QString::fromLatin1(c.name));
        page->submit();
        // After a local refusal isSubmitting is already false and this returns at once; after an
        // accepted form it waits for the scripted answer.
        test_support::spinUntil([&] { return !controller().state().isSubmitting; }, 500);
        EXPECT_EQ(errorText(c.reg ? "registerError" : "loginError"), c.error);
        EXPECT_EQ(repo->calls.isEmpty() ? QString() : repo->calls.first(), c.call);
        // The name typed as " Mona " has to be trimmed in the draft. The draft is dereferenced, so
        // this runs just for the sign-up row that got as far as a request.
        if (c.reg && !c.call.isEmpty()) {
            EXPECT_EQ(controller().state().pendingDraft->fullName, QStringLiteral("Mona"));
        }
        repo->otpAnswers.clear();
    }
    // The locale is global to the process, and the other page tests compare Arabic texts.
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// Both pages get the same state. The sign-in page has a text for login_expired, while the sign-up
// page shows nothing for it.
TEST_F(PageTest, ServerErrorKeysMapPerPage) {
    AuthState s = pageState(AuthStatus::unauthenticated);
    s.errorKey = QStringLiteral("login_expired");
    open<LoginScreen>(s);
    EXPECT_EQ(errorText("loginError"), QStringLiteral("انتهت مهلة الدخول، اطلب كودًا جديدًا وابدأ من جديد"));
    open<RegisterScreen>(s);
    EXPECT_EQ(errorText("registerError"), QString());  // not a sign-up text
}

TEST_F(PageTest, CodePageErrorGoesOnceTheCodeIsEditedAndANewFailureShowsAgain) {
    AuthState s = pageState(AuthStatus::otpRequired);
    s.pendingPhone = QStringLiteral("1001234567");
    s.pendingCountry = CountryCode::eg;
    s.errorKey = QStringLiteral("invalid_otp");
    auto* page = open<OtpScreen>(s);
    const QString wrong = QStringLiteral("رمز التحقق غير صحيح");
    EXPECT_EQ(errorText("otpError"), wrong);
    // Five digits are still an incomplete code, so the error has to go on editing alone, without
    // waiting for a full code or a new request.
    QTest::keyClicks(child<QLineEdit>("otpField"), QStringLiteral("99999"));
    EXPECT_EQ(errorText("otpError"), QString());

    QTest::keyClicks(child<QLineEdit>("otpField"), QStringLiteral("9"));
    // The sixth 9 completes the code, so verify() reaches the repository, where this queued
    // refusal is thrown. Its key equals the one already dismissed by typing, so a page that
    // compared only the key would keep the error hidden.
    repo->verifyAnswers.push_back([]() -> AuthSession { throw AuthException(QStringLiteral("invalid_otp")); });
    page->verify();
    test_support::spinUntil([&] { return !controller().state().isSubmitting && controller().state().errorKey; }, 500);
    EXPECT_EQ(errorText("otpError"), wrong);  // the same failure again still shows
    child<QLineEdit>("otpField")->backspace();
    EXPECT_EQ(errorText("otpError"), QString());
}

TEST_F(PageTest, CodePageVerifyFillAndResend) {
    AuthState s = pageState(AuthStatus::otpRequired);
    s.pendingPhone = QStringLiteral("1001234567");
    s.pendingCountry = CountryCode::eg;
    // Starts as a sign-up so that the change to login, checked at the end, can be seen.
    s.pendingMode = AuthMode::register_;
    s.devOtp = QStringLiteral("482913");
    auto* page = open<OtpScreen>(s);
    // With the field empty the page shows the wrong-code text by itself, and the empty call list
    // proves that nothing was sent.
    page->verify();
    EXPECT_EQ(errorText("otpError"), QStringLiteral("رمز التحقق غير صحيح"));
    EXPECT_TRUE(repo->calls.isEmpty());

    ASSERT_TRUE(child("otpDevHelper")->isVisible());
    page->fillDevCode();
    EXPECT_EQ(child<QLineEdit>("otpField")->text(), QStringLiteral("482913"));
    EXPECT_EQ(errorText("otpError"), QString());
    EXPECT_TRUE(repo->calls.isEmpty());  // filled, not submitted

    net::SharedCompletion<bool> slow;
    repo->otpAnswers.push_back([] { return std::optional<QString>(); });
    page->resend();
    EXPECT_EQ(page->countdown(), OtpScreen::kResendSeconds);
    EXPECT_TRUE(child<QWidget>("otpResendCountdown")->isVisible());
    page->resend();  // nothing while counting down
    EXPECT_EQ(repo->calls.size(), 1);
    // The condition is never true, so this spins for the full 1100 ms: long enough for one tick of
    // a one-second countdown and too short for two.
    test_support::spinUntil([] { return false; }, 1100);
    EXPECT_EQ(page->countdown(), OtpScreen::kResendSeconds - 1);
    // A resend records the pending mode as login, so the way back is the sign-in page.
    EXPECT_EQ(controller().state().pendingMode, AuthMode::login);
}

// The state carries a development code in both rounds, so the environment alone keeps the helper
// hidden; the verify test above shows it under "dev".
TEST_F(PageTest, CodeBoxOnlyInDevelopment) {
    AuthState s = pageState(AuthStatus::otpRequired);
    s.pendingPhone = QStringLiteral("1001234567");
    s.pendingCountry = CountryCode::eg;
    s.devOtp = QStringLiteral("482913");
    for (const char* env : {"staging", "prod"}) {
        open<OtpScreen>(s, env);
        EXPECT_FALSE(child("otpDevHelper")->isVisible()) << env;
    }
}

TEST_F(PageTest, PinButtonWantsExactlySixDigits) {
    AuthState s = pageState(AuthStatus::loginPinRequired);
    s.pendingChallenge = QStringLiteral("ch");
    s.pendingCountry = CountryCode::eg;
    open<LoginPinScreen>(s);
    auto* field = child<QLineEdit>("loginPinField");
    auto* submit = child<GoldCtaButton>("loginPinSubmit");
    QTest::keyClicks(field, QStringLiteral("12345"));
    EXPECT_FALSE(submit->hasAction());
    // The letter is dropped from the set text, leaving five digits, so the button still has no
    // action.
    field->setText(QStringLiteral("12a345"));
    EXPECT_EQ(field->text(), QStringLiteral("12345"));
    EXPECT_FALSE(submit->hasAction());
    QTest::keyClicks(field, QStringLiteral("6"));
    EXPECT_TRUE(submit->hasAction());
    repo->pinAnswers.push_back([]() -> AuthSession { throw AuthException(QStringLiteral("pin_locked")); });
    // The gate holds the PIN request open until complete(true), which puts the second click
    // squarely inside the first request.
    repo->pinGate.emplace();
    submit->click();
    submit->click();  // the request is still out: no second one
    repo->pinGate->complete(true);
    ASSERT_TRUE(test_support::spinUntil([&] { return controller().state().errorKey.has_value(); }));
    EXPECT_EQ(repo->calls.size(), 1);
    EXPECT_EQ(errorText("loginPinError"), QStringLiteral("توقّف الدخول مؤقّتًا بعد محاولات خاطئة، حاول بعد ١٥ دقيقة"));
    EXPECT_EQ(field->text(), QStringLiteral("123456"));  // kept after a refusal
}

// The two opens differ in both status and window, so the slogan and the Retry button are each seen
// once shown and once hidden.
TEST_F(PageTest, SplashRetryAndSlogan) {
    open<SplashScreen>(pageState(AuthStatus::restoreFailed), "dev", AppWindow::chat);
    EXPECT_FALSE(child("splashSlogan")->isVisible());
    EXPECT_TRUE(child("splashRetry")->isVisible());
    open<SplashScreen>(pageState(AuthStatus::restoring), "dev", AppWindow::main);
    EXPECT_TRUE(child("splashSlogan")->isVisible());
    EXPECT_FALSE(child("splashRetry")->isVisible());
}

// The page the window starts on shows only its ground while a restore is quick, then the
// mark, title and spinner; a failed restore shows its Retry at once.
TEST_F(PageTest, TheStartSplashStaysQuietWhileTheRestoreIsQuick) {
    // open() can only default-construct a page, so the quiet variant is added here under the same
    // root. Root is already visible, hence the explicit show().
    const auto quietSplash = [&] {
        auto* page = new SplashScreen(nullptr, SplashScreen::quietFirst);
        page->setParent(root.get());
        page->resize(420, 760);
        page->show();
        QCoreApplication::processEvents();
        return page;
    };
    open<SplashScreen>(pageState(AuthStatus::restoring), "dev", AppWindow::main);
    SplashScreen* quiet = quietSplash();
    // Looked up through quiet rather than child(), since root now holds two splash screens with
    // the same object names.
    auto* title = quiet->findChild<QWidget*>(QStringLiteral("splashTitle"));
    EXPECT_FALSE(title->isVisible());
    EXPECT_FALSE(quiet->findChild<QWidget*>(QStringLiteral("splashSlogan"))->isVisible());
    // Four times the quiet period leaves slack for a slow machine; the spin ends as soon as the
    // title appears.
    EXPECT_TRUE(test_support::spinUntil([&] { return title->isVisible(); }, SplashScreen::kQuietMs * 4));
    EXPECT_TRUE(quiet->findChild<QWidget*>(QStringLiteral("splashSlogan"))->isVisible());

    // Opening again replaces root and with it the first quiet page, so quiet has to be assigned
    // anew.
    open<SplashScreen>(pageState(AuthStatus::restoreFailed), "dev", AppWindow::main);
    quiet = quietSplash();
    EXPECT_TRUE(quiet->findChild<QWidget*>(QStringLiteral("splashRetry"))->isVisible());
    EXPECT_TRUE(quiet->findChild<QWidget*>(QStringLiteral("splashFailure"))->isVisible());
}

TEST_F(PageTest, DealNoteOnlyForAPendingDeal) {
    pendingDeal = QStringLiteral("/deal/abc");
    open<AuthEntryScreen>(pageState(AuthStatus::unauthenticated));
    EXPECT_TRUE(child("authEntryDealWaiting"));
    // A pending link that is not a deal must leave the note out. The pointer itself is tested: the
    // widget is not created at all, rather than hidden.
    pendingDeal = QStringLiteral("/reels/r1");
    open<AuthEntryScreen>(pageState(AuthStatus::unauthenticated));
    EXPECT_FALSE(child("authEntryDealWaiting"));
}

TEST_F(PageTest, NamePromptIsAskedOncePerSignedInUser) {
    AuthState a = pageState(AuthStatus::authenticated);
    a.user = ScriptedAuthRepository::user(QStringLiteral("u-a"));
    // The prompt needs only a root with a container attached, so a plain widget stands as the
    // page.
    open<QWidget>(a);
    // Runs the prompt once and reports whether a sheet came up. The spin ends either when the task
    // finishes without asking or when a sheet appears, which the condition stores on the way. A
    // sheet is answered with "Later" and the task waited out, so no run overlaps the next.
    const auto asked = [&] {
        auto run = test_support::startTask(maybeAskName(root.get()));
        ModalOverlay* sheet = nullptr;
        test_support::spinUntil([&] { return run->done || (sheet = ModalOverlay::topmostOver(root.get())); }, 1000);
        if (!sheet) return false;
        EXPECT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("namePromptSheet")));
        sheet->findChild<QAbstractButton*>(QStringLiteral("namePromptLater"))->click();
        EXPECT_TRUE(test_support::spinUntil([&] { return run->done; }));
        return true;
    };
    EXPECT_TRUE(asked());
    EXPECT_FALSE(asked());  // once per run for this user
    AuthState b = a;
    b.user = ScriptedAuthRepository::user(QStringLiteral("u-b"));
    // Changes the user within the same container, so the earlier answer has to be remembered per
    // user and not per container.
    controller().seed(b);
    EXPECT_TRUE(asked());  // a second user in the same run is asked too
    EXPECT_EQ(account->saves, 0);  // "Later" saves nothing
}

// Blank input gives no value at all instead of an empty one. A text of 150 characters is cut to
// 100, and one of exactly 100 stays whole.
TEST(NamePrompt, ValueIsTrimmedAndCutAt100) {
    EXPECT_FALSE(namePromptValue(QStringLiteral("   ")));
    EXPECT_EQ(namePromptValue(QStringLiteral("  Mona  ")), QStringLiteral("Mona"));
    EXPECT_EQ(namePromptValue(QString(150, QLatin1Char('a')))->size(), 100);
    EXPECT_EQ(namePromptValue(QString(100, QLatin1Char('b')))->size(), 100);
}

}  // namespace
