#pragma once

// The market's repository and its read providers. Writes read the repository once per action
// and invalidate the providers whose data they changed (creator_refresh.h names which).

#include <memory>
#include <vector>

#include "app/core/config/app_config.h"
#include "app/core/di/provider.h"
#include "app/core/network/network_providers.h"
#include "app/features/creator_market/data/creator_own_clips.h"
#include "app/features/creator_market/data/creator_repository.h"

// The HTTP repository in every environment; the module puts the samples in its place in "dev".
inline const di::Provider<std::shared_ptr<CreatorRepository>> creatorRepositoryProvider{
    "creatorRepositoryProvider",
    [](di::Ref& ref) -> std::shared_ptr<CreatorRepository> { return std::make_shared<HttpCreatorRepository>(ref.watch(dioProvider)); }};

inline const di::Provider<std::shared_ptr<CreatorOwnClips>> creatorOwnClipsProvider{
    "creatorOwnClipsProvider",
    [](di::Ref& ref) -> std::shared_ptr<CreatorOwnClips> { return std::make_shared<HttpCreatorOwnClips>(ref.watch(dioProvider)); }};

inline const di::FutureProviderFamily<ClipDetail, QString> creatorDetailProvider{
    "creatorDetailProvider", [](di::Ref& ref, const QString& id) { return ref.watch(creatorRepositoryProvider)->detail(id); }, true};

inline const di::FutureProvider<std::vector<ClipPurchase>> creatorPurchasesProvider{
    "creatorPurchasesProvider", [](di::Ref& ref) { return ref.watch(creatorRepositoryProvider)->purchases(); }, true};

inline const di::FutureProvider<std::vector<ClipCard>> creatorMyVideosProvider{
    "creatorMyVideosProvider", [](di::Ref& ref) { return ref.watch(creatorRepositoryProvider)->myVideos(); }, true};

inline const di::FutureProviderFamily<std::vector<ClipOffer>, bool> creatorOffersProvider{
    "creatorOffersProvider", [](di::Ref& ref, const bool& incoming) { return ref.watch(creatorRepositoryProvider)->offers(incoming); },
    true};

inline const di::FutureProviderFamily<std::vector<ClipRequest>, bool> creatorRequestsProvider{
    "creatorRequestsProvider", [](di::Ref& ref, const bool& mine) { return ref.watch(creatorRepositoryProvider)->requests(mine); },
    true};

inline const di::FutureProviderFamily<ClipRequest, QString> creatorRequestProvider{
    "creatorRequestProvider", [](di::Ref& ref, const QString& id) { return ref.watch(creatorRepositoryProvider)->request(id); }, true};

inline const di::FutureProvider<CreatorEarnings> creatorEarningsProvider{
    "creatorEarningsProvider", [](di::Ref& ref) { return ref.watch(creatorRepositoryProvider)->earnings(); }, true};

inline const di::FutureProvider<std::vector<CreatorSale>> creatorSalesProvider{
    "creatorSalesProvider", [](di::Ref& ref) { return ref.watch(creatorRepositoryProvider)->sales(); }, true};

inline const di::FutureProviderFamily<CreatorPage, QString> creatorPageProvider{
    "creatorPageProvider", [](di::Ref& ref, const QString& id) { return ref.watch(creatorRepositoryProvider)->creatorPage(id); },
    true};

inline const di::FutureProvider<ClipChallenge> creatorChallengeProvider{
    "creatorChallengeProvider", [](di::Ref& ref) { return ref.watch(creatorRepositoryProvider)->challenge(); }, true};

inline const di::FutureProvider<std::vector<CreatorOwnClip>> creatorOwnClipListProvider{
    "creatorOwnClipListProvider", [](di::Ref& ref) { return ref.watch(creatorOwnClipsProvider)->listMine(); }, true};
