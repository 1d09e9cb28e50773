#pragma once

// The chat data layer's providers. "staging" and "prod" talk to the backend; every other
// environment gets the mocks, an in-memory cache and a realtime service that never connects.

#include <memory>

#include "app/core/config/app_config.h"
#include "app/core/network/network_providers.h"
#include "app/core/storage/protected_store.h"
#include "app/features/chat/calls/data/chat_call_repository.h"
#include "app/features/chat/data/chat_conversation_admin_repository.h"
#include "app/features/chat/data/chat_deal_registry.h"
#include "app/features/chat/data/chat_deal_repository.h"
#include "app/features/chat/data/chat_local_store.h"
#include "app/features/chat/data/chat_message_tools_repository.h"
#include "app/features/chat/data/chat_outbox_service.h"
#include "app/features/chat/data/chat_realtime_service.h"
#include "app/features/chat/data/chat_repository.h"

bool chatUsesBackend(const AppConfig& config);

std::shared_ptr<ChatRepository> buildChatRepository(di::Ref& ref);
std::shared_ptr<ChatMessageToolsRepository> buildChatMessageToolsRepository(di::Ref& ref);
std::shared_ptr<ChatConversationAdminRepository> buildChatConversationAdminRepository(di::Ref& ref);
std::shared_ptr<ChatDealRepository> buildChatDealRepository(di::Ref& ref);
std::shared_ptr<ChatCallRepository> buildChatCallRepository(di::Ref& ref);
std::shared_ptr<ChatLocalStore> buildChatLocalStore(di::Ref& ref);
std::shared_ptr<ChatDealRegistry> buildChatDealRegistry(di::Ref& ref);
std::shared_ptr<ChatRealtimeService> buildChatRealtimeService(di::Ref& ref);
std::shared_ptr<ChatOutboxService> buildChatOutboxService(di::Ref& ref);

// Where the "dev" chat keeps what the user sent and started across restarts: the application
// root gives its protected store; without one (tests, the screenshot tool) it lasts for the run.
extern const di::Provider<std::shared_ptr<ProtectedStore>> chatDevKeepStoreProvider;
extern const di::Provider<std::shared_ptr<ChatRepository>> chatRepositoryProvider;
extern const di::Provider<std::shared_ptr<ChatMessageToolsRepository>> chatMessageToolsRepositoryProvider;
extern const di::Provider<std::shared_ptr<ChatConversationAdminRepository>> chatConversationAdminRepositoryProvider;
extern const di::Provider<std::shared_ptr<ChatDealRepository>> chatDealRepositoryProvider;
extern const di::Provider<std::shared_ptr<ChatCallRepository>> chatCallRepositoryProvider;
extern const di::Provider<std::shared_ptr<ChatLocalStore>> chatLocalStoreProvider;
extern const di::Provider<std::shared_ptr<ChatDealRegistry>> chatDealRegistryProvider;
extern const di::Provider<std::shared_ptr<ChatRealtimeService>> chatRealtimeServiceProvider;
extern const di::Provider<std::shared_ptr<ChatOutboxService>> chatOutboxServiceProvider;
