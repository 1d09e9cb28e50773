#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/features/notifications/data/chat_notif_history_store.h"
#include "app/features/notifications/domain/push_payload.h"

class LocalNotificationService;

// A push as the receiver gets it: its payload and its own display title and body.
struct PushMessage {
    PushPayload data;
    std::optional<QString> title;
    std::optional<QString> body;
};

// Texts of the conversation notifications, in the current language.
namespace chat_notif_texts {
QString channelName();
QString channelDescription();
QString replyActionLabel();
QString replyFailedLine();
QString systemName();
QString selfName();
}  // namespace chat_notif_texts

// One notification per conversation showing its latest line, backed by the history.
class ChatMessageNotifications {
public:
    ChatMessageNotifications(std::shared_ptr<ChatNotifHistoryStore> history,
                             std::shared_ptr<LocalNotificationService> service)
        : history_(std::move(history)), service_(std::move(service)) {}

    static bool isRichChatMessage(const PushPayload& payload);
    static std::optional<QString> conversationIdOf(const PushPayload& payload);
    static int notificationIdForConversation(const QString& conversationId);
    static std::vector<ChatNotifLine> replyResultLines(bool sent, const QString& text, qint64 timeMs);
    static void ensureChannel(LocalNotificationService&) {}

    // Records and shows a rich chat message; throws a time-out after 6 s.
    QCoro::Task<> showIncomingFromData(PushPayload payload);
    void showConversationNotification(const QString& conversationId, const std::vector<ChatNotifLine>& lines,
                                      const PushPayload& payload, bool alert = true);
    // Opening a thread calls this: its notification and history go.
    QCoro::Task<> clearConversation(QString conversationId);
    QCoro::Task<> clearAllHistory();

    ChatNotifHistoryStore& history() { return *history_; }

private:
    std::shared_ptr<ChatNotifHistoryStore> history_;
    std::shared_ptr<LocalNotificationService> service_;
};

// Where a tap leads, as the push receiver and the local notifications see the router.
struct ChatPushNavigator {
    std::function<void(const QString& location)> push;  // errors ignored
    std::function<QString()> currentLocation;           // "" when it cannot be read
    void pushIfElsewhere(const QString& location) const;
};

// The receiver's notification side: shows pushes received in front, opens taps.
class ChatLocalNotifications {
public:
    ChatLocalNotifications(std::shared_ptr<LocalNotificationService> service,
                           std::shared_ptr<ChatMessageNotifications> chat, ChatPushNavigator navigator,
                           std::function<void(const PushPayload&)> hydrateIncomingCall);
    void initialize();
    void show(const PushMessage& message);
    void clearRichConversation(const PushMessage& message);
    void onTap(const QString& payloadText);

    static std::optional<PushPayload> dataFromPayload(const QString& text) { return push_payload::decode(text); }
    static int notificationIdFor(const PushPayload& payload);
    static QString androidIconFor(const PushPayload& payload);

private:
    std::shared_ptr<LocalNotificationService> service_;
    std::shared_ptr<ChatMessageNotifications> chat_;
    ChatPushNavigator navigator_;
    std::function<void(const PushPayload&)> hydrateIncomingCall_;
    bool initialized_ = false;
};

enum class ChatForegroundDecision { ignored, suppressedViewingNow, alert };

// Receives pushes while the application runs. This desktop has no push service, so it is
// never initialised; its decisions serve wherever one exists.
class ChatPushReceiverController {
public:
    struct Callbacks {
        std::function<void(const PushPayload&)> hydrateIncomingCall;
        std::function<void(const PushMessage&)> alert;
        std::function<void(const PushMessage&)> suppressed;
        std::function<bool()> windowInFront;  // false when paused or hidden
    };
    ChatPushReceiverController(ChatPushNavigator navigator, Callbacks callbacks)
        : navigator_(std::move(navigator)), callbacks_(std::move(callbacks)) {}

    void handleTap(const PushMessage& message);
    ChatForegroundDecision handleForeground(const PushMessage& message);
    void dispose() {}

private:
    ChatPushNavigator navigator_;
    Callbacks callbacks_;
};
