/*
 * Applies reactions, saves and reposts at once as overlays on top of a reel's own data, then sends
 * them and settles the overlay. Each controller's state is a map of overlays; an entry stays
 * pending while its request runs, and a tap on a pending entry is ignored. A failure puts the
 * earlier values back and is thrown on to the awaiting caller. The coroutines are static and test
 * an alive token after a request, so an answer that comes after the controller has gone changes no
 * state.
 */
#include "app/features/reels/presentation/controllers/reel_action_controllers.h"

#include <algorithm>

namespace {

// A code that is not listed counts as 0.
qint64 countIn(const std::vector<std::pair<QString, qint64>>& counts, const QString& code) {
    for (const auto& [c, n] : counts)
        if (c == code) return n;
    return 0;
}

// Each remembered key back as it was, not pending, or gone when it had no overlay.
ReactionOverlays restoreOverlays(ReactionOverlays current, const QMap<QString, std::optional<ReactionOverlay>>& remembered) {
    // Starts from the current map, not from an old copy, so overlays changed for other reels
    // during the request survive.
    for (auto it = remembered.begin(); it != remembered.end(); ++it) {
        if (it.value()) current.insert(it.key(), it.value()->copyWith(std::nullopt, std::nullopt, false));
        else current.remove(it.key());
    }
    return current;
}

}  // namespace

// ---- reactions ---------------------------------------------------------------------------

void ReelReactionController::put(const QString& key, const ReactionOverlay& overlay) {
    // Changes a copy and publishes it whole through setState, so listeners are told.
    auto next = state();
    next.insert(key, overlay);
    setState(std::move(next));
}

// Reads the state afresh and lowers only pending; a key without an overlay is left without one.
void ReelReactionController::clearPending(const QString& key) {
    const auto it = state().find(key);
    if (it == state().end()) return;
    put(key, it->copyWith(std::nullopt, std::nullopt, false));
}

// Looks at the like reaction only. No result means there is no overlay and the reel's own values
// apply.
std::optional<ReactionOverlay> ReelReactionController::overlayFor(const QString& reelId) const {
    const auto it = state().find(keyFor(reelId, kReactionLike));
    if (it == state().end()) return std::nullopt;
    return *it;
}

QCoro::Task<> ReelReactionController::toggle(QString reelId, QString code, qint64 count, bool reacted) {
    return runToggle(aliveToken(), this, std::move(reelId), std::move(code), count, reacted);
}

QCoro::Task<> ReelReactionController::runToggle(std::weak_ptr<void> alive, ReelReactionController* self, QString reelId, QString code,
                                                qint64 count, bool reacted) {
    const QString key = keyFor(reelId, code);
    const auto found = self->state().find(key);
    // An overlay wins over the passed count and reacted, which may be older than the last tap;
    // they matter only on the first touch.
    const ReactionOverlay entry = found != self->state().end() ? *found : ReactionOverlay{count, reacted, false, 0};
    if (entry.pending) co_return;
    ReactionOverlay next = entry;
    next.reacted = !entry.reacted;
    next.pending = true;
    if (next.reacted) {
        next.count = entry.count + 1;
        // Raised only when reacting, so a newer reaction has a higher number than those made
        // before it in this controller.
        next.sequence = ++self->sequence_;
    } else {
        // Held at 0, for a reel whose count was 0 although it was marked as reacted.
        next.count = std::max<qint64>(0, entry.count - 1);
    }
    // Published before the request. A count of 5, not reacted, shows as 6 right away, and returns
    // to 5 if the request fails.
    self->put(key, next);
    auto reporter = self->reporter_;
    try {
        if (next.reacted) co_await reporter->addReaction(reelId, code);
        else co_await reporter->removeReaction(reelId, code);
    } catch (...) {
        // A reel without an overlay before the tap now keeps one holding the caller's values; it
        // is not removed as in restoreOverlays.
        if (!alive.expired()) self->put(key, entry.copyWith(std::nullopt, std::nullopt, false));
        throw;
    }
    if (!alive.expired()) self->put(key, next.copyWith(std::nullopt, std::nullopt, false));
}

QCoro::Task<> ReelReactionController::selectReaction(QString reelId, QString code, QStringList myReactions,
                                                     std::vector<std::pair<QString, qint64>> reactionCounts) {
    return runSelect(aliveToken(), this, std::move(reelId), std::move(code), std::move(myReactions), std::move(reactionCounts));
}

// Keeps one reaction per reel: the chosen code is added, raised or taken back, and the other
// active codes are withdrawn. The overlays change in one step, while the requests follow one after
// another.
QCoro::Task<> ReelReactionController::runSelect(std::weak_ptr<void> alive, ReelReactionController* self, QString reelId, QString code,
                                                QStringList myReactions, std::vector<std::pair<QString, qint64>> reactionCounts) {
    const QString chosenKey = keyFor(reelId, code);
    // Only the chosen code's entry is tested here, not the other codes of the reel.
    if (const auto it = self->state().find(chosenKey); it != self->state().end() && it->pending) co_return;

    const auto active = reel_reactions::activeCodesIn(self->state(), reelId, myReactions);
    const auto selected = reel_reactions::selectedCodeIn(self->state(), reelId, myReactions);
    enum class Step { takeBack, add, raise };
    // Choosing the selected code takes it back. A code that is not active is added. One that is
    // active but not the selected one is raised: it only needs a newer sequence and no request.
    // With like and love active and love selected, choosing like raises like and withdraws love.
    const Step step = selected == code ? Step::takeBack : (!active.contains(code) ? Step::add : Step::raise);
    QStringList others;
    for (auto it = active.begin(); it != active.end(); ++it)
        if (it.key() != code) others << it.key();

    QMap<QString, std::optional<ReactionOverlay>> remembered;
    // Besides finding the start values, this notes what the key held before, with nullopt for no
    // overlay, so it must be called for every key that is about to change.
    const auto entryOf = [&](const QString& c) {
        const QString key = keyFor(reelId, c);
        const auto it = self->state().find(key);
        remembered.insert(key, it != self->state().end() ? std::optional<ReactionOverlay>(*it) : std::nullopt);
        return it != self->state().end() ? *it : ReactionOverlay{countIn(reactionCounts, c), false, false, 0};
    };

    // Edited apart from the state, which entryOf goes on reading, so the remembered values are the
    // ones from before the change.
    auto next = self->state();
    ReactionOverlay chosen = entryOf(code);
    switch (step) {
        case Step::takeBack: chosen = ReactionOverlay{std::max<qint64>(0, chosen.count - 1), false, true, chosen.sequence}; break;
        case Step::add: chosen = ReactionOverlay{chosen.count + 1, true, true, ++self->sequence_}; break;
        // The count stays, since this reaction was already in it, and pending stays false because
        // nothing is sent for it.
        case Step::raise: chosen = ReactionOverlay{chosen.count, true, false, ++self->sequence_}; break;
    }
    next.insert(chosenKey, chosen);
    for (const auto& other : others) {
        const ReactionOverlay e = entryOf(other);
        next.insert(keyFor(reelId, other), ReactionOverlay{std::max<qint64>(0, e.count - 1), false, true, e.sequence});
    }
    // One publication for all keys, so listeners do not see the old and new reaction counted
    // together. With like 4 and love 9 and love active, choosing like shows 5 and 8 at once.
    self->setState(std::move(next));

    auto reporter = self->reporter_;
    try {
        if (step == Step::add) co_await reporter->addReaction(reelId, code);
        else if (step == Step::takeBack) co_await reporter->removeReaction(reelId, code);
    } catch (...) {
        // The removals have not been sent yet at this point, so all keys go back together.
        if (!alive.expired()) self->setState(restoreOverlays(self->state(), remembered));
        throw;
    }
    if (alive.expired()) co_return;
    self->clearPending(chosenKey);

    // Sent only after the chosen reaction's own step succeeded, so its failure cannot cost the
    // member the old one.
    for (const auto& other : others) {
        const QString key = keyFor(reelId, other);
        bool failed = false;
        try {
            co_await reporter->removeReaction(reelId, other);
        } catch (...) {
            failed = true;
        }
        if (alive.expired()) co_return;
        // A failed removal brings back this key alone and is not thrown; the chosen reaction
        // stands and the loop goes on.
        if (failed) self->setState(restoreOverlays(self->state(), {{key, remembered.value(key)}}));
        else self->clearPending(key);
    }
}

// ---- saves -------------------------------------------------------------------------------

QCoro::Task<> ReelBookmarkController::toggle(QString reelId, bool bookmarked) {
    return run(aliveToken(), this, std::move(reelId), bookmarked);
}

// The passed value counts only when the reel has no overlay yet; after that the overlay is the
// truth.
QCoro::Task<> ReelBookmarkController::run(std::weak_ptr<void> alive, ReelBookmarkController* self, QString reelId, bool bookmarked) {
    const auto found = self->state().find(reelId);
    const BookmarkOverlay entry = found != self->state().end() ? *found : BookmarkOverlay{bookmarked, false};
    if (entry.pending) co_return;
    const BookmarkOverlay next{!entry.bookmarked, true};
    // Holds the raw controller pointer, so after the await it may be called only once the alive
    // token has been checked. It inserts into the current map and so keeps changes made to other
    // reels.
    const auto publish = [self, reelId](BookmarkOverlay o) {
        auto map = self->state();
        map.insert(reelId, o);
        self->setState(std::move(map));
    };
    publish(next);
    auto reporter = self->reporter_;
    try {
        if (next.bookmarked) co_await reporter->save(reelId);
        else co_await reporter->unsave(reelId);
    } catch (...) {
        if (!alive.expired()) publish(entry.copyWith());
        // Thrown on after the rollback, so the caller can tell the member.
        throw;
    }
    if (!alive.expired()) publish(next.copyWith());
}

// ---- reposts -----------------------------------------------------------------------------

QCoro::Task<> ReelRepostController::toggle(QString reelId, qint64 count, bool reposted) {
    return run(aliveToken(), this, std::move(reelId), count, reposted);
}

QCoro::Task<> ReelRepostController::run(std::weak_ptr<void> alive, ReelRepostController* self, QString reelId, qint64 count,
                                        bool reposted) {
    const auto found = self->state().find(reelId);
    const RepostOverlay entry = found != self->state().end() ? *found : RepostOverlay{reposted, count, false};
    if (entry.pending) co_return;
    const bool nextValue = !entry.isReposted;
    // From 12 and not reposted the guess is 13; from 0 and reposted it is held at 0 instead of -1.
    const RepostOverlay next{nextValue, nextValue ? entry.repostCount + 1 : std::max<qint64>(0, entry.repostCount - 1), true};
    const auto publish = [self, reelId](RepostOverlay o) {
        auto map = self->state();
        map.insert(reelId, o);
        self->setState(std::move(map));
    };
    publish(next);
    auto repository = self->repository_;
    // Declared outside the try block because the values are published after it, past the failure
    // path.
    RepostResult answer;
    try {
        answer = co_await repository->setRepost(reelId, nextValue);
    } catch (...) {
        if (!alive.expired()) publish(entry.copyWith());
        throw;
    }
    // The server's values replace the local guess.
    if (!alive.expired()) publish(RepostOverlay{answer.reposted, answer.repostCount, false});
}

const di::StateNotifierProvider<ReelReactionController> reelReactionControllerProvider{
    "reelReactionControllerProvider",
    [](di::Ref& ref) { return std::make_shared<ReelReactionController>(ref.watch(reelReactionReporterProvider)); }};

const di::StateNotifierProvider<ReelBookmarkController> reelBookmarkControllerProvider{
    "reelBookmarkControllerProvider",
    [](di::Ref& ref) { return std::make_shared<ReelBookmarkController>(ref.watch(reelBookmarkReporterProvider)); }};

// Takes a repository whose setRepost answers with values, where the other two controllers take
// reporters and settle on their own guess.
const di::StateNotifierProvider<ReelRepostController> reelRepostControllerProvider{
    "reelRepostControllerProvider",
    [](di::Ref& ref) { return std::make_shared<ReelRepostController>(ref.watch(userReelRepositoryProvider)); }};
