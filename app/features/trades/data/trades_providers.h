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
    return config.env() != AppEnv::dev;
}
// A client with default options and no interceptors, for presigned uploads.
inline std::shared_ptr<HttpClient> bareUploadClient() { return buildPlainClient(HttpOptions{}); }
}  // namespace trades_env

inline const di::Provider<std::shared_ptr<TradeInspectionRepository>> tradeInspectionRepositoryProvider{
    "tradeInspectionRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<TradeInspectionRepository> {
        if (!trades_env::usesServer(ref.watch(appConfigProvider))) return std::make_shared<MockTradeInspectionRepository>();
        return std::make_shared<HttpTradeInspectionRepository>(ref.watch(dioProvider), trades_env::bareUploadClient());
    }};

inline const di::Provider<std::shared_ptr<DealV2Repository>> dealV2RepositoryProvider{
    "dealV2RepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<DealV2Repository> {
        if (!trades_env::usesServer(ref.watch(appConfigProvider))) return std::make_shared<MockDealV2Repository>();
        return std::make_shared<HttpDealV2Repository>(ref.watch(dioProvider), trades_env::bareUploadClient());
    }};

inline const di::Provider<std::shared_ptr<DealSettingsRepository>> dealSettingsRepositoryProvider{
    "dealSettingsRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<DealSettingsRepository> {
        if (!trades_env::usesServer(ref.watch(appConfigProvider))) return std::make_shared<MockDealSettingsRepository>();
        return std::make_shared<HttpDealSettingsRepository>(ref.watch(dioProvider));
    }};

inline const di::Provider<std::shared_ptr<DealPrefsStore>> dealPrefsStoreProvider{
    "dealPrefsStoreProvider",
    [](di::Ref& ref) { return std::make_shared<SecureDealPrefsStore>(ref.watch(protectedStoreProvider)); }};

inline const di::Provider<std::shared_ptr<DealSealRepository>> dealSealRepositoryProvider{
    "dealSealRepositoryProvider", [](di::Ref& ref) { return std::make_shared<DealSealRepository>(ref.watch(dioProvider)); }};

inline const di::FutureProviderFamily<DealSealHome, QString> dealSealHomeProvider{
    "dealSealHomeProvider",
    [](di::Ref& ref, const QString& tradeId) { return ref.watch(dealSealRepositoryProvider)->load(tradeId); }, true};

inline const di::Provider<std::shared_ptr<ExpertDispatchRepository>> expertDispatchRepositoryProvider{
    "expertDispatchRepositoryProvider",
    [](di::Ref& ref) { return std::make_shared<ExpertDispatchRepository>(ref.watch(dioProvider)); }};

inline const di::FutureProviderFamily<DispatchState, QString> dispatchStateProvider{
    "dispatchStateProvider",
    [](di::Ref& ref, const QString& tradeId) { return ref.watch(expertDispatchRepositoryProvider)->state(tradeId); },
    true};
