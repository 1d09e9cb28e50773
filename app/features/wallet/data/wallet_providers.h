/*
 * Declares the wallet's data providers, and holds the one test, walletUsesMocks, by which the
 * repository providers choose between sample data and the backend.
 */
#pragma once

#include <memory>

#include "app/core/network/network_providers.h"
#include "app/core/observability/client_platform.h"
#include "app/core/storage/protected_store.h"
#include "app/features/wallet/data/deposit_repository.h"
#include "app/features/wallet/data/wallet_auth_repository.h"
#include "app/features/wallet/data/wallet_device_stores.h"
#include "app/features/wallet/data/wallet_repository.h"
#include "app/features/wallet/data/wallet_send_repository.h"

// Mock data only in "dev" (and where tests override); staging and prod talk to the backend.
inline bool walletUsesMocks(const AppConfig& config) { return config.env() == AppEnv::dev; }

// The extern matters: a namespace-scope const is otherwise private to its own source file, so
// wallet_providers.cpp must include this header for its definitions to be the objects declared
// here.
extern const di::Provider<std::shared_ptr<WalletRepository>> walletRepositoryProvider;

extern const di::Provider<std::shared_ptr<WalletSendRepository>> walletSendRepositoryProvider;

extern const di::Provider<std::shared_ptr<WalletAuthRepository>> walletAuthRepositoryProvider;

extern const di::Provider<std::shared_ptr<DepositRepository>> depositRepositoryProvider;

extern const di::Provider<std::shared_ptr<MoneyExitKeyStore>> moneyExitKeyStoreProvider;

extern const di::Provider<std::shared_ptr<WalletPreferencesStore>> walletPreferencesStoreProvider;
