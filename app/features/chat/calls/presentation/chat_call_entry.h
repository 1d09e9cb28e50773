#pragma once

// Where the rest of the chat reaches calls: the thread header's call buttons and the chat
// home's calls entry. Until the chat module fills this, a call says it cannot connect and
// the calls entry says it is coming soon.

#include <QString>

#include <functional>
#include <optional>

#include "app/core/di/provider_container.h"

class QWidget;

struct ChatCallEntryPoints {
    std::function<void(QWidget* context, QString conversationId, bool video, QString peerName,
                       std::optional<QString> peerAvatarUrl)>
        startCall;
    std::function<void(QWidget* context)> openCallLog;
};

ChatCallEntryPoints idleChatCallEntryPoints();
// Over the call controller and the calls page.
ChatCallEntryPoints wiredChatCallEntryPoints();

extern const di::Provider<ChatCallEntryPoints> chatCallEntryPointsProvider;
