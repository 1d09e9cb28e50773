#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "app/features/chat/domain/chat_message.h"

// `unavailable`: the server kept refusing fresh tokens; no retries until the next resume or
// sign-in.
enum class ChatRealtimeConnection { offline, connecting, connected, unavailable };

struct ChatRealtimeMessage {
    QString conversationId;
    ChatMessage message;
};
struct ChatRealtimeMessageDeleted {
    QString conversationId;
    QString messageId;
};
struct ChatRealtimeReaction {
    QString conversationId;
    QString messageId;
    QString userId;
    std::optional<QString> emoji;
};
struct ChatRealtimeRead {
    QString conversationId;
    QString userId;
    qint64 readThroughSeq = 0;
};
struct ChatRealtimeTyping {
    QString conversationId;
    QString userId;
    bool isTyping = false;
};
struct ChatRealtimePresence {
    QString userId;
    bool online = false;
    std::optional<QDateTime> lastSeenAt;
};

// The application's lifecycle as the realtime service hears it.
enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };
