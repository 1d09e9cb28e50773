/*
 * Declares the providers of the deal extensions and the two helpers they share: the choice between
 * mock and server, and the client for uploads. The extensions that have a mock decide by
 * usesServer, which has to agree with the test inside tradeRepositoryProvider.
 */
#pragma once

#include <memory>

#include "app/core/network/network_providers.h"
#include "app/core/storage/protected_store.h"
#include "app/features/trades/data/deal_seal_repository.h"
#include "app/features/trades/data/deal_settings_repository.h"
#include "app/features/trades/data/deal_v2_repository.h"
#include "app/features/trades/data/expert_dispatch_repository.h"
#include "app/features/trades/data/trade_inspection_repository.h"
#include "app/features/trades/data/trade_repository_provider.h"

namespace trades_env {
// The deal extensions talk to the server in these two environments only.
inline bool usesServer(const AppConfig& config) {
    // The test is for dev alone, so an environment added to AppEnv talks to the server unless this
    // line changes.
    return config.env() != AppEnv::dev;
}
// A client with default options and no interceptors, for presigned uploads.
inline std::shared_ptr<HttpClient> bareUploadClient() { return buildPlainClient(HttpOptions{}); }
}  // namespace trades_env

extern const di::Provider<std::shared_ptr<TradeInspectionRepository>> tradeInspectionRepositoryProvider;

// In dev this one is built around the mock that tradeRepositoryProvider returns.
extern const di::Provider<std::shared_ptr<DealV2Repository>> dealV2RepositoryProvider;

extern const di::Provider<std::shared_ptr<DealSettingsRepository>> dealSettingsRepositoryProvider;

extern const di::Provider<std::shared_ptr<DealPrefsStore>> dealPrefsStoreProvider;

extern const di::Provider<std::shared_ptr<DealSealRepository>> dealSealRepositoryProvider;

// Keyed by the deal's id, as is dispatchStateProvider.
extern const di::FutureProviderFamily<DealSealHome, QString> dealSealHomeProvider;

extern const di::Provider<std::shared_ptr<ExpertDispatchRepository>> expertDispatchRepositoryProvider;

extern const di::FutureProviderFamily<DispatchState, QString> dispatchStateProvider;
