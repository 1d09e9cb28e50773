#pragma once

#include <memory>

#include "app/core/network/network_providers.h"
#include "app/features/vault/data/vault_repository.h"

// The in-memory vault only in "dev" (and where tests override); staging and prod talk to
// the backend. An unknown environment never gets this far: the configuration refuses it.
inline bool vaultUsesMock(const AppConfig& config) { return config.env() == AppEnv::dev; }

// Where the "dev" vault keeps its lock settings across restarts: the application root gives
// its protected store; without one (tests, the screenshot tool) they last for the run.
inline const di::Provider<std::shared_ptr<ProtectedStore>> vaultDevLockStoreProvider{
    "vaultDevLockStoreProvider", [](di::Ref&) { return std::shared_ptr<ProtectedStore>(); }};

inline const di::Provider<std::shared_ptr<VaultRepository>> vaultRepositoryProvider{
    "vaultRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<VaultRepository> {
        if (vaultUsesMock(ref.watch(appConfigProvider))) return std::make_shared<MockVaultRepository>();
        return std::make_shared<HttpVaultRepository>(ref.watch(dioProvider));
    }};

inline const di::Provider<std::shared_ptr<VaultChanged>> vaultChangedProvider{
    "vaultChangedProvider", [](di::Ref&) { return std::make_shared<VaultChanged>(); }};
