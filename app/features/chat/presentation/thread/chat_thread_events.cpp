// What arrives while the thread is open: realtime messages, edits, deletions, reactions,
// reads, typing and presence, and the outbox's progress.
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

// ---- realtime -------------------------------------------------------------------------

void ChatThreadController::onConnection(ChatRealtimeConnection value) {
    // Events sent while the connection was down did not reach the listeners, so a new connection
    // triggers a refresh at once instead of waiting for the next poll tick.
    if (!disposed_ && value == ChatRealtimeConnection::connected && state().status == ChatThreadStatus::loaded)
        chatDetach(refresh());
}

// An incoming message takes one of four ways: it completes a pending bubble with the same id, it
// settles a bubble awaiting its copy, it replaces the bubble of a send still in flight, or it is
// added as new. Before the thread is loaded it is ignored.
void ChatThreadController::onRealtimeMessage(const ChatRealtimeMessage& event) {
    if (disposed_ || event.conversationId != conversationId_ || state().status != ChatThreadStatus::loaded) return;
    const ChatMessage& m = event.message;
    ChatThreadState next = state();
    if (auto i = threadIndexOf(next.messages, m.id)) {
        if (!next.messages[*i].pending) return;  // a duplicate: the listed copy stands
        // Merged before next is moved into replaceAt, since the merge reads from next.messages.
        const ChatMessage merged = merge(next.messages[*i], m);
        replaceAt(*i, merged, std::move(next));
        cacheMessages({merged});
        return;
    }
    // Tried ahead of the in-flight match below because it also compares seqs, so an older message
    // with equal text cannot take the bubble.
    if (auto k = bubbleAwaiting(m, next.messages)) {
        awaitingCopy_.erase(next.messages[*k].id);
        const ChatMessage merged = merge(next.messages[*k], m);
        replaceAt(*k, merged, std::move(next));
        cacheMessages({merged});
        chatDetach(maybeMarkRead());
        return;
    }
    bool taken = false;
    // The realtime copy of an own message can arrive before the send call has returned. The bubble
    // still has its local id, so it is recognised by type and trimmed text.
    if (isOwn(m) && next.sending) {
        const QString body = threadTrimmedBody(m);
        // Walks from the newest bubble back. The decrement inside the condition lets the unsigned
        // index reach 0 without wrapping.
        for (std::size_t k = next.messages.size(); k-- > 0;) {
            const ChatMessage& b = next.messages[k];
            if (b.pending && b.type == m.type && threadTrimmedBody(b) == body) {
                const ChatMessage merged = merge(b, m);
                // This moves next away and leaves b dangling, so the loop must end right after it.
                replaceAt(k, merged, std::move(next));
                taken = true;
                break;
            }
        }
    }
    if (!taken) {
        // A message at or below the confirmed top is not added: with 50 on top, 50 and 48 are both
        // dropped, and neither is cached nor marks anything read.
        if (m.seq <= highestConfirmedSeq(next.messages)) return;
        // The new message goes between the confirmed messages and the local tail. No sort is
        // needed, as its seq is above all confirmed ones.
        std::vector<ChatMessage> list = threadConfirmedOf(next.messages);
        list.push_back(m);
        for (auto& b : threadLocalsOf(next.messages)) list.push_back(std::move(b));
        next.messages = std::move(list);
        publish(std::move(next));
    }
    cacheMessages({m});
    chatDetach(maybeMarkRead());
}

// Copies the edit onto the listed message rather than replacing it. A seq of 0, a missing send
// time or an empty reaction list in the event leaves the listed value alone, while the body is
// always taken. An edit of a message that is not listed changes nothing.
void ChatThreadController::applyEditedMessage(const ChatMessage& edited) {
    ChatThreadState next = state();
    auto i = threadConfirmedIndexOf(next.messages, edited.id);
    if (!i) return;
    ChatMessage m = next.messages[*i];
    m.body = edited.body;
    // Without an edit time from the server the local clock supplies one, so the message still
    // counts as edited.
    m.editedAt = edited.editedAt ? edited.editedAt : std::optional<QDateTime>(deps_.clock->now());
    if (edited.seq != 0) m.seq = edited.seq;
    if (edited.sentAt) m.sentAt = edited.sentAt;
    if (!edited.reactions.empty()) m.reactions = edited.reactions;
    // The reply target is a separate copy in the state and would go on showing the old text.
    if (next.replyTarget && next.replyTarget->id == m.id) next.replyTarget = m;
    replaceAt(*i, m, std::move(next));
    cacheMessages({m});
}

void ChatThreadController::onRealtimeEdited(const ChatRealtimeMessage& event) {
    if (disposed_ || event.conversationId != conversationId_ || state().status != ChatThreadStatus::loaded) return;
    applyEditedMessage(event.message);
}

// Also clears the remembered reactions and any reply or edit aimed at the message, so the composer
// cannot act on something that is gone. The store is told even if the message is not in the list.
void ChatThreadController::removeMessageLocally(const QString& messageId) {
    reactionsByMessage_.erase(messageId);
    ChatThreadState next = state();
    if (auto i = threadIndexOf(next.messages, messageId)) next.messages.erase(next.messages.begin() + std::ptrdiff_t(*i));
    if (next.replyTarget && next.replyTarget->id == messageId) next.replyTarget.reset();
    if (next.editTarget && next.editTarget->id == messageId) next.editTarget.reset();
    publish(std::move(next));
    if (deps_.store) chatDetach(deps_.store->removeMessage(conversationId_, messageId));
}

// Does not wait for the loaded state, so a deletion arriving during a load still reaches the
// store.
void ChatThreadController::onRealtimeDeleted(const ChatRealtimeMessageDeleted& event) {
    if (disposed_ || event.conversationId != conversationId_) return;
    removeMessageLocally(event.messageId);
}

void ChatThreadController::rememberReaction(const QString& messageId, const QString& userId,
                                            const std::optional<QString>& emoji) {
    // The lookup creates an entry if there is none; the last line removes it again when no user is
    // left in it.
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

// A message holds only totals per emoji, so a change needs the user's previous emoji: going from a
// thumb to a heart must lower one count and raise the other. The previous one comes from the
// remembered reactions or, for the current user, from the message's own mark.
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
    // When the remembered emoji equals the one in the event, the list already counts it, and
    // applying it again would count it twice.
    if (previous == event.emoji) {
        rememberReaction(event.messageId, event.userId, event.emoji);
        return;
    }
    // Remembered before the refresh starts, so this user's next change can be applied without
    // asking the server.
    rememberReaction(event.messageId, event.userId, event.emoji);
    if (!known) {
        // Another user's earlier emoji is unknown: applying the change alone would leave
        // that emoji's count up. Take the server's summary for the message instead.
        chatDetach(refreshReactionsOf(event.messageId, message.seq, event.emoji));
        return;
    }
    // Works on a copy, because message refers into the current state, which replaceAt is about to
    // replace.
    ChatMessage changed = message;
    changed.reactions = applyReactionChange(message.reactions, event.emoji, mine, previous);
    replaceAt(*i, changed, state());
    cacheMessages({changed});
}

// The parameters are taken by value, since the coroutine goes on after the event that started it
// is gone.
QCoro::Task<> ChatThreadController::refreshReactionsOf(QString messageId, qint64 seq, std::optional<QString> added) {
    auto token = aliveToken();
    std::optional<ChatMessagesPage> page;
    try {
        // For a message with seq 31 the call passes 30, and for seq 0 it passes 0 rather than -1.
        // The returned page is then searched by id, so other messages in it do no harm.
        auto t = deps_.repository->fetchMessages(conversationId_, std::max<qint64>(0, seq - 1));
        page = co_await std::move(t);
    } catch (...) {
        // A failed request is not reported; it leaves no page, and the fallback below is used.
        page.reset();
    }
    // The controller may have been destroyed during the wait. The token is tested first because
    // reading disposed_ is only valid while the object exists.
    if (token.expired() || disposed_) co_return;
    // The index is looked up again, as the list may have changed or lost the message during the
    // request.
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
    // The peer's read mark only moves forward: after 20, a late event for 18 is ignored. With no
    // mark yet, 0 is the starting point.
    if (event.readThroughSeq <= state().peerReadThroughSeq.value_or(0)) return;
    ChatThreadState next = state();
    next.peerReadThroughSeq = event.readThroughSeq;
    publish(std::move(next));
}

void ChatThreadController::onRealtimeTyping(const ChatRealtimeTyping& event) {
    if (disposed_ || event.conversationId != conversationId_) return;
    if (deps_.currentUserId && event.userId == *deps_.currentUserId) return;
    if (event.isTyping) {
        // Each typing event starts the 6000 ms timer again, so the indicator goes out by itself if
        // the peer's stop event never arrives.
        peerTypingTimer_->start(kPeerTypingMs, false, [this] {
            if (disposed_ || !state().peerIsTyping) return;
            ChatThreadState next = state();
            next.peerIsTyping = false;
            publish(std::move(next));
        });
        // Repeated typing events publish nothing new while the indicator is already on.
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
    // Presence events name a user and no conversation, so they are matched against the watched
    // peer.
    if (disposed_ || !watchedPeer_ || event.userId != *watchedPeer_) return;
    ChatThreadState next = state();
    next.peerOnline = event.online;
    // An online peer has no last-seen time; an old one is cleared here.
    next.peerLastSeenAt = event.online ? std::nullopt : event.lastSeenAt;
    publish(std::move(next));
}

// ---- outbox ---------------------------------------------------------------------------

void ChatThreadController::adoptServerMessage(const QString& bubbleId, const ChatMessage& server, ChatThreadState& next) const {
    auto b = threadIndexOf(next.messages, bubbleId);
    if (!b) return;
    const ChatMessage merged = merge(next.messages[*b], server);
    // A poll or realtime event may have listed the server's copy already. The merged message then
    // takes that slot and the bubble goes, so the message is not shown twice. The slot is written
    // before the erase, which would shift the indexes behind the bubble.
    if (auto j = threadConfirmedIndexOf(next.messages, server.id); j && *j != *b) {
        next.messages[*j] = merged;
        next.messages.erase(next.messages.begin() + std::ptrdiff_t(*b));
    } else {
        next.messages[*b] = merged;
    }
}

// Bubbles are found by the record's client id. Each case edits one copy of the state, published
// once at the end; cases that return early have nothing to show.
void ChatThreadController::onOutboxEvent(const ChatOutboxEvent& event) {
    if (disposed_ || event.record.conversationId != conversationId_) return;
    const QString& clientId = event.record.clientId;
    ChatThreadState next = state();
    switch (event.kind) {
    case ChatOutboxEvent::Kind::queued:
        // An existing bubble, for example one that had failed, goes back to pending in its place
        // instead of being added a second time.
        if (auto i = threadIndexOf(next.messages, clientId)) {
            next.messages[*i].pending = true;
            next.messages[*i].failed = false;
        } else {
            ChatMessage b = bubbleFromEntry(event.record, next.messages, threadHighestSeq(next.messages) + 1);
            b.pending = true;
            b.failed = false;
            next.messages.push_back(b);
            // A bubble makes the thread count as loaded, which also lets the poll and the realtime
            // message handler start acting on it.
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
        // Asked anew rather than set to false, since a direct send may still be running and
        // waiters must not be woken early.
        next.sending = transportBusy();
        next.sendFailed = true;
        break;
    case ChatOutboxEvent::Kind::sent: {
        // Without a message there is nothing to merge, so the bubble stays as it is and only the
        // sending flag is updated.
        if (!event.message) {
            next.sending = transportBusy();
            break;
        }
        const ChatMessage& server = *event.message;
        // Checked first, because a reply without a usable id must not be adopted as a confirmed
        // message.
        if (awaitServerCopy(clientId, server, next)) {
            // Its id and seq are made up: the poll or realtime brings the real copy.
        } else if (threadIndexOf(next.messages, clientId)) {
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
    // If next.sending ended up false, this also wakes the sends waiting for a free transport.
    publish(std::move(next));
}
