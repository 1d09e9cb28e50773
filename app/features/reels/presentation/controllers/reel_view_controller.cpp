/*
 * Follows each reel through three stages: waiting in pending_, marked in sent_, and counted in the
 * state once the server agrees. Completions take a separate path with their own set, so one can be
 * reported whether or not the reel's view was sent.
 */
#include "app/features/reels/presentation/controllers/reel_view_controller.h"

ReelViewController::ReelViewController(std::shared_ptr<ReelViewReporter> reporter, std::shared_ptr<ReelTimers> timers,
                                       std::function<void()> onSent, int dwellMs)
    : di::StateNotifier<ReelViewCounts>({}),
      reporter_(std::move(reporter)),
      timers_(std::move(timers)),
      onSent_(std::move(onSent)),
      dwellMs_(dwellMs) {}

// The waiting callbacks capture this, so their timers go first.
ReelViewController::~ReelViewController() { cancelAllPending(); }

qint64 ReelViewController::countFor(const QString& reelId) const {
    auto it = state().find(reelId);
    return it == state().end() ? 0 : it->second;
}

void ReelViewController::reportView(const QString& reelId) {
    if (sent_.contains(reelId)) return;
    // Only the newest active reel may be waiting to count.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->first != reelId) it = pending_.erase(it);
        else ++it;
    }
    // A repeated report for the waiting reel lets its timer run on instead of starting the dwell
    // again.
    if (pending_.count(reelId)) return;
    pending_[reelId] = timers_->once(dwellMs_, [this, reelId] {
        // Holds the timer until the callback returns; erasing the entry would otherwise destroy it
        // while its own callback runs.
        auto timer = std::move(pending_[reelId]);
        pending_.erase(reelId);
        send(reelId);
    });
}

void ReelViewController::send(const QString& reelId) {
    if (sent_.contains(reelId)) return;
    // Marked before the request goes out, so a refused view is not sent again by this controller.
    sent_.insert(reelId);
    if (onSent_) onSent_();
    sendView(aliveToken(), this, reporter_, reelId);
}

QCoro::Task<> ReelViewController::sendView(std::weak_ptr<void> alive, ReelViewController* self,
                                           std::shared_ptr<ReelViewReporter> reporter, QString reelId) {
    const bool counted = co_await reporter->reportView(reelId);
    if (!counted || alive.expired()) co_return;
    ReelViewCounts next = self->state();
    // A reel without an entry starts at 0, so its first counted view gives 1.
    next[reelId] += 1;
    self->setState(std::move(next));
}

void ReelViewController::reportCompletion(const QString& reelId) {
    if (completed_.contains(reelId)) return;
    completed_.insert(reelId);
    reporter_->reportCompletion(reelId);
}

void ReelViewController::cancelAllPending() { pending_.clear(); }

const di::StateNotifierProvider<ReelViewController> reelViewControllerProvider{
    "reelViewControllerProvider", [](di::Ref& ref) {
        // A sent view also marks the reels as seen for the activation journey.
        std::weak_ptr<ReelsSeenController> seen = ref.read(reelsSeenControllerProvider.notifier);
        // The callback holds the seen controller weakly, so this controller does not prolong its
        // life.
        return std::make_shared<ReelViewController>(ref.watch(reelViewReporterProvider), ref.watch(reelTimersProvider), [seen] {
            if (auto s = seen.lock()) s->markSeen();
        });
    }};
