#pragma once

// The repository (kept for the run, rebuilt with the shared client) and the reads the
// arbitrator screens watch (auto-disposed). Writers never patch a read: they invalidate it.

#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider.h"
#include "app/features/arbitration/data/arbitrator_repository.h"

namespace arbitration {

extern const di::Provider<std::shared_ptr<ArbitratorRepository>> arbitratorRepositoryProvider;

extern const di::FutureProvider<std::vector<ArbitrationCase>> arbitratorOffersProvider;
extern const di::FutureProvider<std::vector<ArbitrationCase>> arbitratorCasesProvider;
extern const di::FutureProviderFamily<ArbitrationCaseFile, QString> arbitratorCaseProvider;
extern const di::FutureProviderFamily<std::optional<ArbitratorRecommendation>, QString> arbitratorRecommendationProvider;
extern const di::FutureProvider<std::vector<ArbitrationCategory>> arbitrationCategoriesProvider;

}  // namespace arbitration
