#pragma once

#include <memory>

#include "app/core/bootstrap/long_lived_services.h"
#include "app/core/di/provider_container.h"
#include "app/features/notifications/data/chat_notifications.h"
#include "app/features/notifications/data/push_token_registration.h"

// The conversation notifications over the protected store; this desktop's push path posts
// nothing (no service), the history still follows threads and sign-out.
std::shared_ptr<ChatMessageNotifications> buildChatMessageNotifications(di::Ref& ref);
extern const di::Provider<std::shared_ptr<ChatMessageNotifications>> chatMessageNotificationsProvider;

extern const di::Provider<std::shared_ptr<PushTokenMessaging>> pushTokenMessagingProvider;

// The registration controller, following the sign-in state and the language.
class PushTokenRegistrationService : public LongLivedService {
public:
    QString name() const override { return QStringLiteral("pushTokenRegistration"); }
    std::shared_ptr<PushTokenRegistrationController> controller;
    std::vector<di::Subscription> subscriptions;
};
std::shared_ptr<PushTokenRegistrationService> buildPushTokenRegistrationService(di::Ref& ref);
extern const di::Provider<std::shared_ptr<PushTokenRegistrationService>> pushTokenRegistrationControllerProvider;

// What shows the push receiver's notifications: none on this desktop (no push application).
extern const di::Provider<std::shared_ptr<LocalNotificationService>> pushLocalNotificationServiceProvider;

// The push receiver: built for the run, never initialised here (no push application).
class ChatPushReceiverService : public LongLivedService {
public:
    QString name() const override { return QStringLiteral("chatPushReceiver"); }
    std::shared_ptr<ChatPushReceiverController> controller;
    std::shared_ptr<ChatLocalNotifications> local;
    std::shared_ptr<LocalNotificationService> notifications;
};
std::shared_ptr<ChatPushReceiverService> buildChatPushReceiverService(di::Ref& ref);
extern const di::Provider<std::shared_ptr<ChatPushReceiverService>> chatPushReceiverProvider;
