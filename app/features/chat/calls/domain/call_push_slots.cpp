/*
 * Gives both call push slots a default that does nothing, so calling one that no feature has
 * filled has no effect.
 */
#include "app/features/chat/calls/domain/call_push_slots.h"

const di::Provider<IncomingCallPushHandler> incomingCallPushHandlerProvider{
    "incomingCallPushHandlerProvider", [](di::Ref&) { return IncomingCallPushHandler([](const ChatCall&) {}); }};

const di::Provider<ChatCallNotificationCanceler> chatCallNotificationCancelerProvider{
    "chatCallNotificationCancelerProvider", [](di::Ref&) { return ChatCallNotificationCanceler([](const QString&) {}); }};
