#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "app/features/chat/domain/chat_message.h"

// One unsent text. `clientId` is its one key for its whole life: every attempt sends it.
struct ChatOutboxRecord {
    QString clientId;
    QString conversationId;
    QString type = QStringLiteral("TEXT");
    QString body;
    std::optional<QString> replyToMessageId;
    QDateTime createdAt;
    QString state = QStringLiteral("queued");  // "queued", "sending" or "failed"

    ChatOutboxRecord copyWith(const QString& newState) const {
        ChatOutboxRecord r = *this;
        r.state = newState;
        return r;
    }
};

struct ChatOutboxEvent {
    enum class Kind { queued, sending, sent, failed, removed };
    Kind kind;
    ChatOutboxRecord record;
    std::optional<ChatMessage> message;  // the server's message, for `sent`
};

struct ChatDraft {
    QString text;
    std::optional<QString> replyToMessageId;
    bool operator==(const ChatDraft&) const = default;
};
