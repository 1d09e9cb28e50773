/*
 * Keeps the sort and view of a scope as one "sort|view" text in the protected store, with the
 * format left to the vault_order functions. Exceptions from the store end here.
 */
#include "app/features/vault/data/vault_view_prefs.h"

QCoro::Task<VaultViewPref> SecureVaultViewPrefs::read(QString scope) {
    try {
        auto t = store_->read(keyFor(scope));
        std::optional<QString> stored = co_await std::move(t);
        co_return vaultParseViewPref(stored);
    } catch (...) {
    }
    // Reached after a caught exception; the empty preference leaves both choices to the caller.
    co_return VaultViewPref{};
}

QCoro::Task<> SecureVaultViewPrefs::write(QString scope, VaultSort sort, VaultViewMode view) {
    try {
        auto t = store_->write(keyFor(scope), vaultWriteViewPref(sort, view));
        co_await std::move(t);
    } catch (...) {
    }
}

const di::Provider<std::shared_ptr<VaultViewPrefs>> vaultViewPrefsProvider{
    "vaultViewPrefsProvider", [](di::Ref& ref) -> std::shared_ptr<VaultViewPrefs> {
        return std::make_shared<SecureVaultViewPrefs>(ref.watch(protectedStoreProvider));
    }};
