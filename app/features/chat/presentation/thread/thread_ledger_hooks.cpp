/*
 * Defines the default ledger hooks, whose methods answer as if there were no notebook, and the
 * composer prefill controller, which starts with no value.
 */
#include "app/features/chat/presentation/thread/thread_ledger_hooks.h"

const di::Provider<std::shared_ptr<ChatThreadLedgerHooks>> chatThreadLedgerHooksProvider{
    "chatThreadLedgerHooksProvider",
    [](di::Ref&) -> std::shared_ptr<ChatThreadLedgerHooks> { return std::make_shared<ChatThreadLedgerHooks>(); }};

const di::StateNotifierProvider<LedgerComposerPrefillController> ledgerComposerPrefillProvider{
    "ledgerComposerPrefillProvider", [](di::Ref&) { return std::make_shared<LedgerComposerPrefillController>(); }};
