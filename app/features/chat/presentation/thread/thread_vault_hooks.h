#pragma once

// "Save to vault" from a message's actions and "From vault" in the attach menu. The vault
// feature fills this provider; until it does, saving answers that it is coming soon and
// attaching that attachments are not available.

#include <QByteArray>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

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

    // Papers chosen in the vault, made ready one at a time so the first failure stops the rest.
    struct File {
        QByteArray bytes;
        QString filename;
        QString mime;
    };
    class Outgoing {
    public:
        virtual ~Outgoing() = default;
        virtual int count() const = 0;
        // The paper's bytes with the chosen mark, its file name and type; throws on failure.
        virtual QCoro::Task<File> prepare(int index) = 0;
        // Records the papers as sent once all went; its failures are ignored.
        virtual void markSent() = 0;
    };
    virtual bool canAttach() const { return false; }
    // Opens the vault's picker, then asks for a mark; none when the user ends either.
    virtual QCoro::Task<std::shared_ptr<Outgoing>> attachFromVault(QWidget* context) {
        (void)context;
        co_return std::shared_ptr<Outgoing>();
    }
};

extern const di::Provider<std::shared_ptr<ChatThreadVaultHooks>> chatThreadVaultHooksProvider;
