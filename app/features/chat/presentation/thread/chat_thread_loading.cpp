// The thread controller's reads: the first load, the poll, older pages, the conversation
// and its peer, and marking the thread read.
#include "app/features/chat/presentation/thread/chat_thread_controller.h"

#include <QTimer>

#include <algorithm>

#include "app/core/config/app_config.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/data/chat_exceptions.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/domain/chat_attachment_policy.h"
#include "app/features/chat/presentation/common/chat_detach.h"
#include "app/features/chat/presentation/thread/chat_attachment_fetch.h"
#include "app/platform/platform_providers.h"
#include "app/platform/system_opener.h"
#include "app/features/chat/presentation/thread/chat_thread_list_ops.h"

// ---- loading --------------------------------------------------------------------------

QCoro::Task<> ChatThreadController::load() {
    // Shows stored messages first and then rebuilds the list from the repository's page. After
    // each wait the token is tested before disposed_, because an expired token means the
    // controller is gone and its members must not be read.
    auto token = aliveToken();
    // A thread already on screen skips the cache step, so a reload does not drop it back to the
    // loading state.
    bool shown = state().status == ChatThreadStatus::loaded;
    if (!shown) {
        std::vector<ChatMessage> cached;
        if (deps_.store) {
            try {
                auto t = deps_.store->readMessages(conversationId_);
                cached = co_await std::move(t);
            } catch (...) {
                // An unreadable store counts as an empty one; the fetch below still runs.
                cached.clear();
            }
            if (token.expired() || disposed_) co_return;
        }
        if (deps_.outbox) {
            try {
                // The outbox has to finish reading its entries before entriesFor() is asked
                // further down. Otherwise queued messages could be missed and the thread would
                // show as loading.
                auto h = deps_.outbox->hydrated();
                co_await std::move(h);
            } catch (...) {
            }
            if (token.expired() || disposed_) co_return;
        }
        const bool hasOutbox = deps_.outbox && !deps_.outbox->entriesFor(conversationId_).empty();
        ChatThreadState next = state();
        // Queued messages alone are enough to show the thread, even with an empty cache.
        if (!cached.empty() || hasOutbox) {
            next.status = ChatThreadStatus::loaded;
            next.messages = withLocalTail(sorted(std::move(cached)));
            next.sending = transportBusy();
            next.sendFailed = false;
            next.replyTarget.reset();
            next.openingAttachmentIds.clear();
            next.isLoadingOlder = false;
            next.olderLoadFailed = false;
            shown = true;
        } else {
            next.status = ChatThreadStatus::loading;
        }
        publish(std::move(next));
    }

    std::optional<ChatMessagesPage> page;
    std::optional<QString> failureCode;
    bool unavailable = false;
    try {
        auto t = deps_.repository->fetchMessages(conversationId_, std::nullopt);
        page = co_await std::move(t);
    } catch (const ChatReadException& e) {
        failureCode = e.code();
        unavailable = e.code() == QLatin1String("chat_unavailable");
    } catch (...) {
        failureCode = QStringLiteral("chat_network_error");
    }
    if (token.expired() || disposed_) co_return;

    if (!page) {
        // With messages on screen a failed fetch raises no error state. Queued messages are still
        // flushed and the draft restored, as after a successful load.
        if (shown) {
            if (deps_.outbox) deps_.outbox->flush(conversationId_);
            restoreDraftIfNeeded();
            co_return;
        }
        ChatThreadState next = state();
        // Reached with nothing to show. The code "chat_unavailable" gets its own status; other
        // failures become a general error, with the code kept for display.
        next.status = unavailable ? ChatThreadStatus::unavailable : ChatThreadStatus::error;
        next.errorCode = failureCode;
        publish(std::move(next));
        co_return;
    }

    ChatThreadState next = state();
    next.status = ChatThreadStatus::loaded;
    next.messages = withLocalTail(page->messages);
    settleAwaitedCopies(next.messages);
    next.sending = transportBusy();
    next.sendFailed = false;
    next.replyTarget.reset();
    next.openingAttachmentIds.clear();
    next.hasMoreOlder = page->mayHaveOlder;
    next.isLoadingOlder = false;
    next.olderLoadFailed = false;
    publish(std::move(next));
    if (deps_.store) {
        chatDetach(deps_.store->replaceMessages(conversationId_, page->messages));
        // An empty page has a highest sequence of 0, which is not written as a sync position.
        if (!page->messages.empty()) chatDetach(deps_.store->writeLastSyncedSeq(conversationId_, threadHighestSeq(page->messages)));
    }
    if (deps_.outbox) deps_.outbox->flush(conversationId_);
    restoreDraftIfNeeded();
    auto mark = maybeMarkRead();
    co_await std::move(mark);
}

// Asks for messages newer than those listed and merges in the unknown ones. A thread that is not
// loaded goes through load() instead.
QCoro::Task<> ChatThreadController::refresh() {
    if (disposed_) co_return;
    if (state().status != ChatThreadStatus::loaded) {
        auto t = load();
        co_await std::move(t);
        co_return;
    }
    // Skips this turn while a message is being sent or an earlier poll is open, so polls do not
    // overlap.
    if (state().sending || refreshInFlight_) co_return;
    refreshInFlight_ = true;
    auto token = aliveToken();
    const std::vector<ChatMessage> confirmed = threadConfirmedOf(state().messages);
    std::optional<qint64> since;
    // Without confirmed messages there is no lower bound. Otherwise the lowest needed sequence
    // wins: with 40 as the highest and a bubble waiting since 37, the request uses 37, and
    // messages returned a second time are filtered out by id below.
    if (!confirmed.empty()) since = highestConfirmedSeq(confirmed);
    // A bubble waiting for its copy asks again from what was listed when it was sent.
    for (const auto& [id, after] : awaitingCopy_) since = since ? std::min(*since, after) : after;
    std::optional<ChatMessagesPage> page;
    try {
        auto t = deps_.repository->fetchMessages(conversationId_, since);
        page = co_await std::move(t);
    } catch (...) {
        page.reset();
    }
    if (token.expired()) co_return;
    // Cleared as soon as the controller is known to exist, before the early returns. If it stayed
    // set after a failed or empty poll, later polls would stop at the check above.
    refreshInFlight_ = false;
    if (disposed_ || !page || page->messages.empty()) co_return;

    // Built from the state as it is now, not from the copy taken before the request, since
    // messages may have been added during the wait.
    QSet<QString> known;
    for (const auto& m : state().messages) known.insert(m.id);
    std::vector<ChatMessage> fresh;
    for (const auto& m : page->messages)
        if (!known.contains(m.id)) fresh.push_back(m);
    // Nothing new means no publish, no cache write and no read mark.
    if (fresh.empty()) co_return;

    ChatThreadState next = state();
    std::vector<ChatMessage> merged = threadConfirmedOf(next.messages);
    merged.insert(merged.end(), fresh.begin(), fresh.end());
    for (auto& m : threadLocalsOf(next.messages)) merged.push_back(std::move(m));
    settleAwaitedCopies(merged);
    next.messages = sorted(std::move(merged));
    next.status = ChatThreadStatus::loaded;
    publish(std::move(next));
    cacheMessages(fresh);
    auto mark = maybeMarkRead();
    co_await std::move(mark);
}

// Fetches the page before the oldest confirmed message. It runs when the thread is loaded, more
// history is expected and no such request is open. s refers to the live state, so it is read
// before the first publish and the state is taken anew after that.
QCoro::Task<> ChatThreadController::loadOlder() {
    if (disposed_) co_return;
    const ChatThreadState& s = state();
    if (s.status != ChatThreadStatus::loaded || s.isLoadingOlder || !s.hasMoreOlder) co_return;
    qint64 before = 0;
    bool any = false;
    for (const auto& m : s.messages) {
        // Local bubbles and sequences below 1 give no position to page from. Confirmed 12 and 10
        // with a pending bubble at 5 give 10.
        if (threadIsLocal(m) || m.seq < 1) continue;
        before = any ? std::min(before, m.seq) : m.seq;
        any = true;
    }
    // Leaves before the loading flag is raised, so the flag cannot stay on without a request.
    if (!any) co_return;
    {
        // Published before the wait: the flag is what turns away a second call.
        ChatThreadState next = state();
        next.isLoadingOlder = true;
        next.olderLoadFailed = false;
        publish(std::move(next));
    }
    auto token = aliveToken();
    std::optional<ChatMessagesPage> page;
    try {
        auto t = deps_.repository->fetchOlderMessages(conversationId_, before);
        page = co_await std::move(t);
    } catch (...) {
        page.reset();
    }
    if (token.expired() || disposed_) co_return;
    ChatThreadState next = state();
    if (!page) {
        next.isLoadingOlder = false;
        // hasMoreOlder keeps its value, so the same page can be asked for again.
        next.olderLoadFailed = true;
        publish(std::move(next));
        co_return;
    }
    QSet<QString> known;
    // Read after the wait, so messages merged by a poll in the meantime are neither lost nor added
    // twice.
    for (const auto& m : next.messages) known.insert(m.id);
    std::vector<ChatMessage> fresh;
    for (const auto& m : page->messages)
        if (!known.contains(m.id)) fresh.push_back(m);
    std::vector<ChatMessage> merged = fresh;
    for (const auto& m : threadConfirmedOf(next.messages)) merged.push_back(m);
    for (const auto& m : threadLocalsOf(next.messages)) merged.push_back(m);
    next.messages = sorted(std::move(merged));
    next.isLoadingOlder = false;
    next.olderLoadFailed = false;
    next.hasMoreOlder = page->hasMoreOlder;
    next.status = ChatThreadStatus::loaded;
    publish(std::move(next));
    cacheMessages(fresh);
}

// Fills in a conversation known beforehand, and gives way once the state has one.
void ChatThreadController::primeConversation(const std::optional<ChatConversation>& conversation) {
    if (!conversation || state().conversation || disposed_) return;
    ChatThreadState next = state();
    next.conversation = conversation;
    publish(std::move(next));
}

QCoro::Task<> ChatThreadController::hydrateConversationIfNeeded() {
    if (disposed_) co_return;
    const std::optional<ChatConversation> primed = state().conversation;
    // With realtime on, a primed conversation without participants is fetched as well, because the
    // peer to watch is found among them.
    const bool needed = !primed || (deps_.realtimeEnabled && primed->participants.empty());
    if (!needed) {
        syncPeerFromConversation();
        co_return;
    }
    auto token = aliveToken();
    std::optional<ChatConversation> fetched;
    try {
        auto t = deps_.repository->fetchConversation(conversationId_);
        fetched = co_await std::move(t);
    } catch (...) {
        fetched.reset();
    }
    if (token.expired() || disposed_ || !fetched) co_return;
    // Fetched values win and the primed ones fill the gaps. If the fetch brings a phone but no
    // title, the new phone is used and the primed title stays.
    if (primed) {
        ChatConversation::PeerChanges fill;
        if (!fetched->title) fill.title = primed->title;
        if (!fetched->displayName) fill.displayName = primed->displayName;
        if (!fetched->avatarUrl) fill.avatarUrl = primed->avatarUrl;
        if (!fetched->phone) fill.phone = primed->phone;
        if (!fetched->publicAccountId) fill.publicAccountId = primed->publicAccountId;
        fetched = fetched->copyWith(fill);
    }
    ChatThreadState next = state();
    next.conversation = fetched;
    publish(std::move(next));
    syncPeerFromConversation();
}

// Picks the first participant who is not the current user. deps_.currentUserId must hold a value,
// since it is dereferenced here; syncPeerFromConversation() checks that before calling.
std::optional<QString> ChatThreadController::peerUserIdOf(const ChatConversation& c) const {
    if (c.type != ChatConversationType::normalDirect) return std::nullopt;
    for (const auto& p : c.participants)
        if (p.userId != *deps_.currentUserId) return p.userId;
    return std::nullopt;
}

void ChatThreadController::syncPeerFromConversation() {
    const auto& c = state().conversation;
    if (!c || !deps_.currentUserId || deps_.currentUserId->isEmpty()) return;
    if (c->type == ChatConversationType::normalDirect) {
        qint64 highest = 0;
        bool any = false;
        for (const auto& p : c->participants)
            if (p.userId != *deps_.currentUserId) {
                highest = any ? std::max(highest, p.readThroughSeq) : p.readThroughSeq;
                any = true;
            }
        // The peer's read position moves forward only: with 12 in the state, a participant value
        // of 9 is ignored and 15 is published.
        if (any && highest > state().peerReadThroughSeq.value_or(0)) {
            ChatThreadState next = state();
            next.peerReadThroughSeq = highest;
            publish(std::move(next));
        }
    }
    const std::optional<QString> peer = peerUserIdOf(*c);
    // An unchanged peer keeps its watch. On a change the old peer is released before the new one
    // is watched, and watchedPeer_ is updated even without a realtime connection.
    if (peer == watchedPeer_) return;
    if (deps_.realtime && watchedPeer_) deps_.realtime->unwatchPresence(*watchedPeer_);
    watchedPeer_ = peer;
    if (deps_.realtime && peer) deps_.realtime->watchPresence(*peer);
}

// Reports the highest confirmed sequence as read. It returns when there is none or when that
// position has already been requested.
QCoro::Task<> ChatThreadController::maybeMarkRead() {
    const qint64 top = highestConfirmedSeq(state().messages);
    if (top <= 0 || top <= requestedReadSeq_ || disposed_) co_return;
    // Raised before the request goes out, so another call for the same position returns at the
    // check above while this one is waiting.
    requestedReadSeq_ = top;
    auto token = aliveToken();
    try {
        auto t = deps_.repository->markConversationRead(conversationId_, top);
        const ChatMarkReadResult r = co_await std::move(t);
        if (token.expired() || disposed_) co_return;
        ChatThreadState next = state();
        // Takes the position the repository reports back, which need not equal the one requested.
        // A failure leaves the state untouched.
        next.readThroughSeq = r.readThroughSeq;
        publish(std::move(next));
    } catch (...) {
    }
}
