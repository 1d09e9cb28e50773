#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/json/json_value.h"

class ProtectedStore;

// One line of a conversation notification.
struct ChatNotifLine {
    QString who;  // "in", "out", "sys"
    QString title;
    QString body;
    qint64 timeMs = 0;
    bool operator==(const ChatNotifLine&) const = default;

    static std::optional<ChatNotifLine> fromJson(const json::Value& v);
    json::Object toJson() const;
};

// Conversation id -> its lines, oldest first, in document order.
using ChatNotifHistory = std::vector<std::pair<QString, std::vector<ChatNotifLine>>>;

namespace chat_notif_history {
inline constexpr int kMaxLinesPerConversation = 5;
inline constexpr int kMaxConversations = 20;
inline const QString kHistoryKey = QStringLiteral("corvelpay.chat.notif_history");

ChatNotifHistory decodeHistory(const std::optional<QString>& text);
QString encodeHistory(const ChatNotifHistory& history);
// The line appended, the conversation cut to its 5 newest lines, and other conversations
// evicted (oldest last line first) while more than 20 remain.
ChatNotifHistory appendLine(ChatNotifHistory history, const QString& conversationId, const ChatNotifLine& line);
}  // namespace chat_notif_history

// The short history of recent lines per conversation, kept across runs.
class ChatNotifHistoryStore {
public:
    explicit ChatNotifHistoryStore(std::shared_ptr<ProtectedStore> store) : store_(std::move(store)) {}
    // The conversation's lines after the append; the new line alone on any failure.
    QCoro::Task<std::vector<ChatNotifLine>> append(QString conversationId, ChatNotifLine line);
    QCoro::Task<std::vector<ChatNotifLine>> linesFor(QString conversationId);
    QCoro::Task<> clearConversation(QString conversationId);
    QCoro::Task<> clearAll();

private:
    std::shared_ptr<ProtectedStore> store_;
};
