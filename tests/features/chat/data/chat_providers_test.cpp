/*
 * Checks which chat implementations a provider container hands out for dev and prod, that dev
 * realtime stays offline, and that the sign-out steps empty what chat holds. The tests override
 * the app configuration and the protected store, then read providers from the container. The
 * sign-out test relies on repeated reads giving the same instances, since it looks for the effect
 * of the steps on services it used before.
 */
#include <gtest/gtest.h>

#include "app/core/storage/memory_protected_store.h"
#include "app/features/auth/domain/user_context.h"
#include "app/features/chat/chat_module.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/data/http_chat_repository.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "app/features/chat/data/sqlite_chat_local_store.h"
#include "support/run_task.h"

using test_support::runTask;

namespace {

// The name must be one that appEnvFromName knows, because its optional result is dereferenced
// unchecked.
std::vector<di::Override> environment(const char* env) {
    return {appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("https://api.example"), *appEnvFromName(QString::fromLatin1(env)), false, false, false)),
            protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>())};
}

TEST(ChatProviders, EnvironmentChoosesTheImplementations) {
    di::ProviderContainer dev(environment("dev"));
    // The cast gives null for another type, so the pointer itself is the check.
    EXPECT_TRUE(std::dynamic_pointer_cast<MockChatRepository>(dev.read(chatRepositoryProvider)));
    EXPECT_TRUE(std::dynamic_pointer_cast<InMemoryChatLocalStore>(dev.read(chatLocalStoreProvider)));
    EXPECT_TRUE(std::dynamic_pointer_cast<MockChatCallRepository>(dev.read(chatCallRepositoryProvider)));
    // The dev registry links conv-2 to a deal without any preparation, and the sign-out test uses
    // the same link to see it cleared.
    EXPECT_EQ(runTask(dev.read(chatDealRegistryProvider)->dealChatIdForConversation("conv-2")), QStringLiteral("deal-2"));

    di::ProviderContainer prod(environment("prod"));
    EXPECT_TRUE(std::dynamic_pointer_cast<HttpChatRepository>(prod.read(chatRepositoryProvider)));
    EXPECT_TRUE(std::dynamic_pointer_cast<SqliteChatLocalStore>(prod.read(chatLocalStoreProvider)));
    EXPECT_TRUE(std::dynamic_pointer_cast<HttpChatDealRepository>(prod.read(chatDealRepositoryProvider)));
    EXPECT_TRUE(std::dynamic_pointer_cast<SecureChatDealRegistry>(prod.read(chatDealRegistryProvider)));
}

TEST(ChatProviders, DevRealtimeNeverConnectsEvenWhenSignedIn) {
    AuthState signedIn;
    signedIn.status = AuthStatus::authenticated;
    signedIn.user = AuthUser{};
    signedIn.user->userId = QStringLiteral("mock-user-1");
    // With a user signed in, a missing login cannot be the reason for the absent socket.
    auto overrides = environment("dev");
    overrides.push_back(currentAuthStateProvider.overrideWithValue(signedIn));
    di::ProviderContainer dev(overrides);
    const auto& realtime = dev.read(chatRealtimeServiceProvider);
    EXPECT_FALSE(realtime->hasSocket());
    EXPECT_EQ(realtime->connection.value(), ChatRealtimeConnection::offline);
}

TEST(ChatProviders, SignOutStepsClearRegistryThenOutboxThenCache) {
    std::vector<SignOutStep> steps;
    chatModule().addSignOutSteps(steps);
    QStringList names;
    for (const auto& s : steps) names << s.name;
    EXPECT_EQ(names, (QStringList{"chat deal registry", "chat outbox", "chat local cache"}));

    di::ProviderContainer dev(environment("dev"));
    const auto& store = dev.read(chatLocalStoreProvider);
    // A draft and a queued text give the cache and the outbox something to lose.
    runTask(store->writeDraft("c1", ChatDraft{QStringLiteral("x"), std::nullopt}));
    runTask(dev.read(chatOutboxServiceProvider)->enqueueText("conv-1", "hi", std::nullopt));
    // One step finishes before the next begins, in the order checked above.
    for (const auto& s : steps) runTask(s.run(dev));
    EXPECT_FALSE(runTask(dev.read(chatDealRegistryProvider)->dealChatIdForConversation("conv-2")));
    EXPECT_FALSE(runTask(store->readDraft("c1")));
    EXPECT_TRUE(dev.read(chatOutboxServiceProvider)->entriesFor("conv-1").empty());
}

}  // namespace
