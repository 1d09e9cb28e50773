/*
 * Wires the deal extensions to their data sources. The inspection, deal v2 and deal settings
 * repositories ask trades_env::usesServer and pick a mock or an HTTP implementation; the
 * preference store, seal and expert dispatch have no such branch and are built the same way in dev
 * too. The two families at the seal and dispatch repositories load one deal's state by its id.
 */
#include "app/features/trades/data/trades_providers.h"

#include "app/core/samples/sample_world.h"
#include "app/features/trades/data/mock_trade_repository.h"
#include "app/features/trades/data/trade_repository_provider.h"

const di::Provider<std::shared_ptr<TradeInspectionRepository>> tradeInspectionRepositoryProvider{
    "tradeInspectionRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<TradeInspectionRepository> {
        if (!trades_env::usesServer(ref.watch(appConfigProvider))) return std::make_shared<MockTradeInspectionRepository>();
        // Two clients: API calls go through dioProvider, uploads through the bare client.
        return std::make_shared<HttpTradeInspectionRepository>(ref.watch(dioProvider), trades_env::bareUploadClient());
    }};

const di::Provider<std::shared_ptr<DealV2Repository>> dealV2RepositoryProvider{
    "dealV2RepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<DealV2Repository> {
        // The mock works on the trade repository's own mock. The cast finds it because
        // tradeRepositoryProvider tests for the same dev environment; if the two conditions drift
        // apart, or that provider returns another class in dev, the cast yields a null pointer
        // here.
        if (!trades_env::usesServer(ref.watch(appConfigProvider)))
            return std::make_shared<MockDealV2Repository>(
                std::dynamic_pointer_cast<MockTradeRepository>(ref.watch(tradeRepositoryProvider)));
        return std::make_shared<HttpDealV2Repository>(ref.watch(dioProvider), trades_env::bareUploadClient());
    }};

const di::Provider<std::shared_ptr<DealSettingsRepository>> dealSettingsRepositoryProvider{
    "dealSettingsRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<DealSettingsRepository> {
        if (!trades_env::usesServer(ref.watch(appConfigProvider)))
            return std::make_shared<MockDealSettingsRepository>(ref.watch(sampleWorldProvider), ref.watch(sampleWorldKeepStoreProvider));
        return std::make_shared<HttpDealSettingsRepository>(ref.watch(dioProvider));
    }};

const di::Provider<std::shared_ptr<DealPrefsStore>> dealPrefsStoreProvider{
    "dealPrefsStoreProvider",
    [](di::Ref& ref) { return std::make_shared<SecureDealPrefsStore>(ref.watch(protectedStoreProvider)); }};

const di::Provider<std::shared_ptr<DealSealRepository>> dealSealRepositoryProvider{
    "dealSealRepositoryProvider", [](di::Ref& ref) { return std::make_shared<DealSealRepository>(ref.watch(dioProvider)); }};

const di::FutureProviderFamily<DealSealHome, QString> dealSealHomeProvider{
    "dealSealHomeProvider",
    [](di::Ref& ref, const QString& tradeId) { return ref.watch(dealSealRepositoryProvider)->load(tradeId); }, true};

const di::Provider<std::shared_ptr<ExpertDispatchRepository>> expertDispatchRepositoryProvider{
    "expertDispatchRepositoryProvider",
    [](di::Ref& ref) { return std::make_shared<ExpertDispatchRepository>(ref.watch(dioProvider)); }};

const di::FutureProviderFamily<DispatchState, QString> dispatchStateProvider{
    "dispatchStateProvider",
    [](di::Ref& ref, const QString& tradeId) { return ref.watch(expertDispatchRepositoryProvider)->state(tradeId); },
    true};
