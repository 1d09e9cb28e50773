// The attachment and chat-avatar half of HttpChatRepository.
#include "app/features/chat/data/http_chat_detail.h"
#include "app/features/chat/data/http_chat_repository.h"
#include "app/features/chat/domain/chat_attachment_policy.h"
#include "app/features/chat/domain/chat_key_readers.h"

using namespace chat_http_detail;

namespace {

// Shared prefix of the upload-intent and download-url endpoints. The id goes through segment
// before it joins the path, and a failure there is a ChatAttachmentException, the same type the
// callers throw for everything else. For id "c1" the result is
// /api/v1/chat/conversations/c1/attachments.
QString attachmentsPath(const QString& conversationId) {
    return QStringLiteral("/api/v1/chat/conversations/") +
           chatnet::segment<ChatAttachmentException>(conversationId, "attachment_unavailable") + QStringLiteral("/attachments");
}

// Presigned transfers: only the plain client's failures are mapped.
// A refused address fails like any other transfer that went wrong without a network cause.
QCoro::Task<> putMapped(std::shared_ptr<PresignedTransferClient> transfer, QString url, QByteArray bytes, QString type,
                        TransferProgress progress, qint64 chunk, ChatFailureMapper map, const char* refusedCode) {
    // The arguments are taken by value because this coroutine can outlive the caller's
    // expressions; the shared_ptr copy in its frame also keeps the transfer client alive until the
    // PUT ends.
    try {
        co_await transfer->put(std::move(url), std::move(bytes), std::move(type), std::move(progress), chunk);
    } catch (const HttpFailure& f) {
        // The mappers in use here always throw, but the function pointer type does not carry
        // [[noreturn]]. The rethrow below keeps a failure from passing as success if a mapper ever
        // returned.
        map(f);
        throw;
    } catch (const RefusedTransferAddress&) {
        // A refused address has no HttpFailure to hand to the mapper, so the mapper's identity
        // decides the exception type: avatarPutFailure means an avatar upload, anything else an
        // attachment. A new avatar mapper would have to be added to this test, or its refusals
        // would surface as ChatAttachmentException.
        if (map == avatarPutFailure) throw ChatProfileAvatarException(QString::fromLatin1(refusedCode));
        throw ChatAttachmentException(QString::fromLatin1(refusedCode));
    }
}

// GET reads the avatar here, PATCH switches its mode, and POST to the /upload-intent child starts
// an upload.
const QString kChatAvatarPath = QStringLiteral("/api/v1/chat/profile/avatar");

// Common tail of the three calls that return an avatar. An empty body and a refusal get the same
// code, which the caller picks: chat_avatar_unavailable when fetching, chat_avatar_rejected when
// changing.
ChatProfileAvatar readChatAvatar(const HttpResponse& r, const char* refusedCode) {
    if (r.body.isNull() || isRefusal(r.body)) throw ChatProfileAvatarException(QString::fromLatin1(refusedCode));
    return ChatProfileAvatar::fromEnvelope(r.body);
}

}  // namespace

QCoro::Task<ChatAttachmentUploadIntent> HttpChatRepository::createUploadIntent(QString conversationId, qint64 byteSize,
                                                                               QString filename, ChatMessageType kind,
                                                                               QString mime) {
    // Holds the repository in the coroutine frame, so client_ stays valid across the co_await even
    // if the caller drops its last reference meanwhile. It has to come before the first
    // suspension.
    auto self = shared_from_this();
    // The file name is passed through the policy here and again in sendAttachmentMessage, so both
    // requests name the file alike.
    const json::Object body{{QStringLiteral("kind"), chatMessageTypeWire(kind)},
                            {QStringLiteral("mime"), mime},
                            {QStringLiteral("byte_size"), byteSize},
                            {QStringLiteral("filename"), ChatAttachmentPolicy::safeFileName(filename)}};
    HttpRequest req = chatRequest("POST", attachmentsPath(conversationId) + QStringLiteral("/upload-intent"), body);
    const HttpResponse r = co_await sendMapped(client_, std::move(req), attachmentFailure);
    // Reaching this point means the HTTP exchange itself succeeded; a refusal can still be carried
    // in the body.
    if (r.body.isNull() || isRefusal(r.body)) throw ChatAttachmentException(QStringLiteral("attachment_unavailable"));
    try {
        co_return ChatAttachmentUploadIntent::fromEnvelope(r.body);
    } catch (const ChatFormatError&) {
        // A reply without the fields an intent needs is reported as a failure of the operation, so
        // callers handle one exception type only.
        throw ChatAttachmentException(QStringLiteral("attachment_failed"));
    }
}

QCoro::Task<> HttpChatRepository::uploadAttachmentBytes(QString uploadUrl, QByteArray bytes, QString contentType,
                                                        TransferProgress progress) {
    auto self = shared_from_this();
    const char* refused = "attachment_upload_failed";
    // Attachments go out in kChunkBytes pieces with the caller's progress callback, whereas the
    // avatar upload below sends a single chunk and reports nothing.
    co_await putMapped(transfer_, std::move(uploadUrl), std::move(bytes), std::move(contentType), std::move(progress),
                       ChunkedBodyDevice::kChunkBytes, uploadFailure, refused);
}

QCoro::Task<ChatMessage> HttpChatRepository::sendAttachmentMessage(QString conversationId, qint64 byteSize,
                                                                   std::optional<qint64> durationMs, QString filename,
                                                                   ChatMessageType kind, QString mime, QString objectKey,
                                                                   std::optional<QString> replyToMessageId) {
    auto self = shared_from_this();
    // The same wire name is written twice, as the message type and as the attachment kind, so the
    // two cannot disagree.
    const QString wire = chatMessageTypeWire(kind);
    json::Object meta{{QStringLiteral("filename"), ChatAttachmentPolicy::safeFileName(filename)}};
    // Unknown, zero and negative durations are left out instead of being sent: 1500 yields
    // duration_ms 1500, while 0 yields no key.
    if (durationMs && *durationMs > 0) meta.insert(QStringLiteral("duration_ms"), *durationMs);
    json::Object body{{QStringLiteral("type"), wire},
                      {QStringLiteral("attachment"), json::Object{{QStringLiteral("kind"), wire},
                                                                  {QStringLiteral("s3_key"), objectKey},
                                                                  {QStringLiteral("byte_size"), byteSize},
                                                                  {QStringLiteral("mime"), mime},
                                                                  {QStringLiteral("meta"), meta}}}};
    if (hasReplyId(replyToMessageId)) body.insert(QStringLiteral("reply_to_message_id"), *replyToMessageId);
    const QString path = QStringLiteral("/api/v1/chat/conversations/") +
                         chatnet::segment<ChatAttachmentException>(conversationId, "attachment_unavailable") +
                         QStringLiteral("/messages");
    HttpRequest req = chatRequest("POST", path, body);
    const HttpResponse r = co_await sendMapped(client_, std::move(req), attachmentFailure);
    // Unlike a text send, an unreadable reply is an error here and no local placeholder is made.
    // An empty body counts as failed, a refusal as rejected.
    if (r.body.isNull()) throw ChatAttachmentException(QStringLiteral("attachment_failed"));
    if (isRefusal(r.body)) throw ChatAttachmentException(QStringLiteral("attachment_rejected"));
    // `node` refers into r.body, so r has to stay alive until fromJson has read it.
    const json::Value& node = messageNode(r.body);
    if (!node.isObject()) throw ChatAttachmentException(QStringLiteral("attachment_failed"));
    try {
        co_return ChatMessage::fromJson(node);
    } catch (const std::exception&) {
        throw ChatAttachmentException(QStringLiteral("attachment_failed"));
    }
}

QCoro::Task<ChatAttachmentDownloadUrl> HttpChatRepository::createDownloadUrl(QString conversationId, QString attachmentId) {
    auto self = shared_from_this();
    // The two ids fail with different codes: a bad conversation id gives attachment_unavailable
    // from attachmentsPath, a bad attachment id attachment_not_found. Both are checked before
    // anything is sent.
    const QString path = attachmentsPath(conversationId) + QLatin1Char('/') +
                         chatnet::segment<ChatAttachmentException>(attachmentId, "attachment_not_found") +
                         QStringLiteral("/download-url");
    // An empty object is still a body, unlike leaving the argument out, which would make a request
    // with none.
    HttpRequest req = chatRequest("POST", path, json::Object{});
    const HttpResponse r = co_await sendMapped(client_, std::move(req), downloadUrlFailure);
    // A refusal gets the same code that downloadUrlFailure gives a 404, so callers see one answer
    // for an attachment they cannot have.
    if (r.body.isNull() || isRefusal(r.body)) throw ChatAttachmentException(QStringLiteral("attachment_not_found"));
    try {
        co_return ChatAttachmentDownloadUrl::fromEnvelope(r.body);
    } catch (const ChatFormatError&) {
        throw ChatAttachmentException(QStringLiteral("attachment_failed"));
    }
}

QCoro::Task<QByteArray> HttpChatRepository::downloadAttachmentBytes(QString downloadUrl) {
    auto self = shared_from_this();
    try {
        // No attachment may be larger than the largest kind the policy lets through.
        constexpr qint64 cap = downloadReplyCap(std::max({ChatAttachmentPolicy::kMaxImageBytes, ChatAttachmentPolicy::kMaxAudioBytes,
                                                          ChatAttachmentPolicy::kMaxVideoBytes, ChatAttachmentPolicy::kMaxFileBytes}));
        // `cap` bounds the reply size and is fixed at compile time from the largest of the four
        // policy limits, since this call does not know the attachment's kind. Raising one of those
        // limits above the others raises the cap with it.
        co_return co_await transfer_->get(std::move(downloadUrl), cap);
    } catch (const HttpFailure& f) {
        // downloadFailure is [[noreturn]], so control never runs off the end of this coroutine
        // without a value.
        downloadFailure(f);
    } catch (const RefusedTransferAddress&) {
        throw ChatAttachmentException(QStringLiteral("attachment_failed"));
    }
}

QCoro::Task<ChatProfileAvatar> HttpChatRepository::fetchProfileAvatar() {
    auto self = shared_from_this();
    HttpRequest req = chatRequest("GET", kChatAvatarPath);
    const HttpResponse r = co_await sendMapped(client_, std::move(req), avatarFailure);
    co_return readChatAvatar(r, "chat_avatar_unavailable");
}

QCoro::Task<ChatAvatarUploadIntent> HttpChatRepository::createProfileAvatarUploadIntent(qint64 sizeBytes, QString filename,
                                                                                        QString contentType) {
    auto self = shared_from_this();
    // The avatar endpoint takes camelCase keys, while the attachment endpoints above take
    // snake_case; the two bodies are not interchangeable.
    const json::Object body{{QStringLiteral("contentType"), contentType},
                            {QStringLiteral("sizeBytes"), sizeBytes},
                            {QStringLiteral("filename"), ChatAttachmentPolicy::safeFileName(filename)}};
    HttpRequest req = chatRequest("POST", kChatAvatarPath + QStringLiteral("/upload-intent"), body);
    const HttpResponse r = co_await sendMapped(client_, std::move(req), avatarFailure);
    if (r.body.isNull() || isRefusal(r.body)) throw ChatProfileAvatarException(QStringLiteral("chat_avatar_rejected"));
    try {
        co_return ChatAvatarUploadIntent::fromEnvelope(r.body);
    } catch (const ChatFormatError&) {
        throw ChatProfileAvatarException(QStringLiteral("chat_avatar_failed"));
    }
}

QCoro::Task<> HttpChatRepository::uploadProfileAvatarBytes(QString uploadUrl, QByteArray bytes, QString contentType) {
    auto self = shared_from_this();
    // One chunk, no progress.
    const qint64 whole = std::max<qint64>(1, bytes.size());
    const char* refused = "chat_avatar_failed";
    co_await putMapped(transfer_, std::move(uploadUrl), std::move(bytes), std::move(contentType), {}, whole, avatarPutFailure,
                       refused);
}

QCoro::Task<ChatProfileAvatar> HttpChatRepository::useCustomAvatar(QString objectKey) {
    auto self = shared_from_this();
    // objectKey is the one from the upload intent; its bytes must already have been uploaded.
    const json::Object body{{QStringLiteral("mode"), QStringLiteral("CUSTOM_AVATAR")}, {QStringLiteral("objectKey"), objectKey}};
    HttpRequest req = chatRequest("PATCH", kChatAvatarPath, body);
    const HttpResponse r = co_await sendMapped(client_, std::move(req), avatarFailure);
    co_return readChatAvatar(r, "chat_avatar_rejected");
}

QCoro::Task<ChatProfileAvatar> HttpChatRepository::useAccountAvatar() {
    auto self = shared_from_this();
    // Going back to the account avatar needs no object key, only the mode.
    const json::Object body{{QStringLiteral("mode"), QStringLiteral("ACCOUNT_AVATAR")}};
    HttpRequest req = chatRequest("PATCH", kChatAvatarPath, body);
    const HttpResponse r = co_await sendMapped(client_, std::move(req), avatarFailure);
    co_return readChatAvatar(r, "chat_avatar_rejected");
}
