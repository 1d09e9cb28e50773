#pragma once

// Page reels into the viewer. FeedController serves the For-you lane (and a shared link's
// reel, put in front) with an offset that counts organic reels only; FollowingFeedController
// pages any list fetched by limit and offset. Both drop reels already listed (the first
// occurrence wins), count duplicates toward the offset, run one load at a time and keep the
// list when a later page fails.

#include <QSet>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/di/async_value.h"
#include "app/core/di/state_notifier.h"
#include "app/features/reels/data/feed_repository.h"
#include "app/features/reels/data/reel_discovery_repository.h"
#include "app/features/reels/data/zenvar_repository.h"
#include "app/features/reels/domain/reel_list_state.h"

inline constexpr int kReelPageSize = 10;

// Appends the reels of `incoming` whose id is not in `seen` yet, adding their ids.
std::vector<FeedReel> dedupeReelsInto(const std::vector<FeedReel>& existing, const std::vector<FeedReel>& incoming,
                                      QSet<QString>& seen);

class FeedController : public di::StateNotifier<di::AsyncValue<FeedState>> {
public:
    FeedController(std::shared_ptr<FeedRepository> repository, std::optional<QString> linkedReelId);
    QCoro::Task<> loadMore();

    int organicOffset() const { return organicOffset_; }
    bool isLoading() const { return loading_; }

private:
    static QCoro::Task<> firstLoad(std::weak_ptr<void> alive, FeedController* self);
    static QCoro::Task<> nextPage(std::weak_ptr<void> alive, FeedController* self);

    std::shared_ptr<FeedRepository> repository_;
    std::optional<QString> linkedReelId_;
    int organicOffset_ = 0;
    bool loading_ = false;
    QSet<QString> ids_;
};

using FeedFetch = std::function<QCoro::Task<FeedData>(int limit, int offset)>;

class FollowingFeedController : public di::StateNotifier<di::AsyncValue<ReelListState>> {
public:
    explicit FollowingFeedController(std::shared_ptr<ReelDiscoveryRepository> repository);
    static std::shared_ptr<FollowingFeedController> fromFetch(FeedFetch fetch);
    explicit FollowingFeedController(FeedFetch fetch);

    QCoro::Task<> refresh();
    QCoro::Task<> loadMore();

    int offset() const { return offset_; }
    bool isLoading() const { return loading_; }

private:
    static QCoro::Task<> load(std::weak_ptr<void> alive, FollowingFeedController* self);
    static QCoro::Task<> nextPage(std::weak_ptr<void> alive, FollowingFeedController* self);

    FeedFetch fetch_;
    QSet<QString> ids_;
    int offset_ = 0;
    bool loading_ = false;
};

// The For-you feed of a linked reel id (none: the plain feed); kept for the run.
extern const di::ProviderFamily<std::shared_ptr<FeedController>, std::optional<QString>> feedControllerProvider;

extern const di::Provider<std::shared_ptr<FollowingFeedController>> followingFeedControllerProvider;

// A lane of the social layer ("near", "requests", "interests").
std::shared_ptr<FollowingFeedController> makeZenvarLaneController(std::shared_ptr<ZenvarRepository> repository, QString lane);

extern const di::AutoDisposeProvider<std::shared_ptr<FollowingFeedController>> nearLaneControllerProvider;
extern const di::AutoDisposeProvider<std::shared_ptr<FollowingFeedController>> requestsLaneControllerProvider;
extern const di::AutoDisposeProvider<std::shared_ptr<FollowingFeedController>> interestsLaneControllerProvider;
