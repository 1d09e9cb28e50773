/*
 * Turns HTTP failures into the exception types and string codes that chat callers see, and builds
 * the requests and reply lookups around them. A mapper is handed to the send or transfer helper,
 * or called from a catch block, and always ends in a throw. The order of tests inside a mapper
 * matters, because the first match decides the code. After a successful exchange, messageNode
 * finds the message in the reply, and localPlaceholder supplies one for text and special sends
 * when none can be read.
 */
#pragma once

// Failure mappers and chatRequest helpers shared by the chat repository's two halves.

#include <QDateTime>

#include "app/core/network/http_client.h"
#include "app/core/network/mapped_send.h"
#include "app/features/chat/data/chat_exceptions.h"
#include "app/features/chat/data/chat_http_support.h"
#include "app/features/chat/domain/chat_message.h"
#include "app/features/chat/domain/chat_participant.h"

using chatnet::isNetworkKind;
using chatnet::isRefusal;

namespace chat_http_detail {

using ChatFailureMapper = void (*)(const HttpFailure&);

// 403 and 404 share their code with the final fallback; testing them first means that such a
// status is never reported as a network error.
[[noreturn]] inline void readFailure(const HttpFailure& f) {
    if (f.status() == 403 || f.status() == 404) throw ChatReadException(QStringLiteral("chat_unavailable"));
    if (isNetworkKind(f)) throw ChatReadException(QStringLiteral("chat_network_error"));
    throw ChatReadException(QStringLiteral("chat_unavailable"));
}

// Network failures have no code of their own here and end as chat_send_failed, like a 500.
[[noreturn]] inline void writeFailure(const HttpFailure& f) {
    if (f.status() == 403 || f.status() == 404) throw ChatWriteException(QStringLiteral("chat_send_unavailable"));
    throw ChatWriteException(QStringLiteral("chat_send_failed"));
}

// 422 is the one status that marks the read position or request itself as invalid.
[[noreturn]] inline void readStateFailure(const HttpFailure& f) {
    if (f.status() == 403 || f.status() == 404) throw ChatReadStateException(QStringLiteral("read_state_unavailable"));
    if (f.status() == 422) throw ChatReadStateException(QStringLiteral("read_state_invalid"));
    if (isNetworkKind(f)) throw ChatReadStateException(QStringLiteral("read_state_network_error"));
    throw ChatReadStateException(QStringLiteral("read_state_failed"));
}

// The network test comes first and the specific statuses precede the 4xx range: 404 gives
// create_unavailable, 409 create_rejected, 500 create_failed. With the range first,
// create_unavailable could not be reached.
[[noreturn]] inline void startFailure(const HttpFailure& f) {
    if (isNetworkKind(f)) throw ChatStartConversationException(QStringLiteral("create_network_error"));
    if (f.status() == 403 || f.status() == 404) throw ChatStartConversationException(QStringLiteral("create_unavailable"));
    if (chatnet::is4xx(f.status())) throw ChatStartConversationException(QStringLiteral("create_rejected"));
    throw ChatStartConversationException(QStringLiteral("create_failed"));
}

// 429 has its own code, so a search made while typing can be told to slow down instead of being
// shown as broken.
[[noreturn]] inline void searchFailure(const HttpFailure& f) {
    if (isNetworkKind(f)) throw ChatParticipantSearchException(QStringLiteral("search_network_error"));
    if (f.status() == 403 || f.status() == 404) throw ChatParticipantSearchException(QStringLiteral("search_unavailable"));
    if (f.status() == 422) throw ChatParticipantSearchException(QStringLiteral("search_invalid"));
    if (f.status() == 429) throw ChatParticipantSearchException(QStringLiteral("search_rate_limited"));
    throw ChatParticipantSearchException(QStringLiteral("search_failed"));
}

// The 4xx range is tested after 403 and 404, so 413 is rejected while 403 is unavailable.
[[noreturn]] inline void attachmentFailure(const HttpFailure& f) {
    if (f.status() == 403 || f.status() == 404) throw ChatAttachmentException(QStringLiteral("attachment_unavailable"));
    if (chatnet::is4xx(f.status())) throw ChatAttachmentException(QStringLiteral("attachment_rejected"));
    if (isNetworkKind(f)) throw ChatAttachmentException(QStringLiteral("attachment_network_error"));
    throw ChatAttachmentException(QStringLiteral("attachment_failed"));
}

// Only 404 differs from attachmentFailure, which would call it attachment_unavailable; a 403 still
// gets that code.
[[noreturn]] inline void downloadUrlFailure(const HttpFailure& f) {
    if (f.status() == 404) throw ChatAttachmentException(QStringLiteral("attachment_not_found"));
    attachmentFailure(f);
}

// These statuses answer the upload address, not the chat API, so 403 means that the upload was
// denied.
[[noreturn]] inline void uploadFailure(const HttpFailure& f) {
    if (f.status() == 403) throw ChatAttachmentException(QStringLiteral("attachment_upload_denied"));
    if (f.status() == 404) throw ChatAttachmentException(QStringLiteral("attachment_upload_failed"));
    if (isNetworkKind(f)) throw ChatAttachmentException(QStringLiteral("attachment_network_error"));
    throw ChatAttachmentException(QStringLiteral("attachment_upload_failed"));
}

// 403 throws a separate type instead of a code, which lets a caller ask for a new download address
// and try again.
[[noreturn]] inline void downloadFailure(const HttpFailure& f) {
    if (f.status() == 403) throw AttachmentUrlExpired();
    if (f.status() == 404) throw ChatAttachmentException(QStringLiteral("attachment_not_found"));
    if (isNetworkKind(f)) throw ChatAttachmentException(QStringLiteral("attachment_network_error"));
    throw ChatAttachmentException(QStringLiteral("attachment_failed"));
}

[[noreturn]] inline void avatarFailure(const HttpFailure& f) {
    if (f.status() == 403 || f.status() == 404) throw ChatProfileAvatarException(QStringLiteral("chat_avatar_unavailable"));
    if (chatnet::is4xx(f.status())) throw ChatProfileAvatarException(QStringLiteral("chat_avatar_rejected"));
    if (isNetworkKind(f)) throw ChatProfileAvatarException(QStringLiteral("chat_avatar_network_error"));
    throw ChatProfileAvatarException(QStringLiteral("chat_avatar_failed"));
}

// putMapped compares against this function's address to choose the avatar exception, so an avatar
// upload has to pass exactly this mapper.
[[noreturn]] inline void avatarPutFailure(const HttpFailure& f) {
    if (isNetworkKind(f)) throw ChatProfileAvatarException(QStringLiteral("chat_avatar_network_error"));
    throw ChatProfileAvatarException(QStringLiteral("chat_avatar_failed"));
}

// std::nullopt means no body at all; an engaged but empty object is still a body.
inline HttpRequest chatRequest(QByteArray method, QString path, std::optional<json::Value> body = std::nullopt) {
    HttpRequest r;
    r.method = method;
    r.path = std::move(path);
    r.body = std::move(body);
    return r;
}

// Throws ChatReadException only, so calls with another exception type build the same path
// themselves.
inline QString conversationPath(const QString& id, const char* code) {
    return QStringLiteral("/api/v1/chat/conversations/") + chatnet::segment<ChatReadException>(id, code);
}

// "data.message" when an object, else "data" when an object; null otherwise.
inline const json::Value& messageNode(const json::Value& body) {
    // Static, because the function returns a reference that must outlive the call. The other
    // results point into `body`, which the caller has to keep alive.
    static const json::Value none;
    const json::Value& data = body["data"];
    if (data["message"].isObject()) return data["message"];
    if (data.isObject()) return data;
    return none;
}

// The stand-in for a text the server took but whose reply is unreadable. It stays pending:
// it is never cached, and no caller adopts it as the stored message.
inline ChatMessage localPlaceholder(const QString& conversationId, const QString& body, const std::optional<QString>& replyTo,
                             ChatMessageType type, std::optional<json::Object> meta) {
    ChatMessage m;
    // Milliseconds scaled to microseconds, so the last three digits are always 0: 1700000000123
    // becomes 1700000000123000.
    const qint64 micros = QDateTime::currentMSecsSinceEpoch() * 1000;
    // The local_ prefix is what isLocalPlaceholderId looks for; change both together.
    m.id = QStringLiteral("local_") + QString::number(qHash(body), 16) + QLatin1Char('_') + QString::number(micros);
    m.conversationId = conversationId;
    m.type = type;
    m.body = body;
    m.replyToMessageId = replyTo;
    m.sentAt = QDateTime::currentDateTime();
    m.meta = std::move(meta);
    m.pending = true;
    return m;
}

// Absent and empty both mean that the message is not a reply. After true, the optional can be
// dereferenced.
inline bool hasReplyId(const std::optional<QString>& id) { return id && !id->isEmpty(); }

}  // namespace chat_http_detail
