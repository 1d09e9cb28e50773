/*
 * Delivers a chat reply typed into a notification and reports the outcome in that notification.
 * The handler checks the action and payload, passes the text to the sender, then appends the
 * result lines to the conversation's history and posts them. The sender uses the stored access
 * token and, after a 401, runs the token refresh once before posting again. All three turn
 * exceptions into a result or silence, so callers learn of failure only by return value. Shared
 * pointers are taken by value to keep the objects alive while a coroutine is suspended.
 */
#include "app/features/notifications/data/background_reply.h"

#include <QDateTime>

#include "app/core/network/async_completion.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/core/storage/session_storage.h"
#include "app/features/notifications/data/chat_notifications.h"

namespace {

struct BackgroundReply {
    int status = 0;
    json::Value body;
};

// Every status comes back as a reply; only transport failures throw.
QCoro::Task<BackgroundReply> backgroundPost(std::shared_ptr<HttpClient> client, QString path, json::Value body,
                                            std::optional<QString> token) {
    HttpRequest request;
    request.method = "POST";
    request.path = std::move(path);
    request.body = std::move(body);
    if (token) request.headers.set("Authorization", (QStringLiteral("Bearer ") + *token).toUtf8());
    try {
        HttpResponse r = co_await client->send(std::move(request));
        co_return BackgroundReply{r.status, r.body};
    } catch (const HttpFailure& f) {
        // A failure that carries a response is turned into a plain reply, which is how the sender
        // gets to see a 401 and start a refresh.
        if (!f.response()) throw;
        co_return BackgroundReply{f.response()->status, f.response()->body};
    }
}

// Needs a 2xx status and no explicit refusal in the body. A 204 without a body passes, while a 200
// whose body has "success": false fails; a missing or non-boolean "success" does not count against
// the reply.
bool backgroundMessageSucceeded(const BackgroundReply& r) {
    if (r.status < 200 || r.status > 299) return false;
    return !(r.body.isObject() && r.body["success"].isBool() && !r.body["success"].toBool());
}

QString backgroundMessagesPath(const QString& id) {
    return QStringLiteral("/api/v1/chat/conversations/") + pathSegment(id) + QStringLiteral("/messages");
}

}  // namespace

QCoro::Task<bool> refreshSessionTokensInBackground(std::shared_ptr<HttpClient> client, std::shared_ptr<SessionStorage> storage,
                                                   std::shared_ptr<net::AsyncMutex> gate) {
    try {
        // The guard is held until the coroutine ends. The refresh token is read after locking, so
        // a token that the previous holder of the gate has just stored is the one sent.
        auto guard = co_await gate->lock();
        std::optional<QString> refresh = co_await storage->readRefreshToken();
        if (!refresh || refresh->isEmpty()) co_return false;
        const json::Value body(json::Object{{QStringLiteral("refresh_token"), *refresh}});
        BackgroundReply r = co_await backgroundPost(client, QStringLiteral("/api/v1/auth/refresh"), body, std::nullopt);
        // Stricter than the check for messages: the status must be exactly 200 and "success" must
        // be present and true.
        if (r.status != 200 || !(r.body["success"].isBool() && r.body["success"].toBool())) co_return false;
        const json::Value& data = r.body["data"];
        const json::Value& access = data["access_token"];
        const json::Value& next = data["refresh_token"];
        // Both tokens must be non-empty strings before anything is written, so a partial answer
        // leaves the stored pair as it was.
        if (!access.isString() || access.toString().isEmpty() || !next.isString() || next.toString().isEmpty()) co_return false;
        // Both in one write, so a failure never keeps a new access token with a spent refresh token.
        co_await storage->writeTokens(access.toString(), next.toString());
        co_return true;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<ChatReplySendResult> sendChatReplyFromNotification(QString conversationId, std::shared_ptr<HttpClient> client,
                                                               std::shared_ptr<SessionStorage> storage, QString text,
                                                               std::shared_ptr<net::AsyncMutex> gate) {
    try {
        std::optional<QString> token = co_await storage->readToken();
        if (!token || token->isEmpty()) co_return ChatReplySendResult::failed;
        const json::Value message(json::Object{{QStringLiteral("type"), QStringLiteral("TEXT")}, {QStringLiteral("body"), text}});
        const QString path = backgroundMessagesPath(conversationId);
        BackgroundReply r = co_await backgroundPost(client, path, message, token);
        // Only a 401 leads to a second post. If that one is refused too, its status fails the
        // success check below and there is no third attempt.
        if (r.status == 401) {
            const bool refreshed = co_await refreshSessionTokensInBackground(client, storage, gate);
            if (!refreshed) co_return ChatReplySendResult::failed;
            // The refresh returns just a bool, so the new access token has to be read back from
            // storage.
            token = co_await storage->readToken();
            if (!token || token->isEmpty()) co_return ChatReplySendResult::failed;
            r = co_await backgroundPost(client, path, message, token);
        }
        if (!backgroundMessageSucceeded(r)) co_return ChatReplySendResult::failed;
        // The message has been accepted by now, so trouble with the read mark must not change the
        // result. Reporting a failure here would invite the user to send the same text twice.
        try {
            const QString readPath = QStringLiteral("/api/v1/chat/conversations/") + pathSegment(conversationId) + QStringLiteral("/read");
            co_await backgroundPost(client, readPath, json::Value(json::Object{}), token);
        } catch (...) {
        }
        co_return ChatReplySendResult::sent;
    } catch (...) {
        co_return ChatReplySendResult::failed;
    }
}

QCoro::Task<> handleChatNotificationReplyAction(ChatNotificationResponse response, std::shared_ptr<HttpClient> client,
                                                std::shared_ptr<SessionStorage> storage, std::shared_ptr<net::AsyncMutex> gate,
                                                std::shared_ptr<ChatMessageNotifications> notifications) {
    try {
        if (response.actionId != QStringLiteral("corvel_chat_reply")) co_return;
        const std::optional<PushPayload> payload = push_payload::decode(response.payload);
        if (!payload) co_return;
        const std::optional<QString> conversationId = push_payload::str(*payload, u"conversationId");
        if (!conversationId) co_return;
        const QString reply = response.input.value_or(QString()).trimmed();
        // An empty or blank reply sends nothing. The stored lines are posted again unchanged, and
        // without stored lines no notification is posted.
        if (reply.isEmpty()) {
            std::vector<ChatNotifLine> lines = co_await notifications->history().linesFor(*conversationId);
            if (!lines.empty()) notifications->showConversationNotification(*conversationId, lines, *payload, false);
            co_return;
        }
        ChatReplySendResult result = ChatReplySendResult::failed;
        try {
            result = co_await sendChatReplyFromNotification(*conversationId, client, storage, reply, gate);
        } catch (...) {
            result = ChatReplySendResult::failed;
        }
        // A sent reply gives one line and a failed one gives two. Each append returns the
        // conversation's lines so far, so the last result holds them all and is the one to show.
        std::vector<ChatNotifLine> lines;
        for (const ChatNotifLine& line :
             ChatMessageNotifications::replyResultLines(result == ChatReplySendResult::sent, reply, QDateTime::currentMSecsSinceEpoch()))
            lines = co_await notifications->history().append(*conversationId, line);
        notifications->showConversationNotification(*conversationId, lines, *payload, false);
    } catch (...) {
    }
}
