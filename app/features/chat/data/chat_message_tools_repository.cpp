/*
 * Carries out edits, deletions, reactions and forwards on sent messages, over HTTP or as a mock.
 * An HTTP operation builds its path from checked ids, sends through sendTool, and then either
 * reads a message from the reply or only checks the acknowledgement. Transport failures go through
 * mapMessageToolsFailure and unusable replies through toolsError, so both reach the caller as
 * ChatMessageToolsException. The mock edits and reacts on the shared chat sample when it has one;
 * its deletions and forwards leave the sample unchanged.
 */
#include "app/features/chat/data/chat_message_tools_repository.h"

#include <QDateTime>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/mapped_send.h"
#include "app/features/chat/data/chat_http_support.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "app/features/chat/domain/chat_key_readers.h"

namespace {

ChatMessageToolsException toolsError(const char* code) { return ChatMessageToolsException(QString::fromLatin1(code)); }

// Gives, for example, /api/v1/chat/conversations/c1/messages/m1. A refused id throws before a
// request exists; as the callers are coroutines, the error surfaces when their task is awaited.
QString toolsMessagePath(const QString& conversationId, const QString& messageId) {
    return QStringLiteral("/api/v1/chat/conversations/") +
           chatnet::segment<ChatMessageToolsException>(conversationId, "message_tools_rejected") + QStringLiteral("/messages/") +
           chatnet::segment<ChatMessageToolsException>(messageId, "message_tools_rejected");
}

// Without a body argument r.body stays empty, as for the DELETE requests.
HttpRequest toolsRequest(QByteArray method, QString path, std::optional<json::Value> body = std::nullopt) {
    HttpRequest r;
    r.method = method;
    r.path = std::move(path);
    r.body = std::move(body);
    return r;
}

// Hands on the task of sendMapped without being a coroutine itself. Client and request are moved
// in, so the request doesn't depend on the caller's locals.
QCoro::Task<HttpResponse> sendTool(std::shared_ptr<HttpClient> client, HttpRequest req) {
    return sendMapped(std::move(client), std::move(req), [](const HttpFailure& f) { return mapMessageToolsFailure(f); });
}

// Accepts both {"data":{"message":{...}}} and {"data":{...}}. A null body, a refusal, a missing
// object and a message that can't be parsed all end in the same code, message_tools_failed.
ChatMessage readMessageReply(const json::Value& body) {
    if (body.isNull() || chatnet::isRefusal(body)) throw toolsError("message_tools_failed");
    const json::Value& data = body["data"];
    const json::Value& node = data["message"].isObject() ? data["message"] : data;
    if (!node.isObject()) throw toolsError("message_tools_failed");
    try {
        return ChatMessage::fromJson(node);
    } catch (const std::exception&) {
        throw toolsError("message_tools_failed");
    }
}

// An absent `success` passes, so {} is accepted while {"success":false} throws.
void checkToolsAck(const json::Value& body) {
    if (body.isNull() || chatnet::isRefusal(body)) throw toolsError("message_tools_failed");
}

}  // namespace

// The body is examined before the status. A 403 carrying the forbidden code thus becomes
// message_tools_forbidden with the server's reason, while a plain 403 becomes
// message_tools_unavailable.
ChatMessageToolsException mapMessageToolsFailure(const HttpFailure& f) {
    const json::Value& body = f.body();
    if (body.isObject()) {
        // The code may sit under "error", under "data" or at the top level; the first object that
        // holds it wins, and the reason is then read from that same object.
        for (const json::Value* node : {&body["error"], &body["data"], &body}) {
            if (!node->isObject()) continue;
            if (ChatRead::text(*node, {"code", "error_code", "errorCode"}) != u"CHAT_MESSAGE_TOOL_FORBIDDEN") continue;
            QString reason = ChatRead::text(*node, {"reason"});
            // A reason next to the code takes precedence over one inside "details".
            if (reason.isEmpty() && (*node)["details"].isObject()) reason = ChatRead::text((*node)["details"], {"reason"});
            if (reason.isEmpty()) return ChatMessageToolsException(QStringLiteral("message_tools_forbidden"));
            return ChatMessageToolsException(QStringLiteral("message_tools_forbidden"), reason);
        }
    }
    // Must come before the general 4xx test, which would turn 403 and 404 into
    // message_tools_rejected. Further down, 422 gives rejected, 503 or status 0 gives
    // network_error, and what is left gives failed.
    if (f.status() == 403 || f.status() == 404) return toolsError("message_tools_unavailable");
    if (chatnet::is4xx(f.status())) return toolsError("message_tools_rejected");
    if (chatnet::isNetworkKind(f)) return toolsError("message_tools_network_error");
    return toolsError("message_tools_failed");
}

QCoro::Task<ChatMessage> HttpChatMessageToolsRepository::editMessage(QString conversationId, QString messageId, QString body) {
    // Keeps the repository alive until the coroutine ends, even if the caller drops its last
    // pointer while the request is under way. The other operations do the same.
    auto self = shared_from_this();
    HttpRequest req = toolsRequest("PATCH", toolsMessagePath(conversationId, messageId), json::Object{{QStringLiteral("body"), body}});
    const HttpResponse r = co_await sendTool(client_, std::move(req));
    co_return readMessageReply(r.body);
}

QCoro::Task<ChatMessageDeleteResult> HttpChatMessageToolsRepository::deleteMessage(QString conversationId, QString messageId,
                                                                                   ChatMessageDeleteScope scope) {
    auto self = shared_from_this();
    HttpRequest req = toolsRequest("DELETE", toolsMessagePath(conversationId, messageId));
    // The scope travels as a query parameter, so the DELETE needs no body.
    req.query.emplace_back(QStringLiteral("scope"),
                           scope == ChatMessageDeleteScope::me ? QStringLiteral("me") : QStringLiteral("everyone"));
    const HttpResponse r = co_await sendTool(client_, std::move(req));
    checkToolsAck(r.body);
    co_return ChatMessageDeleteResult{};
}

QCoro::Task<ChatMessageReactionResult> HttpChatMessageToolsRepository::setReaction(QString conversationId, QString messageId,
                                                                                   QString emoji) {
    auto self = shared_from_this();
    // Setting and clearing use the same /reaction path and differ in the method; only setting
    // sends an emoji.
    HttpRequest req = toolsRequest("PUT", toolsMessagePath(conversationId, messageId) + QStringLiteral("/reaction"),
                                           json::Object{{QStringLiteral("emoji"), emoji}});
    const HttpResponse r = co_await sendTool(client_, std::move(req));
    checkToolsAck(r.body);
    co_return ChatMessageReactionResult{};
}

QCoro::Task<ChatMessageReactionResult> HttpChatMessageToolsRepository::clearReaction(QString conversationId, QString messageId) {
    auto self = shared_from_this();
    HttpRequest req = toolsRequest("DELETE", toolsMessagePath(conversationId, messageId) + QStringLiteral("/reaction"));
    const HttpResponse r = co_await sendTool(client_, std::move(req));
    checkToolsAck(r.body);
    co_return ChatMessageReactionResult{};
}

QCoro::Task<ChatMessage> HttpChatMessageToolsRepository::forwardMessage(QString sourceConversationId, QString messageId,
                                                                        QString targetConversationId) {
    auto self = shared_from_this();
    // The source conversation is part of the path and therefore checked as a segment; the target
    // goes into the JSON body and needs no path encoding.
    HttpRequest req = toolsRequest("POST", toolsMessagePath(sourceConversationId, messageId) + QStringLiteral("/forward"),
                         json::Object{{QStringLiteral("to_conversation_id"), targetConversationId}});
    const HttpResponse r = co_await sendTool(client_, std::move(req));
    co_return readMessageReply(r.body);
}

QCoro::Task<ChatMessage> MockChatMessageToolsRepository::editMessage(QString conversationId, QString messageId, QString body) {
    if (chat_) {
        // The lambda captures by reference, so changeMessage has to run it before returning and
        // must not store it.
        const std::optional<ChatMessage> edited = chat_->changeMessage(conversationId, messageId, [&](ChatMessage& m) {
            m.body = body;
            m.editedAt = QDateTime::currentDateTime();
        });
        if (edited) co_return *edited;
    }
    // Reached without a sample or when no changed message came back. The answer is then a text
    // message made up from the arguments, and it is not added to the sample.
    ChatMessage m;
    m.id = messageId;
    m.conversationId = conversationId;
    m.senderId = QString::fromLatin1(MockChatRepository::kMyUserId);
    m.type = ChatMessageType::text;
    m.body = body;
    m.editedAt = QDateTime::currentDateTime();
    co_return m;
}

QCoro::Task<ChatMessageDeleteResult> MockChatMessageToolsRepository::deleteMessage(QString, QString, ChatMessageDeleteScope) {
    co_return ChatMessageDeleteResult{};
}
void MockChatMessageToolsRepository::react(const QString& conversationId, const QString& messageId,
                                           const std::optional<QString>& emoji) {
    if (!chat_) return;
    chat_->changeMessage(conversationId, messageId, [&](ChatMessage& m) {
        // The user's present reaction is looked up first, because the change needs the old emoji
        // as well as the new one. If several were marked as mine, the last would count.
        std::optional<QString> mine;
        for (const ChatMessageReaction& r : m.reactions)
            if (r.mine) mine = r.emoji;
        m.reactions = applyReactionChange(m.reactions, emoji, true, mine);
    });
}

QCoro::Task<ChatMessageReactionResult> MockChatMessageToolsRepository::setReaction(QString conversationId, QString messageId,
                                                                                   QString emoji) {
    react(conversationId, messageId, emoji);
    co_return ChatMessageReactionResult{};
}
QCoro::Task<ChatMessageReactionResult> MockChatMessageToolsRepository::clearReaction(QString conversationId, QString messageId) {
    react(conversationId, messageId, std::nullopt);
    co_return ChatMessageReactionResult{};
}

QCoro::Task<ChatMessage> MockChatMessageToolsRepository::forwardMessage(QString, QString, QString targetConversationId) {
    // The counter feeds both id and seq: the first forward is fwd_mock_1 with seq 1001, the second
    // fwd_mock_2 with 1002. It belongs to this object, so another mock starts at 1 again.
    const int n = ++counter_;
    ChatMessage m;
    m.id = QStringLiteral("fwd_mock_") + QString::number(n);
    m.conversationId = targetConversationId;
    m.senderId = QString::fromLatin1(MockChatRepository::kMyUserId);
    m.type = ChatMessageType::text;
    m.body = tr2(QStringLiteral("رسالة معاد توجيهها"), QStringLiteral("Forwarded message"));
    m.seq = n + 1000;
    m.sentAt = QDateTime::currentDateTime();
    m.forwarded = true;
    co_return m;
}
