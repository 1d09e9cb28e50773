#pragma once

// The desktop alert notifier, fed by the realtime connection's new messages and told who is
// signed in, where the router is, how to open a thread and what a conversation is called.

#include <memory>

#include "app/core/desktop/ovalo_desktop_notifier.h"

std::shared_ptr<OvaloDesktopNotifier> buildChatDesktopNotifier(di::Ref& ref);
// For tests: the same wiring over a given notifier.
void wireChatDesktopNotifier(di::Ref& ref, const std::shared_ptr<OvaloDesktopNotifier>& notifier);
