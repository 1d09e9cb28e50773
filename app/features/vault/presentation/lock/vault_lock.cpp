/*
 * Keeps the vault's open or closed state on a one-shot idle timer, and loads and saves the lock
 * settings through the repository. Unlocking and activity stamp the time and restart the timer.
 * When it fires the vault closes, except that a hold starts the timer again and time away leaves
 * the decision to the return. The settings have their own controller, whose coroutines check that
 * it is still alive after each wait.
 */
#include "app/features/vault/presentation/lock/vault_lock.h"

#include <QTimer>

QtVaultClock::QtVaultClock() : host_(std::make_unique<QObject>()) {}
QtVaultClock::~QtVaultClock() = default;

int QtVaultClock::startTimer(qint64 ms, std::function<void()> fire) {
    // Ids begin at 1, which leaves 0 free to mean "no timer" in the unlock controller.
    const int id = ++nextId_;
    auto* t = new QTimer(host_.get());
    t->setSingleShot(true);
    t->setTimerType(Qt::VeryCoarseTimer);
    QObject::connect(t, &QTimer::timeout, host_.get(), [this, id, fire = std::move(fire)] {
        auto it = timers_.find(id);
        if (it == timers_.end()) return;
        // The running callback belongs to this timer's connection, so the timer is deleted later,
        // from the event loop. Its entry goes before fire() runs, because fire() may start a new
        // timer.
        it->second->deleteLater();
        timers_.erase(it);
        fire();
    });
    timers_[id] = t;
    t->start(int(std::min<qint64>(ms, std::numeric_limits<int>::max())));
    return id;
}

void QtVaultClock::cancelTimer(int id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    it->second->deleteLater();
    timers_.erase(it);
}

VaultUnlockController::VaultUnlockController(std::shared_ptr<VaultClock> clock)
    : di::StateNotifier<bool>(false), clock_(std::move(clock)) {}

VaultUnlockController::~VaultUnlockController() {
    if (timer_) clock_->cancelTimer(timer_);
}

void VaultUnlockController::unlock() {
    if (!state()) setState(true);
    lastActivity_ = clock_->nowMs();
    restart();
}

void VaultUnlockController::lock() {
    if (timer_) clock_->cancelTimer(timer_);
    timer_ = 0;
    if (state()) setState(false);
}

void VaultUnlockController::touch() {
    if (!state()) return;
    lastActivity_ = clock_->nowMs();
    restart();
}

void VaultUnlockController::hold() { ++holds_; }

void VaultUnlockController::release() {
    if (holds_ > 0) --holds_;
    // The last release counts as activity and gives an open vault the full 300 s again.
    if (holds_ == 0) touch();
}

void VaultUnlockController::wentAway() {
    if (!awaySince_) awaySince_ = clock_->nowMs();
}

void VaultUnlockController::cameBack() {
    // The away mark is cleared even when a hold or a closed vault ends the call early. Idle time
    // counts from the last activity, not from leaving: active at 0 s, away at 100 s and back at
    // 250 s restarts the timer with 50 s; back at 310 s locks.
    const std::optional<qint64> since = std::exchange(awaySince_, std::nullopt);
    if (holds_ != 0 || !since || !state()) return;
    const qint64 idle = clock_->nowMs() - lastActivity_;
    if (idle >= kIdleMs) {
        lock();
        return;
    }
    restart(kIdleMs - idle);
}

void VaultUnlockController::restart(qint64 ms) {
    if (timer_) clock_->cancelTimer(timer_);
    timer_ = clock_->startTimer(ms, [this] { fired(); });
}

void VaultUnlockController::fired() {
    timer_ = 0;
    if (holds_ > 0) {
        restart();
        return;
    }
    if (!awaySince_) lock();
    // Away: the return decides.
}

VaultLockController::VaultLockController(std::shared_ptr<VaultRepository> repo)
    : di::StateNotifier<di::AsyncValue<VaultLock>>(di::AsyncValue<VaultLock>::loading()), repo_(std::move(repo)) {
    loadInto(this, aliveToken(), repo_);
}

QCoro::Task<> VaultLockController::reload() {
    setState(di::AsyncValue<VaultLock>::loading(state().data()));
    auto t = loadInto(this, aliveToken(), repo_);
    co_await std::move(t);
}

QCoro::Task<> VaultLockController::loadInto(VaultLockController* self, std::weak_ptr<void> alive,
                                            std::shared_ptr<VaultRepository> repo) {
    try {
        auto t = repo->lockStatus();
        VaultLock lock = co_await std::move(t);
        // The controller may be gone after the wait, so self is touched only once the token shows
        // it is alive.
        if (alive.expired()) co_return;
        self->setState(di::AsyncValue<VaultLock>::data(lock));
    } catch (const std::exception& e) {
        if (alive.expired()) co_return;
        self->setState(di::AsyncValue<VaultLock>::error(std::current_exception(), QString::fromUtf8(e.what()),
                                                        self->state().data()));
    }
}

QCoro::Task<> VaultLockController::save(bool enabled, std::optional<QString> method, std::optional<QString> pin) {
    std::weak_ptr<void> alive = aliveToken();
    auto t = repo_->setLock(enabled, std::move(method), std::move(pin));
    VaultLock lock = co_await std::move(t);
    if (alive.expired()) co_return;
    setState(di::AsyncValue<VaultLock>::data(lock));
}

const di::Provider<std::shared_ptr<VaultClock>> vaultClockProvider{
    "vaultClockProvider", [](di::Ref&) -> std::shared_ptr<VaultClock> { return std::make_shared<QtVaultClock>(); }};

const di::StateNotifierProvider<VaultUnlockController> vaultUnlockedProvider{
    "vaultUnlockedProvider",
    [](di::Ref& ref) { return std::make_shared<VaultUnlockController>(ref.read(vaultClockProvider)); }};

const di::StateNotifierProvider<VaultLockController> vaultLockProvider{
    "vaultLockProvider",
    [](di::Ref& ref) { return std::make_shared<VaultLockController>(ref.watch(vaultRepositoryProvider)); }};
