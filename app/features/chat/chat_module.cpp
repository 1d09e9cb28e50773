#include "app/features/chat/chat_module.h"

#include "app/features/chat/chat_module_overrides.h"
#include "app/features/chat/calls/presentation/chat_calls_wiring.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/presentation/chat_home_screens.h"
#include "app/features/chat/presentation/home/chat_edition_stand_ins.h"
#include "app/features/chat/presentation/media/chat_media_scenes.h"
#include "app/features/chat/presentation/thread/chat_thread_pages.h"

namespace {

QCoro::Task<void> clearDealRegistry(std::shared_ptr<ChatDealRegistry> registry) { co_await registry->clear(); }
QCoro::Task<void> clearOutbox(std::shared_ptr<ChatOutboxService> outbox) { co_await outbox->clearAll(); }
QCoro::Task<void> wipeLocalStore(std::shared_ptr<ChatLocalStore> store) { co_await store->wipe(); }

class ChatModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("chat"); }

    // The chat home, the conversation, settings and deal chat pages, and the thread page.
    void registerScreens(ScreenRegistry& registry) const override {
        registerChatHomeScreens(registry);
        registerChatThreadScreens(registry);
        // The call page.
        registerChatCallScreens(registry);
        // Pages without a built screen (search, clubs, privacy, ...) say they are not part of this edition.
        registerChatEditionStandIns(registry);
    }
    // Desktop alerts, the thread header, calls, media and the deal cards (chat_module_overrides.h).
    void addOverrides(const AppConfig&, std::vector<di::Override>& out) const override { addChatModuleOverrides(out); }
    void addScenes(std::vector<ScreenScene>& scenes) const override {
        addChatHomeScenes(scenes);
        addChatThreadScenes(scenes);
        addChatCallScenes(scenes);
        // The viewers and the voice-note player over the sample media conversation.
        addChatMediaScenes(scenes);
        addChatEditionStandInScenes(scenes);
    }

    // In this order: the outbox drops its texts before the cache that holds them goes.
    void addSignOutSteps(std::vector<SignOutStep>& steps) const override {
        steps.push_back({QStringLiteral("chat deal registry"),
                         [](di::ProviderContainer& c) { return clearDealRegistry(c.read(chatDealRegistryProvider)); }});
        steps.push_back({QStringLiteral("chat outbox"),
                         [](di::ProviderContainer& c) { return clearOutbox(c.read(chatOutboxServiceProvider)); }});
        steps.push_back({QStringLiteral("chat local cache"),
                         [](di::ProviderContainer& c) { return wipeLocalStore(c.read(chatLocalStoreProvider)); }});
    }
};

}  // namespace

const FeatureModule& chatModule() {
    static const ChatModule module;
    return module;
}
