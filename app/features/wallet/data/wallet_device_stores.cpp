/*
 * Keeps the trusted-device key and two wallet preferences in a ProtectedStore. Public methods pass
 * the shared store to static coroutines, which therefore do not need the wrapper object to stay
 * alive. Storage exceptions stop here: a failed read gives an empty result, and a failed write or
 * removal ends quietly.
 */
#include "app/features/wallet/data/wallet_device_stores.h"

#include "app/core/storage/protected_store.h"
#include "app/features/wallet/data/wallet_auth_repository.h"

QCoro::Task<std::optional<QString>> SecureMoneyExitKeyStore::read() { return readFrom(store_); }
QCoro::Task<> SecureMoneyExitKeyStore::write(QString key) { return writeTo(store_, std::move(key)); }
QCoro::Task<> SecureMoneyExitKeyStore::clear() { return clearIn(store_); }

QCoro::Task<std::optional<QString>> SecureMoneyExitKeyStore::readFrom(std::shared_ptr<ProtectedStore> store) {
    std::optional<QString> value;
    try {
        auto t = store->read(QString::fromLatin1(kKey));
        value = co_await std::move(t);
    } catch (...) {
        co_return std::nullopt;
    }
    // A stored value of the wrong length counts as no key: 63 characters give an empty result, not
    // an error.
    if (!value || value->size() != WalletAuthRepository::kDeviceKeyLength) co_return std::nullopt;
    co_return value;
}

QCoro::Task<> SecureMoneyExitKeyStore::writeTo(std::shared_ptr<ProtectedStore> store, QString key) {
    try {
        auto t = store->write(QString::fromLatin1(kKey), std::move(key));
        co_await std::move(t);
    } catch (...) {
        // a failed write leaves the phone untrusted
    }
}

// Finishing does not confirm the removal, since a storage failure is swallowed too.
QCoro::Task<> SecureMoneyExitKeyStore::clearIn(std::shared_ptr<ProtectedStore> store) {
    try {
        auto t = store->remove(QString::fromLatin1(kKey));
        co_await std::move(t);
    } catch (...) {
    }
}

QCoro::Task<std::optional<bool>> SecureWalletPreferencesStore::readWalletLockEnabled() {
    return readFlag(store_, QString::fromLatin1(kLockEnabledKey));
}
QCoro::Task<std::optional<bool>> SecureWalletPreferencesStore::readBalanceVisible() {
    return readFlag(store_, QString::fromLatin1(kBalanceVisibleKey));
}
QCoro::Task<> SecureWalletPreferencesStore::writeWalletLockEnabled(bool value) {
    return writeFlag(store_, QString::fromLatin1(kLockEnabledKey), value);
}
QCoro::Task<> SecureWalletPreferencesStore::writeBalanceVisible(bool value) {
    return writeFlag(store_, QString::fromLatin1(kBalanceVisibleKey), value);
}

// Three outcomes: empty when nothing is stored or the read fails, true for exactly "true", false
// for any other text, including "TRUE". Empty lets the caller choose its own default.
QCoro::Task<std::optional<bool>> SecureWalletPreferencesStore::readFlag(std::shared_ptr<ProtectedStore> store,
                                                                        QString key) {
    std::optional<QString> value;
    try {
        auto t = store->read(std::move(key));
        value = co_await std::move(t);
    } catch (...) {
        co_return std::nullopt;
    }
    if (!value) co_return std::nullopt;
    co_return *value == QStringLiteral("true");
}

QCoro::Task<> SecureWalletPreferencesStore::writeFlag(std::shared_ptr<ProtectedStore> store, QString key, bool value) {
    try {
        // These words must stay in step with the comparison in readFlag.
        auto t = store->write(std::move(key), value ? QStringLiteral("true") : QStringLiteral("false"));
        co_await std::move(t);
    } catch (...) {
    }
}
