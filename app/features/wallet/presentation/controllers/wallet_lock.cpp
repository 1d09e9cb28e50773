/*
 * Runs the device's user check, keeps the wallet's unlocked state with its re-lock timer, and
 * loads and saves two stored wallet flags. The service hands its work to static coroutines that
 * own what they need, so a running check does not depend on the service object. The flag
 * controllers start from a default and replace it when the stored value arrives, guarded by a
 * token that expires with the controller. The providers at the end wire these parts to the stores,
 * the clock and the device check.
 */
#include "app/features/wallet/presentation/controllers/wallet_lock.h"

#include <QTimer>

QCoro::Task<bool> WalletLockService::isSupported() { return supported(check_); }

// Takes the shared pointer by value, so the coroutine frame keeps the authenticator alive while it
// is suspended.
QCoro::Task<bool> WalletLockService::supported(std::shared_ptr<platform::DeviceAuthenticator> check) {
    try {
        auto t = check->isSupported();
        co_return co_await std::move(t);
    } catch (...) {
        // Catches a failure to start the query as well as one reported while waiting.
        co_return false;
    }
}

QCoro::Task<WalletAuthResult> WalletLockService::authenticateDetailed(QString reason, QString cancelLabel, QString title) {
    return detailed(check_, platform::DeviceAuthPrompt{std::move(reason), std::move(cancelLabel), std::move(title), true});
}

QCoro::Task<bool> WalletLockService::authenticate(QString reason, QString cancelLabel, QString title) {
    return passed(check_, platform::DeviceAuthPrompt{std::move(reason), std::move(cancelLabel), std::move(title), true});
}

QCoro::Task<bool> WalletLockService::passed(std::shared_ptr<platform::DeviceAuthenticator> check, platform::DeviceAuthPrompt prompt) {
    auto t = detailed(std::move(check), std::move(prompt));
    const WalletAuthResult r = co_await std::move(t);
    // Both a failed check and an error become false here; a caller that needs the error code uses
    // authenticateDetailed.
    co_return r.outcome == WalletAuthOutcome::success;
}

QCoro::Task<WalletAuthResult> WalletLockService::detailed(std::shared_ptr<platform::DeviceAuthenticator> check,
                                                          platform::DeviceAuthPrompt prompt) {
    // Set here whatever the caller put in the prompt, so the first attempt is biometric.
    prompt.biometricOnly = true;
    // The prompt is passed by copy because a second attempt may need it again.
    auto first = attempt(check, prompt);
    const WalletAuthResult r = co_await std::move(first);
    // Success and a plain failed check are both final; only an error can lead to the passcode
    // attempt.
    if (r.outcome != WalletAuthOutcome::error) co_return r;
    static const QStringList kPasscodeRetry{QStringLiteral("NotEnrolled"), QStringLiteral("NotAvailable"),
                                            QStringLiteral("LockedOut"), QStringLiteral("PermanentlyLockedOut")};
    // NotEnrolled, for instance, goes on to the second attempt, while "unknown" is returned as it
    // is.
    if (!kPasscodeRetry.contains(r.errorCode)) co_return r;
    prompt.biometricOnly = false;
    auto second = attempt(check, prompt);
    co_return co_await std::move(second);
}

// Turns every exception into a result, which lets detailed() decide on a retry by looking at the
// outcome alone.
QCoro::Task<WalletAuthResult> WalletLockService::attempt(std::shared_ptr<platform::DeviceAuthenticator> check,
                                                         platform::DeviceAuthPrompt prompt) {
    try {
        auto t = check->authenticate(std::move(prompt));
        const bool ok = co_await std::move(t);
        co_return WalletAuthResult{ok ? WalletAuthOutcome::success : WalletAuthOutcome::failed, QString()};
    } catch (const platform::PlatformError& e) {
        co_return WalletAuthResult{WalletAuthOutcome::error, e.code()};
    } catch (...) {
        co_return WalletAuthResult{WalletAuthOutcome::error, QStringLiteral("unknown")};
    }
}

QtWalletClock::QtWalletClock() : host_(std::make_unique<QObject>()) {}
// Destroying the host deletes the timers still parented to it, so none of them fires after the
// clock is gone.
QtWalletClock::~QtWalletClock() = default;

int QtWalletClock::startTimer(int ms, std::function<void()> fire) {
    // Ids start at 1, which leaves 0 free for WalletUnlockController to mean that no timer is
    // running.
    const int id = ++nextId_;
    auto* timer = new QTimer(host_.get());
    timer->setSingleShot(true);
    timers_[id] = timer;
    QObject::connect(timer, &QTimer::timeout, host_.get(), [this, id, fire = std::move(fire)] {
        // The entry is dropped before the callback runs, so the callback may start a new timer or
        // cancel this id again without harm.
        cancelTimer(id);
        fire();
    });
    timer->start(ms);
    return id;
}

void QtWalletClock::cancelTimer(int id) {
    const auto it = timers_.find(id);
    // An id that has fired or was cancelled before is ignored.
    if (it == timers_.end()) return;
    // This also runs inside the timer's own timeout signal, where deleting the sender at once is
    // not allowed. Deletion waits for the event loop, and the stop below keeps the timer from
    // firing until then.
    it->second->deleteLater();
    static_cast<QTimer*>(it->second)->stop();
    timers_.erase(it);
}

WalletLockEnabledController::WalletLockEnabledController(std::shared_ptr<WalletPreferencesStore> store)
    : di::StateNotifier<bool>(false), store_(std::move(store)) {
    // Not awaited: the constructor returns with the default state and the stored flag arrives
    // later.
    load(this, aliveToken(), store_);
}

QCoro::Task<> WalletLockEnabledController::load(WalletLockEnabledController* self, std::weak_ptr<void> alive,
                                                std::shared_ptr<WalletPreferencesStore> store) {
    auto t = store->readWalletLockEnabled();
    const std::optional<bool> stored = co_await std::move(t);
    // The token must be tested before self is touched, since the controller may have gone during
    // the read. With nothing stored the default stays.
    if (alive.expired() || !stored) co_return;
    self->setState(*stored);
}

QCoro::Task<> WalletLockEnabledController::set(bool value) {
    // Watchers see the new value before the write starts; the returned task covers only the write.
    setState(value);
    return store_->writeWalletLockEnabled(value);
}

BalanceVisibilityController::BalanceVisibilityController(std::shared_ptr<WalletPreferencesStore> store)
    : di::StateNotifier<bool>(true), store_(std::move(store)) {
    load(this, aliveToken(), store_);
}

QCoro::Task<> BalanceVisibilityController::load(BalanceVisibilityController* self, std::weak_ptr<void> alive,
                                                std::shared_ptr<WalletPreferencesStore> store) {
    auto t = store->readBalanceVisible();
    const std::optional<bool> stored = co_await std::move(t);
    // As in the other load, no stored value leaves the default, here balances shown.
    if (alive.expired() || !stored) co_return;
    self->setState(*stored);
}

void BalanceVisibilityController::toggle() {
    // Computed once, so the state and the stored flag get the same value.
    const bool next = !state();
    setState(next);
    store_->writeBalanceVisible(next);
}

WalletUnlockController::WalletUnlockController(std::shared_ptr<WalletClock> clock)
    : di::StateNotifier<bool>(false), clock_(std::move(clock)) {}

WalletUnlockController::~WalletUnlockController() {
    // The clock is shared and may outlive this controller, so the pending timer has to be
    // withdrawn.
    if (timer_) clock_->cancelTimer(timer_);
}

void WalletUnlockController::unlock() {
    setState(true);
    restart();
}

void WalletUnlockController::touch() {
    // A press while locked does nothing; it must not unlock the wallet or start a timer.
    if (state()) restart();
}

void WalletUnlockController::lock() {
    if (timer_) clock_->cancelTimer(std::exchange(timer_, 0));
    // Locking twice sets the state only once.
    if (state()) setState(false);
}

// Replaces the running timer, so a full period starts again: unlocked at 0 s and touched at 100 s,
// the wallet locks at 220 s.
void WalletUnlockController::restart() {
    if (timer_) clock_->cancelTimer(std::exchange(timer_, 0));
    // The clock outlives the timer's owner only through this token.
    std::weak_ptr<void> alive = aliveToken();
    timer_ = clock_->startTimer(kRelockMs, [this, alive] {
        if (alive.expired()) return;
        // This timer has already fired, so its id is forgotten first and lock() has nothing to
        // cancel.
        timer_ = 0;
        lock();
    });
}

const di::Provider<std::shared_ptr<WalletClock>> walletClockProvider{
    "walletClockProvider", [](di::Ref&) -> std::shared_ptr<WalletClock> { return std::make_shared<QtWalletClock>(); }};

const di::Provider<std::shared_ptr<WalletLockService>> walletLockServiceProvider{
    "walletLockServiceProvider",
    [](di::Ref& ref) { return std::make_shared<WalletLockService>(ref.watch(platform::deviceAuthenticatorProvider)); }};

const di::StateNotifierProvider<WalletLockEnabledController> walletLockEnabledProvider{
    "walletLockEnabledProvider",
    [](di::Ref& ref) { return std::make_shared<WalletLockEnabledController>(ref.watch(walletPreferencesStoreProvider)); }};

const di::StateNotifierProvider<BalanceVisibilityController> balanceVisibilityProvider{
    "balanceVisibilityProvider",
    [](di::Ref& ref) { return std::make_shared<BalanceVisibilityController>(ref.watch(walletPreferencesStoreProvider)); }};

// The clock comes from its provider, so overriding walletClockProvider is enough to control when
// the wallet locks.
const di::StateNotifierProvider<WalletUnlockController> walletUnlockedProvider{
    "walletUnlockedProvider",
    [](di::Ref& ref) { return std::make_shared<WalletUnlockController>(ref.watch(walletClockProvider)); }};
