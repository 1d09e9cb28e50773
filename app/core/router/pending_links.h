#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "app/core/di/provider.h"

// The last location outside the chat area that a user who was not signed in tried to
// open; the sign-in entry page reads it for its deal-invitation note.
struct PendingReelLink {
    std::optional<QString> location;
};

// The last chat location ("/chat" or "/chat/...") tried while not signed in.
struct PendingChatLink {
    std::optional<QString> location;
};

extern const di::Provider<std::shared_ptr<PendingReelLink>> pendingReelLinkProvider;
extern const di::Provider<std::shared_ptr<PendingChatLink>> pendingChatLinkProvider;
