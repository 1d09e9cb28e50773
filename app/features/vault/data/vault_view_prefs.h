#pragma once

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/core/di/provider_container.h"
#include "app/core/storage/protected_store.h"
#include "app/features/vault/domain/vault_order.h"

// The sort and view a folder was last shown with. Never fails: a store failure reads as
// nothing stored and a failed write is dropped.
class VaultViewPrefs {
public:
    virtual ~VaultViewPrefs() = default;
    virtual QCoro::Task<VaultViewPref> read(QString scope) = 0;
    virtual QCoro::Task<> write(QString scope, VaultSort sort, VaultViewMode view) = 0;
};

class SecureVaultViewPrefs : public VaultViewPrefs {
public:
    explicit SecureVaultViewPrefs(std::shared_ptr<ProtectedStore> store) : store_(std::move(store)) {}
    static QString keyFor(const QString& scope) { return QStringLiteral("corvelpay.vault.view.") + scope; }
    QCoro::Task<VaultViewPref> read(QString scope) override;
    QCoro::Task<> write(QString scope, VaultSort sort, VaultViewMode view) override;

private:
    std::shared_ptr<ProtectedStore> store_;
};

extern const di::Provider<std::shared_ptr<VaultViewPrefs>> vaultViewPrefsProvider;
