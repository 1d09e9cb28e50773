#include "app/core/network/network_providers.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/ledger/data/chat_ledger_repository.h"
#include "app/features/ledger/data/mock_chat_ledger_repository.h"

std::shared_ptr<ChatLedgerRepository> buildChatLedgerRepository(di::Ref& ref) {
    if (!chatUsesBackend(ref.watch(appConfigProvider))) return std::make_shared<MockChatLedgerRepository>();
    return std::make_shared<HttpChatLedgerRepository>(ref.watch(dioProvider));
}
