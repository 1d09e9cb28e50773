/*
 * Drives the sign-in state from start-up to sign-out and wires the controller to its
 * collaborators. A code request leads to otpRequired, a verified code leads to authenticated or
 * loginPinRequired, and the PIN completes the latter. Steps that await the repository check an
 * alive token before touching members again, since the controller may be destroyed during the
 * wait. Logout, a forced logout and the refusal of a stored session meet in finishSignOut, which
 * runs the cleaner assembled here and then publishes unauthenticated.
 */
#include "app/features/auth/presentation/controllers/auth_controller.h"

#include "app/core/desktop/desktop_file_drag_source.h"
#include "app/core/money/money_intents.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/observability/client_error_reporter.h"
#include "app/core/session/sign_out_steps.h"
#include "app/features/auth/data/auth_exceptions.h"
#include "app/features/auth/data/auth_repository_provider.h"

QCoro::Task<> FeatureCacheCleaner::clearUserScopedCaches() { co_await runSteps(steps_); }

// The steps arrive by value, so this coroutine's frame owns the closures even if the cleaner is
// released during a wait. The try covers both a step that throws when called and one whose task
// fails later: with three steps and a failing second, the first and third still complete.
QCoro::Task<> FeatureCacheCleaner::runSteps(std::vector<Step> steps) {
    for (const Step& step : steps) {
        try {
            auto task = step();
            co_await std::move(task);
        } catch (...) {
            // One failing store must not keep the next user's data from being wiped.
        }
    }
}

AuthController::AuthController(std::shared_ptr<AuthRepository> repository, std::shared_ptr<TokenRefresher> refresher,
                               std::shared_ptr<SessionFeatureCacheCleaner> cleaner,
                               std::shared_ptr<PendingReelLink> pendingReel,
                               std::shared_ptr<PendingChatLink> pendingChat)
    : di::StateNotifier<AuthState>(AuthState::initial()),
      repository_(std::move(repository)),
      refresher_(std::move(refresher)),
      cleaner_(std::move(cleaner)),
      pendingReel_(std::move(pendingReel)),
      pendingChat_(std::move(pendingChat)) {}

// Starts from a default state, so publishing the result drops pending phone, draft, challenge,
// error and user unless the caller sets them again.
AuthState AuthController::fresh(AuthStatus status) {
    AuthState s;
    s.status = status;
    return s;
}

// Publishes up to three states: restoring, then the stored user if there is one, then the outcome
// of the restore. A second call while one is running returns at once without waiting for the
// first. The local shared pointer keeps the repository alive across both waits even if the
// controller goes away.
QCoro::Task<> AuthController::bootstrap() {
    if (restoring_) co_return;
    restoring_ = true;
    std::weak_ptr<void> alive = aliveToken();
    auto repository = repository_;
    setState(fresh(AuthStatus::restoring));
    // The stored session's home shows at once; the restore confirms it behind the home.
    std::optional<AuthUser> stored;
    // A store that throws counts as holding no session; the restore below still decides the
    // outcome.
    try {
        auto task = repository->storedSession();
        stored = co_await std::move(task);
    } catch (...) {
    }
    if (alive.expired()) co_return;
    if (stored) {
        AuthState s = fresh(AuthStatus::authenticated);
        s.user = stored;
        setState(std::move(s));
    }
    std::optional<AuthSession> session;
    // The outcome is recorded here and acted on after the handlers, because co_await is not
    // allowed inside a catch block and the refused case has to await finishSignOut.
    AuthStatus next = AuthStatus::unauthenticated;
    try {
        auto task = repository->restoreSession();
        session = co_await std::move(task);
        if (session) next = AuthStatus::authenticated;
    } catch (const RestoreTransientException&) {
        next = AuthStatus::restoreFailed;
    } catch (...) {
        next = AuthStatus::unauthenticated;
    }
    if (alive.expired()) co_return;
    // Cleared before the outcome is published, so a listener that reacts to restoreFailed can call
    // bootstrap again without being turned away.
    restoring_ = false;
    if (stored) {
        // Signed out meanwhile (by the user or a refused refresh): that stands.
        if (state().status != AuthStatus::authenticated) co_return;
        if (next == AuthStatus::unauthenticated) {
            // A refused session ends as a forced sign-out: what the home read of it goes too.
            co_await finishSignOut();
            co_return;
        }
    }
    // The home is already showing, so just the user is replaced and whatever else changed in the
    // state during the restore is kept.
    if (next == AuthStatus::authenticated && stored) {
        AuthState::Changes c;
        c.user = session->user;
        setState(state().copyWith(c));
        co_return;
    }
    AuthState s = fresh(next);
    if (session) s.user = session->user;
    setState(std::move(s));
}

QCoro::Task<> AuthController::requestOtp(CountryCode country, QString phone) {
    co_await request(country, std::move(phone), AuthMode::login, std::nullopt);
}

QCoro::Task<> AuthController::requestRegistrationOtp(RegistrationDraft draft) {
    co_await request(draft.country, draft.phone, AuthMode::register_, draft);
}

// Shared by login and registration, which differ in the mode and the draft. A failure keeps the
// current status and adds an error key, so the form stays where it is; success moves to
// otpRequired and stores the phone and country that verifyOtp needs.
QCoro::Task<> AuthController::request(CountryCode country, QString phone, AuthMode mode,
                                      std::optional<RegistrationDraft> draft) {
    std::weak_ptr<void> alive = aliveToken();
    auto repository = repository_;
    AuthState::Changes start;
    start.isSubmitting = true;
    start.clearError = true;
    setState(state().copyWith(start));
    std::optional<QString> devOtp;
    // Both handlers just note the code, which leaves one place after the wait to check that the
    // controller still exists before the state is touched.
    std::optional<QString> failure;
    try {
        auto task = repository->requestOtp(country, phone);
        devOtp = co_await std::move(task);
    } catch (const AuthException& e) {
        failure = e.code();
    } catch (...) {
        failure = QStringLiteral("unknown_error");
    }
    if (alive.expired()) co_return;
    AuthState::Changes c;
    c.isSubmitting = false;
    if (failure) {
        c.errorKey = failure;
    } else {
        c.status = AuthStatus::otpRequired;
        c.pendingPhone = phone;
        c.pendingCountry = country;
        c.pendingMode = mode;
        c.devOtp = devOtp;
        if (draft) c.pendingDraft = draft;
    }
    setState(state().copyWith(c));
}

// Needs the phone and country left by a successful request; without them it reports invalid_otp
// and never reaches the repository. The call has three outcomes: a session, a PIN challenge, or an
// error code that leaves the status unchanged so another code can be entered.
QCoro::Task<> AuthController::verifyOtp(QString code) {
    if (!state().pendingPhone || !state().pendingCountry) {
        AuthState::Changes c;
        c.errorKey = QStringLiteral("invalid_otp");
        setState(state().copyWith(c));
        co_return;
    }
    std::weak_ptr<void> alive = aliveToken();
    auto repository = repository_;
    AuthState::Changes start;
    start.isSubmitting = true;
    start.clearError = true;
    setState(state().copyWith(start));
    // A copy, because the state can be replaced while the repository is awaited and the arguments
    // are taken from inside it.
    const AuthState before = state();
    std::optional<AuthSession> session;
    std::optional<QString> challenge;
    QString failure;
    try {
        auto task = repository->verifyOtp(code, *before.pendingCountry, before.pendingDraft, *before.pendingPhone);
        session = co_await std::move(task);
    } catch (const LoginPinRequired& e) {
        challenge = e.challenge();
    } catch (const AuthException& e) {
        failure = e.code();
    } catch (...) {
        failure = QStringLiteral("unknown_error");
    }
    if (alive.expired()) co_return;
    if (session) {
        // A fresh state drops the pending phone, draft and development code. The PIN suggestion
        // follows the session: pinSet false gives suggestPin true.
        AuthState s = fresh(AuthStatus::authenticated);
        s.user = session->user;
        s.suggestPin = !session->pinSet;
        setState(std::move(s));
        co_return;
    }
    AuthState::Changes c;
    c.isSubmitting = false;
    if (challenge) {
        // Going through copyWith keeps the pending country, which submitLoginPin requires together
        // with the challenge.
        c.status = AuthStatus::loginPinRequired;
        c.pendingChallenge = challenge;
        c.clearError = true;
    } else {
        c.errorKey = failure;
    }
    setState(state().copyWith(c));
}

// Second half of a login whose code was accepted but which also needs a PIN. Without a challenge
// and country there is nothing to continue, so the user is sent back to the start with
// login_expired.
QCoro::Task<> AuthController::submitLoginPin(QString pin) {
    if (!state().pendingChallenge || !state().pendingCountry) {
        AuthState s = fresh(AuthStatus::unauthenticated);
        s.errorKey = QStringLiteral("login_expired");
        setState(std::move(s));
        co_return;
    }
    std::weak_ptr<void> alive = aliveToken();
    auto repository = repository_;
    AuthState::Changes start;
    start.isSubmitting = true;
    start.clearError = true;
    setState(state().copyWith(start));
    const QString challenge = *state().pendingChallenge;
    const CountryCode country = *state().pendingCountry;
    std::optional<AuthSession> session;
    QString failure;
    try {
        auto task = repository->submitLoginPin(challenge, country, pin);
        session = co_await std::move(task);
    } catch (const AuthException& e) {
        failure = e.code();
    } catch (...) {
        failure = QStringLiteral("unknown_error");
    }
    if (alive.expired()) co_return;
    if (session) {
        AuthState s = fresh(AuthStatus::authenticated);
        s.user = session->user;
        setState(std::move(s));
        co_return;
    }
    // These two codes end the attempt: the fresh state discards the challenge and returns to the
    // start with the reason shown. Another code, such as pin_incorrect, falls through and keeps
    // loginPinRequired with the same challenge, so the PIN can be entered again.
    if (failure == QStringLiteral("login_expired") || failure == QStringLiteral("account_frozen")) {
        AuthState s = fresh(AuthStatus::unauthenticated);
        s.errorKey = failure;
        setState(std::move(s));
        co_return;
    }
    AuthState::Changes c;
    c.isSubmitting = false;
    c.errorKey = failure;
    setState(state().copyWith(c));
}

void AuthController::cancelOtp() { setState(fresh(AuthStatus::unauthenticated)); }

void AuthController::dismissPinSuggestion() {
    if (!state().suggestPin) return;
    AuthState::Changes c;
    c.suggestPin = false;
    setState(state().copyWith(c));
}

// Updates the local copy of the user without asking the repository. It publishes nothing when
// nobody is signed in or the status is already verified, so listeners are not woken for no change.
void AuthController::markIdentityVerified() {
    if (!state().user || state().user->kycStatus == KycStatus::verified) return;
    AuthUser::Changes u;
    u.kycStatus = KycStatus::verified;
    AuthState::Changes c;
    c.user = state().user->copyWith(u);
    setState(state().copyWith(c));
}

// The refresher is told before the first wait, then the repository, then the local clean-up runs.
// The state stays as it was until finishSignOut publishes the last step.
QCoro::Task<> AuthController::logout() {
    std::weak_ptr<void> alive = aliveToken();
    auto repository = repository_;
    if (refresher_) refresher_->invalidateSession();
    try {
        auto task = repository->logout();
        co_await std::move(task);
    } catch (...) {
        // The stored session could not be deleted; the sign-out on this device still
        // completes, so the next user never sees this one's data.
    }
    if (alive.expired()) co_return;
    co_await finishSignOut();
}

// Skips the refresher and repository calls that logout makes. The early return keeps a signal that
// arrives after sign-out from running the clean-up again.
QCoro::Task<> AuthController::onForcedLogout() {
    if (state().status == AuthStatus::unauthenticated) co_return;
    co_await finishSignOut();
}

// The status changes last because the router follows it: the sign-in page must not appear while
// the previous user's caches are still being wiped. Pending links are reset before it too, so the
// next sign-in cannot open a page meant for this user.
QCoro::Task<> AuthController::finishSignOut() {
    std::weak_ptr<void> alive = aliveToken();
    auto cleaner = cleaner_;
    if (cleaner) {
        auto task = cleaner->clearUserScopedCaches();
        co_await std::move(task);
    }
    if (alive.expired()) co_return;
    if (pendingReel_) pendingReel_->location.reset();
    if (pendingChat_) pendingChat_->location.reset();
    setState(fresh(AuthStatus::unauthenticated));
}

namespace {
// Taking the step by value lets this frame own it once the caller's temporary is gone. Standard
// exceptions are reported and others are dropped; either way nothing is left in the outer task,
// which nobody reads.
QCoro::Task<> runAuthStepGuarded(QCoro::Task<> step) {
    try {
        co_await std::move(step);
    } catch (const std::exception& e) {
        ClientErrorReporter::report(e, QString(), ClientErrorReporter::Kind::Framework);
    } catch (...) {
    }
}
}  // namespace

void startAuthStep(QCoro::Task<> step) { runAuthStepGuarded(std::move(step)); }

namespace {
// The function object is a parameter by value, so it stays alive in this frame while its task is
// suspended; a lambda coroutine reads its captures from that object.
QCoro::Task<> runSignOutStep(std::function<QCoro::Task<void>(di::ProviderContainer&)> run,
                             di::ProviderContainer* container, std::weak_ptr<void> alive) {
    if (alive.expired()) co_return;
    auto task = run(*container);
    co_await std::move(task);
}
// The signed-out user's money intents go with the session; the stored keys of lost answers stay
// for that user's next sign-in, so the same payment then goes out under the same key.
QCoro::Task<> clearMoneyIntentsStep(di::ProviderContainer* container, std::weak_ptr<void> alive) {
    if (alive.expired()) co_return;
    // The session's message bars (a money word among them) go with it.
    AppSnackHost::dismissEverywhere();
    // Holding the shared pointer keeps the intents alive until the clearing has finished.
    std::shared_ptr<MoneyIntents> intents = container->read(moneyIntentsProvider);
    auto task = intents->clear();
    co_await std::move(task);
}
// The session's sheets and dialogs close unanswered: nothing of this user stays over the
// sign-in page, and nobody can answer them there. Again at the end, for one a step's wait let open.
QCoro::Task<> closeSessionSurfacesStep() {
    ModalOverlay::endSession();
    co_return;
}
QCoro::Task<> removeDragCopiesStep() {
    DesktopFileDragSource::removeCopies();
    co_return;
}
}  // namespace

// Fixes the order of the clean-up. With two module steps the list has six entries: close surfaces,
// the two module steps in order, money intents, drag copies, close surfaces again. A null module
// list simply adds none.
std::shared_ptr<SessionFeatureCacheCleaner> buildSessionFeatureCacheCleaner(di::Ref& ref) {
    const auto& moduleSteps = ref.watch(signOutStepsProvider);
    di::ProviderContainer* container = &ref.container();
    // The steps hold a raw container pointer and may run long after this build, so those that use
    // it test this token first and do nothing once it has expired.
    std::weak_ptr<void> alive = ref.buildToken();
    std::vector<FeatureCacheCleaner::Step> steps;
    steps.push_back([] { return closeSessionSurfacesStep(); });
    if (moduleSteps) {
        for (const SignOutStep& s : *moduleSteps) {
            auto run = s.run;
            steps.push_back([run, container, alive] { return runSignOutStep(run, container, alive); });
        }
    }
    steps.push_back([container, alive] { return clearMoneyIntentsStep(container, alive); });
    steps.push_back([] { return removeDragCopiesStep(); });
    steps.push_back([] { return closeSessionSurfacesStep(); });
    return std::make_shared<FeatureCacheCleaner>(std::move(steps));
}

std::shared_ptr<AuthController> buildAuthController(di::Ref& ref) {
    auto controller = std::make_shared<AuthController>(
        ref.watch(authRepositoryProvider), ref.watch(tokenRefresherProvider), ref.watch(sessionFeatureCacheCleanerProvider),
        ref.read(pendingReelLinkProvider), ref.read(pendingChatLinkProvider));
    // The listener holds a weak pointer, so the subscription does not keep the controller alive
    // and a late signal finds nothing to call.
    std::weak_ptr<AuthController> weak = controller;
    auto subscription = std::make_shared<di::Subscription>(ref.container().listen<int>(
        forcedLogoutSignalProvider, [weak](const int* previous, const int&) {
            // No previous value means this is the first reading of the signal and not a change, so
            // it must not sign anyone out.
            if (!previous) return;
            if (auto c = weak.lock()) startAuthStep(c->onForcedLogout());
        }));
    ref.onDispose([subscription] { subscription->close(); });
    return controller;
}

const di::Provider<std::shared_ptr<SessionFeatureCacheCleaner>> sessionFeatureCacheCleanerProvider{
    "sessionFeatureCacheCleanerProvider", buildSessionFeatureCacheCleaner};

const di::StateNotifierProvider<AuthController> authControllerProvider{"authControllerProvider",
                                                                             buildAuthController};

const di::Provider<std::optional<AuthUser>> currentUserProvider{
    "currentUserProvider",
    [](di::Ref& ref) -> std::optional<AuthUser> { return ref.watch(authControllerProvider).user; }};
