#pragma once

#include <QColor>
#include <QString>

#include <optional>

#include "app/features/chat/calls/domain/chat_call.h"
#include "app/features/notifications/domain/push_payload.h"

class LocalNotificationService;

enum class AppNotificationFamily { call, chat, wallet, deal, dispute, identity, security, social, zenvar, general };

// A family's channel identity and texts, in the current language.
struct AppNotificationFamilyConfig {
    QString channelId;
    QString channelName;
    QString channelDescription;
    QString icon;
    QColor accent;
    QString label;
    QString actionLabel;
    QString defaultTitle;
    QString defaultBody;
    QString groupKey;
    QString category;
};

AppNotificationFamilyConfig familyConfig(AppNotificationFamily family);

// Local notifications of pushes that are not rich chat messages, and the call notifications.
class AppFamilyNotifications {
public:
    static bool isIncomingCall(const PushPayload& payload);
    static bool isCallUpdate(const PushPayload& payload);
    static bool usesLocalRenderer(const PushPayload& payload);
    static AppNotificationFamily familyOf(const PushPayload& payload);
    static int notificationId(const PushPayload& payload);
    static QString iconFor(const PushPayload& payload);
    // Shows or cancels; the service's failures reach the caller.
    static void showFromData(LocalNotificationService& service, const PushPayload& payload);
    static void cancelCall(LocalNotificationService& service, const QString& callId);
    static std::optional<ChatCall> callFromData(const PushPayload& payload);
    // Channel set-up and the permission request of mobile platforms: nothing here.
    static void ensureChannels(LocalNotificationService&) {}
    static void requestAndroidPermissions(LocalNotificationService&) {}
};
