#pragma once

#include <optional>
#include <vector>

#include "app/core/di/provider.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/marketer/data/marketer_repository.h"
#include "app/features/trades/data/trades_providers.h"

// The marketers' requests to the merchant, in the order received.
extern const di::FutureProvider<std::vector<PromotionRequest>> incomingRequestsProvider;

extern const di::FutureProvider<std::vector<Promoter>> myPromotersProvider;

// The merchant's offers, each with the title of its product (none when no product has its id).
QCoro::Task<std::vector<Promotable>> promotablesWithTitles(std::shared_ptr<MarketerRepository> marketer,
                                                           std::shared_ptr<MerchantStoreRepository> store);
extern const di::FutureProvider<std::vector<Promotable>> merchantPromotablesProvider;

// The platform's fees on one price; none for a price under one minor unit or on any failure.
// Keyed by the price, so typing a commission asks nothing again.
QCoro::Task<std::optional<TradeFeesPreview>> promoteFeePreview(std::shared_ptr<DealV2Repository> deals, qint64 priceMinor);
extern const di::FutureProviderFamily<std::optional<TradeFeesPreview>, qint64> merchantDealFeePreviewProvider;
