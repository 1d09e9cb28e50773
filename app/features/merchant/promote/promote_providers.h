#pragma once

#include <optional>
#include <vector>

#include "app/core/di/provider.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/merchant/promote/marketer_repository.h"
#include "app/features/trades/data/trades_providers.h"

// The marketers' requests to the merchant, in the order received.
inline const di::FutureProvider<std::vector<PromotionRequest>> incomingRequestsProvider{
    "incomingRequestsProvider", [](di::Ref& ref) { return ref.watch(marketerRepositoryProvider)->fetchIncomingRequests(); }, true};

inline const di::FutureProvider<std::vector<Promoter>> myPromotersProvider{
    "myPromotersProvider", [](di::Ref& ref) { return ref.watch(marketerRepositoryProvider)->fetchPromoters(); }, true};

// The merchant's offers, each with the title of its product (none when no product has its id).
QCoro::Task<std::vector<Promotable>> promotablesWithTitles(std::shared_ptr<MarketerRepository> marketer,
                                                           std::shared_ptr<MerchantStoreRepository> store);
inline const di::FutureProvider<std::vector<Promotable>> merchantPromotablesProvider{
    "merchantPromotablesProvider",
    [](di::Ref& ref) { return promotablesWithTitles(ref.watch(marketerRepositoryProvider), ref.watch(merchantStoreRepositoryProvider)); },
    true};

// The platform's fees on one price; none for a price under one minor unit or on any failure.
// Keyed by the price, so typing a commission asks nothing again.
QCoro::Task<std::optional<TradeFeesPreview>> promoteFeePreview(std::shared_ptr<DealV2Repository> deals, qint64 priceMinor);
inline const di::FutureProviderFamily<std::optional<TradeFeesPreview>, qint64> merchantDealFeePreviewProvider{
    "merchantDealFeePreviewProvider",
    [](di::Ref& ref, const qint64& price) { return promoteFeePreview(ref.watch(dealV2RepositoryProvider), price); }, true};
