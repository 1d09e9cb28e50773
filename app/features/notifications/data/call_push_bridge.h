#pragma once

// Call pushes: a pushed incoming call goes to the calls' handler (the slots are chat's), and
// a call's notification is removed through the service the push receiver shows it with.

#include <QString>

#include "app/core/di/provider_container.h"
#include "app/features/chat/calls/domain/call_push_slots.h"

// Removes the notification of `callId`, if the push receiver showed one; never throws.
void cancelCallPushNotification(di::ProviderContainer& container, const QString& callId);
