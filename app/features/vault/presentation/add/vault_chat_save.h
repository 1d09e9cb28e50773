#pragma once

// "Save to vault" on a chat message: its first attachment through the save sheet, or its
// text as a new note; "From vault" in the thread: chosen papers, marked, as attachments.

#include "app/features/chat/presentation/thread/thread_vault_hooks.h"

class VaultChatSave : public ChatThreadVaultHooks {
public:
    // Always true: every outcome, a failure included, is told here.
    QCoro::Task<bool> saveToVault(QWidget* context, ChatMessage message, FetchBytes fetchBytes) override;
    bool canAttach() const override { return true; }
    QCoro::Task<std::shared_ptr<Outgoing>> attachFromVault(QWidget* context) override;
};
