/*
 * Handles the sample chat's conversation list: per-conversation flags, removal, ordering, naming
 * and deal state. Flag changes are made in the live list and copied to keptMarks_, from which
 * applyKeptMarks can lay them over the list again. Sorting and deal states work on a list handed
 * in by the caller, so the stored conversations keep their own order and state.
 */
#include "app/features/chat/data/mock_chat_repository.h"

#include <algorithm>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"

// Runs the callback on the stored conversation in place, then records its four flags. Other fields
// the callback changes are not part of the marks. An unknown id changes nothing and saves nothing.
void MockChatRepository::changeConversation(const QString& conversationId,
                                            const std::function<void(ChatConversation&)>& change) {
    seed();
    for (ChatConversation& c : conversations_) {
        if (c.id != conversationId) continue;
        change(c);
        // Pinned, archived, muted or marked unread stays so after a restart, as on a server.
        keptMarks_.insert(c.id, ConversationMarks{c.isPinned, c.isArchivedForMe, c.isMuted, c.isMarkedUnread});
        // written with the rest once that is read back, never over it
        if (keptRestored_) saveKept();
    }
}

// Conversations without a kept mark retain the flags they already have.
void MockChatRepository::applyKeptMarks() {
    for (ChatConversation& c : conversations_) {
        const auto m = keptMarks_.constFind(c.id);
        if (m == keptMarks_.constEnd()) continue;
        c.isPinned = m->pinned;
        c.isArchivedForMe = m->archived;
        c.isMuted = m->muted;
        c.isMarkedUnread = m->markedUnread;
    }
}

// Erases the list entry alone; messages and kept marks under the same id are not touched here.
void MockChatRepository::removeConversation(const QString& conversationId) {
    seed();
    std::erase_if(conversations_, [&](const ChatConversation& c) { return c.id == conversationId; });
}

void MockChatRepository::sortAsTheServer(std::vector<ChatConversation>& list) {
    // The time of last activity: updatedAt, or createdAt when that is missing, raised to the last
    // message's time if it is later. Updated at 10:00 with a message from 10:05 counts as 10:05.
    const auto latest = [](const ChatConversation& c) {
        QDateTime at = c.updatedAt.value_or(c.createdAt.value_or(QDateTime()));
        if (c.lastMessage && c.lastMessage->createdAt && *c.lastMessage->createdAt > at) at = *c.lastMessage->createdAt;
        return at;
    };
    // Pinned conversations come first, then the most recent activity within each group. The stable
    // sort keeps equal entries in their incoming order.
    std::stable_sort(list.begin(), list.end(), [&](const ChatConversation& a, const ChatConversation& b) {
        if (a.isPinned != b.isPinned) return a.isPinned;
        return latest(a) > latest(b);
    });
}

// Applies just when exactly one account id was asked for; with none or several, the conversation
// is left unchanged.
void MockChatRepository::nameAfterFoundAccount(ChatConversation& c, const QStringList& publicAccountIds) {
    if (publicAccountIds.size() != 1) return;
    c.publicAccountId = publicAccountIds.front();
    // The one account the search finds.
    if (publicAccountIds.front() == u"KX-N7R4HD")
        c.displayName = tr2(QStringLiteral("نور حسن"), QStringLiteral("Nour Hassan"));
}

void MockChatRepository::applyDealStates(std::vector<ChatConversation>& list) const {
    for (ChatConversation& c : list)
        // The sample deal's title is the app's own words: it reads in the language of the moment.
        if (c.id == u"conv-2")
            c.title = RuntimeLocalizations::isEnglish() ? QStringLiteral("Deal KX-20260702-5203")
                                                        : QStringLiteral("صفقة ") + bidi::ltr(QStringLiteral("KX-20260702-5203"));
    // The deal lookup is an optional callback. Without it, and also when it returns nullopt for a
    // trade, the conversation keeps the state it came with.
    if (!dealStateOf_) return;
    for (ChatConversation& c : list)
        if (c.type == ChatConversationType::dealChat && c.tradeId)
            if (const std::optional<ChatConversationState> s = dealStateOf_(*c.tradeId)) c.state = *s;
}
