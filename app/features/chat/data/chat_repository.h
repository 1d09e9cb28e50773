/*
 * Declares an abstract, coroutine-based interface for chat data, together with two small reply
 * types. Sending a file takes three calls in order: createUploadIntent, then
 * uploadAttachmentBytes, then sendAttachmentMessage with the object key. A custom avatar follows
 * the same pattern, with useCustomAvatar as the last step. Reading a file back takes
 * createDownloadUrl and then downloadAttachmentBytes. A text or special send can also yield a
 * message whose id starts with local_, which isLocalPlaceholderId detects by that prefix; such an
 * id means nothing to the server.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/features/chat/domain/chat_attachment.h"
#include "app/features/chat/domain/chat_conversation.h"
#include "app/features/chat/domain/chat_message.h"
#include "app/features/chat/domain/chat_participant.h"

struct ChatMarkReadResult {
    QString conversationId;
    qint64 readThroughSeq = 0;
    qint64 unreadCount = 0;
    // Accepts snake_case as well as camelCase keys, so it reads server replies and also what
    // toJson writes.
    static ChatMarkReadResult fromJson(const json::Value& data);
    json::Object toJson() const;
};

// The two halves of an avatar upload: uploadUrl takes the bytes, and objectKey is later handed to
// useCustomAvatar.
struct ChatAvatarUploadIntent {
    QString objectKey;
    QString uploadUrl;
    // Throws ChatFormatError "chat avatar upload intent requires objectKey + uploadUrl".
    static ChatAvatarUploadIntent fromEnvelope(const json::Value& envelope);
};

// (bytes sent so far, total bytes)
using TransferProgress = std::function<void(qint64 sent, qint64 total)>;

// The chat REST API: conversations, messages, read marks, people, attachments and the
// chat avatar. Each operation fails with the exception its table names.
class ChatRepository {
public:
    virtual ~ChatRepository() = default;

    virtual QCoro::Task<std::vector<ChatConversation>> fetchConversations() = 0;
    virtual QCoro::Task<ChatConversation> fetchConversation(QString conversationId) = 0;
    virtual QCoro::Task<ChatConversation> createConversationWithPublicAccountIds(QStringList publicAccountIds) = 0;

    // Without `since` the request carries no lower bound; a value of 0 still counts as given and
    // is sent.
    virtual QCoro::Task<ChatMessagesPage> fetchMessages(QString conversationId, std::optional<qint64> since) = 0;
    virtual QCoro::Task<ChatMessagesPage> fetchOlderMessages(QString conversationId, qint64 beforeSeq) = 0;
    // `clientKey` is the sender's one key for this text across every attempt; the server
    // stores a text once per key.
    virtual QCoro::Task<ChatMessage> sendTextMessage(QString conversationId, QString body,
                                                     std::optional<QString> replyToMessageId,
                                                     std::optional<QString> clientKey) = 0;
    // `meta` may be empty; the request then has no attachment part at all.
    virtual QCoro::Task<ChatMessage> sendSpecialMessage(QString conversationId, QString body, json::Object meta,
                                                        std::optional<QString> replyToMessageId, ChatMessageType type) = 0;
    // With no throughSeq the request names no position and leaves it to the server.
    virtual QCoro::Task<ChatMarkReadResult> markConversationRead(QString conversationId, std::optional<qint64> throughSeq) = 0;
    virtual QCoro::Task<std::vector<ChatParticipant>> searchParticipants(QString query, int limit) = 0;

    virtual QCoro::Task<ChatAttachmentUploadIntent> createUploadIntent(QString conversationId, qint64 byteSize,
                                                                       QString filename, ChatMessageType kind,
                                                                       QString mime) = 0;
    // The bytes go to the address from the upload intent, not to a chat API path.
    virtual QCoro::Task<> uploadAttachmentBytes(QString uploadUrl, QByteArray bytes, QString contentType,
                                                TransferProgress progress) = 0;
    virtual QCoro::Task<ChatMessage> sendAttachmentMessage(QString conversationId, qint64 byteSize,
                                                           std::optional<qint64> durationMs, QString filename,
                                                           ChatMessageType kind, QString mime, QString objectKey,
                                                           std::optional<QString> replyToMessageId) = 0;
    virtual QCoro::Task<ChatAttachmentDownloadUrl> createDownloadUrl(QString conversationId, QString attachmentId) = 0;
    // A 403 surfaces as AttachmentUrlExpired, distinct from the other failures, so a caller can
    // tell that it needs a new address from createDownloadUrl.
    virtual QCoro::Task<QByteArray> downloadAttachmentBytes(QString downloadUrl) = 0;

    virtual QCoro::Task<ChatProfileAvatar> fetchProfileAvatar() = 0;
    virtual QCoro::Task<ChatAvatarUploadIntent> createProfileAvatarUploadIntent(qint64 sizeBytes, QString filename,
                                                                                QString contentType) = 0;
    virtual QCoro::Task<> uploadProfileAvatarBytes(QString uploadUrl, QByteArray bytes, QString contentType) = 0;
    virtual QCoro::Task<ChatProfileAvatar> useCustomAvatar(QString objectKey) = 0;
    virtual QCoro::Task<ChatProfileAvatar> useAccountAvatar() = 0;
};

// An id the server never gave: the stand-in for a send whose reply could not be read.
inline bool isLocalPlaceholderId(const QString& id) { return id.startsWith(QLatin1String("local_")); }
