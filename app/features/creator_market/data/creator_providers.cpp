/*
 * Wires the market's data sources to the providers that screens read. Two base providers build the
 * HTTP implementations, and the others watch one of them and call a single read method on it.
 * Replacing a base provider therefore changes the source for everything above it. The lambdas look
 * up other providers when they run, not while these globals are constructed, so the order of the
 * definitions does not matter.
 */
#include "app/features/creator_market/data/creator_providers.h"

const di::Provider<std::shared_ptr<CreatorRepository>> creatorRepositoryProvider{
    "creatorRepositoryProvider",
    [](di::Ref& ref) -> std::shared_ptr<CreatorRepository> { return std::make_shared<HttpCreatorRepository>(ref.watch(dioProvider)); }};

const di::Provider<std::shared_ptr<CreatorOwnClips>> creatorOwnClipsProvider{
    "creatorOwnClipsProvider",
    [](di::Ref& ref) -> std::shared_ptr<CreatorOwnClips> { return std::make_shared<HttpCreatorOwnClips>(ref.watch(dioProvider)); }};

// The listing id is the family's argument, so results for different listings are held apart.
const di::FutureProviderFamily<ClipDetail, QString> creatorDetailProvider{
    "creatorDetailProvider", [](di::Ref& ref, const QString& id) { return ref.watch(creatorRepositoryProvider)->detail(id); }, true};

const di::FutureProvider<std::vector<ClipPurchase>> creatorPurchasesProvider{
    "creatorPurchasesProvider", [](di::Ref& ref) { return ref.watch(creatorRepositoryProvider)->purchases(); }, true};

const di::FutureProvider<std::vector<ClipCard>> creatorMyVideosProvider{
    "creatorMyVideosProvider", [](di::Ref& ref) { return ref.watch(creatorRepositoryProvider)->myVideos(); }, true};

// The flag picks the side: true loads /offers/incoming, false loads /offers/mine. Code that
// refreshes offers has to name the side it changed.
const di::FutureProviderFamily<std::vector<ClipOffer>, bool> creatorOffersProvider{
    "creatorOffersProvider", [](di::Ref& ref, const bool& incoming) { return ref.watch(creatorRepositoryProvider)->offers(incoming); },
    true};

// Here true means the user's own requests (/requests/mine) and false the open ones
// (/requests/open), so the flag does not read like the one for offers.
const di::FutureProviderFamily<std::vector<ClipRequest>, bool> creatorRequestsProvider{
    "creatorRequestsProvider", [](di::Ref& ref, const bool& mine) { return ref.watch(creatorRepositoryProvider)->requests(mine); },
    true};

const di::FutureProviderFamily<ClipRequest, QString> creatorRequestProvider{
    "creatorRequestProvider", [](di::Ref& ref, const QString& id) { return ref.watch(creatorRepositoryProvider)->request(id); }, true};

const di::FutureProvider<CreatorEarnings> creatorEarningsProvider{
    "creatorEarningsProvider", [](di::Ref& ref) { return ref.watch(creatorRepositoryProvider)->earnings(); }, true};

const di::FutureProvider<std::vector<CreatorSale>> creatorSalesProvider{
    "creatorSalesProvider", [](di::Ref& ref) { return ref.watch(creatorRepositoryProvider)->sales(); }, true};

const di::FutureProviderFamily<CreatorPage, QString> creatorPageProvider{
    "creatorPageProvider", [](di::Ref& ref, const QString& id) { return ref.watch(creatorRepositoryProvider)->creatorPage(id); },
    true};

const di::FutureProvider<ClipChallenge> creatorChallengeProvider{
    "creatorChallengeProvider", [](di::Ref& ref) { return ref.watch(creatorRepositoryProvider)->challenge(); }, true};

// This list comes from creatorOwnClipsProvider, not from the repository, so an override of
// creatorRepositoryProvider alone leaves it unchanged.
const di::FutureProvider<std::vector<CreatorOwnClip>> creatorOwnClipListProvider{
    "creatorOwnClipListProvider", [](di::Ref& ref) { return ref.watch(creatorOwnClipsProvider)->listMine(); }, true};
