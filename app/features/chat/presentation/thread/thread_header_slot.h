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

// The count of notebook lines waiting for my approval, as the page last loaded it.
struct ChatThreadLedgerBadge {
    int waiting = 0;
    std::function<void()> changed;  // set by the header
};

struct ChatThreadHeaderContext {
    QString conversationId;
    // The page's controller: its state holds the conversation, typing and presence.
    std::shared_ptr<ChatThreadController> controller;
    // Pops the page (the back button of the header).
    std::function<void()> onBack;
    // The notebook button: where it leads and the count it shows.
    std::function<void()> openNotebook;
    std::shared_ptr<ChatThreadLedgerBadge> ledgerBadge;
};

using ChatThreadHeaderFactory =
    std::function<QWidget*(di::ProviderContainer& container, const ChatThreadHeaderContext& context, QWidget* parent)>;

// A back button and the conversation's title, following the controller's state.
QWidget* buildPlainChatThreadHeader(di::ProviderContainer& container, const ChatThreadHeaderContext& context,
                                    QWidget* parent);

extern const di::Provider<ChatThreadHeaderFactory> chatThreadHeaderFactoryProvider;
