#pragma once

// The slot at the top of the thread page. The conversation header (title, presence, calls,
// menu) is built elsewhere; its module overrides this provider with its own factory. Until
// then the page shows a plain title bar.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "app/core/di/provider_container.h"

class ChatThreadController;

struct ChatThreadHeaderContext {
    QString conversationId;
    // The page's controller: its state holds the conversation, typing and presence.
    std::shared_ptr<ChatThreadController> controller;
    // Pops the page (the back button of the header).
    std::function<void()> onBack;
};

using ChatThreadHeaderFactory =
    std::function<QWidget*(di::ProviderContainer& container, const ChatThreadHeaderContext& context, QWidget* parent)>;

// A back button and the conversation's title, following the controller's state.
QWidget* buildPlainChatThreadHeader(di::ProviderContainer& container, const ChatThreadHeaderContext& context,
                                    QWidget* parent);

inline const di::Provider<ChatThreadHeaderFactory> chatThreadHeaderFactoryProvider{
    "chatThreadHeaderFactoryProvider", [](di::Ref&) -> ChatThreadHeaderFactory { return buildPlainChatThreadHeader; }};
