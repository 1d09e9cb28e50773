// The thread controller: its life, the one published state and how local bubbles and
// server copies merge into it; the provider that builds it.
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

// Keeps the state of one open conversation and turns several sources into a single message list.
// Realtime events, outbox events and a poll timer call into the controller; handlers copy the
// state, change the copy and hand it to publish, which drops it once the controller is disposed.
// Confirmed messages stand first, ordered by seq, and local bubbles follow with made-up seqs until
// merge turns them into server copies. A bubble whose send returned no usable copy waits in
// awaitingCopy_ for a later match. The provider builds the controller from its dependencies and
// disposes it with the provider.
ChatThreadController::ChatThreadController(QString conversationId, ChatThreadDeps deps)
    : di::StateNotifier<ChatThreadState>(ChatThreadState{}), conversationId_(std::move(conversationId)), deps_(std::move(deps)) {
    // The fallback clock has to be in place before the four timers below are made from it.
    if (!deps_.clock) deps_.clock = std::make_shared<SystemChatClock>();
    pollTimer_ = deps_.clock->makeTimer();
    peerTypingTimer_ = deps_.clock->makeTimer();
    ownTypingTimer_ = deps_.clock->makeTimer();
    draftTimer_ = deps_.clock->makeTimer();
    if (auto* rt = deps_.realtime.get()) {
        realtimeSubs_.push_back(rt->messageNew.listen([this](const ChatRealtimeMessage& e) { onRealtimeMessage(e); }));
        realtimeSubs_.push_back(rt->messageEdited.listen([this](const ChatRealtimeMessage& e) { onRealtimeEdited(e); }));
        realtimeSubs_.push_back(rt->messageDeleted.listen([this](const ChatRealtimeMessageDeleted& e) { onRealtimeDeleted(e); }));
        realtimeSubs_.push_back(rt->reactionEvents.listen([this](const ChatRealtimeReaction& e) { onRealtimeReaction(e); }));
        realtimeSubs_.push_back(rt->readEvents.listen([this](const ChatRealtimeRead& e) { onRealtimeRead(e); }));
        realtimeSubs_.push_back(rt->typingEvents.listen([this](const ChatRealtimeTyping& e) { onRealtimeTyping(e); }));
        realtimeSubs_.push_back(rt->presenceEvents.listen([this](const ChatRealtimePresence& e) { onRealtimePresence(e); }));
        connectionSub_ = rt->connection.listen([this](const ChatRealtimeConnection& c) { onConnection(c); });
    }
    if (deps_.outbox)
        realtimeSubs_.push_back(deps_.outbox->events.listen([this](const ChatOutboxEvent& e) { onOutboxEvent(e); }));
    // Ticks every 2000 ms, but a tick does nothing until the thread has reached loaded, so the
    // poll does not run beside the first load.
    pollTimer_->start(kPollMs, true, [this] {
        if (!disposed_ && state().status == ChatThreadStatus::loaded) chatDetach(refresh());
    });
}

ChatThreadController::~ChatThreadController() { dispose(); }

// Runs from the provider's dispose callback and again from the destructor; the first check turns
// the second call into a no-op.
void ChatThreadController::dispose() {
    if (disposed_) return;
    connectionSub_.cancel();
    pollTimer_->stop();
    for (auto& s : realtimeSubs_) s.cancel();
    realtimeSubs_.clear();
    peerTypingTimer_->stop();
    ownTypingTimer_->stop();
    // An active draft timer means the latest text is not saved yet, so it is written now instead
    // of being lost with the timer. This happens while disposed_ is still false.
    if (draftTimer_->isActive()) {
        draftTimer_->stop();
        persistDraft();
    }
    // Tells the peer that typing has ended and gives up the presence watch, which needs
    // watchedPeer_ before it is reset below.
    if (deps_.realtime) {
        deps_.realtime->sendTyping(conversationId_, false);
        if (watchedPeer_) deps_.realtime->unwatchPresence(*watchedPeer_);
    }
    watchedPeer_.reset();
    disposed_ = true;
    // Coroutines waiting for a free transport are released here too; otherwise they would stay
    // suspended, since publish does nothing from now on.
    wakeIdleWaiters();
}

// ---- state helpers --------------------------------------------------------------------

void ChatThreadController::publish(ChatThreadState next) {
    if (disposed_) return;
    // Read before next is moved from on the following line.
    const bool freed = !next.sending;
    setState(std::move(next));
    if (freed && !idleWaiters_.empty()) wakeIdleWaiters();
}

void ChatThreadController::wakeIdleWaiters() {
    if (idleWaiters_.empty()) return;
    // The member list is emptied first, so a waiter that queues again while being resumed lands in
    // a fresh list and is not completed twice.
    auto waiters = std::exchange(idleWaiters_, {});
    // Resumed from the event loop, never inside a state change.
    QTimer::singleShot(0, [waiters]() mutable {
        for (auto& w : waiters) w.complete(true);
    });
}

// A thread is busy through either of two routes: a direct send, marked by the flag, or the outbox
// sending for this conversation. Without an outbox only the flag counts.
bool ChatThreadController::transportBusy() const {
    return specialSendInFlight_ || (deps_.outbox && deps_.outbox->isSending(conversationId_));
}

// Local bubbles carry made-up seqs and are skipped. With confirmed 7 and 9 and a bubble at 10 the
// result is 9; counting the bubble would make a real message 10 look old.
qint64 ChatThreadController::highestConfirmedSeq(const std::vector<ChatMessage>& list) {
    qint64 s = 0;
    for (const auto& m : list)
        if (!threadIsLocal(m)) s = std::max(s, m.seq);
    return s;
}

// Only confirmed messages are ordered by seq. Local bubbles keep their relative order and always
// go last, even if a made-up seq is lower than a confirmed one.
std::vector<ChatMessage> ChatThreadController::sorted(std::vector<ChatMessage> list) {
    std::vector<ChatMessage> confirmed = threadConfirmedOf(list);
    std::stable_sort(confirmed.begin(), confirmed.end(), [](const ChatMessage& a, const ChatMessage& b) { return a.seq < b.seq; });
    for (auto& m : threadLocalsOf(list)) confirmed.push_back(std::move(m));
    return confirmed;
}

// The index refers to next.messages, not to the published list. Sorting follows because a merged
// message may bring a different seq or leave the local tail.
void ChatThreadController::replaceAt(std::size_t index, const ChatMessage& message, ChatThreadState next) {
    if (index < next.messages.size()) next.messages[index] = message;
    next.messages = sorted(std::move(next.messages));
    publish(std::move(next));
}

// Blank text gives no preview at all. A trimmed body of 130 characters keeps its first 120, with
// nothing added to show the cut.
std::optional<QString> ChatThreadController::previewOf(const std::optional<QString>& body) {
    if (!body) return std::nullopt;
    const QString t = body->trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t.size() > kPreviewChars ? t.left(kPreviewChars) : t;
}

MessageReplyPreview ChatThreadController::replyPreviewOf(const ChatMessage& m) const {
    return MessageReplyPreview{m.id, m.senderId, previewOf(m.body), m.type};
}

// Relies on the list's last element being the newest: after a last seq of 41 the next bubble gets
// 42, and an empty list starts at 1.
qint64 ChatThreadController::nextLocalSeq(const std::vector<ChatMessage>& list) const {
    return list.empty() ? 1 : list.back().seq + 1;
}

ChatMessage ChatThreadController::bubbleFromEntry(const ChatOutboxRecord& record, const std::vector<ChatMessage>& messages,
                                                  qint64 seq) const {
    ChatMessage b;
    // The bubble's id is the outbox's client id, which is how later outbox events find it again.
    b.id = record.clientId;
    b.conversationId = conversationId_;
    b.senderId = deps_.currentUserId.value_or(QString());
    b.type = ChatMessageType::text;
    b.body = record.body;
    b.replyToMessageId = record.replyToMessageId;
    if (record.replyToMessageId)
        if (auto i = threadConfirmedIndexOf(messages, *record.replyToMessageId)) b.replyTo = replyPreviewOf(messages[*i]);
    b.seq = seq;
    b.sentAt = record.createdAt;
    // Every record state other than "failed" shows as pending, so exactly one of the two flags is
    // set and the bubble counts as local.
    b.pending = record.state != QLatin1String("failed");
    b.failed = record.state == QLatin1String("failed");
    return b;
}

// Rebuilds the local tail on top of a fresh confirmed list. Outbox records become bubbles numbered
// from the base's highest seq: with 40 on top, two records get 41 and 42. Local bubbles in the
// current state that the outbox does not know, such as direct sends, are carried over after them.
std::vector<ChatMessage> ChatThreadController::withLocalTail(const std::vector<ChatMessage>& base) const {
    const std::vector<ChatOutboxRecord> entries =
        deps_.outbox ? deps_.outbox->entriesFor(conversationId_) : std::vector<ChatOutboxRecord>{};
    QSet<QString> baseIds, outboxIds;
    for (const auto& m : base) baseIds.insert(m.id);
    for (const auto& e : entries) outboxIds.insert(e.clientId);
    std::vector<ChatMessage> keptAside;
    for (const auto& m : state().messages)
        if (threadIsLocal(m) && !outboxIds.contains(m.id) && !baseIds.contains(m.id)) keptAside.push_back(m);
    std::vector<ChatMessage> out = base;
    qint64 seq = threadHighestSeq(base);
    for (const auto& e : entries)
        if (!baseIds.contains(e.clientId)) out.push_back(bubbleFromEntry(e, base, ++seq));
    for (auto& m : keptAside) out.push_back(std::move(m));
    return out;
}

bool ChatThreadController::awaitServerCopy(const QString& bubbleId, const ChatMessage& server, ChatThreadState& next) {
    // A usable server id means the caller can adopt the copy itself, so nothing is recorded.
    if (!server.id.isEmpty() && !isLocalPlaceholderId(server.id)) return false;
    if (auto b = threadIndexOf(next.messages, bubbleId)) {
        // Marked pending before the highest confirmed seq is taken, so the bubble's own made-up
        // seq stays out of that mark.
        next.messages[*b].pending = true;
        next.messages[*b].failed = false;
        awaitingCopy_[bubbleId] = highestConfirmedSeq(next.messages);
    }
    return true;
}

std::optional<std::size_t> ChatThreadController::bubbleAwaiting(const ChatMessage& message,
                                                                 const std::vector<ChatMessage>& list) const {
    if (awaitingCopy_.empty() || threadIsLocal(message) || !isOwn(message)) return std::nullopt;
    const QString body = threadTrimmedBody(message);
    std::optional<std::size_t> best;
    qint64 bestAfter = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const ChatMessage& b = list[k];
        const auto w = awaitingCopy_.find(b.id);
        if (w == awaitingCopy_.end() || !b.pending || b.type != message.type || threadTrimmedBody(b) != body) continue;
        // The mark separates a new copy from an older message with the same text. A bubble sent
        // when 40 was the highest cannot take 40 or below, but can take 41. A message with seq 0
        // has no known position and is not ruled out.
        if (message.seq > 0 && message.seq <= w->second) continue;
        // Two equal texts: the one sent first takes the first copy.
        if (!best || w->second < bestAfter) {
            best = k;
            bestAfter = w->second;
        }
    }
    return best;
}

void ChatThreadController::settleAwaitedCopies(std::vector<ChatMessage>& list) {
    // Forgets bubbles that have left the list, so their marks cannot linger.
    for (auto it = awaitingCopy_.begin(); it != awaitingCopy_.end();) {
        if (!threadIndexOf(list, it->first)) it = awaitingCopy_.erase(it);
        else ++it;
    }
    if (awaitingCopy_.empty()) return;
    std::vector<std::size_t> order;
    for (std::size_t j = 0; j < list.size(); ++j)
        if (!threadIsLocal(list[j])) order.push_back(j);
    // Copies are tried oldest first. Take two equal bubbles with marks 40 and 41 and copies 41 and
    // 42: copy 41 fits only the first bubble, and copy 42 then goes to the second.
    std::sort(order.begin(), order.end(), [&list](std::size_t a, std::size_t b) { return list[a].seq < list[b].seq; });
    QSet<QString> dropped;
    for (std::size_t j : order) {
        const auto k = bubbleAwaiting(list[j], list);
        if (!k) continue;
        // The merged copy takes the confirmed slot. Bubbles are erased after the loop, because
        // erasing here would shift the indexes held in order.
        list[j] = merge(list[*k], list[j]);
        dropped.insert(list[*k].id);
        awaitingCopy_.erase(list[*k].id);  // so it takes no second copy
    }
    if (dropped.isEmpty()) return;
    std::erase_if(list, [&dropped](const ChatMessage& m) { return threadIsLocal(m) && dropped.contains(m.id); });
}

// The server's values win, and the local ones only fill gaps such as a seq of 0 or a missing time
// or reply. Clearing both flags at the end is what makes the result confirmed.
ChatMessage ChatThreadController::merge(const ChatMessage& local, const ChatMessage& server) {
    ChatMessage r = server;
    if (r.seq == 0) r.seq = local.seq;
    if (!r.sentAt) r.sentAt = local.sentAt;
    if (!r.replyToMessageId) r.replyToMessageId = local.replyToMessageId;
    if (!r.replyTo) r.replyTo = local.replyTo;
    // Attachments are paired by position, which only makes sense when both sides have the same
    // number. The local image bytes are kept so that a picture already on screen does not lose its
    // preview.
    if (r.attachments.size() == local.attachments.size()) {
        for (std::size_t i = 0; i < r.attachments.size(); ++i) {
            ChatAttachment& a = r.attachments[i];
            if (a.kind == ChatMessageType::image && !a.hasLocalImagePreview() && local.attachments[i].hasLocalImagePreview())
                a.localImageBytes = local.attachments[i].localImageBytes;
        }
    }
    r.pending = false;
    r.failed = false;
    return r;
}

void ChatThreadController::cacheMessages(const std::vector<ChatMessage>& list) {
    std::vector<ChatMessage> kept = threadConfirmedOf(list);
    if (kept.empty() || !deps_.store) return;
    // Taken before kept is moved into the store call.
    const qint64 top = threadHighestSeq(kept);
    chatDetach(deps_.store->upsertMessages(conversationId_, std::move(kept)));
    if (top > 0) chatDetach(deps_.store->writeLastSyncedSeq(conversationId_, top));
}

// When nobody is signed in, or the user id is empty, no message is own; an empty id would
// otherwise match bubbles built with an empty sender.
bool ChatThreadController::isOwn(const ChatMessage& message) const {
    return deps_.currentUserId && !deps_.currentUserId->isEmpty() && *deps_.currentUserId == message.senderId;
}

// ---- provider -------------------------------------------------------------------------

std::shared_ptr<ChatThreadController> buildChatThreadController(di::Ref& ref, const QString& conversationId) {
    ChatThreadDeps deps;
    deps.repository = ref.read(chatRepositoryProvider);
    deps.tools = ref.read(chatMessageToolsRepositoryProvider);
    deps.realtime = ref.read(chatRealtimeServiceProvider);
    deps.outbox = ref.read(chatOutboxServiceProvider);
    deps.store = ref.read(chatLocalStoreProvider);
    deps.media = ref.read(chatThreadMediaHooksProvider);
    deps.opener = ref.read(platform::systemOpenerProvider);
    deps.clock = ref.read(chatClockProvider);
    if (const auto& user = ref.read(currentUserProvider)) deps.currentUserId = user->userId;
    deps.realtimeEnabled = chatUsesBackend(ref.read(appConfigProvider));
    auto controller = std::make_shared<ChatThreadController>(conversationId, std::move(deps));
    // The callback holds a weak pointer so that it does not keep the controller alive. If the
    // controller is already gone, its destructor has done the disposal.
    std::weak_ptr<ChatThreadController> weak = controller;
    ref.onDispose([weak] {
        if (auto c = weak.lock()) c->dispose();
    });
    return controller;
}

const di::ProviderFamily<std::shared_ptr<ChatThreadController>, QString> chatThreadControllerProvider{
    "chatThreadControllerProvider", buildChatThreadController, /*autoDispose=*/true};
