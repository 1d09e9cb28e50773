#pragma once

#include <memory>

#include "app/core/network/network_providers.h"
#include "app/features/vault/data/vault_repository.h"

// The in-memory vault only in "dev" (and where tests override); staging and prod talk to
// the backend. An unknown environment never gets this far: the configuration refuses it.
inline bool vaultUsesMock(const AppConfig& config) { return config.env() == AppEnv::dev; }

// Where the "dev" vault keeps its lock settings across restarts: the application root gives
// its protected store; without one (tests, the screenshot tool) they last for the run.
extern const di::Provider<std::shared_ptr<ProtectedStore>> vaultDevLockStoreProvider;

extern const di::Provider<std::shared_ptr<VaultRepository>> vaultRepositoryProvider;

extern const di::Provider<std::shared_ptr<VaultChanged>> vaultChangedProvider;
