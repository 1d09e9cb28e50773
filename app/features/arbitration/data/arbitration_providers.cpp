/*
 * Defines the arbitrator repository and the reads built on it. The reads watch the repository
 * provider instead of creating a client, so an override of that provider, such as the "dev"
 * samples, reaches them all. The two families keep a separate read per dispute id.
 */
#include "app/features/arbitration/data/arbitration_providers.h"

#include "app/core/network/network_providers.h"

namespace arbitration {

const di::Provider<std::shared_ptr<ArbitratorRepository>> arbitratorRepositoryProvider{
    "arbitratorRepositoryProvider",
    [](di::Ref& ref) -> std::shared_ptr<ArbitratorRepository> { return std::make_shared<ApiArbitratorRepository>(ref.watch(dioProvider)); }};

// The closing true marks a read as auto-disposed. The repository provider goes without it and
// outlives the pages.
const di::FutureProvider<std::vector<ArbitrationCase>> arbitratorOffersProvider{
    "arbitratorOffersProvider", [](di::Ref& ref) { return ref.watch(arbitratorRepositoryProvider)->offers(); }, true};

const di::FutureProvider<std::vector<ArbitrationCase>> arbitratorCasesProvider{
    "arbitratorCasesProvider", [](di::Ref& ref) { return ref.watch(arbitratorRepositoryProvider)->cases(); }, true};

const di::FutureProviderFamily<ArbitrationCaseFile, QString> arbitratorCaseProvider{
    "arbitratorCaseProvider", [](di::Ref& ref, const QString& id) { return ref.watch(arbitratorRepositoryProvider)->openCase(id); }, true};

// An empty optional is a successful read of a case with no recommendation yet; a refusal arrives
// as an exception.
const di::FutureProviderFamily<std::optional<ArbitratorRecommendation>, QString> arbitratorRecommendationProvider{
    "arbitratorRecommendationProvider",
    [](di::Ref& ref, const QString& id) { return ref.watch(arbitratorRepositoryProvider)->recommendation(id); }, true};

const di::FutureProvider<std::vector<ArbitrationCategory>> arbitrationCategoriesProvider{
    "arbitrationCategoriesProvider", [](di::Ref& ref) { return ref.watch(arbitratorRepositoryProvider)->categories(); }, true};

}  // namespace arbitration
