#pragma once

#include <QString>

#include <optional>

#include "app/features/notifications/domain/push_payload.h"

// Where a chat push leads.
class ChatPushDestination {
public:
    static bool isChatPush(const PushPayload& payload);
    static std::optional<QString> resolve(const PushPayload& payload);
};

// The one mapping from a push or notification payload to an in-app location: push taps,
// local notification taps, the notification centre and the router's push links use it.
class AppPushDestination {
public:
    static std::optional<QString> resolve(const PushPayload& payload);
    // Whether the push is about money views (neither a call nor a chat push, and resolvable).
    static bool touchesMoney(const PushPayload& payload);

    // Where identity pushes and links lead: the scripted journey ("/kyc"), or in "prod" the
    // document capture, since the journey there sends nothing. Set once from the configuration.
    static void setIdentityLocation(QString location);
    static QString identityLocation();

    // The table steps, exposed for tests.
    static std::optional<QString> fromDeepLink(const QString& link);
    static std::optional<QString> fromTemplateKey(const PushPayload& payload, const std::optional<QString>& key);
    static std::optional<QString> fromEvent(const PushPayload& payload, const std::optional<QString>& event);
};
