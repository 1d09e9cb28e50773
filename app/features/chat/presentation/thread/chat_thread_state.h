#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

#include "app/features/chat/domain/chat_conversation.h"
#include "app/features/chat/domain/chat_message.h"

enum class ChatThreadStatus { initial, loading, loaded, error, unavailable };

// The live state of one open conversation; replaced whole on every change.
struct ChatThreadState {
    ChatThreadStatus status = ChatThreadStatus::initial;
    // Confirmed messages by ascending seq, then local bubbles in the order they were added.
    std::vector<ChatMessage> messages;
    std::optional<ChatConversation> conversation;
    // Meaningful only while the status is error or unavailable.
    std::optional<QString> errorCode;
    bool sending = false;
    bool sendFailed = false;
    std::optional<ChatMessage> replyTarget;
    QSet<QString> openingAttachmentIds;
    bool hasMoreOlder = false;
    bool isLoadingOlder = false;
    bool olderLoadFailed = false;
    std::optional<qint64> readThroughSeq;
    std::optional<qint64> peerReadThroughSeq;  // only ever rises
    bool peerIsTyping = false;
    std::optional<bool> peerOnline;
    std::optional<QDateTime> peerLastSeenAt;
    std::optional<QString> restoredDraft;
    std::optional<ChatMessage> editTarget;
    std::optional<double> uploadProgress;
};
