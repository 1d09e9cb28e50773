#pragma once

#include <QDateTime>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/core/di/async_value.h"
#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"
#include "app/features/vault/data/vault_providers.h"

// Time and one-shot timers for the vault lock; tests hand in a clock they move by hand.
class VaultClock {
public:
    virtual ~VaultClock() = default;
    virtual qint64 nowMs() const = 0;
    virtual int startTimer(qint64 ms, std::function<void()> fire) = 0;
    virtual void cancelTimer(int id) = 0;
};

class QtVaultClock : public VaultClock {
public:
    QtVaultClock();
    ~QtVaultClock() override;
    qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
    int startTimer(qint64 ms, std::function<void()> fire) override;
    void cancelTimer(int id) override;

private:
    std::unique_ptr<QObject> host_;
    std::map<int, QObject*> timers_;
    int nextId_ = 0;
};

// Whether the vault is open, one for the whole run. It closes again 300 s after the last
// activity on a vault screen; time spent away from the application counts towards those
// 300 s, so the rule is the same whether the user was idle, away, or both.
class VaultUnlockController : public di::StateNotifier<bool> {
public:
    static constexpr qint64 kIdleMs = 300000;
    explicit VaultUnlockController(std::shared_ptr<VaultClock> clock);
    ~VaultUnlockController() override;

    void unlock();
    void lock();
    // Activity (a pointer or key going down on a guarded screen).
    void touch();
    // A place that must not be locked under (a system dialog); released by `release`.
    void hold();
    void release();
    void wentAway();
    void cameBack();

    int holds() const { return holds_; }
    bool timerRunning() const { return timer_ != 0; }

private:
    void restart(qint64 ms = kIdleMs);
    void fired();

    std::shared_ptr<VaultClock> clock_;
    int timer_ = 0;
    std::optional<qint64> awaySince_;
    qint64 lastActivity_ = 0;
    int holds_ = 0;
};

// The lock settings as stored on the server.
class VaultLockController : public di::StateNotifier<di::AsyncValue<VaultLock>> {
public:
    explicit VaultLockController(std::shared_ptr<VaultRepository> repo);
    // Loads again, keeping the old value while it runs.
    QCoro::Task<> reload();
    // Stores new settings; a failure reaches the caller and the value stays.
    QCoro::Task<> save(bool enabled, std::optional<QString> method, std::optional<QString> pin);

private:
    static QCoro::Task<> loadInto(VaultLockController* self, std::weak_ptr<void> alive,
                                  std::shared_ptr<VaultRepository> repo);
    std::shared_ptr<VaultRepository> repo_;
};

extern const di::Provider<std::shared_ptr<VaultClock>> vaultClockProvider;

extern const di::StateNotifierProvider<VaultUnlockController> vaultUnlockedProvider;

extern const di::StateNotifierProvider<VaultLockController> vaultLockProvider;
