#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class ProtectedStore;

// This device's trusted-device key. It lives only in the protected store and is never
// shown or logged.
class MoneyExitKeyStore {
public:
    virtual ~MoneyExitKeyStore() = default;
    // The key, or nothing (also for a stored value that is not 64 characters, or a failed read).
    virtual QCoro::Task<std::optional<QString>> read() = 0;
    virtual QCoro::Task<> write(QString key) = 0;
    virtual QCoro::Task<> clear() = 0;
};

class SecureMoneyExitKeyStore : public MoneyExitKeyStore {
public:
    static constexpr const char* kKey = "corvelpay.money_exit.device_key";
    explicit SecureMoneyExitKeyStore(std::shared_ptr<ProtectedStore> store) : store_(std::move(store)) {}
    QCoro::Task<std::optional<QString>> read() override;
    QCoro::Task<> write(QString key) override;  // failures swallowed
    QCoro::Task<> clear() override;             // failures swallowed

private:
    static QCoro::Task<std::optional<QString>> readFrom(std::shared_ptr<ProtectedStore> store);
    static QCoro::Task<> writeTo(std::shared_ptr<ProtectedStore> store, QString key);
    static QCoro::Task<> clearIn(std::shared_ptr<ProtectedStore> store);
    std::shared_ptr<ProtectedStore> store_;
};

// The wallet's two on-device flags. Reads give nothing for an absent key or a failed
// read; a stored text other than "true" reads as false.
class WalletPreferencesStore {
public:
    virtual ~WalletPreferencesStore() = default;
    virtual QCoro::Task<std::optional<bool>> readWalletLockEnabled() = 0;
    virtual QCoro::Task<std::optional<bool>> readBalanceVisible() = 0;
    virtual QCoro::Task<> writeWalletLockEnabled(bool value) = 0;
    virtual QCoro::Task<> writeBalanceVisible(bool value) = 0;
};

class SecureWalletPreferencesStore : public WalletPreferencesStore {
public:
    static constexpr const char* kLockEnabledKey = "corvelpay.wallet.lock_enabled";
    static constexpr const char* kBalanceVisibleKey = "corvelpay.wallet.balance_visible";
    explicit SecureWalletPreferencesStore(std::shared_ptr<ProtectedStore> store) : store_(std::move(store)) {}
    QCoro::Task<std::optional<bool>> readWalletLockEnabled() override;
    QCoro::Task<std::optional<bool>> readBalanceVisible() override;
    QCoro::Task<> writeWalletLockEnabled(bool value) override;
    QCoro::Task<> writeBalanceVisible(bool value) override;

private:
    static QCoro::Task<std::optional<bool>> readFlag(std::shared_ptr<ProtectedStore> store, QString key);
    static QCoro::Task<> writeFlag(std::shared_ptr<ProtectedStore> store, QString key, bool value);
    std::shared_ptr<ProtectedStore> store_;
};
