/*
 * Turns a flat message list into display rows. It puts a day separator in front of the first dated
 * message of a new local day and compares neighbouring messages to decide where a group ends,
 * which is where the time and status line goes.
 */
#include "app/features/chat/presentation/thread/chat_thread_items.h"

QDate chatDayOf(const QDateTime& time) { return time.toLocalTime().date(); }

bool chatSameDay(const QDateTime& a, const QDateTime& b) { return chatDayOf(a) == chatDayOf(b); }

bool chatContinuesGroup(const ChatMessage& message, const ChatMessage& next) {
    if (message.senderId.isEmpty() || message.senderId != next.senderId) return false;
    if (!message.sentAt || !next.sentAt || !chatSameDay(*message.sentAt, *next.sentAt)) return false;
    const qint64 gapMs = message.sentAt->msecsTo(*next.sentAt);
    // A next message with an earlier time gives a negative gap and ends the group; 180000 ms still
    // continues it, 180001 does not.
    return gapMs >= 0 && gapMs <= kChatGroupGapSecs * 1000;
}

std::vector<ChatThreadItem> buildChatThreadItems(const std::vector<ChatMessage>& messages) {
    std::vector<ChatThreadItem> items;
    items.reserve(messages.size() + messages.size() / 8 + 1);
    QDate lastDay;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const ChatMessage& m = messages[i];
        // A message without a time adds no separator and leaves lastDay alone, so it sits under
        // the day above it.
        if (m.sentAt) {
            const QDate day = chatDayOf(*m.sentAt);
            if (!lastDay.isValid() || day != lastDay) {
                ChatThreadItem sep;
                sep.kind = ChatThreadItem::Kind::dateSeparator;
                sep.day = day;
                items.push_back(sep);
                lastDay = day;
            }
        }
        ChatThreadItem item;
        item.kind = ChatThreadItem::Kind::message;
        item.messageIndex = int(i);
        item.continuesGroup = i + 1 < messages.size() && chatContinuesGroup(m, messages[i + 1]);
        // Pending and failed messages show their status even in the middle of a group.
        item.showMeta = m.pending || m.failed || !item.continuesGroup;
        items.push_back(item);
    }
    return items;
}
