/*
 * Defines how the vault's lock store, repository and change counter are made; the store is null
 * unless the provider is overridden.
 */
#include "app/features/vault/data/vault_providers.h"

const di::Provider<std::shared_ptr<ProtectedStore>> vaultDevLockStoreProvider{
    "vaultDevLockStoreProvider", [](di::Ref&) { return std::shared_ptr<ProtectedStore>(); }};

const di::Provider<std::shared_ptr<VaultRepository>> vaultRepositoryProvider{
    "vaultRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<VaultRepository> {
        if (vaultUsesMock(ref.watch(appConfigProvider))) return std::make_shared<MockVaultRepository>();
        // The API client is asked for only on this branch, so the "dev" vault does not depend on
        // it.
        return std::make_shared<HttpVaultRepository>(ref.watch(dioProvider));
    }};

const di::Provider<std::shared_ptr<VaultChanged>> vaultChangedProvider{
    "vaultChangedProvider", [](di::Ref&) { return std::make_shared<VaultChanged>(); }};
