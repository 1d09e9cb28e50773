#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "app/core/di/provider.h"
#include "app/features/marketer/data/marketer_repository.h"

extern const di::FutureProvider<std::vector<MarketerLink>> marketerLinksProvider;
// A link's channels, by the link id.
extern const di::FutureProviderFamily<std::vector<LinkChannel>, QString> linkChannelsProvider;
extern const di::FutureProvider<std::vector<MarketerCommissionRow>> marketerCommissionsProvider;
extern const di::FutureProvider<std::vector<Opportunity>> marketerOpportunitiesProvider;
extern const di::FutureProvider<MarketerPerformance> marketerPerformanceProvider;
extern const di::FutureProvider<std::vector<MarketerAttribution>> marketerAttributionsProvider;
extern const di::FutureProvider<std::optional<qint64>> marketerCutProvider;
extern const di::FutureProvider<std::optional<MarketerRating>> marketerRatingProvider;

// The seller's showroom slug of a deal template, read once (none when the template is gone);
// may throw. The store's module fills it; without it no template leads anywhere.
using MarketerOfferSellerSlug = std::function<QCoro::Task<std::optional<QString>>(di::ProviderContainer* c, QString templateId)>;
extern const di::Provider<MarketerOfferSellerSlug> marketerOfferSellerSlugProvider;
