/*
 * Runs a paged search in which query_ is the reference point: each request remembers the text it
 * was sent for and compares it with query_ when the answer comes. A first page replaces the list
 * and restarts seen_ and offset_, while loadMore builds on both. busy_ keeps loadMore from
 * overlapping another request.
 */
#include "app/features/reels/presentation/controllers/reel_search_controller.h"

#include "app/features/reels/presentation/controllers/feed_controllers.h"

namespace {

di::AsyncValue<ReelListState> searchEmpty() { return di::AsyncValue<ReelListState>::data(ReelListState{}); }

}  // namespace

ReelSearchController::ReelSearchController(std::shared_ptr<ReelDiscoveryRepository> repository, std::shared_ptr<ReelTimers> timers)
    : di::StateNotifier<di::AsyncValue<ReelListState>>(searchEmpty()), repository_(std::move(repository)), timers_(std::move(timers)) {}

void ReelSearchController::onQueryChanged(const QString& text) {
    // Dropping the previous timer restarts the wait with each keystroke, and leaves none running
    // when the text has become too short.
    debounce_.reset();
    query_ = text.trimmed();
    if (query_.size() >= kReelSearchMinLength) {
        debounce_ = timers_->once(kDebounceMs, [this] { search(); });
        return;
    }
    setState(searchEmpty());
}

QCoro::Task<> ReelSearchController::search() { return runSearch(aliveToken(), this); }
QCoro::Task<> ReelSearchController::loadMore() { return runMore(aliveToken(), this); }

QCoro::Task<> ReelSearchController::runSearch(std::weak_ptr<void> alive, ReelSearchController* self) {
    const QString q = self->query_;
    if (q.size() < kReelSearchMinLength) {
        self->setState(searchEmpty());
        co_return;
    }
    self->busy_ = true;
    self->setState(di::AsyncValue<ReelListState>::loading());
    auto repository = self->repository_;
    try {
        const FeedData page = co_await repository->search(q, kReelPageSize, 0);
        if (alive.expired()) co_return;
        // Cleared before the query check, so an answer for outdated text does not leave loadMore
        // blocked.
        self->busy_ = false;
        // If "ca" is answered after the text became "cat", the page is dropped.
        if (self->query_ != q) co_return;
        self->seen_.clear();
        // Counts the rows the server sent, not those kept: 10 rows with 2 duplicates show 8 reels,
        // yet the next page starts at 10.
        self->offset_ = int(page.reels.size());
        auto list = dedupeReelsInto({}, page.reels, self->seen_);
        self->setState(di::AsyncValue<ReelListState>::data(ReelListState{std::move(list), page.hasMore, page.total}));
    } catch (const std::exception& e) {
        if (alive.expired()) co_return;
        self->busy_ = false;
        if (self->query_ != q) co_return;
        self->setState(di::AsyncValue<ReelListState>::error(std::current_exception(), QString::fromUtf8(e.what())));
    }
}

QCoro::Task<> ReelSearchController::runMore(std::weak_ptr<void> alive, ReelSearchController* self) {
    const auto& s = self->state();
    if (s.isLoading() || s.hasError() || !s.hasData() || !s.data()->hasMore || self->busy_) co_return;
    const QString q = self->query_;
    // Copied because the state may be replaced while the request is suspended.
    const std::vector<FeedReel> taken = s.data()->reels;
    self->busy_ = true;
    auto repository = self->repository_;
    try {
        const FeedData page = co_await repository->search(q, kReelPageSize, self->offset_);
        if (alive.expired()) co_return;
        self->busy_ = false;
        if (self->query_ != q) co_return;
        self->offset_ += int(page.reels.size());
        auto list = dedupeReelsInto(taken, page.reels, self->seen_);
        self->setState(di::AsyncValue<ReelListState>::data(ReelListState{std::move(list), page.hasMore, page.total}));
    } catch (...) {
        // A failed page leaves the list and offset_ as they were, so the next call asks for the
        // same page again.
        if (!alive.expired()) self->busy_ = false;
    }
}

const di::StateNotifierProvider<ReelSearchController> reelSearchControllerProvider{
    "reelSearchControllerProvider",
    [](di::Ref& ref) {
        return std::make_shared<ReelSearchController>(ref.watch(reelDiscoveryRepositoryProvider), ref.watch(reelTimersProvider));
    },
    /*autoDispose=*/true};
