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
extern const di::Provider<std::shared_ptr<CreatorRepository>> creatorRepositoryProvider;

extern const di::Provider<std::shared_ptr<CreatorOwnClips>> creatorOwnClipsProvider;

extern const di::FutureProviderFamily<ClipDetail, QString> creatorDetailProvider;

extern const di::FutureProvider<std::vector<ClipPurchase>> creatorPurchasesProvider;

extern const di::FutureProvider<std::vector<ClipCard>> creatorMyVideosProvider;

extern const di::FutureProviderFamily<std::vector<ClipOffer>, bool> creatorOffersProvider;

extern const di::FutureProviderFamily<std::vector<ClipRequest>, bool> creatorRequestsProvider;

extern const di::FutureProviderFamily<ClipRequest, QString> creatorRequestProvider;

extern const di::FutureProvider<CreatorEarnings> creatorEarningsProvider;

extern const di::FutureProvider<std::vector<CreatorSale>> creatorSalesProvider;

extern const di::FutureProviderFamily<CreatorPage, QString> creatorPageProvider;

extern const di::FutureProvider<ClipChallenge> creatorChallengeProvider;

extern const di::FutureProvider<std::vector<CreatorOwnClip>> creatorOwnClipListProvider;
