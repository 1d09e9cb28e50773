/*
 * Loads what the merchant's promote screens show: requests, promoters, offers and a fee preview.
 * Each provider watches the repository it reads from, so it loads again when that repository is
 * replaced.
 */
#include "app/features/merchant/promote/promote_providers.h"

const di::FutureProvider<std::vector<PromotionRequest>> incomingRequestsProvider{
    "incomingRequestsProvider", [](di::Ref& ref) { return ref.watch(marketerRepositoryProvider)->fetchIncomingRequests(); }, true};

const di::FutureProvider<std::vector<Promoter>> myPromotersProvider{
    "myPromotersProvider", [](di::Ref& ref) { return ref.watch(marketerRepositoryProvider)->fetchPromoters(); }, true};

// Watches both repositories because the offers come from one and the product titles from the
// other.
const di::FutureProvider<std::vector<Promotable>> merchantPromotablesProvider{
    "merchantPromotablesProvider",
    [](di::Ref& ref) { return promotablesWithTitles(ref.watch(marketerRepositoryProvider), ref.watch(merchantStoreRepositoryProvider)); },
    true};

const di::FutureProviderFamily<std::optional<TradeFeesPreview>, qint64> merchantDealFeePreviewProvider{
    "merchantDealFeePreviewProvider",
    [](di::Ref& ref, const qint64& price) { return promoteFeePreview(ref.watch(dealV2RepositoryProvider), price); }, true};
