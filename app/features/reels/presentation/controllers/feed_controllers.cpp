/*
 * Loads reels page by page and publishes the growing list as an async state. Both controllers
 * start their first load in the constructor and take further pages through loadMore, with an id
 * set that filters repeats and an offset that says where the next request begins. The work sits in
 * static coroutines holding a weak alive token and a raw controller pointer; after an await the
 * token must be checked before the pointer is used again. The loading flag serialises the loads,
 * so list, ids and offset change together.
 */
#include "app/features/reels/presentation/controllers/feed_controllers.h"

#include <algorithm>

namespace {

// Data carried beside a loading or error state does not count, so nextPage extends only a settled
// list.
template <class S>
bool feedHoldsData(const di::AsyncValue<S>& v) {
    return !v.isLoading() && !v.hasError() && v.hasData();
}

// A page of 10 reels with 2 promoted ones counts as 8, the amount by which the For-you offset
// moves.
int feedOrganicCount(const std::vector<FeedReel>& reels) {
    return int(std::count_if(reels.begin(), reels.end(), [](const FeedReel& r) { return r.feedType != FeedType::promoted; }));
}

// Works only inside a catch block, where current_exception is set. Something thrown that is not a
// std::exception keeps the "unknown error" text.
template <class S>
di::AsyncValue<S> feedErrorValue() {
    const auto e = std::current_exception();
    QString message = QStringLiteral("unknown error");
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        message = QString::fromUtf8(x.what());
    } catch (...) {
    }
    return di::AsyncValue<S>::error(e, message);
}

// Clears a loading flag however the step ends, unless the controller is gone.
struct FeedLoadingFlag {
    // The flag points into the controller, so the token decides whether that memory may still be
    // written.
    std::weak_ptr<void> alive;
    bool* flag;
    ~FeedLoadingFlag() {
        if (!alive.expired()) *flag = false;
    }
};

}  // namespace

// The ids of existing must already be in seen, as they are not added here. With existing [a], seen
// {a} and incoming [a, b, b] the result is [a, b]: repeats within incoming go too.
std::vector<FeedReel> dedupeReelsInto(const std::vector<FeedReel>& existing, const std::vector<FeedReel>& incoming,
                                      QSet<QString>& seen) {
    std::vector<FeedReel> out = existing;
    out.reserve(existing.size() + incoming.size());
    for (const auto& r : incoming) {
        if (seen.contains(r.id)) continue;
        seen.insert(r.id);
        out.push_back(r);
    }
    return out;
}

// ---- For you -------------------------------------------------------------------------

FeedController::FeedController(std::shared_ptr<FeedRepository> repository, std::optional<QString> linkedReelId)
    : di::StateNotifier<di::AsyncValue<FeedState>>(di::AsyncValue<FeedState>::loading()),
      repository_(std::move(repository)),
      linkedReelId_(std::move(linkedReelId)) {
    // Runs up to its first suspension inside the constructor, so it must come after all members
    // are initialised.
    firstLoad(aliveToken(), this);
}

QCoro::Task<> FeedController::firstLoad(std::weak_ptr<void> alive, FeedController* self) {
    // The flag falls only when the coroutine body is left, after setState. A listener that calls
    // loadMore straight from that notification is therefore turned away.
    self->loading_ = true;
    FeedLoadingFlag flag{alive, &self->loading_};
    // Copied, so the repository outlives a controller that is dropped during the request.
    auto repository = self->repository_;
    try {
        const FeedData page = co_await repository->fetchFeed(kReelPageSize, 0);
        if (alive.expired()) co_return;
        self->ids_.clear();
        // Counts the fetched page only; a linked reel put in front does not move the offset.
        self->organicOffset_ = feedOrganicCount(page.reels);
        std::vector<FeedReel> front;
        bool missing = false;
        if (const auto linked = self->linkedReelId_) {
            // A linked reel already on the page keeps its place there and costs no second request.
            const bool onPage = std::any_of(page.reels.begin(), page.reels.end(), [&](const FeedReel& r) { return r.id == *linked; });
            if (!onPage) {
                std::optional<FeedReel> reel;
                try {
                    // A failed lookup is treated like a reel not found: the feed still appears,
                    // with missing set.
                    reel = co_await repository->fetchReelById(*linked);
                } catch (...) {
                }
                if (alive.expired()) co_return;
                if (reel) front.push_back(*reel);
                else missing = true;
            }
        }
        // The front goes in first so that its id is known; when a later page brings the same reel,
        // it is dropped there.
        std::vector<FeedReel> list = dedupeReelsInto({}, front, self->ids_);
        list = dedupeReelsInto(list, page.reels, self->ids_);
        self->setState(di::AsyncValue<FeedState>::data(FeedState{std::move(list), page.hasMore, missing}));
    } catch (...) {
        // With an error as the state, feedHoldsData is false and loadMore does nothing.
        if (!alive.expired()) self->setState(feedErrorValue<FeedState>());
    }
}

QCoro::Task<> FeedController::loadMore() { return nextPage(aliveToken(), this); }

QCoro::Task<> FeedController::nextPage(std::weak_ptr<void> alive, FeedController* self) {
    // Checked before the flag is raised. A refused call still returns a finished task, not an
    // error.
    if (!feedHoldsData(self->state()) || !self->state().data()->hasMore || self->loading_) co_return;
    self->loading_ = true;
    FeedLoadingFlag flag{alive, &self->loading_};
    auto repository = self->repository_;
    try {
        const FeedData page = co_await repository->fetchFeed(kReelPageSize, self->organicOffset_);
        if (alive.expired()) co_return;
        // Counted before duplicates are dropped, as they take up places on the server's side as
        // well. From offset 8, a page with 8 organic reels, 3 of them repeats, leads to 16;
        // counting only the 5 new ones would fetch some again.
        self->organicOffset_ += feedOrganicCount(page.reels);
        auto list = dedupeReelsInto(self->state().data()->reels, page.reels, self->ids_);
        // The missing mark belongs to the first page and is not carried further.
        self->setState(di::AsyncValue<FeedState>::data(FeedState{std::move(list), page.hasMore, false}));
    } catch (...) {
        // The list stays; the next call asks for the same offset.
    }
}

// ---- lists by limit and offset -------------------------------------------------------

FollowingFeedController::FollowingFeedController(std::shared_ptr<ReelDiscoveryRepository> repository)
    : FollowingFeedController(FeedFetch([repository](int limit, int offset) { return repository->fetchFollowing(limit, offset); })) {}

FollowingFeedController::FollowingFeedController(FeedFetch fetch)
    : di::StateNotifier<di::AsyncValue<ReelListState>>(di::AsyncValue<ReelListState>::loading()), fetch_(std::move(fetch)) {
    load(aliveToken(), this);
}

std::shared_ptr<FollowingFeedController> FollowingFeedController::fromFetch(FeedFetch fetch) {
    return std::make_shared<FollowingFeedController>(std::move(fetch));
}

// During a load this returns an already finished task and leaves the offset alone. Otherwise the
// old list stays in the state until the new page replaces it; there is no return to loading.
QCoro::Task<> FollowingFeedController::refresh() {
    if (loading_) return []() -> QCoro::Task<> { co_return; }();
    offset_ = 0;
    return load(aliveToken(), this);
}

// Serves the constructor and refresh alike, always from offset 0. A failure replaces the list with
// an error, unlike a failure in nextPage.
QCoro::Task<> FollowingFeedController::load(std::weak_ptr<void> alive, FollowingFeedController* self) {
    if (self->loading_) co_return;
    self->loading_ = true;
    FeedLoadingFlag flag{alive, &self->loading_};
    // Copying the function keeps its captured repository alive through the wait.
    auto fetch = self->fetch_;
    try {
        const FeedData page = co_await fetch(kReelPageSize, 0);
        if (alive.expired()) co_return;
        // Without this a refresh would find its reels already seen and drop them from the new
        // list.
        self->ids_.clear();
        // The whole page counts here, promoted reels included: 10 received means the next request
        // starts at 10, where FeedController could start at 8.
        self->offset_ = int(page.reels.size());
        auto list = dedupeReelsInto({}, page.reels, self->ids_);
        self->setState(di::AsyncValue<ReelListState>::data(ReelListState{std::move(list), page.hasMore, page.total}));
    } catch (...) {
        if (!alive.expired()) self->setState(feedErrorValue<ReelListState>());
    }
}

QCoro::Task<> FollowingFeedController::loadMore() { return nextPage(aliveToken(), this); }

QCoro::Task<> FollowingFeedController::nextPage(std::weak_ptr<void> alive, FollowingFeedController* self) {
    if (!feedHoldsData(self->state()) || !self->state().data()->hasMore || self->loading_) co_return;
    self->loading_ = true;
    FeedLoadingFlag flag{alive, &self->loading_};
    auto fetch = self->fetch_;
    try {
        const FeedData page = co_await fetch(kReelPageSize, self->offset_);
        if (alive.expired()) co_return;
        self->offset_ += int(page.reels.size());
        auto list = dedupeReelsInto(self->state().data()->reels, page.reels, self->ids_);
        // The total comes from the newest page, so a changed count on the server shows up while
        // paging.
        self->setState(di::AsyncValue<ReelListState>::data(ReelListState{std::move(list), page.hasMore, page.total}));
    } catch (...) {
    }
}

// The lane is bound into the fetch function, so the paging code stays the same for all lanes.
std::shared_ptr<FollowingFeedController> makeZenvarLaneController(std::shared_ptr<ZenvarRepository> repository, QString lane) {
    return FollowingFeedController::fromFetch(
        [repository, lane](int limit, int offset) { return repository->fetchLane(lane, limit, offset); });
}

const di::ProviderFamily<std::shared_ptr<FeedController>, std::optional<QString>> feedControllerProvider{
    "feedControllerProvider", [](di::Ref& ref, const std::optional<QString>& linked) {
        return std::make_shared<FeedController>(ref.watch(feedRepositoryProvider), linked);
    }};

const di::Provider<std::shared_ptr<FollowingFeedController>> followingFeedControllerProvider{
    "followingFeedControllerProvider",
    [](di::Ref& ref) { return std::make_shared<FollowingFeedController>(ref.watch(reelDiscoveryRepositoryProvider)); }};

// A lane controller may be disposed while a page is in flight; load and nextPage then stop at
// their alive check.
const di::AutoDisposeProvider<std::shared_ptr<FollowingFeedController>> nearLaneControllerProvider{
    "nearLaneControllerProvider",
    [](di::Ref& ref) { return makeZenvarLaneController(ref.watch(zenvarRepositoryProvider), QStringLiteral("near")); }};

const di::AutoDisposeProvider<std::shared_ptr<FollowingFeedController>> requestsLaneControllerProvider{
    "requestsLaneControllerProvider",
    [](di::Ref& ref) { return makeZenvarLaneController(ref.watch(zenvarRepositoryProvider), QStringLiteral("requests")); }};

const di::AutoDisposeProvider<std::shared_ptr<FollowingFeedController>> interestsLaneControllerProvider{
    "interestsLaneControllerProvider",
    [](di::Ref& ref) { return makeZenvarLaneController(ref.watch(zenvarRepositoryProvider), QStringLiteral("interests")); }};
