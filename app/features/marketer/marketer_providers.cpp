/*
 * Exposes the repository's reads as providers that screens can bind to. Each of the fetching
 * providers watches marketerRepositoryProvider, so overriding that one provider changes the source
 * of them all.
 */
#include "app/features/marketer/marketer_providers.h"

#include "app/core/di/future_chain.h"

const di::FutureProvider<std::vector<MarketerLink>> marketerLinksProvider{
    "marketerLinksProvider", [](di::Ref& ref) { return ref.watch(marketerRepositoryProvider)->fetchLinks(); }, true};

// The link id is the family's argument, so the channels of different links are held apart.
const di::FutureProviderFamily<std::vector<LinkChannel>, QString> linkChannelsProvider{
    "linkChannelsProvider", [](di::Ref& ref, const QString& id) { return ref.watch(marketerRepositoryProvider)->fetchChannels(id); }, true};

const di::FutureProvider<std::vector<MarketerCommissionRow>> marketerCommissionsProvider{
    "marketerCommissionsProvider", [](di::Ref& ref) { return ref.watch(marketerRepositoryProvider)->fetchCommissions(); }, true};

// The board screen invalidates this after a link is taken, which is how a card changes its button.
const di::FutureProvider<std::vector<Opportunity>> marketerOpportunitiesProvider{
    "marketerOpportunitiesProvider", [](di::Ref& ref) { return ref.watch(marketerRepositoryProvider)->fetchOpportunities(); }, true};

const di::FutureProvider<MarketerPerformance> marketerPerformanceProvider{
    "marketerPerformanceProvider", [](di::Ref& ref) { return ref.watch(marketerRepositoryProvider)->fetchPerformance(); }, true};

const di::FutureProvider<std::vector<MarketerAttribution>> marketerAttributionsProvider{
    "marketerAttributionsProvider", [](di::Ref& ref) { return ref.watch(marketerRepositoryProvider)->fetchAttributions(); }, true};

// The value is in basis points, the unit cutNoteText takes.
const di::FutureProvider<std::optional<qint64>> marketerCutProvider{
    "marketerCutProvider", [](di::Ref& ref) { return ref.watch(marketerRepositoryProvider)->fetchCorvelCutBps(); }, true};

const di::FutureProvider<std::optional<MarketerRating>> marketerRatingProvider{
    "marketerRatingProvider", [](di::Ref& ref) { return ref.watch(marketerRepositoryProvider)->fetchRating(); }, true};

const di::Provider<MarketerOfferSellerSlug> marketerOfferSellerSlugProvider{
    "marketerOfferSellerSlugProvider", [](di::Ref&) -> MarketerOfferSellerSlug {
        // The default ignores both arguments and returns a finished task with no slug, so a caller
        // can await it the same way as a real lookup.
        return [](di::ProviderContainer*, QString) { return di::readyTask<std::optional<QString>>(std::nullopt); };
    }};
