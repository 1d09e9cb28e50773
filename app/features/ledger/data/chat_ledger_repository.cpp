/*
 * Ties chatLedgerRepositoryProvider to its factory, buildChatLedgerRepository.
 */
#include "app/features/ledger/data/chat_ledger_repository.h"

const di::Provider<std::shared_ptr<ChatLedgerRepository>> chatLedgerRepositoryProvider{
    "chatLedgerRepositoryProvider", buildChatLedgerRepository};
