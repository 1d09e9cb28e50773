/*
 * Picks the ledger repository from the app config: the HTTP one when chat uses the backend,
 * otherwise a mock that can read its threads from the sample chat.
 */
#include <stdexcept>

#include "app/core/network/network_providers.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "app/features/ledger/data/chat_ledger_repository.h"
#include "app/features/ledger/data/mock_chat_ledger_repository.h"

namespace {
// A free coroutine: its frame holds what it needs, whatever happens to the caller's lambda.
QCoro::Task<MockChatLedgerRepository::SampleThread> ledgerSampleThread(std::weak_ptr<MockChatRepository> weak, QString conversationId) {
    // The locked pointer stays in the frame, keeping the chat alive across both awaits.
    const std::shared_ptr<MockChatRepository> chat = weak.lock();
    if (!chat) throw std::runtime_error("the sample chat is gone");
    MockChatLedgerRepository::SampleThread thread;
    auto conversation = chat->fetchConversation(conversationId);
    const ChatConversation c = co_await std::move(conversation);
    thread.peerName = c.displayName.value_or(QString());
    // The id is moved only here, at its last use.
    auto page = chat->fetchMessages(std::move(conversationId), std::nullopt);
    thread.messages = (co_await std::move(page)).messages;
    co_return thread;
}
}  // namespace

std::shared_ptr<ChatLedgerRepository> buildChatLedgerRepository(di::Ref& ref) {
    if (!chatUsesBackend(ref.watch(appConfigProvider))) {
        auto mock = std::make_shared<MockChatLedgerRepository>();
        // The notebook quotes the sample chat's own messages.
        if (const auto chat = std::dynamic_pointer_cast<MockChatRepository>(ref.watch(chatRepositoryProvider))) {
            // Held weakly, so the ledger mock does not prolong the chat's life.
            std::weak_ptr<MockChatRepository> weak = chat;
            mock->readThreadsBy([weak](QString conversationId) { return ledgerSampleThread(weak, std::move(conversationId)); });
        }
        return mock;
    }
    return std::make_shared<HttpChatLedgerRepository>(ref.watch(dioProvider));
}
