/*
 * Builds the chat layer's objects from a di::Ref and binds the builders to their providers at the
 * end. Nearly every builder asks chatUsesBackend first and then returns either a mock or in-memory
 * object or the HTTP, SQLite or protected-store one. In dev the message tools, admin and deal
 * repositories are built around the repository that chatRepositoryProvider gives. The realtime
 * service and the outbox are longer-lived: both are told the present auth state while being built,
 * listen for later ones, and are disposed through onDispose. The outbox also takes the realtime
 * service's connection value, so building it builds that service first.
 */
#include "app/features/chat/data/chat_providers.h"

#include "app/core/samples/sample_world.h"

#include "app/features/auth/domain/user_context.h"
#include "app/features/chat/data/http_chat_repository.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "app/features/chat/data/sqlite_chat_local_store.h"
#include "app/features/trades/data/mock_trade_repository.h"
#include "app/features/trades/data/trade_repository_provider.h"

// Since just dev is tested for, a value added to AppEnv lands on the backend side unless this line
// changes.
bool chatUsesBackend(const AppConfig& config) {
    return config.env() != AppEnv::dev;  // mocks only in dev
}

// The dev branch wires the mock up completely before returning it: the keep store, the sample
// world and the deal lookup. The other branch needs just the network client and a transfer client
// of its own.
std::shared_ptr<ChatRepository> buildChatRepository(di::Ref& ref) {
    if (!chatUsesBackend(ref.watch(appConfigProvider))) {
        auto mock = std::make_shared<MockChatRepository>();
        mock->keepIn(ref.watch(chatDevKeepStoreProvider));
        mock->useWorld(ref.watch(sampleWorldProvider));
        // The deal conversations follow the dev deals: a dispute or an end shows in the list.
        std::weak_ptr<MockTradeRepository> deals = std::dynamic_pointer_cast<MockTradeRepository>(ref.watch(tradeRepositoryProvider));
        // Maps a trade id to the state its conversation should show. A disputed trade gives
        // disputeOpen; completed, refunded and cancelled ones give dealCompleted; an unknown id or
        // another status gives nullopt. The weak pointer keeps this callback from prolonging the
        // trade repository's life, and it is empty from the start when the cast finds another type
        // of repository.
        mock->followDealStates([deals](const QString& tradeId) -> std::optional<ChatConversationState> {
            // The locked pointer holds the repository for the whole scan, so the list being walked
            // can't go away midway.
            const std::shared_ptr<MockTradeRepository> d = deals.lock();
            if (!d) return std::nullopt;
            for (const Trade& t : d->trades()) {
                if (t.tradeId != tradeId) continue;
                if (t.status == TradeStatus::disputed) return ChatConversationState::disputeOpen;
                if (t.status == TradeStatus::completed || t.status == TradeStatus::refunded || t.status == TradeStatus::cancelled)
                    return ChatConversationState::dealCompleted;
            }
            return std::nullopt;
        });
        return mock;
    }
    return std::make_shared<HttpChatRepository>(ref.watch(dioProvider), std::make_shared<PresignedTransferClient>());
}

// In dev the cast passes on the same object that chatRepositoryProvider holds, so the tools and
// the chat work on one mock. If that provider gave another type, the cast would yield null. The
// admin and deal builders below follow the same pattern.
std::shared_ptr<ChatMessageToolsRepository> buildChatMessageToolsRepository(di::Ref& ref) {
    if (!chatUsesBackend(ref.watch(appConfigProvider)))
        return std::make_shared<MockChatMessageToolsRepository>(
            std::dynamic_pointer_cast<MockChatRepository>(ref.watch(chatRepositoryProvider)));
    return std::make_shared<HttpChatMessageToolsRepository>(ref.watch(dioProvider));
}

std::shared_ptr<ChatConversationAdminRepository> buildChatConversationAdminRepository(di::Ref& ref) {
    if (!chatUsesBackend(ref.watch(appConfigProvider)))
        return std::make_shared<MockChatConversationAdminRepository>(
            std::dynamic_pointer_cast<MockChatRepository>(ref.watch(chatRepositoryProvider)));
    return std::make_shared<HttpChatConversationAdminRepository>(ref.watch(dioProvider));
}

std::shared_ptr<ChatDealRepository> buildChatDealRepository(di::Ref& ref) {
    if (!chatUsesBackend(ref.watch(appConfigProvider)))
        return std::make_shared<MockChatDealRepository>(std::dynamic_pointer_cast<MockChatRepository>(ref.watch(chatRepositoryProvider)));
    return std::make_shared<HttpChatDealRepository>(ref.watch(dioProvider));
}

// The dev calls take their time from the sample world when there is one, and otherwise use the
// mock's default construction.
std::shared_ptr<ChatCallRepository> buildChatCallRepository(di::Ref& ref) {
    if (!chatUsesBackend(ref.watch(appConfigProvider))) {
        std::weak_ptr<SampleWorld> world = ref.watch(sampleWorldProvider);
        if (world.expired()) return std::make_shared<MockChatCallRepository>();
        // The world is locked at each reading, not held: once it is gone the clock falls back to
        // the system's local time instead of touching a dead object.
        return std::make_shared<MockChatCallRepository>([world] {
            const std::shared_ptr<SampleWorld> w = world.lock();
            return w ? w->at(0).toLocalTime() : QDateTime::currentDateTime();
        });
    }
    return std::make_shared<HttpChatCallRepository>(ref.watch(dioProvider));
}

std::shared_ptr<ChatLocalStore> buildChatLocalStore(di::Ref& ref) {
    if (!chatUsesBackend(ref.watch(appConfigProvider))) return std::make_shared<InMemoryChatLocalStore>();
    // One database per signed-in user, chosen when the store opens it.
    di::ProviderContainer* container = &ref.container();
    // Tells the path callback whether this build is still current. The callback holds a raw
    // container pointer, so it must test the token before reading through it.
    std::weak_ptr<void> alive = ref.buildToken();
    return std::make_shared<SqliteChatLocalStore>([container, alive]() -> std::optional<QString> {
        if (alive.expired()) return std::nullopt;
        // Read when the store asks for its path, not when the store is built, so the answer is the
        // user of that moment. A state that isn't authenticated, or has no user or an empty id,
        // gives no path at all.
        const AuthState& state = container->read(currentAuthStateProvider);
        if (state.status != AuthStatus::authenticated || !state.user || state.user->userId.isEmpty()) return std::nullopt;
        return SqliteChatLocalStore::defaultPathForUser(state.user->userId);
    });
}

// The dev registry starts with one link, conv-2 to deal-2, and one item list, item-1 under deal-2.
// The other one keeps its data in the protected store.
std::shared_ptr<ChatDealRegistry> buildChatDealRegistry(di::Ref& ref) {
    if (!chatUsesBackend(ref.watch(appConfigProvider)))
        return std::make_shared<InMemoryChatDealRegistry>(
            QHash<QString, QString>{{QStringLiteral("conv-2"), QStringLiteral("deal-2")}},
            QHash<QString, QStringList>{{QStringLiteral("deal-2"), QStringList{QStringLiteral("item-1")}}});
    return std::make_shared<SecureChatDealRegistry>(ref.watch(protectedStoreProvider));
}

std::shared_ptr<ChatRealtimeService> buildChatRealtimeService(di::Ref& ref) {
    const AppConfig& config = ref.watch(appConfigProvider);
    auto service = std::make_shared<ChatRealtimeService>(config.apiBaseUrl(), chatUsesBackend(config),
                                                         ref.watch(sessionStorageProvider), ref.watch(tokenRefresherProvider));
    // Passes the present state with no previous one, which the service treats as a fresh sign-in.
    // A user who is already signed in is thus connected without waiting for the next auth change.
    service->onAuthChanged(nullptr, ref.read(currentAuthStateProvider));
    // The listener and the dispose callback hold the service weakly, so neither keeps it alive
    // after its owners let go.
    std::weak_ptr<ChatRealtimeService> weak = service;
    auto subscription = std::make_shared<di::Subscription>(ref.container().listen<AuthState>(
        currentAuthStateProvider, [weak](const AuthState* previous, const AuthState& next) {
            if (auto s = weak.lock()) s->onAuthChanged(previous, next);
        }));
    // Capturing the subscription here keeps it past the end of this function. It is closed before
    // the service is disposed, so no auth change is delivered in between.
    ref.onDispose([weak, subscription] {
        subscription->close();
        if (auto s = weak.lock()) s->dispose();
    });
    return service;
}

std::shared_ptr<ChatOutboxService> buildChatOutboxService(di::Ref& ref) {
    const auto& realtime = ref.watch(chatRealtimeServiceProvider);
    // The connection pointer leads into the realtime service itself, so it is valid just as long
    // as that service is. Without a service the outbox gets null, which its constructor allows.
    auto outbox = std::make_shared<ChatOutboxService>(realtime ? &realtime->connection : nullptr,
                                                      ref.watch(chatRepositoryProvider), ref.watch(chatLocalStoreProvider));
    std::weak_ptr<ChatOutboxService> weak = outbox;
    // The store follows the signed-in user; so does what the outbox holds.
    const auto userOf = [](const AuthState& s) -> std::optional<QString> {
        if (s.status != AuthStatus::authenticated || !s.user || s.user->userId.isEmpty()) return std::nullopt;
        return s.user->userId;
    };
    // The outbox takes its first call as a note of who is signed in. Left out, the first real
    // change of user would be taken for that note, and the former user's queues would stay in
    // memory.
    outbox->userChanged(userOf(ref.read(currentAuthStateProvider)));
    auto subscription = std::make_shared<di::Subscription>(ref.container().listen<AuthState>(
        currentAuthStateProvider, [weak, userOf](const AuthState*, const AuthState& next) {
            // The steps between (a code or PIN asked for) change nobody.
            if (next.status != AuthStatus::authenticated && next.status != AuthStatus::unauthenticated) return;
            // A sign-out arrives as nullopt, a sign-in as the user's id.
            if (auto o = weak.lock()) o->userChanged(userOf(next));
        }));
    ref.onDispose([weak, subscription] {
        subscription->close();
        if (auto o = weak.lock()) o->dispose();
    });
    return outbox;
}

// Gives a null store unless the provider is overridden, and buildChatRepository passes that null
// on to the mock's keepIn.
const di::Provider<std::shared_ptr<ProtectedStore>> chatDevKeepStoreProvider{
    "chatDevKeepStoreProvider", [](di::Ref&) { return std::shared_ptr<ProtectedStore>(); }};

// These constants are visible to other sources because the header declares them extern; a
// namespace-scope const without that would be local to this one.
const di::Provider<std::shared_ptr<ChatRepository>> chatRepositoryProvider{"chatRepositoryProvider",
                                                                                  buildChatRepository};

const di::Provider<std::shared_ptr<ChatMessageToolsRepository>> chatMessageToolsRepositoryProvider{
    "chatMessageToolsRepositoryProvider", buildChatMessageToolsRepository};

const di::Provider<std::shared_ptr<ChatConversationAdminRepository>> chatConversationAdminRepositoryProvider{
    "chatConversationAdminRepositoryProvider", buildChatConversationAdminRepository};

const di::Provider<std::shared_ptr<ChatDealRepository>> chatDealRepositoryProvider{"chatDealRepositoryProvider",
                                                                                          buildChatDealRepository};

const di::Provider<std::shared_ptr<ChatCallRepository>> chatCallRepositoryProvider{"chatCallRepositoryProvider",
                                                                                          buildChatCallRepository};

const di::Provider<std::shared_ptr<ChatLocalStore>> chatLocalStoreProvider{"chatLocalStoreProvider",
                                                                                  buildChatLocalStore};

const di::Provider<std::shared_ptr<ChatDealRegistry>> chatDealRegistryProvider{"chatDealRegistryProvider",
                                                                                      buildChatDealRegistry};

const di::Provider<std::shared_ptr<ChatRealtimeService>> chatRealtimeServiceProvider{"chatRealtimeServiceProvider",
                                                                                            buildChatRealtimeService};

const di::Provider<std::shared_ptr<ChatOutboxService>> chatOutboxServiceProvider{"chatOutboxServiceProvider",
                                                                                        buildChatOutboxService};
