/*
 * Provides the default vault hooks, which save nothing and offer no papers to attach.
 */
#include "app/features/chat/presentation/thread/thread_vault_hooks.h"

const di::Provider<std::shared_ptr<ChatThreadVaultHooks>> chatThreadVaultHooksProvider{
    "chatThreadVaultHooksProvider",
    [](di::Ref&) -> std::shared_ptr<ChatThreadVaultHooks> { return std::make_shared<ChatThreadVaultHooks>(); }};
