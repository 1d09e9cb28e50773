#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class HttpClient;
class SessionStorage;
class ChatMessageNotifications;
namespace net {
class AsyncMutex;
}

// Replying from a conversation notification without the user interface. This desktop's
// notifications carry no reply action, so nothing starts it here; a platform service can.
enum class ChatReplySendResult { sent, failed };

// A response of the local notification service.
struct ChatNotificationResponse {
    std::optional<QString> actionId;
    std::optional<QString> input;
    QString payload;
};

// Rotates the session tokens with the stored refresh token; true when new ones were stored.
// Holds `gate` (the process's session refresh lock) so it never races another refresh.
QCoro::Task<bool> refreshSessionTokensInBackground(std::shared_ptr<HttpClient> client,
                                                   std::shared_ptr<SessionStorage> storage,
                                                   std::shared_ptr<net::AsyncMutex> gate);

// Posts the reply; one refresh and one retry after a 401; marks the conversation read.
QCoro::Task<ChatReplySendResult> sendChatReplyFromNotification(QString conversationId, std::shared_ptr<HttpClient> client,
                                                               std::shared_ptr<SessionStorage> storage, QString text,
                                                               std::shared_ptr<net::AsyncMutex> gate);

// The "Reply" action: sends the typed text and re-posts the conversation's notification with
// the user's line (and the failure line when it could not be sent). Never fails.
QCoro::Task<> handleChatNotificationReplyAction(ChatNotificationResponse response, std::shared_ptr<HttpClient> client,
                                                std::shared_ptr<SessionStorage> storage,
                                                std::shared_ptr<net::AsyncMutex> gate,
                                                std::shared_ptr<ChatMessageNotifications> notifications);
