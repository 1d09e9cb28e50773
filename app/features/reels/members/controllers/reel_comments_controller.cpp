/*
 * Keeps one reel's comments as a state value that is copied, edited and published again, so
 * listeners meet whole states. Reads replace or extend the thread list; posts, replies, likes and
 * deletes show their result first, wait for the repository, then settle it or take it back.
 * Because the list can shift during a wait, an existing entry is looked up again by id before it
 * is edited. The count lives in a separate shared ledger, so an answer that comes after the
 * controller is gone still corrects it.
 */
#include "app/features/reels/members/controllers/reel_comments_controller.h"

#include <algorithm>

// A negative count is stored as 0, and an unchanged one publishes nothing. Setting 0 on a reel not
// yet in the map still inserts it, so countFor() then answers 0 instead of nothing.
void ReelCommentCountController::set(const QString& reelId, qint64 count) {
    count = std::max<qint64>(0, count);
    const auto it = state().find(reelId);
    if (it != state().end() && *it == count) return;
    auto next = state();
    next.insert(reelId, count);
    setState(std::move(next));
}

// The ledger and the shared map are written together so that they agree. The clamp acts on the
// sum: a count of 1 adjusted by -3 becomes 0, not -2. Without a count controller only the ledger's
// number is kept.
void ReelCommentsController::Ledger::setCount(qint64 n) {
    count = std::max<qint64>(0, n);
    if (counts) counts->set(reelId, count);
}

// Members are set up in the order the class declares them, so reelId is copied into reelId_ first
// and moved into the ledger afterwards. now may be null; temporary() then reads the system clock.
ReelCommentsController::ReelCommentsController(QString reelId, std::shared_ptr<ReelCommentsRepository> repository,
                                               std::shared_ptr<ReelCommentCountController> counts, QString userId, QString ownName,
                                               std::function<QDateTime()> now)
    : di::StateNotifier<ReelCommentsState>({}),
      reelId_(reelId),
      repository_(std::move(repository)),
      ledger_(std::make_shared<Ledger>(Ledger{std::move(reelId), std::move(counts)})),
      userId_(std::move(userId)),
      ownName_(std::move(ownName)),
      now_(std::move(now)) {}

std::shared_ptr<ReelCommentsController> buildReelCommentsController(di::Ref& ref, const QString& reelId) {
    const std::optional<AuthUser> user = ref.read(currentUserProvider);
    QString own;
    if (user && !isGenericDisplayName(std::optional<QString>(user->displayName))) own = user->displayName.trimmed();
    return std::make_shared<ReelCommentsController>(reelId, ref.read(reelCommentsRepositoryProvider),
                                                    ref.read(reelCommentCountControllerProvider.notifier),
                                                    user ? user->userId : QString(), own);
}

// ---- helpers -----------------------------------------------------------------------------

std::optional<ReelCommentsController::Location> ReelCommentsController::locate(const QString& id) const {
    // A thread's own comment is checked before its replies. The second reply of the first thread
    // gives thread 0, reply 1. The comment in the result is a copy and outlasts a change of the
    // list; the two indexes do not.
    const auto& threads = state().threads;
    for (int i = 0; i < int(threads.size()); ++i) {
        if (threads[std::size_t(i)].comment.id == id) return Location{threads[std::size_t(i)].comment, i, std::nullopt};
        const auto& replies = threads[std::size_t(i)].replies;
        for (int j = 0; j < int(replies.size()); ++j)
            if (replies[std::size_t(j)].id == id) return Location{replies[std::size_t(j)], i, j};
    }
    return std::nullopt;
}

// Finds top-level comments only. A reply's id gives -1, so the calls that open, load or add
// replies do nothing for it.
int ReelCommentsController::indexOf(const QString& id) const {
    const auto& threads = state().threads;
    for (int i = 0; i < int(threads.size()); ++i)
        if (threads[std::size_t(i)].comment.id == id) return i;
    return -1;
}

// The whole thread is swapped, so callers must pass an edited copy taken after their last wait; an
// older copy would wipe out what changed meanwhile.
void ReelCommentsController::updateThread(int index, CommentThread thread) {
    if (index < 0 || index >= int(state().threads.size())) return;
    auto next = state();
    next.threads[std::size_t(index)] = std::move(thread);
    publish(std::move(next));
}

void ReelCommentsController::writeComment(const ReelComment& comment) {
    const auto at = locate(comment.id);
    if (!at) return;
    CommentThread t = state().threads[std::size_t(at->thread)];
    if (at->reply) t.replies[std::size_t(*at->reply)] = comment;
    else t.comment = comment;
    updateThread(at->thread, std::move(t));
}

// With 5 threads shown, a total of 3 is ignored and 9 is taken. During a post the total is ignored
// as well: the ledger already holds that +1, and the server may or may not have counted it.
void ReelCommentsController::reconcileTotal(std::optional<qint64> total) {
    // A page total is the truth only with none of our own writes in flight, and never below what is shown.
    if (!total || ledger_->inFlight > 0 || *total < qint64(state().threads.size())) return;
    ledger_->setCount(*total);
}

ReelComment ReelCommentsController::temporary(const QString& prefix, std::optional<QString> parentId, const QString& text) {
    ReelComment c;
    // One counter serves both prefixes, so temp_c_1 may be followed by temp_r_2. post() and
    // reply() find their entry again by this id.
    c.id = prefix + QString::number(++sequence_);
    c.parentId = std::move(parentId);
    c.author = ReelCommentAuthor{userId_, ownName_, std::nullopt};
    c.text = text;
    c.createdAt = now_ ? now_() : QDateTime::currentDateTime();
    c.isMine = true;
    c.pending = true;
    return c;
}

// The server's record wins and only its gaps are filled. The author is replaced only when both id
// and name are empty, so a record with just an id keeps its author. isMine is forced, since the
// comment was written here.
ReelComment ReelCommentsController::merge(const ReelComment& temporary, const ReelComment& stored) {
    ReelComment c = stored;
    if (stored.author.id.isEmpty() && stored.author.displayName.isEmpty()) c.author = temporary.author;
    if (!stored.parentId) c.parentId = temporary.parentId;
    if (!stored.createdAt) c.createdAt = temporary.createdAt;
    c.isMine = true;
    c.pending = false;
    return c;
}

bool ReelCommentsController::isOwn(const ReelComment& comment) const {
    // Without the empty check, a comment whose author id is empty would count as the signed-out
    // user's own.
    return comment.isMine || (!userId_.isEmpty() && comment.author.id == userId_);
}

// ---- loading -----------------------------------------------------------------------------

QCoro::Task<> ReelCommentsController::loadInitial(qint64 fallbackCount) {
    // Seeded once, so a retry keeps the counts changed since. The shared map beats the caller's
    // number: 12 in the map and a fallback of 9 start at 12. The field is written directly, so
    // seeding does not publish to the map.
    if (!seeded_) {
        seeded_ = true;
        ledger_->count = ledger_->counts ? ledger_->counts->countFor(reelId_).value_or(fallbackCount) : fallbackCount;
    }
    auto loading = state();
    loading.status = CommentsStatus::loading;
    publish(std::move(loading));
    // The token expires with the controller, so it must be tested after the wait before members
    // are touched. The local pointer keeps the repository alive for the whole call.
    const auto alive = aliveToken();
    auto repo = repository_;
    try {
        auto task = repo->fetchComments(reelId_, ReelCommentsRepository::kPageSize, 0, std::nullopt);
        const ReelCommentsPage page = co_await std::move(task);
        if (alive.expired()) co_return;
        ReelCommentsState next;
        next.status = CommentsStatus::loaded;
        for (const auto& c : page.comments) next.threads.push_back(CommentThread{c});
        next.hasMore = page.hasMore;
        next.nextCursor = page.nextCursor;
        publish(std::move(next));
        reconcileTotal(page.total);
    } catch (const ReelCommentsException& e) {
        if (alive.expired()) co_return;
        auto next = state();
        next.status = e.code() == QStringLiteral("comments_unavailable") ? CommentsStatus::unavailable : CommentsStatus::error;
        next.errorCode = e.code();
        publish(std::move(next));
    } catch (...) {
        if (alive.expired()) co_return;
        auto next = state();
        next.status = CommentsStatus::error;
        next.errorCode = QStringLiteral("comments_network_error");
        publish(std::move(next));
    }
}

QCoro::Task<> ReelCommentsController::loadMore() {
    // loadingMore is published before the wait, so a second scroll during it stops here.
    if (state().status != CommentsStatus::loaded || state().loadingMore || !state().hasMore) co_return;
    auto busy = state();
    busy.loadingMore = true;
    publish(std::move(busy));
    const auto alive = aliveToken();
    auto repo = repository_;
    try {
        auto task = repo->fetchComments(reelId_, ReelCommentsRepository::kPageSize, int(state().threads.size()), state().nextCursor);
        const ReelCommentsPage page = co_await std::move(task);
        if (alive.expired()) co_return;
        auto next = state();
        bool added = false;
        for (const auto& c : page.comments) {
            if (indexOf(c.id) >= 0) continue;
            next.threads.push_back(CommentThread{c});
            added = true;
        }
        // A page that brings no new id ends the paging even if the server reports more; otherwise
        // scrolling could ask for the same page without end.
        next.hasMore = page.hasMore && added;
        next.nextCursor = page.nextCursor;
        next.loadingMore = false;
        publish(std::move(next));
        reconcileTotal(page.total);
    } catch (...) {
        if (alive.expired()) co_return;
        auto next = state();
        next.loadingMore = false;
        publish(std::move(next));
    }
}

QCoro::Task<> ReelCommentsController::toggleReplies(QString commentId) {
    const int i = indexOf(commentId);
    if (i < 0) co_return;
    CommentThread t = state().threads[std::size_t(i)];
    if (t.expanded) {
        t.expanded = false;
        updateThread(i, std::move(t));
        co_return;
    }
    t.expanded = true;
    // Replies are fetched when they were not asked for yet or their request failed. A request
    // still loading from an earlier opening is left to finish, and loaded replies are shown again
    // without one.
    const bool fetch = t.repliesStatus == RepliesStatus::idle || t.repliesStatus == RepliesStatus::error;
    if (fetch) t.repliesStatus = RepliesStatus::loading;
    updateThread(i, std::move(t));
    if (fetch) co_await fetchReplies(commentId, true);
}

QCoro::Task<> ReelCommentsController::loadMoreReplies(QString commentId) {
    const int i = indexOf(commentId);
    if (i < 0) co_return;
    CommentThread t = state().threads[std::size_t(i)];
    // A failed page leaves repliesHasMore as it was, so this call can be repeated after an error.
    if (t.repliesStatus == RepliesStatus::loading || !t.repliesHasMore) co_return;
    t.repliesStatus = RepliesStatus::loading;
    updateThread(i, std::move(t));
    co_await fetchReplies(commentId, false);
}

QCoro::Task<> ReelCommentsController::fetchReplies(QString commentId, bool reset) {
    const int i = indexOf(commentId);
    if (i < 0) co_return;
    // This reference points into the current state, so it is read only before the wait; a publish
    // could leave it dangling.
    const CommentThread& before = state().threads[std::size_t(i)];
    const std::optional<QString> cursor = reset ? std::nullopt : before.repliesCursor;
    const int offset = reset ? 0 : int(before.replies.size());
    const auto alive = aliveToken();
    auto repo = repository_;
    try {
        auto task = repo->fetchReplies(reelId_, commentId, cursor, ReelCommentsRepository::kPageSize, offset);
        const ReelCommentsPage page = co_await std::move(task);
        if (alive.expired()) co_return;
        // The thread may have moved: a new post at the front turns index 2 into 3. If it was
        // deleted meanwhile, the page is dropped.
        const int at = indexOf(commentId);
        if (at < 0) co_return;
        CommentThread t = state().threads[std::size_t(at)];
        const auto has = [](const std::vector<ReelComment>& list, const QString& id) {
            return std::any_of(list.begin(), list.end(), [&](const ReelComment& c) { return c.id == id; });
        };
        std::vector<ReelComment> replies;
        if (reset) {
            // Temporary replies written meanwhile stay at the end.
            replies = page.comments;
            for (const auto& r : t.replies)
                if (!has(page.comments, r.id)) replies.push_back(r);
            t.repliesHasMore = page.hasMore;
        } else {
            replies = t.replies;
            for (const auto& r : page.comments)
                if (!has(replies, r.id)) replies.push_back(r);
            // t.replies still holds the old list here, so the sizes tell whether the page added
            // anything. Old a, b with a page of b, c gives 3 against 2; a page of b alone gives 2
            // against 2 and ends the paging.
            t.repliesHasMore = page.hasMore && replies.size() > t.replies.size();
        }
        t.replies = std::move(replies);
        t.repliesStatus = RepliesStatus::loaded;
        t.repliesCursor = page.nextCursor;
        updateThread(at, std::move(t));
    } catch (...) {
        if (alive.expired()) co_return;
        const int at = indexOf(commentId);
        if (at < 0) co_return;
        CommentThread t = state().threads[std::size_t(at)];
        // Replies loaded so far stay. The next opening sees the error and starts again from the
        // first page.
        t.repliesStatus = RepliesStatus::error;
        updateThread(at, std::move(t));
    }
}

// ---- writes ------------------------------------------------------------------------------

QCoro::Task<> ReelCommentsController::post(QString text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || state().posting) co_return;
    const ReelComment temp = temporary(QStringLiteral("temp_c_"), std::nullopt, trimmed);
    auto next = state();
    next.threads.insert(next.threads.begin(), CommentThread{temp});
    next.posting = true;
    next.status = CommentsStatus::loaded;
    publish(std::move(next));
    // Held by its own pointer, because the lines after the wait update the ledger even when the
    // controller is gone. Raising inFlight makes reconcileTotal() ignore page totals until the
    // answer is in.
    const auto ledger = ledger_;
    ledger->adjust(+1);
    ++ledger->inFlight;
    const auto alive = aliveToken();
    auto repo = repository_;
    try {
        auto task = repo->postComment(reelId_, trimmed);
        const ReelComment stored = co_await std::move(task);
        // The write leaves inFlight as soon as it ends, on success and failure alike; a missed
        // step would block reconcileTotal() for the rest of the sheet.
        --ledger->inFlight;
        if (alive.expired()) co_return;
        auto done = state();
        for (auto& t : done.threads)
            if (t.comment.id == temp.id) t.comment = merge(temp, stored);
        done.posting = false;
        publish(std::move(done));
    } catch (...) {
        --ledger->inFlight;
        ledger->adjust(-1);
        if (!alive.expired()) {
            auto undone = state();
            std::erase_if(undone.threads, [&](const CommentThread& t) { return t.comment.id == temp.id; });
            undone.posting = false;
            publish(std::move(undone));
        }
        throw;
    }
}

QCoro::Task<> ReelCommentsController::reply(QString parentId, QString text) {
    const QString trimmed = text.trimmed();
    const int i = indexOf(parentId);
    if (trimmed.isEmpty() || i < 0 || state().threads[std::size_t(i)].postingReply) co_return;
    const ReelComment temp = temporary(QStringLiteral("temp_r_"), parentId, trimmed);
    CommentThread t = state().threads[std::size_t(i)];
    // Read before replyCount goes up, as it must tell whether older replies exist. Idle with 2
    // replies: the status becomes loading and fetchReplies() brings them. Idle with 0: the thread
    // counts as loaded with just the temporary reply.
    const bool needsLoading = t.repliesStatus == RepliesStatus::idle && t.comment.replyCount > 0;
    t.replies.push_back(temp);
    t.comment.replyCount += 1;
    t.expanded = true;
    t.repliesStatus = needsLoading ? RepliesStatus::loading : RepliesStatus::loaded;
    t.postingReply = true;
    updateThread(i, std::move(t));
    const auto ledger = ledger_;
    ledger->adjust(+1);
    ++ledger->inFlight;
    const auto alive = aliveToken();
    auto repo = repository_;
    if (needsLoading) fetchReplies(parentId, true);  // runs beside the post; keeps the temporary reply last
    try {
        auto task = repo->postReply(reelId_, parentId, trimmed);
        const ReelComment stored = co_await std::move(task);
        --ledger->inFlight;
        if (alive.expired()) co_return;
        const int at = indexOf(parentId);
        if (at < 0) co_return;
        CommentThread done = state().threads[std::size_t(at)];
        // A replies page that landed meanwhile may already hold the stored reply.
        const bool listed = std::any_of(done.replies.begin(), done.replies.end(), [&](const ReelComment& r) { return r.id == stored.id; });
        // The listed copy stays and the temporary one goes, or the reply would show twice. If it
        // is not listed, the temporary entry becomes the stored one in place.
        if (listed) std::erase_if(done.replies, [&](const ReelComment& r) { return r.id == temp.id; });
        else
            for (auto& r : done.replies)
                if (r.id == temp.id) r = merge(temp, stored);
        done.postingReply = false;
        updateThread(at, std::move(done));
    } catch (...) {
        --ledger->inFlight;
        ledger->adjust(-1);
        if (!alive.expired()) {
            const int at = indexOf(parentId);
            if (at >= 0) {
                CommentThread undone = state().threads[std::size_t(at)];
                std::erase_if(undone.replies, [&](const ReelComment& r) { return r.id == temp.id; });
                undone.comment.replyCount = std::max<qint64>(0, undone.comment.replyCount - 1);
                undone.postingReply = false;
                updateThread(at, std::move(undone));
            }
        }
        throw;
    }
}

QCoro::Task<> ReelCommentsController::toggleLike(QString commentId) {
    const auto at = locate(commentId);
    // Pending marks both a comment not yet stored and a like under way, so quick taps send one
    // request.
    if (!at || at->comment.pending) co_return;
    const ReelComment old = at->comment;
    ReelComment changed = old;
    changed.likedByMe = !old.likedByMe;
    changed.likeCount = changed.likedByMe ? old.likeCount + 1 : std::max<qint64>(0, old.likeCount - 1);
    changed.pending = true;
    writeComment(changed);
    const auto alive = aliveToken();
    auto repo = repository_;
    try {
        auto task = changed.likedByMe ? repo->likeComment(reelId_, commentId) : repo->unlikeComment(reelId_, commentId);
        const std::optional<qint64> server = co_await std::move(task);
        if (alive.expired()) co_return;
        if (const auto now = locate(commentId)) {
            ReelComment settled = now->comment;
            // Starts from the comment as it is now, and keeps the local number when the server
            // sends none.
            settled.likeCount = server.value_or(settled.likeCount);
            settled.pending = false;
            writeComment(settled);
        }
    } catch (...) {
        if (!alive.expired()) writeComment(old);
        throw;
    }
}

QCoro::Task<> ReelCommentsController::remove(QString commentId) {
    const auto at = locate(commentId);
    if (!at) co_return;
    const auto ledger = ledger_;
    const auto alive = aliveToken();
    auto repo = repository_;
    // One increment serves both branches, so each of their endings has to take it back once.
    ++ledger->inFlight;
    if (!at->reply) {
        const CommentThread removed = state().threads[std::size_t(at->thread)];
        // Replies go with their comment: one with 2 replies is worth 3, so a count of 10 falls to
        // 7, and a refusal adds the 3 again.
        const qint64 worth = 1 + removed.comment.replyCount;
        auto next = state();
        next.threads.erase(next.threads.begin() + at->thread);
        publish(std::move(next));
        ledger->adjust(-worth);
        try {
            auto task = repo->deleteComment(reelId_, commentId);
            co_await std::move(task);
            --ledger->inFlight;
        } catch (...) {
            --ledger->inFlight;
            ledger->adjust(+worth);
            if (!alive.expired()) {
                auto back = state();
                // The list may have shrunk during the wait. An old index of 4 with 2 threads left
                // is cut to 2, the end; uncut, the insert would be out of range.
                const auto pos = std::min<std::size_t>(std::size_t(at->thread), back.threads.size());
                back.threads.insert(back.threads.begin() + std::ptrdiff_t(pos), removed);
                publish(std::move(back));
            }
            throw;
        }
        co_return;
    }
    const QString parentId = state().threads[std::size_t(at->thread)].comment.id;
    CommentThread t = state().threads[std::size_t(at->thread)];
    t.replies.erase(t.replies.begin() + *at->reply);
    t.comment.replyCount = std::max<qint64>(0, t.comment.replyCount - 1);
    updateThread(at->thread, std::move(t));
    ledger->adjust(-1);
    try {
        auto task = repo->deleteComment(reelId_, commentId);
        co_await std::move(task);
        --ledger->inFlight;
    } catch (...) {
        --ledger->inFlight;
        ledger->adjust(+1);
        if (!alive.expired()) {
            const int i = indexOf(parentId);
            if (i >= 0) {
                CommentThread back = state().threads[std::size_t(i)];
                const auto pos = std::min<std::size_t>(std::size_t(*at->reply), back.replies.size());
                back.replies.insert(back.replies.begin() + std::ptrdiff_t(pos), at->comment);
                back.comment.replyCount += 1;
                updateThread(i, std::move(back));
            }
        }
        throw;
    }
}

QCoro::Task<> ReelCommentsController::report(QString commentId) {
    auto repo = repository_;
    auto task = repo->reportComment(commentId);
    co_await std::move(task);
}

void ReelCommentsController::applyPin(const QString& commentId, bool pinned) {
    auto next = state();
    int target = -1;
    for (int i = 0; i < int(next.threads.size()); ++i) {
        ReelComment& c = next.threads[std::size_t(i)].comment;
        if (c.id == commentId) target = i;
        // At most one loaded comment stays pinned: a former pin loses the flag and the chosen one
        // gets it. When unpinning, the right side is false for each comment that reaches it.
        if (c.isPinned || c.id == commentId) c.isPinned = pinned && c.id == commentId;
    }
    // Index 0 is already in front, and -1 means the id is no loaded thread. Unpinning leaves the
    // order alone.
    if (pinned && target > 0) {
        CommentThread moved = next.threads[std::size_t(target)];
        next.threads.erase(next.threads.begin() + target);
        next.threads.insert(next.threads.begin(), std::move(moved));
    }
    publish(std::move(next));
}

QString commentTimeAgo(const std::optional<QDateTime>& createdAt, const QDateTime& now, bool english) {
    if (!createdAt || !createdAt->isValid()) return {};
    // A time ahead of now, as from a clock that runs fast, counts as 0 seconds and reads as now.
    const qint64 seconds = std::max<qint64>(0, createdAt->secsTo(now));
    const qint64 minutes = seconds / 60, hours = minutes / 60, days = hours / 24;
    const auto unit = [english](qint64 n, const char* en, const char* ar) {
        return english ? QString::number(n) + QString::fromLatin1(en) : QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(ar);
    };
    if (minutes < 1) return english ? QStringLiteral("now") : QStringLiteral("الآن");
    if (minutes < 60) return unit(minutes, "m", "د");
    if (hours < 24) return unit(hours, "h", "س");
    if (days < 7) return unit(days, "d", "ي");
    // Whole division rounds down, so 13 days give 1w, just as 119 seconds give 1m above.
    return unit(days / 7, "w", "أ");
}

const di::StateNotifierProvider<ReelCommentCountController> reelCommentCountControllerProvider{
    "reelCommentCountControllerProvider", [](di::Ref&) { return std::make_shared<ReelCommentCountController>(); }};

// Disposal expires the alive tokens, so requests still under way correct the ledger and leave the
// state alone.
const di::ProviderFamily<std::shared_ptr<ReelCommentsController>, QString> reelCommentsControllerProvider{
    "reelCommentsControllerProvider", buildReelCommentsController, /*autoDispose=*/true};
