#pragma once

// "Save to vault" from a message's actions. The vault feature fills this provider; until
// it does, the action answers that it is coming soon.

#include <QByteArray>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "app/core/di/provider_container.h"
#include "app/features/chat/domain/chat_message.h"

class ChatThreadVaultHooks {
public:
    using FetchBytes = std::function<QCoro::Task<QByteArray>(ChatAttachment)>;
    virtual ~ChatThreadVaultHooks() = default;
    // Saves the message's first attachment (its bytes through `fetchBytes`) or its text;
    // reports its own failures. False when there is no vault to save into.
    virtual QCoro::Task<bool> saveToVault(QWidget* context, ChatMessage message, FetchBytes fetchBytes) {
        (void)context, (void)message, (void)fetchBytes;
        co_return false;
    }
};

inline const di::Provider<std::shared_ptr<ChatThreadVaultHooks>> chatThreadVaultHooksProvider{
    "chatThreadVaultHooksProvider",
    [](di::Ref&) -> std::shared_ptr<ChatThreadVaultHooks> { return std::make_shared<ChatThreadVaultHooks>(); }};
