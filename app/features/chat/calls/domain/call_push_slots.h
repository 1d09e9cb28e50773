#pragma once

// Where call pushes meet the calls: the notifications feature, above chat, hands a pushed
// incoming call to whoever rings calls (the chat module fills the handler) and fills the
// canceller that removes a call's desktop notification.

#include <QString>

#include <functional>

#include "app/core/di/provider_container.h"
#include "app/features/chat/calls/domain/chat_call.h"

using IncomingCallPushHandler = std::function<void(const ChatCall& call)>;
extern const di::Provider<IncomingCallPushHandler> incomingCallPushHandlerProvider;

// Removes a call's desktop notification; the notifications feature fills it where it shows them.
using ChatCallNotificationCanceler = std::function<void(const QString& callId)>;
extern const di::Provider<ChatCallNotificationCanceler> chatCallNotificationCancelerProvider;
