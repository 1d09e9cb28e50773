/*
 * Drives AuthController through code, PIN, restore and sign-out steps against a
 * ScriptedAuthRepository. The first tests build the controller directly, run a step and compare
 * the resulting state and the calls the repository logged. The SignOutTest fixture takes the
 * controller from a ProviderContainer instead, so that module steps, pending links, the token
 * refresher and money keys take part. In both setups an answer has to be queued before the step
 * that consumes it, because the repository throws when a call finds none left.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/core/desktop/desktop_file_drag_source.h"
#include "app/core/money/money_intents.h"
#include "app/core/network/http_types.h"
#include "app/core/session/sign_out_steps.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/auth/auth_module.h"
#include "app/features/auth/data/auth_repository_provider.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "support/run_task.h"
#include "tests/core/network/memory_session_storage.h"
#include "tests/features/auth/presentation/scripted_auth_repository.h"

using test_support::runTask;

namespace {

// Opens setState to the tests, so a case can start in the middle of a flow without playing the
// steps that lead there. With no cleaner passed, the base gets a null one, and each controller
// gets its own pending links unless the test supplies them.
class TestAuthController : public AuthController {
public:
    TestAuthController(std::shared_ptr<AuthRepository> repo, std::shared_ptr<SessionFeatureCacheCleaner> cleaner = nullptr,
                       std::shared_ptr<PendingReelLink> reel = std::make_shared<PendingReelLink>(),
                       std::shared_ptr<PendingChatLink> chat = std::make_shared<PendingChatLink>())
        : AuthController(std::move(repo), nullptr, std::move(cleaner), std::move(reel), std::move(chat)) {}
    void seed(AuthState s) { setState(std::move(s)); }
};

// Fields other than the status keep their defaults. Used as an expected state, this therefore also
// demands that pending data, user and error are gone.
AuthState withStatus(AuthStatus status) {
    AuthState s;
    s.status = status;
    return s;
}

// The phone and the code 111111 reappear in the expected call strings, for example
// verifyOtp:111111:01001234567, so changing them here means changing those rows too.
AuthState otpPending(AuthMode mode = AuthMode::login) {
    AuthState s = withStatus(AuthStatus::otpRequired);
    s.pendingPhone = QStringLiteral("01001234567");
    s.pendingCountry = CountryCode::eg;
    s.pendingMode = mode;
    s.devOtp = QStringLiteral("111111");
    return s;
}

// Built on otpPending, so the phone, country, mode and devOtp are expected to survive the move
// from the code step to the PIN step. The challenge ch-1 is what submitLoginPin must hand to the
// repository.
AuthState pinPending() {
    AuthState s = otpPending();
    s.status = AuthStatus::loginPinRequired;
    s.pendingChallenge = QStringLiteral("ch-1");
    return s;
}

// The pending fields stay empty, so the rows that expect this state also check that a successful
// sign-in clears them.
AuthState signedIn(bool suggestPin = false) {
    AuthState s = withStatus(AuthStatus::authenticated);
    s.user = ScriptedAuthRepository::user();
    s.suggestPin = suggestPin;
    return s;
}

// pinSet decides the PIN suggestion after a verified code: false leads to suggestPin true. After a
// login PIN was accepted, the same false leads to no suggestion, as the row "PIN accepted" shows.
AuthSession sessionOf(bool pinSet) { return AuthSession{ScriptedAuthRepository::user(), pinSet}; }

// Builds a scripted answer that throws a new E made from the copied arguments on each call. The
// return type must be spelled out: a lambda that only throws would deduce void and could not be
// stored as a function returning AuthSession.
template <class E, class... A>
auto thrower(A... args) {
    return [=]() -> AuthSession { throw E(args...); };
}

// One row of the table: script queues the repository's answers, step starts the controller's task,
// and expected and calls are compared afterwards. An empty calls list states that the step must
// not reach the backend.
struct TransitionCase {
    const char* name;
    AuthState from;
    std::function<void(ScriptedAuthRepository&)> script;
    std::function<QCoro::Task<>(AuthController&)> step;
    AuthState expected;
    QStringList calls;
};

TEST(AuthControllerTransitions, Table) {
    const auto refusedOtp = [] {
        AuthState s = otpPending();
        s.errorKey = QStringLiteral("invalid_otp");
        return s;
    }();
    const auto wrongPin = [] {
        AuthState s = pinPending();
        s.errorKey = QStringLiteral("pin_incorrect");
        return s;
    }();
    // A locked PIN keeps the challenge and the PIN status, just like a wrong one; only the error
    // key differs.
    const auto lockedPin = [] {
        AuthState s = pinPending();
        s.errorKey = QStringLiteral("pin_locked");
        return s;
    }();
    // An expired challenge cannot be retried, so the whole pending state is dropped and only the
    // error remains. The same result is expected when a PIN is submitted with no challenge at all,
    // in that case without a backend call.
    const auto expired = [] {
        AuthState s = withStatus(AuthStatus::unauthenticated);
        s.errorKey = QStringLiteral("login_expired");
        return s;
    }();
    const auto frozen = [] {
        AuthState s = withStatus(AuthStatus::unauthenticated);
        s.errorKey = QStringLiteral("account_frozen");
        return s;
    }();
    const auto rateLimited = [] {
        AuthState s = withStatus(AuthStatus::unauthenticated);
        s.errorKey = QStringLiteral("rate_limited");
        return s;
    }();
    const auto requested = [] {
        AuthState s = otpPending();
        s.devOtp = QStringLiteral("482913");
        return s;
    }();
    // Carries no error key although its row starts from staleError, so it checks that moving on to
    // the PIN step clears the invalid_otp left by an earlier attempt.
    const auto pinAsked = [] {
        AuthState s = pinPending();
        return s;
    }();
    const auto staleError = [] {
        AuthState s = otpPending();
        s.errorKey = QStringLiteral("invalid_otp");
        return s;
    }();
    // With no phone to verify against, the controller reports invalid_otp by itself and stays on
    // the code step.
    const auto noPendingPhone = [] {
        AuthState s = withStatus(AuthStatus::otpRequired);
        s.errorKey = QStringLiteral("invalid_otp");
        return s;
    }();

    // Rows are independent of each other, since the loop below builds a new repository and
    // controller for each. Several of them differ only in the exception thrown, which is what
    // picks the next status.
    const TransitionCase cases[] = {
        {"restore with stored tokens", withStatus(AuthStatus::restoring),
         [](ScriptedAuthRepository& r) { r.restoreAnswers.push_back([] { return sessionOf(true); }); },
         [](AuthController& c) { return c.bootstrap(); }, [] { AuthState s = signedIn(); return s; }(),
         {"restoreSession"}},
        {"restore without stored tokens", withStatus(AuthStatus::restoring),
         [](ScriptedAuthRepository& r) { r.restoreAnswers.push_back([] { return std::optional<AuthSession>(); }); },
         [](AuthController& c) { return c.bootstrap(); }, withStatus(AuthStatus::unauthenticated), {"restoreSession"}},
        {"restore out of reach", withStatus(AuthStatus::restoring),
         [](ScriptedAuthRepository& r) {
             // Only this exception type leads to restoreFailed, the status from which a restore
             // can be tried again; compare the next row.
             r.restoreAnswers.push_back([]() -> std::optional<AuthSession> { throw RestoreTransientException(); });
         },
         [](AuthController& c) { return c.bootstrap(); }, withStatus(AuthStatus::restoreFailed), {"restoreSession"}},
        {"restore fails otherwise", withStatus(AuthStatus::restoreFailed),
         [](ScriptedAuthRepository& r) {
             // Any other kind of failure, here a runtime_error, ends as unauthenticated with no
             // error key. The row starts from restoreFailed, so it also covers bootstrap running
             // as a retry.
             r.restoreAnswers.push_back([]() -> std::optional<AuthSession> { throw std::runtime_error("disk"); });
         },
         [](AuthController& c) { return c.bootstrap(); }, withStatus(AuthStatus::unauthenticated), {"restoreSession"}},
        {"code requested", withStatus(AuthStatus::unauthenticated),
         [](ScriptedAuthRepository& r) { r.otpAnswers.push_back([] { return std::optional<QString>(QStringLiteral("482913")); }); },
         [](AuthController& c) { return c.requestOtp(CountryCode::eg, QStringLiteral("01001234567")); }, requested,
         {"requestOtp:01001234567"}},
        {"code request refused", withStatus(AuthStatus::unauthenticated),
         [](ScriptedAuthRepository& r) {
             // The explicit return type is needed for the same reason as in thrower, which cannot
             // be used here because it yields AuthSession answers.
             r.otpAnswers.push_back([]() -> std::optional<QString> { throw AuthException(QStringLiteral("rate_limited")); });
         },
         [](AuthController& c) { return c.requestOtp(CountryCode::eg, QStringLiteral("01001234567")); }, rateLimited,
         {"requestOtp:01001234567"}},
        {"code verified, no PIN set", otpPending(),
         [](ScriptedAuthRepository& r) { r.verifyAnswers.push_back([] { return sessionOf(false); }); },
         [](AuthController& c) { return c.verifyOtp(QStringLiteral("111111")); }, signedIn(true),
         {"verifyOtp:111111:01001234567"}},
        {"code verified, PIN required", staleError,
         [](ScriptedAuthRepository& r) { r.verifyAnswers.push_back(thrower<LoginPinRequired>(QStringLiteral("ch-1"))); },
         [](AuthController& c) { return c.verifyOtp(QStringLiteral("111111")); }, pinAsked,
         {"verifyOtp:111111:01001234567"}},
        {"code refused", otpPending(),
         [](ScriptedAuthRepository& r) { r.verifyAnswers.push_back(thrower<AuthException>(QStringLiteral("invalid_otp"))); },
         [](AuthController& c) { return c.verifyOtp(QStringLiteral("999999")); }, refusedOtp,
         {"verifyOtp:999999:01001234567"}},
        {"code verified without a pending phone", withStatus(AuthStatus::otpRequired), [](ScriptedAuthRepository&) {},
         [](AuthController& c) { return c.verifyOtp(QStringLiteral("111111")); }, noPendingPhone, {}},
        {"code verify fails unexpectedly", otpPending(),
         [](ScriptedAuthRepository& r) { r.verifyAnswers.push_back(thrower<std::runtime_error>("boom")); },
         [](AuthController& c) { return c.verifyOtp(QStringLiteral("111111")); },
         [] { AuthState s = otpPending(); s.errorKey = QStringLiteral("unknown_error"); return s; }(),
         {"verifyOtp:111111:01001234567"}},
        {"PIN accepted", pinPending(),
         [](ScriptedAuthRepository& r) { r.pinAnswers.push_back([] { return sessionOf(false); }); },
         [](AuthController& c) { return c.submitLoginPin(QStringLiteral("123456")); }, signedIn(false),
         {"submitLoginPin:ch-1:123456"}},
        {"PIN wrong", pinPending(),
         [](ScriptedAuthRepository& r) { r.pinAnswers.push_back(thrower<AuthException>(QStringLiteral("pin_incorrect"))); },
         [](AuthController& c) { return c.submitLoginPin(QStringLiteral("000000")); }, wrongPin,
         {"submitLoginPin:ch-1:000000"}},
        {"PIN locked", pinPending(),
         [](ScriptedAuthRepository& r) { r.pinAnswers.push_back(thrower<AuthException>(QStringLiteral("pin_locked"))); },
         [](AuthController& c) { return c.submitLoginPin(QStringLiteral("000000")); }, lockedPin,
         {"submitLoginPin:ch-1:000000"}},
        {"PIN challenge expired", pinPending(),
         [](ScriptedAuthRepository& r) { r.pinAnswers.push_back(thrower<AuthException>(QStringLiteral("login_expired"))); },
         [](AuthController& c) { return c.submitLoginPin(QStringLiteral("123456")); }, expired,
         {"submitLoginPin:ch-1:123456"}},
        {"PIN account frozen", pinPending(),
         [](ScriptedAuthRepository& r) { r.pinAnswers.push_back(thrower<AuthException>(QStringLiteral("account_frozen"))); },
         [](AuthController& c) { return c.submitLoginPin(QStringLiteral("123456")); }, frozen,
         {"submitLoginPin:ch-1:123456"}},
        {"PIN without a challenge", otpPending(), [](ScriptedAuthRepository&) {},
         [](AuthController& c) { return c.submitLoginPin(QStringLiteral("123456")); }, expired, {}},
        {"signed out", signedIn(), [](ScriptedAuthRepository&) {}, [](AuthController& c) { return c.logout(); },
         withStatus(AuthStatus::unauthenticated), {"logout"}},
    };
    // The trace adds the row's name to any failure, as all rows share the same three checks.
    for (const TransitionCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        auto repo = std::make_shared<ScriptedAuthRepository>();
        tc.script(*repo);
        TestAuthController controller(repo);
        controller.seed(tc.from);
        runTask(tc.step(controller));
        EXPECT_EQ(controller.state(), tc.expected);
        EXPECT_EQ(repo->calls, tc.calls);
        // Checked apart from the expected state so that a step that forgets to release the flag,
        // also after an exception, is reported plainly.
        EXPECT_FALSE(controller.state().isSubmitting);
    }
}

// Holds the first restore open at the gate so that the second bootstrap really overlaps it. Only
// one answer is queued at that point, and the call list shows that the repository was asked once.
TEST(AuthController, BootstrapTwiceRestoresOnce) {
    auto repo = std::make_shared<ScriptedAuthRepository>();
    repo->restoreGate.emplace();
    repo->restoreAnswers.push_back([] { return sessionOf(true); });
    TestAuthController controller(repo);
    auto first = test_support::startTask(controller.bootstrap());
    auto second = test_support::startTask(controller.bootstrap());
    EXPECT_TRUE(second->done);  // ignored at once while the first runs
    EXPECT_EQ(controller.state().status, AuthStatus::restoring);
    // Opening the gate lets the first task go on to its scripted answer. The status could not
    // leave restoring before this.
    repo->restoreGate->complete(true);
    ASSERT_TRUE(test_support::spinUntil([&] { return first->done; }));
    EXPECT_EQ(repo->calls, QStringList{QStringLiteral("restoreSession")});
    EXPECT_EQ(controller.state().status, AuthStatus::authenticated);
    // A later Retry restores again.
    repo->restoreGate.reset();
    // The first answer has been consumed, so the retry needs one of its own.
    repo->restoreAnswers.push_back([] { return std::optional<AuthSession>(); });
    runTask(controller.bootstrap());
    EXPECT_EQ(repo->calls.size(), 2);
}

TEST(AuthController, SubmittingIsSetBeforeTheRequestLeaves) {
    // The pages disable their buttons on this flag, so a double press sends once.
    auto repo = std::make_shared<ScriptedAuthRepository>();
    std::vector<bool> seen;
    TestAuthController controller(repo);
    controller.seed(withStatus(AuthStatus::unauthenticated));
    // Records the flag at each state change, in order. The expected sequence true, false means
    // exactly two changes: one before the request and one when it ends.
    controller.addListener([&](const AuthState&, const AuthState& next) { seen.push_back(next.isSubmitting); });
    // This runs inside the repository call, so the check sees the state at the moment the request
    // is made. The captured controller outlives the call because runTask is used in the same
    // scope.
    repo->otpAnswers.push_back([&] {
        EXPECT_TRUE(controller.state().isSubmitting);
        return std::optional<QString>();
    });
    runTask(controller.requestOtp(CountryCode::eg, QStringLiteral("1001234567")));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// A resend goes through the plain requestOtp, which switches the mode from register_ to login. The
// draft must stay in the state all the same, or the later verification would no longer carry the
// registration data.
TEST(AuthController, ResendDuringRegistrationKeepsTheDraft) {
    auto repo = std::make_shared<ScriptedAuthRepository>();
    TestAuthController controller(repo);
    controller.seed(withStatus(AuthStatus::unauthenticated));
    RegistrationDraft draft{QStringLiteral("Mona Adel"), UserType::individual, QStringLiteral("1001234567"), CountryCode::eg};
    // The answers are consumed in order: the registration request gets 222222, the resend gets no
    // code.
    repo->otpAnswers.push_back([] { return std::optional<QString>(QStringLiteral("222222")); });
    repo->otpAnswers.push_back([] { return std::optional<QString>(); });
    repo->verifyAnswers.push_back([] { return sessionOf(true); });
    runTask(controller.requestRegistrationOtp(draft));
    EXPECT_EQ(controller.state().pendingMode, AuthMode::register_);
    runTask(controller.requestOtp(CountryCode::eg, QStringLiteral("1001234567")));
    EXPECT_EQ(controller.state().pendingMode, AuthMode::login);
    EXPECT_EQ(controller.state().pendingDraft, draft);
    EXPECT_EQ(controller.state().devOtp, QStringLiteral("222222"));  // a resend without a code keeps the old one
    runTask(controller.verifyOtp(QStringLiteral("222222")));
    // The repository appends the draft's name only when it receives a draft, so the ending Mona
    // Adel proves that the draft was sent although the mode is login.
    EXPECT_EQ(repo->calls.last(), QStringLiteral("verifyOtp:222222:1001234567:Mona Adel"));
}

// Repeating a step that has nothing left to change must not notify listeners. The counter is
// therefore added after the first dismissal, and the second one has to leave it at 0.
TEST(AuthController, SmallStepsChangeOnlyWhatTheySay) {
    TestAuthController controller(std::make_shared<ScriptedAuthRepository>());
    controller.seed(signedIn(true));
    controller.dismissPinSuggestion();
    EXPECT_FALSE(controller.state().suggestPin);
    const AuthState after = controller.state();
    int changes = 0;
    controller.addListener([&](const AuthState&, const AuthState&) { ++changes; });
    controller.dismissPinSuggestion();
    EXPECT_EQ(changes, 0);
    controller.markIdentityVerified();
    EXPECT_EQ(controller.state().user->kycStatus, KycStatus::verified);
    controller.markIdentityVerified();
    // Two calls, one change: only the first moves kycStatus to verified.
    EXPECT_EQ(changes, 1);
    controller.seed(withStatus(AuthStatus::unauthenticated));
    // Reset after seeding, since replacing the state can reach the listener too. What follows then
    // measures only markIdentityVerified without a user.
    changes = 0;
    controller.markIdentityVerified();
    EXPECT_EQ(changes, 0);
    Q_UNUSED(after);
}

// The root container's wiring of sign-out: module steps in order, failures skipped, then
// the drag-out copies; the refresher's session invalidated; the pending links forgotten.
class SignOutTest : public ::testing::Test {
protected:
    // Builds the container with the auth module's own overrides plus in-memory stores, the
    // scripted repository and three recorded steps. The middle step fails, so each sign-out in
    // this fixture also shows that the steps after a failure still run.
    void SetUp() override {
        repo = std::make_shared<ScriptedAuthRepository>();
        auto steps = std::make_shared<std::vector<SignOutStep>>();
        auto record = [this](QString name, bool fail) {
            return SignOutStep{name, [this, name, fail](di::ProviderContainer&) -> QCoro::Task<void> {
                                   return recordStep(&log, name, fail);
                               }};
        };
        steps->push_back(record(QStringLiteral("deals"), false));
        steps->push_back(record(QStringLiteral("tempIds"), true));
        steps->push_back(record(QStringLiteral("outbox"), false));
        std::vector<di::Override> overrides;
        authModule().addOverrides(AppConfig::developmentDefault(), overrides);
        overrides.push_back(
            authRepositoryProvider.overrideWith([this](di::Ref&) -> std::shared_ptr<AuthRepository> { return repo; }));
        overrides.push_back(protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()));
        overrides.push_back(sessionStorageProvider.overrideWithValue(std::make_shared<MemorySessionStorage>()));
        overrides.push_back(signOutStepsProvider.overrideWithValue(std::shared_ptr<const std::vector<SignOutStep>>(steps)));
        container = std::make_unique<di::ProviderContainer>(std::move(overrides));
        // The notifier is read as a shared pointer and cast down without a check, so
        // authControllerProvider must keep producing an AuthController.
        controller = std::static_pointer_cast<AuthController>(container->read(authControllerProvider.notifier));
    }

    // A static coroutine with its arguments taken by value: they are copied into the coroutine's
    // frame and stay valid even if the lambda that started it is gone. The log pointer refers to
    // the fixture, which outlives the task.
    static QCoro::Task<void> recordStep(QStringList* log, QString name, bool fail) {
        *log << name;
        // The name is logged before the throw, so a failing step still shows up in the log.
        if (fail) throw std::runtime_error("store unreachable");
        co_return;
    }

    // Queues its own restore answer and can therefore be called several times in a test. It also
    // plants what a sign-out has to remove: both pending links and a drag-out copy. The function
    // returns void because gtest's ASSERT macros need that.
    void signIn() {
        repo->restoreAnswers.push_back([] { return sessionOf(true); });
        runTask(controller->bootstrap());
        ASSERT_EQ(controller->state().status, AuthStatus::authenticated);
        container->read(pendingReelLinkProvider)->location = QStringLiteral("/deal/abc");
        container->read(pendingChatLinkProvider)->location = QStringLiteral("/chat/c1");
        QDir().mkpath(DesktopFileDragSource::copiesRoot());
        // The file closes when f goes out of scope, before a sign-out tries to remove the folder.
        QFile f(QDir(DesktopFileDragSource::copiesRoot()).filePath(QStringLiteral("statement.pdf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // Compares the whole log, which is not cleared between sign-outs, so it fits a test in which
    // the steps have run once.
    void expectSignedOutClean() {
        EXPECT_EQ(log, (QStringList{"deals", "tempIds", "outbox"}));
        EXPECT_EQ(controller->state(), withStatus(AuthStatus::unauthenticated));
        EXPECT_FALSE(container->read(pendingReelLinkProvider)->location);
        EXPECT_FALSE(container->read(pendingChatLinkProvider)->location);
        EXPECT_FALSE(QDir(DesktopFileDragSource::copiesRoot()).exists());
        EXPECT_FALSE(container->read(currentUserProvider));
    }

    std::shared_ptr<ScriptedAuthRepository> repo;
    std::unique_ptr<di::ProviderContainer> container;
    std::shared_ptr<AuthController> controller;
    QStringList log;
};

TEST_F(SignOutTest, RunsEveryStepInOrderThenTheCoreCleanUp) {
    signIn();
    // Read before the sign-out; the later comparison with generation + 1 demands that the session
    // is invalidated exactly once.
    const int generation = container->read(tokenRefresherProvider)->generation();
    runTask(controller->logout());
    expectSignedOutClean();
    EXPECT_EQ(container->read(tokenRefresherProvider)->generation(), generation + 1);
    EXPECT_EQ(repo->calls.last(), QStringLiteral("logout"));
}

TEST_F(SignOutTest, FailedDeletionOfTheStoredSessionStillSignsOut) {
    signIn();
    // The repository logs the call and then throws, so the controller has to finish the clean-up
    // and reach unauthenticated despite the exception.
    repo->logoutAnswer = [] { throw ProtectedStoreError("secret service gone"); };
    runTask(controller->logout());
    expectSignedOutClean();
}

// The first half sends the signal while nobody is signed in and expects no step to run; the second
// half repeats it after a sign-in.
TEST_F(SignOutTest, ForcedLogoutCleansOnlyWhenSignedIn) {
    repo->restoreAnswers.push_back([] { return std::optional<AuthSession>(); });
    runTask(controller->bootstrap());
    container->read(forcedLogoutSignalProvider.notifier)->trigger();
    // Gives queued work a chance to run, so that the empty log afterwards says something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.isEmpty());

    signIn();
    container->read(forcedLogoutSignalProvider.notifier)->trigger();
    // The trigger hands back no task to wait for, hence the wait on the status. The clean-up is
    // checked right after it, so the status must change only once the steps are done.
    ASSERT_TRUE(test_support::spinUntil([&] { return controller->state().status == AuthStatus::unauthenticated; }));
    expectSignedOutClean();
    // The refresher already deleted the stored session: the backend is not called.
    EXPECT_FALSE(repo->calls.contains(QStringLiteral("logout")));
}

// Stands for a request whose answer timed out, leaving open whether it took effect. The co_return
// makes the function a coroutine, so the exception travels through the Task instead of leaving the
// call itself.
QCoro::Task<bool> signOutLostAnswer(QString) {
    throw HttpFailure(HttpFailure::Kind::ReceiveTimeout, {}, std::nullopt, {});
    co_return true;
}

// Follows a money key across sign-out and a new sign-in, once for the user's own logout and once
// for a forced one. Both rounds share one container and store, so the intent's last field differs,
// f or o, to keep their keys apart.
TEST_F(SignOutTest, ALostAnswersKeyOutlivesEverySignOutOfItsUser) {
    for (bool forced : {false, true}) {
        SCOPED_TRACE(forced ? "forced" : "own");
        signIn();
        std::shared_ptr<MoneyIntents> intents = container->read(moneyIntentsProvider);
        auto store = std::static_pointer_cast<MemoryProtectedStore>(container->read(protectedStoreProvider));
        const MoneyIntent pay{QStringLiteral("corp-settle"), QStringLiteral("c1"), QStringLiteral("100"), QString::fromLatin1(forced ? "f" : "o")};
        MoneyWrite step(intents);
        const MoneyWriteResult<bool> lost = runTask(step.run<bool>(pay, &signOutLostAnswer));
        EXPECT_TRUE(lost.unknown());
        // The key has to be in the store before the sign-out starts, as the rest of the test
        // relies on reading it back.
        ASSERT_TRUE(test_support::spinUntil([&] { return store->contains(MoneyIntents::storeKeyOf(QStringLiteral("u-1"))); }));
        if (forced) {
            container->read(forcedLogoutSignalProvider.notifier)->trigger();
            ASSERT_TRUE(test_support::spinUntil([&] { return controller->state().status == AuthStatus::unauthenticated; }));
        } else {
            runTask(controller->logout());
        }
        // After the sign-out the key is gone from the running MoneyIntents but its entry for u-1
        // remains in the store.
        EXPECT_TRUE(intents->keptKey(pay).isEmpty());
        EXPECT_TRUE(store->contains(MoneyIntents::storeKeyOf(QStringLiteral("u-1"))));
        // Signed in again: the same withdrawal goes out under the same key.
        signIn();
        // Waits until the kept keys can be asked for again before comparing.
        runTask(intents->ready());
        EXPECT_EQ(intents->keptKey(pay), lost.key);
        // Ends the round signed out, so the next one starts like the first.
        runTask(controller->logout());
    }
}

// Nothing but the controller is driven here; the status and user providers must follow it.
TEST_F(SignOutTest, ControllerIsTheSourceOfTheSignInState) {
    repo->restoreAnswers.push_back([] { return sessionOf(true); });
    runTask(controller->bootstrap());
    EXPECT_EQ(container->read(signInStatusProvider), AuthStatus::authenticated);
    EXPECT_EQ(container->read(currentUserProvider)->userId, QStringLiteral("u-1"));
}

}  // namespace
