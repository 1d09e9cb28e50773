/*
 * Declares the chat API implementation that works over the network: every operation is a coroutine
 * whose result arrives through a QCoro::Task. Strings, byte arrays and containers are taken by
 * value, so each coroutine frame holds its own copy and does not depend on the caller's variables
 * after a suspension. The work is split between two shared collaborators, one for API requests and
 * one for presigned transfers.
 */
#pragma once

#include <memory>

#include "app/core/network/http_client.h"
#include "app/features/chat/data/chat_repository.h"
#include "app/features/chat/data/presigned_transfer.h"

// The chat API over the shared client; presigned transfers go through a plain client of
// its own that never carries the session's token.
class HttpChatRepository : public ChatRepository, public std::enable_shared_from_this<HttpChatRepository> {
public:
    // Both clients are held through shared_ptr, so they live at least as long as this object. The
    // object itself must also be owned by a shared_ptr, because shared_from_this() throws
    // std::bad_weak_ptr otherwise.
    HttpChatRepository(std::shared_ptr<HttpClient> client, std::shared_ptr<PresignedTransferClient> transfer);

    QCoro::Task<std::vector<ChatConversation>> fetchConversations() override;
    QCoro::Task<ChatConversation> fetchConversation(QString conversationId) override;
    QCoro::Task<ChatConversation> createConversationWithPublicAccountIds(QStringList publicAccountIds) override;
    QCoro::Task<ChatMessagesPage> fetchMessages(QString conversationId, std::optional<qint64> since) override;
    QCoro::Task<ChatMessagesPage> fetchOlderMessages(QString conversationId, qint64 beforeSeq) override;
    QCoro::Task<ChatMessage> sendTextMessage(QString conversationId, QString body, std::optional<QString> replyToMessageId,
                                             std::optional<QString> clientKey) override;
    QCoro::Task<ChatMessage> sendSpecialMessage(QString conversationId, QString body, json::Object meta,
                                                std::optional<QString> replyToMessageId, ChatMessageType type) override;
    QCoro::Task<ChatMarkReadResult> markConversationRead(QString conversationId, std::optional<qint64> throughSeq) override;
    QCoro::Task<std::vector<ChatParticipant>> searchParticipants(QString query, int limit) override;

    // Sending a file takes three calls in order: this one for an upload address and an object key,
    // uploadAttachmentBytes with that address, then sendAttachmentMessage with that key.
    QCoro::Task<ChatAttachmentUploadIntent> createUploadIntent(QString conversationId, qint64 byteSize, QString filename,
                                                               ChatMessageType kind, QString mime) override;
    QCoro::Task<> uploadAttachmentBytes(QString uploadUrl, QByteArray bytes, QString contentType,
                                        TransferProgress progress) override;
    QCoro::Task<ChatMessage> sendAttachmentMessage(QString conversationId, qint64 byteSize, std::optional<qint64> durationMs,
                                                   QString filename, ChatMessageType kind, QString mime, QString objectKey,
                                                   std::optional<QString> replyToMessageId) override;
    QCoro::Task<ChatAttachmentDownloadUrl> createDownloadUrl(QString conversationId, QString attachmentId) override;
    QCoro::Task<QByteArray> downloadAttachmentBytes(QString downloadUrl) override;

    // The custom picture follows the same order as an attachment: intent, byte upload, then
    // useCustomAvatar with the object key from the intent. useAccountAvatar needs no upload.
    QCoro::Task<ChatProfileAvatar> fetchProfileAvatar() override;
    QCoro::Task<ChatAvatarUploadIntent> createProfileAvatarUploadIntent(qint64 sizeBytes, QString filename,
                                                                        QString contentType) override;
    QCoro::Task<> uploadProfileAvatarBytes(QString uploadUrl, QByteArray bytes, QString contentType) override;
    QCoro::Task<ChatProfileAvatar> useCustomAvatar(QString objectKey) override;
    QCoro::Task<ChatProfileAvatar> useAccountAvatar() override;

private:
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<PresignedTransferClient> transfer_;
};
