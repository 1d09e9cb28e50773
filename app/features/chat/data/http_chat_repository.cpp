/*
 * Carries out the conversation, message, read-mark and search calls over HTTP, and converts the
 * small reply types from and to JSON. A call builds its path and payload, sends them through
 * sendMapped with the mapper for its exception type, then checks the body for null and refusal
 * before parsing it. Text and special sends differ at the end: once the server has answered
 * without refusing, an unreadable reply yields a pending placeholder instead of an error. Each
 * coroutine starts with shared_from_this, so the repository must be owned by a shared_ptr.
 */
#include "app/features/chat/data/http_chat_repository.h"

#include <QDateTime>

#include "app/features/chat/data/chat_exceptions.h"
#include "app/features/chat/data/chat_http_support.h"
#include "app/features/chat/data/http_chat_detail.h"
#include "app/features/chat/domain/chat_key_readers.h"

using chatnet::isNetworkKind;
using chatnet::isRefusal;

using namespace chat_http_detail;

// Each field lists its accepted key names, snake_case first. The conversation id may also arrive
// as a plain "id".
ChatMarkReadResult ChatMarkReadResult::fromJson(const json::Value& d) {
    return {ChatRead::text(d, {"conversation_id", "conversationId", "id"}),
            ChatRead::whole(d, {"read_through_seq", "readThroughSeq"}),
            ChatRead::count(d, {"unread_count", "unreadCount"})};
}

// Writes the camelCase names, which fromJson also accepts, so a stored result can be read back.
json::Object ChatMarkReadResult::toJson() const {
    return json::Object{{QStringLiteral("conversationId"), conversationId},
                        {QStringLiteral("readThroughSeq"), readThroughSeq},
                        {QStringLiteral("unreadCount"), unreadCount}};
}

ChatAvatarUploadIntent ChatAvatarUploadIntent::fromEnvelope(const json::Value& envelope) {
    const json::Value& body = ContractRead::objectDataOf(envelope);
    ChatAvatarUploadIntent i{ChatRead::text(body, {"objectKey", "object_key"}),
                             ChatRead::text(body, {"uploadUrl", "upload_url", "url"})};
    // Both parts are required: without the address nothing can be uploaded, and without the key
    // the uploaded image could not be selected afterwards.
    if (i.objectKey.isEmpty() || i.uploadUrl.isEmpty())
        throw ChatFormatError(QStringLiteral("chat avatar upload intent requires objectKey + uploadUrl"));
    return i;
}

// `transfer` may be null, in which case a default PresignedTransferClient is made. `client` has no
// such fallback. Inside the initialiser `transfer` is the parameter, not the member.
HttpChatRepository::HttpChatRepository(std::shared_ptr<HttpClient> client, std::shared_ptr<PresignedTransferClient> transfer)
    : client_(std::move(client)), transfer_(transfer ? std::move(transfer) : std::make_shared<PresignedTransferClient>()) {}

QCoro::Task<std::vector<ChatConversation>> HttpChatRepository::fetchConversations() {
    // Keeps this object, and with it client_, alive while the coroutine is suspended.
    auto self = shared_from_this();
    HttpRequest req = chatRequest("GET", QStringLiteral("/api/v1/chat/conversations"));
    const HttpResponse r = co_await sendMapped(client_, std::move(req), readFailure);
    // An empty body is malformed, while a refusal in the body is unavailable, the code readFailure
    // gives for 403 and 404. The other read calls below follow the same split.
    if (r.body.isNull()) throw ChatReadException(QStringLiteral("chat_malformed"));
    if (isRefusal(r.body)) throw ChatReadException(QStringLiteral("chat_unavailable"));
    co_return ChatConversationsPage::fromJson(r.body).conversations;
}

QCoro::Task<ChatConversation> HttpChatRepository::fetchConversation(QString conversationId) {
    auto self = shared_from_this();
    // Built before the request, so an id that cannot go into a path fails with chat_unavailable
    // and nothing is sent.
    const QString path = conversationPath(conversationId, "chat_unavailable");
    HttpRequest req = chatRequest("GET", path);
    const HttpResponse r = co_await sendMapped(client_, std::move(req), readFailure);
    if (r.body.isNull()) throw ChatReadException(QStringLiteral("chat_malformed"));
    if (isRefusal(r.body)) throw ChatReadException(QStringLiteral("chat_unavailable"));
    try {
        co_return ChatConversation::fromJson(ContractRead::objectDataOf(r.body));
    } catch (const std::exception&) {
        // Catches every standard exception, not just ChatFormatError, so no parsing detail reaches
        // the caller.
        throw ChatReadException(QStringLiteral("chat_malformed"));
    }
}

QCoro::Task<ChatConversation> HttpChatRepository::createConversationWithPublicAccountIds(QStringList ids) {
    auto self = shared_from_this();
    json::Array list;
    for (const QString& id : ids) list.push_back(id);
    const json::Object body{{QStringLiteral("type"), QStringLiteral("NORMAL_DIRECT")},
                            {QStringLiteral("participant_public_account_ids"), list}};
    HttpRequest req = chatRequest("POST", QStringLiteral("/api/v1/chat/conversations"), body);
    const HttpResponse r = co_await sendMapped(client_, std::move(req), startFailure);
    if (r.body.isNull()) throw ChatStartConversationException(QStringLiteral("create_failed"));
    if (isRefusal(r.body)) throw ChatStartConversationException(QStringLiteral("create_rejected"));
    const json::Value& data = r.body["data"];
    // The conversation may sit in data.conversation or be data itself.
    // {"data":{"conversation":{...}}} gives the inner object and {"data":{...}} the outer one. If
    // data is missing or a list, the check below turns it into create_failed.
    const json::Value& node = data["conversation"].isObject() ? data["conversation"] : data;
    if (!node.isObject()) throw ChatStartConversationException(QStringLiteral("create_failed"));
    try {
        co_return ChatConversation::fromJson(node);
    } catch (const std::exception&) {
        throw ChatStartConversationException(QStringLiteral("create_failed"));
    }
}

QCoro::Task<ChatMessagesPage> HttpChatRepository::fetchMessages(QString conversationId, std::optional<qint64> since) {
    auto self = shared_from_this();
    HttpRequest req = chatRequest("GET", conversationPath(conversationId, "chat_unavailable") + QStringLiteral("/messages"));
    // Tests whether a value is present, not whether it is non-zero: 0 sends since=0, and nullopt
    // sends no parameter.
    if (since) req.query.emplace_back(QStringLiteral("since"), QString::number(*since));
    const HttpResponse r = co_await sendMapped(client_, std::move(req), readFailure);
    if (r.body.isNull()) throw ChatReadException(QStringLiteral("chat_malformed"));
    if (isRefusal(r.body)) throw ChatReadException(QStringLiteral("chat_unavailable"));
    co_return ChatMessagesPage::fromJson(r.body);
}

QCoro::Task<ChatMessagesPage> HttpChatRepository::fetchOlderMessages(QString conversationId, qint64 beforeSeq) {
    auto self = shared_from_this();
    HttpRequest req = chatRequest("GET", conversationPath(conversationId, "chat_unavailable") + QStringLiteral("/messages"));
    // Pages backwards from a sequence number with a fixed page size: beforeSeq 120 asks for
    // before=120 and limit=50.
    req.query.emplace_back(QStringLiteral("before"), QString::number(beforeSeq));
    req.query.emplace_back(QStringLiteral("limit"), QStringLiteral("50"));
    const HttpResponse r = co_await sendMapped(client_, std::move(req), readFailure);
    if (r.body.isNull()) throw ChatReadException(QStringLiteral("chat_malformed"));
    if (isRefusal(r.body)) throw ChatReadException(QStringLiteral("chat_unavailable"));
    co_return ChatMessagesPage::fromJson(r.body);
}

QCoro::Task<ChatMessage> HttpChatRepository::sendTextMessage(QString conversationId, QString body,
                                                             std::optional<QString> replyToMessageId,
                                                             std::optional<QString> clientKey) {
    auto self = shared_from_this();
    // conversationPath is not used here because it throws ChatReadException, and a send must fail
    // with ChatWriteException.
    const QString path = QStringLiteral("/api/v1/chat/conversations/") +
                         chatnet::segment<ChatWriteException>(conversationId, "chat_send_unavailable") +
                         QStringLiteral("/messages");
    json::Object payload{{QStringLiteral("type"), QStringLiteral("TEXT")}, {QStringLiteral("body"), body}};
    if (hasReplyId(replyToMessageId)) payload.insert(QStringLiteral("reply_to_message_id"), *replyToMessageId);
    HttpRequest req = chatRequest("POST", path, payload);
    // Every attempt of one queued text carries the same key, so a re-send after a lost
    // reply is not stored twice.
    if (clientKey && !clientKey->isEmpty()) req.headers.set("Idempotency-Key", clientKey->toUtf8());
    const HttpResponse r = co_await sendMapped(client_, std::move(req), writeFailure);
    // A null body is let through on purpose of the flow below: messageNode finds no object in it,
    // and the send ends in the placeholder.
    if (!r.body.isNull() && isRefusal(r.body)) throw ChatWriteException(QStringLiteral("chat_send_rejected"));
    const json::Value& node = messageNode(r.body);
    if (node.isObject()) {
        // The server has already answered without refusing, so a parse error is swallowed.
        // Throwing would report a failed send for a message that may well be stored.
        try {
            co_return ChatMessage::fromJson(node);
        } catch (const std::exception&) {
        }
    }
    // The placeholder carries the text and reply target given by the caller, so the message can
    // still be shown while it stays pending.
    co_return localPlaceholder(conversationId, body, replyToMessageId, ChatMessageType::text, std::nullopt);
}

QCoro::Task<ChatMessage> HttpChatRepository::sendSpecialMessage(QString conversationId, QString body, json::Object meta,
                                                                std::optional<QString> replyToMessageId,
                                                                ChatMessageType type) {
    auto self = shared_from_this();
    const QString path = QStringLiteral("/api/v1/chat/conversations/") +
                         chatnet::segment<ChatWriteException>(conversationId, "chat_send_unavailable") +
                         QStringLiteral("/messages");
    const QString wire = chatMessageTypeWire(type);
    json::Object payload{{QStringLiteral("type"), wire}, {QStringLiteral("body"), body}};
    // An empty meta leaves the attachment part out, so the payload holds just type and body.
    // Otherwise its kind repeats the message type.
    if (!meta.isEmpty())
        payload.insert(QStringLiteral("attachment"), json::Object{{QStringLiteral("kind"), wire}, {QStringLiteral("meta"), meta}});
    if (hasReplyId(replyToMessageId)) payload.insert(QStringLiteral("reply_to_message_id"), *replyToMessageId);
    HttpRequest req = chatRequest("POST", path, payload);
    const HttpResponse r = co_await sendMapped(client_, std::move(req), writeFailure);
    if (!r.body.isNull() && isRefusal(r.body)) throw ChatWriteException(QStringLiteral("chat_send_rejected"));
    const json::Value& node = messageNode(r.body);
    if (node.isObject()) {
        try {
            co_return ChatMessage::fromJson(node);
        } catch (const std::exception&) {
        }
    }
    // Unlike the text case, the placeholder also receives `meta`, since body and type alone may
    // not be enough to show a special message.
    co_return localPlaceholder(conversationId, body, replyToMessageId, type, meta);
}

QCoro::Task<ChatMarkReadResult> HttpChatRepository::markConversationRead(QString conversationId,
                                                                         std::optional<qint64> throughSeq) {
    auto self = shared_from_this();
    const QString path = QStringLiteral("/api/v1/chat/conversations/") +
                         chatnet::segment<ChatReadStateException>(conversationId, "read_state_invalid") + QStringLiteral("/read");
    // With no throughSeq the request still has a body, an empty object. A given 0 is sent as
    // through_seq 0.
    json::Object payload;
    if (throughSeq) payload.insert(QStringLiteral("through_seq"), *throughSeq);
    HttpRequest req = chatRequest("POST", path, payload);
    const HttpResponse r = co_await sendMapped(client_, std::move(req), readStateFailure);
    // Null body, refusal and a `data` that is not an object all end in one code, so fromJson below
    // always gets an object.
    if (r.body.isNull() || isRefusal(r.body) || !r.body["data"].isObject())
        throw ChatReadStateException(QStringLiteral("read_state_failed"));
    co_return ChatMarkReadResult::fromJson(r.body["data"]);
}

QCoro::Task<std::vector<ChatParticipant>> HttpChatRepository::searchParticipants(QString query, int) {
    auto self = shared_from_this();
    HttpRequest req = chatRequest("GET", QStringLiteral("/api/v1/chat/participants/search"));
    // The query is passed on as typed, with no trimming or minimum length applied here.
    req.query.emplace_back(QStringLiteral("q"), query);
    req.query.emplace_back(QStringLiteral("limit"), QStringLiteral("10"));
    const HttpResponse r = co_await sendMapped(client_, std::move(req), searchFailure);
    if (r.body.isNull()) throw ChatParticipantSearchException(QStringLiteral("search_failed"));
    // A refusal in the body gets the code searchFailure uses for 403 and 404, while an empty body
    // counts as a plain failure.
    if (isRefusal(r.body)) throw ChatParticipantSearchException(QStringLiteral("search_unavailable"));
    co_return ChatParticipantSearchPage::fromJson(r.body).participants;
}
