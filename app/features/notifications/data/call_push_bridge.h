#pragma once

// Where call pushes meet the calls feature, without either including the other's screens:
// a pushed incoming call goes to whoever rings calls (the chat module fills the handler),
// and a call's notification is removed through the service the push receiver shows it with.

#include <QString>

#include <functional>

#include "app/core/di/provider_container.h"
#include "app/features/chat/calls/domain/chat_call.h"

using IncomingCallPushHandler = std::function<void(const ChatCall& call)>;
inline const di::Provider<IncomingCallPushHandler> incomingCallPushHandlerProvider{
    "incomingCallPushHandlerProvider", [](di::Ref&) { return IncomingCallPushHandler([](const ChatCall&) {}); }};

// Removes the notification of `callId`, if the push receiver showed one; never throws.
void cancelCallPushNotification(di::ProviderContainer& container, const QString& callId);
