#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>

#include "app/core/di/provider_container.h"
#include "app/features/wallet/data/wallet_providers.h"
#include "app/platform/platform_providers.h"

enum class WalletAuthOutcome { success, failed, error };

struct WalletAuthResult {
    WalletAuthOutcome outcome = WalletAuthOutcome::failed;
    QString errorCode;  // for `error`: the platform's code, "unknown" otherwise
    bool operator==(const WalletAuthResult&) const = default;
};

// The device's own check as the wallet, the money-exit prompt and the vault use it.
class WalletLockService {
public:
    explicit WalletLockService(std::shared_ptr<platform::DeviceAuthenticator> check) : check_(std::move(check)) {}
    // False when the device offers no check or asking fails.
    QCoro::Task<bool> isSupported();
    // Biometrics first; when those are missing or locked, once more accepting the device
    // passcode. Never fails.
    QCoro::Task<WalletAuthResult> authenticateDetailed(QString reason, QString cancelLabel, QString title);
    QCoro::Task<bool> authenticate(QString reason, QString cancelLabel, QString title);

private:
    static QCoro::Task<bool> supported(std::shared_ptr<platform::DeviceAuthenticator> check);
    static QCoro::Task<WalletAuthResult> detailed(std::shared_ptr<platform::DeviceAuthenticator> check,
                                                  platform::DeviceAuthPrompt prompt);
    static QCoro::Task<WalletAuthResult> attempt(std::shared_ptr<platform::DeviceAuthenticator> check,
                                                 platform::DeviceAuthPrompt prompt);
    static QCoro::Task<bool> passed(std::shared_ptr<platform::DeviceAuthenticator> check, platform::DeviceAuthPrompt prompt);
    std::shared_ptr<platform::DeviceAuthenticator> check_;
};

// One-shot timers the re-lock uses; tests give a clock they move by hand.
class WalletClock {
public:
    virtual ~WalletClock() = default;
    virtual int startTimer(int ms, std::function<void()> fire) = 0;
    virtual void cancelTimer(int id) = 0;
};

class QtWalletClock : public WalletClock {
public:
    QtWalletClock();
    ~QtWalletClock() override;
    int startTimer(int ms, std::function<void()> fire) override;
    void cancelTimer(int id) override;

private:
    std::unique_ptr<QObject> host_;
    std::map<int, QObject*> timers_;
    int nextId_ = 0;
};

class WalletLockEnabledController : public di::StateNotifier<bool> {
public:
    // Starts with the lock off, then the stored flag once it has been read.
    explicit WalletLockEnabledController(std::shared_ptr<WalletPreferencesStore> store);
    // The state at once; completes when the write has ended.
    QCoro::Task<> set(bool value);

private:
    static QCoro::Task<> load(WalletLockEnabledController* self, std::weak_ptr<void> alive,
                              std::shared_ptr<WalletPreferencesStore> store);
    std::shared_ptr<WalletPreferencesStore> store_;
};

class BalanceVisibilityController : public di::StateNotifier<bool> {
public:
    // Starts with balances shown, then the stored flag.
    explicit BalanceVisibilityController(std::shared_ptr<WalletPreferencesStore> store);
    // Flips at once and writes without waiting.
    void toggle();

private:
    static QCoro::Task<> load(BalanceVisibilityController* self, std::weak_ptr<void> alive,
                              std::shared_ptr<WalletPreferencesStore> store);
    std::shared_ptr<WalletPreferencesStore> store_;
};

// Whether the wallet is unlocked now; locks again 120 s after unlocking or after the last
// press on a guarded screen. Never stored.
class WalletUnlockController : public di::StateNotifier<bool> {
public:
    static constexpr int kRelockMs = 120000;
    explicit WalletUnlockController(std::shared_ptr<WalletClock> clock);
    ~WalletUnlockController() override;
    void unlock();
    void touch();
    void lock();

private:
    void restart();
    std::shared_ptr<WalletClock> clock_;
    int timer_ = 0;
};

extern const di::Provider<std::shared_ptr<WalletClock>> walletClockProvider;

extern const di::Provider<std::shared_ptr<WalletLockService>> walletLockServiceProvider;

extern const di::StateNotifierProvider<WalletLockEnabledController> walletLockEnabledProvider;

extern const di::StateNotifierProvider<BalanceVisibilityController> balanceVisibilityProvider;

extern const di::StateNotifierProvider<WalletUnlockController> walletUnlockedProvider;
