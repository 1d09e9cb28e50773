#pragma once

#include <QDate>
#include <QDateTime>

#include <vector>

#include "app/features/chat/domain/chat_message.h"

// One row of the message list: a day separator or a message (by its index in the list
// the items were built from).
struct ChatThreadItem {
    enum class Kind { dateSeparator, message };
    Kind kind = Kind::message;
    QDate day;             // separators: the local day of the messages below
    int messageIndex = -1;  // messages
    bool showMeta = false;        // the row shows its time and status line
    bool continuesGroup = false;  // the next message belongs to the same group
};

constexpr qint64 kChatGroupGapSecs = 180;

// The local calendar day of an instant.
QDate chatDayOf(const QDateTime& time);
bool chatSameDay(const QDateTime& a, const QDateTime& b);
// Same non-empty sender, same local day, and `next` sent 0 to 180 s after `message`.
bool chatContinuesGroup(const ChatMessage& message, const ChatMessage& next);
// One pass over the messages in display order.
std::vector<ChatThreadItem> buildChatThreadItems(const std::vector<ChatMessage>& messages);
