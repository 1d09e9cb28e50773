// The sign-in road through the real root and pages against the loopback fake backend, by
// hand only: start, sign in with phone and code, restart and restore, sign out.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "app/app_root.h"
#include "app/core/router/app_router.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/app_update/data/app_update_repository.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "e2e/hands.h"
#include "e2e/hands_more.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// The reply of a successful code check. Later steps lean on its values: the store must hold "r1"
// after the sign-in, and the user id "u-42" must come back after a restart.
const QByteArray kJourneySignedIn = R"({"success":true,"data":{"is_new":true,"access_token":"a1","refresh_token":"r1",
    "expires_in":900,"pin_set":true,"user":{"id":"u-42","phone":"+201001234567","role":"user","kyc_level":0}}})";

// Holds one fake backend, one store and one root window at a time. A test may call start() again
// to play a restart: the root is built anew while the backend and the store stay.
class SignInJourney : public ::testing::Test {
protected:
    // Registers the replies of a road that goes well. A test changes one afterwards: on() for the
    // same route takes the place of the reply set here, while queue() puts one reply in front of
    // it and then this one serves again.
    void SetUp() override {
        backend = test_support::startFakeBackend();
        // The reply is held back a little, so the request is still open when the test presses the
        // send button a second time.
        backend->on("POST", QStringLiteral("/api/v1/auth/send-otp"),
                    FakeReply::json(200, R"({"success":true,"data":{"message":"sent","phone":"+201001234567","dev_otp":"135790"}})")
                        .after(30));
        backend->on("POST", QStringLiteral("/api/v1/auth/verify-otp"), FakeReply::json(200, kJourneySignedIn));
        backend->on("POST", QStringLiteral("/api/v1/auth/refresh"),
                    FakeReply::json(200, R"({"success":true,"data":{"access_token":"a2","refresh_token":"r2","expires_in":900}})"));
        backend->on("GET", QStringLiteral("/api/v1/auth/me"),
                    FakeReply::json(200, R"({"success":true,"data":{"id":"u-42","phone":"+201001234567","role":"user","kyc_level":0}})"));
        backend->on("POST", QStringLiteral("/api/v1/auth/logout"), FakeReply::json(200, R"({"success":true})"));
        // With "required" false the terms check lets the user through, and no terms page stands
        // between the sign-in and the home.
        backend->on("GET", QStringLiteral("/api/v1/account/terms"),
                    FakeReply::json(200, R"({"success":true,"data":{"required":false,"version":"1"}})"));
    }

    // Builds the root on the current store. The chat window has its home at "/chat", the main
    // window at "/home", so the window chosen here decides which path a test waits for. The old
    // root is destroyed first; otherwise two roots would work on the same store at once.
    void start(AppWindow window = AppWindow::chat) {
        app.reset();
        // Staging over loopback: the real sign-in repository, the terms check, no mocks.
        const AppConfig config(backend->baseUrl(), AppEnv::staging, false, false, false);
        // The store is the fixture's own object, handed over as a shared pointer: this is how a
        // session outlives the root that saved it, and how a test can look into it.
        std::vector<di::Override> extra{
            protectedStoreProvider.overrideWithValue(std::shared_ptr<ProtectedStore>(store)),
            appUpdateRepositoryProvider.overrideWithValue(
                std::shared_ptr<AppUpdateRepository>(std::make_shared<NoopAppUpdateRepository>())),
        };
        app = std::make_unique<CorvelPayApp>(std::make_unique<di::ProviderContainer>(
            rootOverrides(config, StartArguments{window, AppBrand::ovalo}, std::move(extra))));
        app->resize(hands::kWindowWidth, hands::kWindowHeight);
        app->show();
        // Needed after each start: the window the hands worked on before was destroyed with the
        // old root.
        me.setWindow(app.get());
    }

    // The entry's "Sign in", then the phone number typed into its field.
    bool phoneTyped(const QString& phone) {
        // The steps are chained, so the number is typed only once the login page is reached. The
        // first failing step makes the whole call false. It works only from the entry page, since
        // it begins with that page's button.
        return me.click(QStringLiteral("تسجيل الدخول"), 8000) && reaches(QStringLiteral("/login")) &&
               me.typeInto(QStringLiteral("1XXXXXXXXX"), phone);
    }

    // Runs the event loop until the router stands at exactly this path or the time is up. A
    // timeout records where the router stopped and returns false; the caller's ASSERT_TRUE then
    // ends the test.
    bool reaches(const QString& path, int ms = 8000) {
        const bool ok = spinUntil([&] { return app->router()->currentPath() == path; }, ms);
        if (!ok) ADD_FAILURE() << "stuck at " << app->router()->currentPath().toStdString();
        // One more pass over the event queue, so that work the page change has posted is done
        // before the next press or check.
        QCoreApplication::processEvents();
        return ok;
    }

    // Waits up to 3 s for a visible widget with this object name. Hidden ones do not count, as a
    // page kept in the background may hold one of the same name. If several are visible, the last
    // in the child list is returned; on a timeout the result is null and a failure is recorded.
    template <class W>
    W* find(const char* name) {
        W* w = nullptr;
        spinUntil([&] {
            for (W* c : app->findChildren<W*>(QString::fromLatin1(name)))
                if (c->isVisible()) w = c;
            return w != nullptr;
        }, 3000);
        if (!w) ADD_FAILURE() << "no visible " << name;
        return w;
    }

    // Members are destroyed from the last to the first, so the root goes before the store and the
    // backend it works with. Keep this order when adding members.
    std::unique_ptr<FakeBackend> backend;
    // Made once with the fixture and not in start(). googletest builds a new fixture for each
    // test, so a test begins with an empty store but keeps it over its own restarts.
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    std::unique_ptr<CorvelPayApp> app;
    hands::Hands me;
};

// Three starts share one store: signed out in the chat window, restored in the chat window, then
// restored in the main window, where the sign-out is.
TEST_F(SignInJourney, SignInRestoreAndSignOut) {
    start();
    ASSERT_TRUE(reaches(QStringLiteral("/auth-entry")));
    EXPECT_EQ(backend->count("POST", QStringLiteral("/api/v1/auth/refresh")), 0);  // nothing stored yet

    ASSERT_TRUE(phoneTyped(QStringLiteral("01001234567")));
    // A guarded pointer, because the first press may lead to the next page and delete the button;
    // it then turns null and does not dangle.
    QPointer<QWidget> send = me.find(QStringLiteral("إرسال رمز التحقق"));
    ASSERT_TRUE(send);
    // A double press sends one request (the page may be gone before the second).
    ASSERT_TRUE(hands::clickPoint(me, send, send->rect().center()));
    // Pressed only if the button still exists, is visible and is enabled. With or without this
    // press, the count below must be 1.
    if (send && send->isVisible() && send->isEnabled()) hands::clickPoint(me, send, send->rect().center());
    ASSERT_TRUE(reaches(QStringLiteral("/otp")));
    EXPECT_EQ(backend->count("POST", QStringLiteral("/api/v1/auth/send-otp")), 1);
    // Outside "dev" the echoed code is never shown.
    EXPECT_FALSE(app->findChild<QWidget*>(QStringLiteral("otpDevHelper"))->isVisible());

    ASSERT_TRUE(me.typeInto(QStringLiteral("••••••"), QStringLiteral("135790")));
    ASSERT_TRUE(me.click(QStringLiteral("تأكيد")));
    ASSERT_TRUE(reaches(QStringLiteral("/chat")));
    // Keeps the last matching request of the log. The number was typed with its leading 0, yet the
    // body must carry the +20 form.
    FakeRequest verify;
    for (const FakeRequest& r : backend->log())
        if (r.path == QStringLiteral("/api/v1/auth/verify-otp")) verify = r;
    EXPECT_EQ(json::parse(verify.body).value[QStringLiteral("phone")].toString(), QStringLiteral("+201001234567"));
    // The restart below depends on this: without a stored refresh token there is no session to
    // restore.
    EXPECT_EQ(runTask(store->read(QStringLiteral("corvelpay.auth.refresh_token"))), QStringLiteral("r1"));

    // Restart: a new root on the same protected store restores the session.
    start();
    ASSERT_TRUE(reaches(QStringLiteral("/chat")));
    // The home shows from the stored session; the refresh confirms it behind.
    EXPECT_TRUE(spinUntil([&] { return backend->count("POST", QStringLiteral("/api/v1/auth/refresh")) == 1; }));
    // The new root never saw the sign-in, so this id can only come from the restored session or
    // the backend's answers to it.
    EXPECT_EQ(app->container().read(currentUserProvider)->userId, QStringLiteral("u-42"));

    // Sign out from the account page of the main window, through the confirmation.
    start(AppWindow::main);
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    ASSERT_TRUE(me.click(QStringLiteral("حسابي"), 8000));
    ASSERT_TRUE(me.click(QStringLiteral("تسجيل الخروج")));
    // The page's button and the one that confirms carry the same text. Waiting for the question
    // first makes sure that the confirmation is up before that text is pressed again.
    ASSERT_TRUE(me.sees(QStringLiteral("هل تريد تسجيل الخروج من حسابك؟")));
    ASSERT_TRUE(me.click(QStringLiteral("تسجيل الخروج")));
    ASSERT_TRUE(reaches(QStringLiteral("/auth-entry")));
    EXPECT_EQ(backend->count("POST", QStringLiteral("/api/v1/auth/logout")), 1);
    // Both the token and the user must be gone from the store, or a later start could find remains
    // of the session.
    EXPECT_FALSE(runTask(store->read(QStringLiteral("corvelpay.auth.refresh_token"))));
    EXPECT_FALSE(runTask(store->read(QStringLiteral("corvelpay.auth.user"))));
}

// The reply has status 200 and "success" true but no tokens, so only a check of the content can
// catch it.
TEST_F(SignInJourney, MalformedReplyKeepsTheUserOnTheCodePage) {
    backend->on("POST", QStringLiteral("/api/v1/auth/verify-otp"), FakeReply::json(200, R"({"success":true,"data":{}})"));
    start();
    ASSERT_TRUE(reaches(QStringLiteral("/auth-entry")));
    // Typed without the leading 0 this time; this form is accepted as well as the one with it.
    ASSERT_TRUE(phoneTyped(QStringLiteral("1001234567")));
    ASSERT_TRUE(me.click(QStringLiteral("إرسال رمز التحقق")));
    ASSERT_TRUE(reaches(QStringLiteral("/otp")));
    ASSERT_TRUE(me.typeInto(QStringLiteral("••••••"), QStringLiteral("135790")));
    ASSERT_TRUE(me.click(QStringLiteral("تأكيد")));
    auto* error = find<AppText>("otpError");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), QStringLiteral("حدث خطأ غير متوقع. حاول مجدداً."));
    EXPECT_EQ(app->router()->currentPath(), QStringLiteral("/otp"));
    // Nothing of the failed sign-in may be stored, so that a restart does not take it for a
    // session.
    EXPECT_FALSE(runTask(store->read(QStringLiteral("corvelpay.auth.token"))));
}

TEST_F(SignInJourney, UnreachableBackendOffersRetryThenRestores) {
    // Seeded before start(), because the restore reads the store as soon as the root is up.
    store->seed(QStringLiteral("corvelpay.auth.refresh_token"), QStringLiteral("r1"));
    store->seed(QStringLiteral("corvelpay.auth.token"), QStringLiteral("a1"));
    store->seed(QStringLiteral("corvelpay.auth.user"),
                QStringLiteral(R"({"userId":"u-42","phoneNumber":"+201001234567","displayName":"Mona","userType":"individual",)"
                               R"("countryCode":"EG","kycStatus":"notStarted","capabilities":["wallet"]})"));
    // Used up by the first refresh; the second one gets the good reply from SetUp(). A 503 is no
    // refusal of the session: the user is offered a retry and comes to the home without signing in
    // again.
    backend->queue("POST", QStringLiteral("/api/v1/auth/refresh"), FakeReply::json(503, R"({"success":false})"));
    start();
    QPointer<GoldCtaButton> retry = find<GoldCtaButton>("splashRetry");
    // On failure the message gives the sign-in status, the path and the number of requests, which
    // tells how far the start came.
    ASSERT_TRUE(retry) << int(app->container().read(authControllerProvider).status) << ' '
                       << app->router()->currentPath().toStdString() << ' ' << backend->log().size();
    EXPECT_EQ(app->router()->currentPath(), QStringLiteral("/splash"));
    ASSERT_TRUE(me.click(QStringLiteral("إعادة المحاولة")));
    // A second press while the restore runs is ignored.
    if (retry && retry->isVisible() && retry->isEnabled()) hands::clickPoint(me, retry, retry->rect().center());
    ASSERT_TRUE(reaches(QStringLiteral("/chat")));
    // One refresh met the 503 and one belongs to the retry. A third would mean that the second
    // press had started a restore of its own.
    EXPECT_TRUE(spinUntil([&] { return backend->count("POST", QStringLiteral("/api/v1/auth/refresh")) == 2; }));
    EXPECT_EQ(app->router()->currentPath(), QStringLiteral("/chat"));
}

// Builds its root by hand, since start() would set staging and the fake backend's address. The
// ".invalid" ending is reserved and resolves to no host, so a stray request could not reach a real
// server.
TEST_F(SignInJourney, DevelopmentBuildSignsInWithTheShownMockCode) {
    // What scripts/run does: "dev", mock repositories, no backend at all.
    const AppConfig config(QStringLiteral("https://api.invalid"), AppEnv::dev, false, false, false);
    app = std::make_unique<CorvelPayApp>(std::make_unique<di::ProviderContainer>(rootOverrides(
        config, StartArguments{},
        {protectedStoreProvider.overrideWithValue(std::shared_ptr<ProtectedStore>(store))})));
    app->resize(hands::kWindowWidth, hands::kWindowHeight);
    app->show();
    me.setWindow(app.get());
    ASSERT_TRUE(reaches(QStringLiteral("/auth-entry")));
    ASSERT_TRUE(phoneTyped(QStringLiteral("1001234567")));
    ASSERT_TRUE(me.click(QStringLiteral("إرسال رمز التحقق")));
    ASSERT_TRUE(reaches(QStringLiteral("/otp")));
    // The code page has its back arrow; it, Escape and Alt with the back arrow (Alt+Right in
    // Arabic) each lead back a page: the code page to the number, the number to the entry.
    ASSERT_TRUE(me.click(QStringLiteral("العودة")));
    ASSERT_TRUE(reaches(QStringLiteral("/login")));
    me.press(Qt::Key_Escape);
    ASSERT_TRUE(reaches(QStringLiteral("/auth-entry")));
    ASSERT_TRUE(phoneTyped(QStringLiteral("1001234567")));
    ASSERT_TRUE(me.click(QStringLiteral("إرسال رمز التحقق")));
    ASSERT_TRUE(reaches(QStringLiteral("/otp")));
    me.press(Qt::Key_Escape);
    ASSERT_TRUE(reaches(QStringLiteral("/login")));
    // Going back from the code page ends at the number page, so the number is typed directly;
    // phoneTyped() would look for the entry's button, which is not on this page.
    ASSERT_TRUE(me.typeInto(QStringLiteral("1XXXXXXXXX"), QStringLiteral("1001234567")));
    ASSERT_TRUE(me.click(QStringLiteral("إرسال رمز التحقق")));
    ASSERT_TRUE(reaches(QStringLiteral("/otp")));
    me.press(Qt::Key_Right, Qt::AltModifier);
    ASSERT_TRUE(reaches(QStringLiteral("/login")));
    ASSERT_TRUE(me.typeInto(QStringLiteral("1XXXXXXXXX"), QStringLiteral("1001234567")));
    ASSERT_TRUE(me.click(QStringLiteral("إرسال رمز التحقق")));
    ASSERT_TRUE(reaches(QStringLiteral("/otp")));
    ASSERT_TRUE(me.click(QStringLiteral("كود الدخول · اضغط ليُكتب وحده")));
    EXPECT_EQ(find<QLineEdit>("otpField")->text().size(), 6);
    EXPECT_EQ(app->router()->currentPath(), QStringLiteral("/otp"));  // filled, not sent
    ASSERT_TRUE(me.click(QStringLiteral("تأكيد")));
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    // The fixture started its backend all the same; an empty log shows that the whole road ran
    // without it.
    EXPECT_TRUE(backend->log().isEmpty());
}

TEST(StartArguments, Rules) {
    struct Case {
        QStringList args;
        AppWindow window;
        AppBrand brand;
    };
    // The first known value of each key wins and the rest is passed over: "window=reels" is
    // unknown, so "window=zenvar" counts, while "window=chat" after "window=dravel" changes
    // nothing. Without a known value the window is main and the brand corvel.
    const Case cases[] = {
        {{"window=reels", "window=zenvar", "brand=ovalo"}, AppWindow::zenvar, AppBrand::ovalo},
        {{"window=chat", "window=dravel"}, AppWindow::chat, AppBrand::corvel},
        {{}, AppWindow::main, AppBrand::corvel},
        {{"window=main", "brand=corvel", "brand=Ovalo"}, AppWindow::main, AppBrand::corvel},
        {{"--flag", "window=dravel", "brand=ovalo", "window=chat"}, AppWindow::dravel, AppBrand::ovalo},
    };
    for (const Case& c : cases) {
        const StartArguments s = StartArguments::parse(c.args);
        EXPECT_EQ(s.window, c.window) << c.args.join(' ').toStdString();
        EXPECT_EQ(s.brand, c.brand) << c.args.join(' ').toStdString();
    }
}

// In "dev" a start argument opens any window over the host's appended "window=chat";
// elsewhere it is passed over.
TEST(StartArguments, DevWindowArgument) {
    struct Case {
        QStringList args;
        AppEnv env;
        AppWindow window;
    };
    const QStringList host{"window=chat", "brand=ovalo"};
    // The first "dev-window" wins over a later one. Values are matched by case: "dev-window=Main"
    // is not known, so the host's "window=chat" applies, just as it does in staging and prod.
    const Case cases[] = {
        {QStringList{"dev-window=main"} + host, AppEnv::dev, AppWindow::main},
        {QStringList{"dev-window=dravel", "dev-window=main"} + host, AppEnv::dev, AppWindow::dravel},
        {QStringList{"dev-window=zenvar"} + host, AppEnv::dev, AppWindow::zenvar},
        {QStringList{"dev-window=Main"} + host, AppEnv::dev, AppWindow::chat},
        {host, AppEnv::dev, AppWindow::chat},
        {QStringList{"dev-window=main"} + host, AppEnv::staging, AppWindow::chat},
        {QStringList{"dev-window=main"} + host, AppEnv::prod, AppWindow::chat},
    };
    for (const Case& c : cases) {
        const StartArguments s = StartArguments::parse(c.args, c.env);
        EXPECT_EQ(s.window, c.window) << c.args.join(' ').toStdString();
        // The development argument touches the window alone; the host's brand stays in every case.
        EXPECT_EQ(s.brand, AppBrand::ovalo);
    }
}

// A link on the command line is opened once the restore decided: the first https link or
// in-app path; protocol-relative and other texts are not links.
TEST(StartArguments, StartLink) {
    struct Case {
        QStringList args;
        std::optional<QString> link;
    };
    // The order on the command line decides: the https link comes before "/offer/p2" and is taken.
    // "//evil.example/x" starts with a slash but would name a host, so the search goes on to
    // "/offer/p2". A plain http link gives no link.
    const Case cases[] = {
        {{"window=chat"}, std::nullopt},
        {{"--flag", "https://corvelpay.com/showroom/demo-store?offer=p1", "/offer/p2"},
         QStringLiteral("https://corvelpay.com/showroom/demo-store?offer=p1")},
        {{"//evil.example/x", "/offer/p2"}, QStringLiteral("/offer/p2")},
        {{"http://corvelpay.com/showroom/x"}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(StartArguments::parse(c.args).link, c.link) << c.args.join(' ').toStdString();
}

TEST(ApplicationRoot, RestoresOnceAcrossRepaints) {
    auto store = std::make_shared<MemoryProtectedStore>();
    const AppConfig config(QStringLiteral("https://api.invalid"), AppEnv::dev, false, false, false);
    CorvelPayApp app(std::make_unique<di::ProviderContainer>(rootOverrides(
        config, StartArguments{},
        {protectedStoreProvider.overrideWithValue(std::shared_ptr<ProtectedStore>(store))})));
    app.resize(800, 600);
    app.show();
    // The restore follows the first frame, long before the 2 s limit would start it.
    ASSERT_TRUE(spinUntil([&] { return app.bootstrapped(); }, 800));
    // The entry page shows that the first restore is over. Only then is the listener below
    // attached, so the expected count is 0 and not 1.
    ASSERT_TRUE(spinUntil([&] { return app.router()->currentPath() == QStringLiteral("/auth-entry"); }));
    const auto* controller = app.container().read(authControllerProvider.notifier).get();
    int restores = 0;
    auto sub = app.container().listen<AuthState>(authControllerProvider, [&](const AuthState*, const AuthState& s) {
        if (s.status == AuthStatus::restoring) ++restores;
    });
    // A repaint and a resize bring new paint events. If the restore hung on each paint and not on
    // the first frame alone, the status would turn to restoring again.
    app.update();
    app.resize(900, 650);
    // Paint events are handled in the event loop; without this wait the check would run before any
    // of them.
    QTest::qWait(50);
    EXPECT_EQ(restores, 0);
    EXPECT_TRUE(app.bootstrapped());
    EXPECT_EQ(app.title(), QStringLiteral("Corvel Pay"));
    Q_UNUSED(controller);
}

}  // namespace
