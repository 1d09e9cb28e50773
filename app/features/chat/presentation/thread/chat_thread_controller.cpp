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

namespace {

bool threadIsLocal(const ChatMessage& m) { return m.pending || m.failed; }

std::vector<ChatMessage> threadConfirmedOf(const std::vector<ChatMessage>& list) {
    std::vector<ChatMessage> out;
    for (const auto& m : list)
        if (!threadIsLocal(m)) out.push_back(m);
    return out;
}

std::vector<ChatMessage> threadLocalsOf(const std::vector<ChatMessage>& list) {
    std::vector<ChatMessage> out;
    for (const auto& m : list)
        if (threadIsLocal(m)) out.push_back(m);
    return out;
}

std::optional<std::size_t> threadIndexOf(const std::vector<ChatMessage>& list, const QString& id) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id) return i;
    return std::nullopt;
}

std::optional<std::size_t> threadConfirmedIndexOf(const std::vector<ChatMessage>& list, const QString& id) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id && !threadIsLocal(list[i])) return i;
    return std::nullopt;
}

qint64 threadHighestSeq(const std::vector<ChatMessage>& list) {
    qint64 s = 0;
    for (const auto& m : list) s = std::max(s, m.seq);
    return s;
}

QString threadTrimmedBody(const ChatMessage& m) { return m.body ? m.body->trimmed() : QString(); }

}  // namespace

ChatThreadController::ChatThreadController(QString conversationId, ChatThreadDeps deps)
    : di::StateNotifier<ChatThreadState>(ChatThreadState{}), conversationId_(std::move(conversationId)), deps_(std::move(deps)) {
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
    pollTimer_->start(kPollMs, true, [this] {
        if (!disposed_ && state().status == ChatThreadStatus::loaded) chatDetach(refresh());
    });
}

ChatThreadController::~ChatThreadController() { dispose(); }

void ChatThreadController::dispose() {
    if (disposed_) return;
    connectionSub_.cancel();
    pollTimer_->stop();
    for (auto& s : realtimeSubs_) s.cancel();
    realtimeSubs_.clear();
    peerTypingTimer_->stop();
    ownTypingTimer_->stop();
    if (draftTimer_->isActive()) {
        draftTimer_->stop();
        persistDraft();
    }
    if (deps_.realtime) {
        deps_.realtime->sendTyping(conversationId_, false);
        if (watchedPeer_) deps_.realtime->unwatchPresence(*watchedPeer_);
    }
    watchedPeer_.reset();
    disposed_ = true;
    wakeIdleWaiters();
}

// ---- state helpers --------------------------------------------------------------------

void ChatThreadController::publish(ChatThreadState next) {
    if (disposed_) return;
    const bool freed = !next.sending;
    setState(std::move(next));
    if (freed && !idleWaiters_.empty()) wakeIdleWaiters();
}

void ChatThreadController::wakeIdleWaiters() {
    if (idleWaiters_.empty()) return;
    auto waiters = std::exchange(idleWaiters_, {});
    // Resumed from the event loop, never inside a state change.
    QTimer::singleShot(0, [waiters]() mutable {
        for (auto& w : waiters) w.complete(true);
    });
}

bool ChatThreadController::transportBusy() const {
    return specialSendInFlight_ || (deps_.outbox && deps_.outbox->isSending(conversationId_));
}

qint64 ChatThreadController::highestConfirmedSeq(const std::vector<ChatMessage>& list) {
    qint64 s = 0;
    for (const auto& m : list)
        if (!threadIsLocal(m)) s = std::max(s, m.seq);
    return s;
}

std::vector<ChatMessage> ChatThreadController::sorted(std::vector<ChatMessage> list) {
    std::vector<ChatMessage> confirmed = threadConfirmedOf(list);
    std::stable_sort(confirmed.begin(), confirmed.end(), [](const ChatMessage& a, const ChatMessage& b) { return a.seq < b.seq; });
    for (auto& m : threadLocalsOf(list)) confirmed.push_back(std::move(m));
    return confirmed;
}

void ChatThreadController::replaceAt(std::size_t index, const ChatMessage& message, ChatThreadState next) {
    if (index < next.messages.size()) next.messages[index] = message;
    next.messages = sorted(std::move(next.messages));
    publish(std::move(next));
}

std::optional<QString> ChatThreadController::previewOf(const std::optional<QString>& body) {
    if (!body) return std::nullopt;
    const QString t = body->trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t.size() > kPreviewChars ? t.left(kPreviewChars) : t;
}

MessageReplyPreview ChatThreadController::replyPreviewOf(const ChatMessage& m) const {
    return MessageReplyPreview{m.id, m.senderId, previewOf(m.body), m.type};
}

qint64 ChatThreadController::nextLocalSeq(const std::vector<ChatMessage>& list) const {
    return list.empty() ? 1 : list.back().seq + 1;
}

ChatMessage ChatThreadController::bubbleFromEntry(const ChatOutboxRecord& record, const std::vector<ChatMessage>& messages,
                                                  qint64 seq) const {
    ChatMessage b;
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
    b.pending = record.state != QLatin1String("failed");
    b.failed = record.state == QLatin1String("failed");
    return b;
}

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

ChatMessage ChatThreadController::merge(const ChatMessage& local, const ChatMessage& server) {
    ChatMessage r = server;
    if (r.seq == 0) r.seq = local.seq;
    if (!r.sentAt) r.sentAt = local.sentAt;
    if (!r.replyToMessageId) r.replyToMessageId = local.replyToMessageId;
    if (!r.replyTo) r.replyTo = local.replyTo;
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
    const qint64 top = threadHighestSeq(kept);
    chatDetach(deps_.store->upsertMessages(conversationId_, std::move(kept)));
    if (top > 0) chatDetach(deps_.store->writeLastSyncedSeq(conversationId_, top));
}

bool ChatThreadController::isOwn(const ChatMessage& message) const {
    return deps_.currentUserId && !deps_.currentUserId->isEmpty() && *deps_.currentUserId == message.senderId;
}

// ---- loading --------------------------------------------------------------------------

QCoro::Task<> ChatThreadController::load() {
    auto token = aliveToken();
    bool shown = state().status == ChatThreadStatus::loaded;
    if (!shown) {
        std::vector<ChatMessage> cached;
        if (deps_.store) {
            try {
                auto t = deps_.store->readMessages(conversationId_);
                cached = co_await std::move(t);
            } catch (...) {
                cached.clear();
            }
            if (token.expired() || disposed_) co_return;
        }
        if (deps_.outbox) {
            try {
                auto h = deps_.outbox->hydrated();
                co_await std::move(h);
            } catch (...) {
            }
            if (token.expired() || disposed_) co_return;
        }
        const bool hasOutbox = deps_.outbox && !deps_.outbox->entriesFor(conversationId_).empty();
        ChatThreadState next = state();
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
        if (shown) {
            if (deps_.outbox) deps_.outbox->flush(conversationId_);
            restoreDraftIfNeeded();
            co_return;
        }
        ChatThreadState next = state();
        next.status = unavailable ? ChatThreadStatus::unavailable : ChatThreadStatus::error;
        next.errorCode = failureCode;
        publish(std::move(next));
        co_return;
    }

    ChatThreadState next = state();
    next.status = ChatThreadStatus::loaded;
    next.messages = withLocalTail(page->messages);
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
        if (!page->messages.empty()) chatDetach(deps_.store->writeLastSyncedSeq(conversationId_, threadHighestSeq(page->messages)));
    }
    if (deps_.outbox) deps_.outbox->flush(conversationId_);
    restoreDraftIfNeeded();
    auto mark = maybeMarkRead();
    co_await std::move(mark);
}

QCoro::Task<> ChatThreadController::refresh() {
    if (disposed_) co_return;
    if (state().status != ChatThreadStatus::loaded) {
        auto t = load();
        co_await std::move(t);
        co_return;
    }
    if (state().sending || refreshInFlight_) co_return;
    refreshInFlight_ = true;
    auto token = aliveToken();
    const std::vector<ChatMessage> confirmed = threadConfirmedOf(state().messages);
    std::optional<qint64> since;
    if (!confirmed.empty()) since = highestConfirmedSeq(confirmed);
    std::optional<ChatMessagesPage> page;
    try {
        auto t = deps_.repository->fetchMessages(conversationId_, since);
        page = co_await std::move(t);
    } catch (...) {
        page.reset();
    }
    if (token.expired()) co_return;
    refreshInFlight_ = false;
    if (disposed_ || !page || page->messages.empty()) co_return;

    QSet<QString> known;
    for (const auto& m : state().messages) known.insert(m.id);
    std::vector<ChatMessage> fresh;
    for (const auto& m : page->messages)
        if (!known.contains(m.id)) fresh.push_back(m);
    if (fresh.empty()) co_return;

    ChatThreadState next = state();
    std::vector<ChatMessage> merged = threadConfirmedOf(next.messages);
    merged.insert(merged.end(), fresh.begin(), fresh.end());
    for (auto& m : threadLocalsOf(next.messages)) merged.push_back(std::move(m));
    next.messages = sorted(std::move(merged));
    next.status = ChatThreadStatus::loaded;
    publish(std::move(next));
    cacheMessages(fresh);
    auto mark = maybeMarkRead();
    co_await std::move(mark);
}

QCoro::Task<> ChatThreadController::loadOlder() {
    if (disposed_) co_return;
    const ChatThreadState& s = state();
    if (s.status != ChatThreadStatus::loaded || s.isLoadingOlder || !s.hasMoreOlder) co_return;
    qint64 before = 0;
    bool any = false;
    for (const auto& m : s.messages) {
        if (threadIsLocal(m) || m.seq < 1) continue;
        before = any ? std::min(before, m.seq) : m.seq;
        any = true;
    }
    if (!any) co_return;
    {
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
        next.olderLoadFailed = true;
        publish(std::move(next));
        co_return;
    }
    QSet<QString> known;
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

void ChatThreadController::primeConversation(const std::optional<ChatConversation>& conversation) {
    if (!conversation || state().conversation || disposed_) return;
    ChatThreadState next = state();
    next.conversation = conversation;
    publish(std::move(next));
}

QCoro::Task<> ChatThreadController::hydrateConversationIfNeeded() {
    if (disposed_) co_return;
    const std::optional<ChatConversation> primed = state().conversation;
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
        if (any && highest > state().peerReadThroughSeq.value_or(0)) {
            ChatThreadState next = state();
            next.peerReadThroughSeq = highest;
            publish(std::move(next));
        }
    }
    const std::optional<QString> peer = peerUserIdOf(*c);
    if (peer == watchedPeer_) return;
    if (deps_.realtime && watchedPeer_) deps_.realtime->unwatchPresence(*watchedPeer_);
    watchedPeer_ = peer;
    if (deps_.realtime && peer) deps_.realtime->watchPresence(*peer);
}

QCoro::Task<> ChatThreadController::maybeMarkRead() {
    const qint64 top = highestConfirmedSeq(state().messages);
    if (top <= 0 || top <= requestedReadSeq_ || disposed_) co_return;
    requestedReadSeq_ = top;
    auto token = aliveToken();
    try {
        auto t = deps_.repository->markConversationRead(conversationId_, top);
        const ChatMarkReadResult r = co_await std::move(t);
        if (token.expired() || disposed_) co_return;
        ChatThreadState next = state();
        next.readThroughSeq = r.readThroughSeq;
        publish(std::move(next));
    } catch (...) {
    }
}

// ---- realtime -------------------------------------------------------------------------

void ChatThreadController::onConnection(ChatRealtimeConnection value) {
    if (!disposed_ && value == ChatRealtimeConnection::connected && state().status == ChatThreadStatus::loaded)
        chatDetach(refresh());
}

void ChatThreadController::onRealtimeMessage(const ChatRealtimeMessage& event) {
    if (disposed_ || event.conversationId != conversationId_ || state().status != ChatThreadStatus::loaded) return;
    const ChatMessage& m = event.message;
    ChatThreadState next = state();
    if (auto i = threadIndexOf(next.messages, m.id)) {
        if (!next.messages[*i].pending) return;  // a duplicate: the listed copy stands
        const ChatMessage merged = merge(next.messages[*i], m);
        replaceAt(*i, merged, std::move(next));
        cacheMessages({merged});
        return;
    }
    bool taken = false;
    if (isOwn(m) && next.sending) {
        const QString body = threadTrimmedBody(m);
        for (std::size_t k = next.messages.size(); k-- > 0;) {
            const ChatMessage& b = next.messages[k];
            if (b.pending && b.type == m.type && threadTrimmedBody(b) == body) {
                const ChatMessage merged = merge(b, m);
                replaceAt(k, merged, std::move(next));
                taken = true;
                break;
            }
        }
    }
    if (!taken) {
        if (m.seq <= highestConfirmedSeq(next.messages)) return;
        std::vector<ChatMessage> list = threadConfirmedOf(next.messages);
        list.push_back(m);
        for (auto& b : threadLocalsOf(next.messages)) list.push_back(std::move(b));
        next.messages = std::move(list);
        publish(std::move(next));
    }
    cacheMessages({m});
    chatDetach(maybeMarkRead());
}

void ChatThreadController::applyEditedMessage(const ChatMessage& edited) {
    ChatThreadState next = state();
    auto i = threadConfirmedIndexOf(next.messages, edited.id);
    if (!i) return;
    ChatMessage m = next.messages[*i];
    m.body = edited.body;
    m.editedAt = edited.editedAt ? edited.editedAt : std::optional<QDateTime>(deps_.clock->now());
    if (edited.seq != 0) m.seq = edited.seq;
    if (edited.sentAt) m.sentAt = edited.sentAt;
    if (!edited.reactions.empty()) m.reactions = edited.reactions;
    if (next.replyTarget && next.replyTarget->id == m.id) next.replyTarget = m;
    replaceAt(*i, m, std::move(next));
    cacheMessages({m});
}

void ChatThreadController::onRealtimeEdited(const ChatRealtimeMessage& event) {
    if (disposed_ || event.conversationId != conversationId_ || state().status != ChatThreadStatus::loaded) return;
    applyEditedMessage(event.message);
}

void ChatThreadController::removeMessageLocally(const QString& messageId) {
    reactionsByMessage_.erase(messageId);
    ChatThreadState next = state();
    if (auto i = threadIndexOf(next.messages, messageId)) next.messages.erase(next.messages.begin() + std::ptrdiff_t(*i));
    if (next.replyTarget && next.replyTarget->id == messageId) next.replyTarget.reset();
    if (next.editTarget && next.editTarget->id == messageId) next.editTarget.reset();
    publish(std::move(next));
    if (deps_.store) chatDetach(deps_.store->removeMessage(conversationId_, messageId));
}

void ChatThreadController::onRealtimeDeleted(const ChatRealtimeMessageDeleted& event) {
    if (disposed_ || event.conversationId != conversationId_) return;
    removeMessageLocally(event.messageId);
}

void ChatThreadController::rememberReaction(const QString& messageId, const QString& userId,
                                            const std::optional<QString>& emoji) {
    auto& users = reactionsByMessage_[messageId];
    if (emoji) users[userId] = *emoji;
    else users.erase(userId);
    if (users.empty()) reactionsByMessage_.erase(messageId);
}

std::optional<QString> ChatThreadController::myReactionOf(const ChatMessage& message) const {
    for (const auto& r : message.reactions)
        if (r.mine) return r.emoji;
    return std::nullopt;
}

void ChatThreadController::onRealtimeReaction(const ChatRealtimeReaction& event) {
    if (disposed_ || event.conversationId != conversationId_) return;
    auto i = threadConfirmedIndexOf(state().messages, event.messageId);
    if (!i) return;
    const ChatMessage& message = state().messages[*i];
    const bool mine = deps_.currentUserId && event.userId == *deps_.currentUserId;
    std::optional<QString> previous;
    bool known = false;
    if (auto mit = reactionsByMessage_.find(event.messageId); mit != reactionsByMessage_.end())
        if (auto uit = mit->second.find(event.userId); uit != mit->second.end()) {
            previous = uit->second;
            known = true;
        }
    if (!known && mine) {
        previous = myReactionOf(message);
        known = true;
    }
    if (previous == event.emoji) {
        rememberReaction(event.messageId, event.userId, event.emoji);
        return;
    }
    rememberReaction(event.messageId, event.userId, event.emoji);
    if (!known) {
        // Another user's earlier emoji is unknown: applying the change alone would leave
        // that emoji's count up. Take the server's summary for the message instead.
        chatDetach(refreshReactionsOf(event.messageId, message.seq, event.emoji));
        return;
    }
    ChatMessage changed = message;
    changed.reactions = applyReactionChange(message.reactions, event.emoji, mine, previous);
    replaceAt(*i, changed, state());
    cacheMessages({changed});
}

QCoro::Task<> ChatThreadController::refreshReactionsOf(QString messageId, qint64 seq, std::optional<QString> added) {
    auto token = aliveToken();
    std::optional<ChatMessagesPage> page;
    try {
        auto t = deps_.repository->fetchMessages(conversationId_, std::max<qint64>(0, seq - 1));
        page = co_await std::move(t);
    } catch (...) {
        page.reset();
    }
    if (token.expired() || disposed_) co_return;
    auto i = threadConfirmedIndexOf(state().messages, messageId);
    if (!i) co_return;
    ChatMessage changed = state().messages[*i];
    std::optional<ChatMessage> server;
    if (page)
        for (const auto& m : page->messages)
            if (m.id == messageId) server = m;
    if (server) {
        changed.reactions = server->reactions;
    } else {
        // No fresh copy: show at least the new emoji.
        changed.reactions = applyReactionChange(changed.reactions, added, false, std::nullopt);
    }
    replaceAt(*i, changed, state());
    cacheMessages({changed});
}

void ChatThreadController::onRealtimeRead(const ChatRealtimeRead& event) {
    if (disposed_ || event.conversationId != conversationId_) return;
    if (deps_.currentUserId && event.userId == *deps_.currentUserId) return;
    if (event.readThroughSeq <= state().peerReadThroughSeq.value_or(0)) return;
    ChatThreadState next = state();
    next.peerReadThroughSeq = event.readThroughSeq;
    publish(std::move(next));
}

void ChatThreadController::onRealtimeTyping(const ChatRealtimeTyping& event) {
    if (disposed_ || event.conversationId != conversationId_) return;
    if (deps_.currentUserId && event.userId == *deps_.currentUserId) return;
    if (event.isTyping) {
        peerTypingTimer_->start(kPeerTypingMs, false, [this] {
            if (disposed_ || !state().peerIsTyping) return;
            ChatThreadState next = state();
            next.peerIsTyping = false;
            publish(std::move(next));
        });
        if (!state().peerIsTyping) {
            ChatThreadState next = state();
            next.peerIsTyping = true;
            publish(std::move(next));
        }
    } else {
        peerTypingTimer_->stop();
        if (state().peerIsTyping) {
            ChatThreadState next = state();
            next.peerIsTyping = false;
            publish(std::move(next));
        }
    }
}

void ChatThreadController::onRealtimePresence(const ChatRealtimePresence& event) {
    if (disposed_ || !watchedPeer_ || event.userId != *watchedPeer_) return;
    ChatThreadState next = state();
    next.peerOnline = event.online;
    next.peerLastSeenAt = event.online ? std::nullopt : event.lastSeenAt;
    publish(std::move(next));
}

// ---- outbox ---------------------------------------------------------------------------

void ChatThreadController::adoptServerMessage(const QString& bubbleId, const ChatMessage& server, ChatThreadState& next) const {
    auto b = threadIndexOf(next.messages, bubbleId);
    if (!b) return;
    const ChatMessage merged = merge(next.messages[*b], server);
    if (auto j = threadConfirmedIndexOf(next.messages, server.id); j && *j != *b) {
        next.messages[*j] = merged;
        next.messages.erase(next.messages.begin() + std::ptrdiff_t(*b));
    } else {
        next.messages[*b] = merged;
    }
}

void ChatThreadController::onOutboxEvent(const ChatOutboxEvent& event) {
    if (disposed_ || event.record.conversationId != conversationId_) return;
    const QString& clientId = event.record.clientId;
    ChatThreadState next = state();
    switch (event.kind) {
    case ChatOutboxEvent::Kind::queued:
        if (auto i = threadIndexOf(next.messages, clientId)) {
            next.messages[*i].pending = true;
            next.messages[*i].failed = false;
        } else {
            ChatMessage b = bubbleFromEntry(event.record, next.messages, threadHighestSeq(next.messages) + 1);
            b.pending = true;
            b.failed = false;
            next.messages.push_back(b);
            next.status = ChatThreadStatus::loaded;
        }
        next.sendFailed = false;
        break;
    case ChatOutboxEvent::Kind::sending:
        if (next.sending) return;
        next.sending = true;
        break;
    case ChatOutboxEvent::Kind::failed:
        if (auto i = threadIndexOf(next.messages, clientId)) {
            next.messages[*i].pending = false;
            next.messages[*i].failed = true;
        } else {
            ChatMessage b = bubbleFromEntry(event.record, next.messages, threadHighestSeq(next.messages) + 1);
            b.pending = false;
            b.failed = true;
            next.messages.push_back(b);
            next.status = ChatThreadStatus::loaded;
        }
        next.sending = transportBusy();
        next.sendFailed = true;
        break;
    case ChatOutboxEvent::Kind::sent: {
        if (!event.message) {
            next.sending = transportBusy();
            break;
        }
        const ChatMessage& server = *event.message;
        if (threadIndexOf(next.messages, clientId)) {
            adoptServerMessage(clientId, server, next);
        } else if (!threadIndexOf(next.messages, server.id) && next.status == ChatThreadStatus::loaded) {
            std::vector<ChatMessage> list = threadConfirmedOf(next.messages);
            list.push_back(server);
            for (auto& b : threadLocalsOf(next.messages)) list.push_back(std::move(b));
            next.messages = sorted(std::move(list));
        }
        next.sending = transportBusy();
        break;
    }
    case ChatOutboxEvent::Kind::removed:
        if (auto i = threadIndexOf(next.messages, clientId)) next.messages.erase(next.messages.begin() + std::ptrdiff_t(*i));
        else return;
        break;
    }
    publish(std::move(next));
}

// ---- sending --------------------------------------------------------------------------

QCoro::Task<> ChatThreadController::send(QString text) {
    const QString body = text.trimmed();
    if (body.isEmpty() || disposed_) co_return;
    stopOwnTypingSignal();
    const std::optional<ChatMessage> reply = state().replyTarget;
    {
        ChatThreadState next = state();
        next.replyTarget.reset();
        next.sendFailed = false;
        next.status = ChatThreadStatus::loaded;
        publish(std::move(next));
    }
    draftTimer_->stop();
    lastComposerText_.clear();
    if (deps_.store) chatDetach(deps_.store->clearDraft(conversationId_));
    std::optional<QString> replyId;
    if (reply) replyId = reply->id;
    auto t = deps_.outbox->enqueueText(conversationId_, body, replyId);
    co_await std::move(t);
}

QCoro::Task<> ChatThreadController::sendAttachment(PickedAttachment picked) {
    if (disposed_ || state().sending) co_return;
    if (!ChatAttachmentPolicy::isMimeAllowed(picked.kind, picked.mime))
        throw ChatAttachmentException(QStringLiteral("attachment_unsupported"));
    if (!ChatAttachmentPolicy::isSizeAllowed(picked.kind, picked.byteSize))
        throw ChatAttachmentException(QStringLiteral("attachment_too_large"));
    const std::optional<ChatMessage> reply = state().replyTarget;
    const QString bubbleId = QStringLiteral("temp_att_") + QString::number(++localCounter_);

    ChatMessage bubble;
    bubble.id = bubbleId;
    bubble.conversationId = conversationId_;
    bubble.senderId = deps_.currentUserId.value_or(QString());
    bubble.type = picked.kind;
    if (reply) {
        bubble.replyToMessageId = reply->id;
        bubble.replyTo = replyPreviewOf(*reply);
    }
    bubble.seq = nextLocalSeq(state().messages);
    bubble.sentAt = deps_.clock->now();
    ChatAttachment a;
    a.kind = picked.kind;
    a.mime = picked.mime;
    a.byteSize = picked.byteSize;
    a.filename = picked.filename;
    a.durationMs = picked.durationMs;
    if (picked.kind == ChatMessageType::image) a.localImageBytes = picked.bytes;
    bubble.attachments = {a};
    bubble.pending = true;

    specialSendInFlight_ = true;
    {
        ChatThreadState next = state();
        next.messages.push_back(bubble);
        next.sending = true;
        next.sendFailed = false;
        next.status = ChatThreadStatus::loaded;
        next.uploadProgress = 0.0;
        publish(std::move(next));
    }

    auto token = aliveToken();
    std::optional<ChatMessage> sent;
    std::exception_ptr failure;
    try {
        auto intentTask = deps_.repository->createUploadIntent(conversationId_, picked.byteSize, picked.filename, picked.kind,
                                                              picked.mime);
        const ChatAttachmentUploadIntent intent = co_await std::move(intentTask);
        if (token.expired()) co_return;
        std::weak_ptr<void> progressToken = token;
        ChatThreadController* self = this;
        TransferProgress progress = [progressToken, self](qint64 done, qint64 total) {
            if (progressToken.expired() || self->disposed_ || total <= 0) return;
            ChatThreadState next = self->state();
            next.uploadProgress = std::clamp(double(done) / double(total), 0.0, 1.0);
            self->publish(std::move(next));
        };
        auto upload = deps_.repository->uploadAttachmentBytes(intent.uploadUrl, picked.bytes, picked.mime, progress);
        co_await std::move(upload);
        if (token.expired()) co_return;
        std::optional<QString> replyId;
        if (reply) replyId = reply->id;
        auto sendTask = deps_.repository->sendAttachmentMessage(conversationId_, picked.byteSize, picked.durationMs,
                                                                picked.filename, picked.kind, picked.mime, intent.objectKey,
                                                                replyId);
        sent = co_await std::move(sendTask);
    } catch (...) {
        failure = std::current_exception();
    }
    if (token.expired()) co_return;
    settleDirectSend(bubbleId, sent, reply);
    if (!sent && !disposed_) std::rethrow_exception(failure);
}

// A send that went straight to the server (attachments, special messages): adopt the
// server's copy, or mark the bubble failed and keep the reply for a retry.
void ChatThreadController::settleDirectSend(const QString& bubbleId, const std::optional<ChatMessage>& sent,
                                            const std::optional<ChatMessage>& reply) {
    specialSendInFlight_ = false;
    if (disposed_) return;
    ChatThreadState next = state();
    next.uploadProgress.reset();
    next.sending = false;
    if (sent) {
        adoptServerMessage(bubbleId, *sent, next);
        next.replyTarget.reset();
    } else {
        if (auto i = threadIndexOf(next.messages, bubbleId)) {
            next.messages[*i].pending = false;
            next.messages[*i].failed = true;
        }
        next.sendFailed = true;
        next.replyTarget = reply;
    }
    next.sending = transportBusy();
    publish(std::move(next));
    if (sent) cacheMessages({*sent});
}

QCoro::Task<> ChatThreadController::waitForFreeTransport() {
    net::SharedCompletion<bool> done;
    idleWaiters_.push_back(done);
    co_await done.wait();
}

QCoro::Task<> ChatThreadController::sendAttachmentWhenFree(PickedAttachment picked) {
    auto token = aliveToken();
    while (!token.expired() && !disposed_ && state().sending) {
        auto wait = waitForFreeTransport();
        co_await std::move(wait);
    }
    if (token.expired() || disposed_) co_return;
    auto t = sendAttachment(std::move(picked));
    co_await std::move(t);
}

QCoro::Task<> ChatThreadController::pickAndSendAttachment(QWidget* context, ChatAttachmentSource source) {
    if (disposed_ || state().sending || !deps_.media) co_return;
    auto token = aliveToken();
    auto pick = deps_.media->pick(context, source);
    std::optional<PickedAttachment> picked = co_await std::move(pick);
    if (token.expired() || disposed_ || !picked) co_return;
    auto t = sendAttachment(std::move(*picked));
    co_await std::move(t);
}

QCoro::Task<> ChatThreadController::sendVoiceNote(ChatVoiceNote note) {
    PickedAttachment picked;
    picked.kind = ChatMessageType::audio;
    picked.filename = note.filename;
    // The recorder names the format it could record in.
    picked.mime = note.mime.isEmpty() ? QStringLiteral("audio/mp4") : note.mime;
    picked.byteSize = note.bytes.size();
    picked.bytes = note.bytes;
    picked.durationMs = note.durationMs;
    auto t = sendAttachment(std::move(picked));
    co_await std::move(t);
}

QCoro::Task<> ChatThreadController::sendSpecialMessage(QString body, json::Object meta, ChatMessageType type) {
    if (disposed_ || state().sending) co_return;
    const std::optional<ChatMessage> reply = state().replyTarget;
    const QString bubbleId = QStringLiteral("temp_special_") + QString::number(++localCounter_);
    ChatMessage bubble;
    bubble.id = bubbleId;
    bubble.conversationId = conversationId_;
    bubble.senderId = deps_.currentUserId.value_or(QString());
    bubble.type = type;
    bubble.body = body;
    bubble.meta = meta;
    if (reply) {
        bubble.replyToMessageId = reply->id;
        bubble.replyTo = replyPreviewOf(*reply);
    }
    bubble.seq = nextLocalSeq(state().messages);
    bubble.sentAt = deps_.clock->now();
    bubble.pending = true;
    specialSendInFlight_ = true;
    {
        ChatThreadState next = state();
        next.messages.push_back(bubble);
        next.sending = true;
        next.sendFailed = false;
        next.status = ChatThreadStatus::loaded;
        next.replyTarget.reset();
        publish(std::move(next));
    }
    auto token = aliveToken();
    std::optional<ChatMessage> sent;
    std::exception_ptr failure;
    try {
        std::optional<QString> replyId;
        if (reply) replyId = reply->id;
        auto t = deps_.repository->sendSpecialMessage(conversationId_, body, meta, replyId, type);
        sent = co_await std::move(t);
    } catch (...) {
        failure = std::current_exception();
    }
    if (token.expired()) co_return;
    settleDirectSend(bubbleId, sent, reply);
    if (!sent && !disposed_) std::rethrow_exception(failure);
}

bool ChatThreadController::canRetry(const ChatMessage& message) const {
    if (!message.failed || !deps_.outbox) return false;
    for (const auto& e : deps_.outbox->entriesFor(conversationId_))
        if (e.clientId == message.id) return true;
    return false;
}

QCoro::Task<> ChatThreadController::retryFailedSend(ChatMessage message) {
    if (!canRetry(message)) co_return;
    auto t = deps_.outbox->retry(message.id);
    co_await std::move(t);
}

QCoro::Task<> ChatThreadController::deleteFailedSend(ChatMessage message) {
    if (!message.failed) co_return;
    auto token = aliveToken();
    if (deps_.outbox) {
        auto t = deps_.outbox->remove(message.id);
        co_await std::move(t);
    }
    if (token.expired() || disposed_) co_return;
    ChatThreadState next = state();
    if (auto i = threadIndexOf(next.messages, message.id)) {
        next.messages.erase(next.messages.begin() + std::ptrdiff_t(*i));
        publish(std::move(next));
    }
}

// ---- reply, draft, typing -------------------------------------------------------------

void ChatThreadController::selectReply(const ChatMessage& message) {
    if (disposed_ || threadIsLocal(message)) return;
    ChatThreadState next = state();
    next.replyTarget = message;
    next.sendFailed = false;
    next.editTarget.reset();
    publish(std::move(next));
    scheduleDraftSave();
}

void ChatThreadController::cancelReply() {
    if (disposed_) return;
    ChatThreadState next = state();
    next.replyTarget.reset();
    publish(std::move(next));
    scheduleDraftSave();
}

void ChatThreadController::scheduleDraftSave() {
    draftTimer_->start(kDraftSaveMs, false, [this] {
        if (!disposed_) persistDraft();
    });
}

void ChatThreadController::persistDraft() {
    if (!deps_.store) return;
    if (!lastComposerText_.trimmed().isEmpty()) {
        std::optional<QString> replyId;
        if (state().replyTarget) replyId = state().replyTarget->id;
        chatDetach(deps_.store->writeDraft(conversationId_, ChatDraft{lastComposerText_, replyId}));
    } else {
        chatDetach(deps_.store->clearDraft(conversationId_));
    }
}

void ChatThreadController::restoreDraftIfNeeded() {
    if (draftRestored_ || !deps_.store) return;
    draftRestored_ = true;
    chatDetach(restoreDraft());
}

QCoro::Task<> ChatThreadController::restoreDraft() {
    auto token = aliveToken();
    auto t = deps_.store->readDraft(conversationId_);
    const std::optional<ChatDraft> draft = co_await std::move(t);
    if (token.expired() || disposed_ || !draft || draft->text.trimmed().isEmpty()) co_return;
    if (!lastComposerText_.trimmed().isEmpty()) co_return;
    lastComposerText_ = draft->text;
    ChatThreadState next = state();
    next.restoredDraft = draft->text;
    if (draft->replyToMessageId)
        if (auto i = threadConfirmedIndexOf(next.messages, *draft->replyToMessageId)) next.replyTarget = next.messages[*i];
    publish(std::move(next));
}

void ChatThreadController::notifyComposerActivity(const QString& text) {
    if (disposed_ || text == lastComposerText_) return;
    lastComposerText_ = text;
    if (state().editTarget) return;
    scheduleDraftSave();
    if (!text.trimmed().isEmpty()) {
        if (deps_.realtime && deps_.realtime->sendTyping(conversationId_, true))
            ownTypingTimer_->start(kOwnTypingStopMs, false, [this] {
                if (!disposed_) stopOwnTypingSignal();
            });
    } else {
        stopOwnTypingSignal();
    }
}

void ChatThreadController::stopOwnTypingSignal() {
    ownTypingTimer_->stop();
    if (deps_.realtime) deps_.realtime->sendTyping(conversationId_, false);
}

// ---- tools ----------------------------------------------------------------------------

bool ChatThreadController::canEditMessage(const ChatMessage& message) const {
    if (!isOwn(message) || threadIsLocal(message) || message.type != ChatMessageType::text || !message.sentAt) return false;
    if (state().conversation && state().conversation->type == ChatConversationType::dealChat) return false;
    return message.sentAt->msecsTo(deps_.clock->now()) <= kEditWindowSecs * 1000;
}

void ChatThreadController::startEdit(const ChatMessage& message) {
    if (disposed_ || !canEditMessage(message)) return;
    ChatThreadState next = state();
    next.editTarget = message;
    next.replyTarget.reset();
    publish(std::move(next));
}

void ChatThreadController::cancelEdit() {
    if (disposed_ || !state().editTarget) return;
    ChatThreadState next = state();
    next.editTarget.reset();
    publish(std::move(next));
}

QCoro::Task<> ChatThreadController::submitEdit(QString text) {
    const QString body = text.trimmed();
    if (disposed_ || !state().editTarget || body.isEmpty()) co_return;
    const ChatMessage target = *state().editTarget;
    auto token = aliveToken();
    if (body != threadTrimmedBody(target)) {
        auto t = deps_.tools->editMessage(conversationId_, target.id, body);
        const ChatMessage edited = co_await std::move(t);
        if (token.expired() || disposed_) co_return;
        applyEditedMessage(edited);
    }
    if (token.expired() || disposed_) co_return;
    ChatThreadState next = state();
    next.editTarget.reset();
    publish(std::move(next));
}

bool ChatThreadController::canDeleteForEveryone(const ChatMessage& message) const {
    if (!isOwn(message) || threadIsLocal(message) || !message.sentAt) return false;
    if (state().conversation && state().conversation->type == ChatConversationType::dealChat) return false;
    return message.sentAt->msecsTo(deps_.clock->now()) <= kDeleteForEveryoneSecs * 1000;
}

QCoro::Task<> ChatThreadController::deleteMessage(ChatMessage message, bool forEveryone) {
    if (disposed_ || threadIsLocal(message)) co_return;
    auto token = aliveToken();
    auto t = deps_.tools->deleteMessage(conversationId_, message.id,
                                        forEveryone ? ChatMessageDeleteScope::everyone : ChatMessageDeleteScope::me);
    co_await std::move(t);
    if (token.expired() || disposed_) co_return;
    removeMessageLocally(message.id);
}

QCoro::Task<> ChatThreadController::toggleReaction(ChatMessage message, QString emoji) {
    if (disposed_ || threadIsLocal(message) || emoji.isEmpty() || !deps_.currentUserId || deps_.currentUserId->isEmpty())
        co_return;
    auto i = threadConfirmedIndexOf(state().messages, message.id);
    if (!i) co_return;
    const ChatMessage current = state().messages[*i];
    const std::optional<QString> previous = myReactionOf(current);
    const bool removing = previous == emoji;
    const std::optional<QString> nextEmoji = removing ? std::nullopt : std::optional<QString>(emoji);
    ChatMessage optimistic = current;
    optimistic.reactions = applyReactionChange(current.reactions, nextEmoji, true, previous);
    replaceAt(*i, optimistic, state());
    rememberReaction(message.id, *deps_.currentUserId, nextEmoji);

    auto token = aliveToken();
    std::exception_ptr failure;
    try {
        if (removing) {
            auto t = deps_.tools->clearReaction(conversationId_, message.id);
            co_await std::move(t);
        } else {
            auto t = deps_.tools->setReaction(conversationId_, message.id, emoji);
            co_await std::move(t);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (token.expired() || disposed_) {
        if (failure) std::rethrow_exception(failure);
        co_return;
    }
    if (!failure) {
        if (auto k = threadConfirmedIndexOf(state().messages, message.id)) cacheMessages({state().messages[*k]});
        co_return;
    }
    if (auto k = threadConfirmedIndexOf(state().messages, message.id)) {
        ChatMessage rolledBack = state().messages[*k];
        rolledBack.reactions = applyReactionChange(rolledBack.reactions, previous, true, nextEmoji);
        replaceAt(*k, rolledBack, state());
    }
    rememberReaction(message.id, *deps_.currentUserId, previous);
    std::rethrow_exception(failure);
}

QCoro::Task<> ChatThreadController::forwardMessage(ChatMessage message, QString targetConversationId) {
    if (disposed_ || threadIsLocal(message) || targetConversationId.isEmpty()) co_return;
    auto token = aliveToken();
    auto t = deps_.tools->forwardMessage(conversationId_, message.id, targetConversationId);
    const ChatMessage copy = co_await std::move(t);
    if (token.expired() || disposed_) co_return;
    if (copy.conversationId != conversationId_ || state().status != ChatThreadStatus::loaded ||
        threadIndexOf(state().messages, copy.id))
        co_return;
    ChatThreadState next = state();
    std::vector<ChatMessage> list = threadConfirmedOf(next.messages);
    list.push_back(copy);
    for (auto& b : threadLocalsOf(next.messages)) list.push_back(std::move(b));
    next.messages = sorted(std::move(list));
    publish(std::move(next));
    cacheMessages({copy});
}

QCoro::Task<QByteArray> ChatThreadController::attachmentBytes(ChatAttachment attachment) {
    if (attachment.localImageBytes && !attachment.localImageBytes->isEmpty()) co_return QByteArray(*attachment.localImageBytes);
    auto t = chatFetchAttachmentBytes(deps_.repository, conversationId_, std::move(attachment));
    co_return co_await std::move(t);
}

QCoro::Task<> ChatThreadController::downloadAndOpen(ChatAttachment attachment) {
    const QString name = attachment.filename && !attachment.filename->isEmpty() ? *attachment.filename : attachment.id;
    auto bytesTask = attachmentBytes(attachment);
    const QByteArray bytes = co_await std::move(bytesTask);
    if (auto media = deps_.media) {
        auto viaMedia = media->openDownloaded(nullptr, bytes, name, attachment.mime.value_or(QString()));
        if (co_await std::move(viaMedia)) co_return;
    }
    if (!deps_.opener) throw ChatAttachmentException(QStringLiteral("attachment_unavailable"));
    auto open = deps_.opener->openBytes(nullptr, bytes, name, attachment.mime.value_or(QString()),
                                        QStringLiteral("corvel_chat_att_"));
    const platform::OpenOutcome outcome = co_await std::move(open);
    if (outcome == platform::OpenOutcome::failed || outcome == platform::OpenOutcome::refused)
        throw ChatAttachmentException(QStringLiteral("attachment_open_failed"));
}

QCoro::Task<> ChatThreadController::openAttachment(ChatMessage message, ChatAttachment attachment) {
    if (disposed_ || attachment.id.isEmpty() || threadIsLocal(message) || state().openingAttachmentIds.contains(attachment.id))
        co_return;
    {
        ChatThreadState next = state();
        next.openingAttachmentIds.insert(attachment.id);
        publish(std::move(next));
    }
    auto token = aliveToken();
    std::exception_ptr failure;
    try {
        auto t = downloadAndOpen(attachment);
        co_await std::move(t);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!token.expired() && !disposed_) {
        ChatThreadState next = state();
        next.openingAttachmentIds.remove(attachment.id);
        publish(std::move(next));
    }
    if (failure) std::rethrow_exception(failure);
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
    std::weak_ptr<ChatThreadController> weak = controller;
    ref.onDispose([weak] {
        if (auto c = weak.lock()) c->dispose();
    });
    return controller;
}
