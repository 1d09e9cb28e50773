#include "app/features/chat/chat_module.h"

#include "app/features/chat/calls/presentation/chat_calls_wiring.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/presentation/chat_home_screens.h"
#include "app/features/chat/presentation/deal_chat/thread_deal_cards.h"
#include "app/features/chat/presentation/home/chat_desktop_alerts.h"
#include "app/features/chat/presentation/home/chat_edition_stand_ins.h"
#include "app/features/chat/presentation/media/chat_media_hooks.h"
#include "app/features/chat/presentation/media/chat_media_scenes.h"
#include "app/features/chat/presentation/thread/chat_thread_pages.h"
#include "app/features/chat/presentation/thread_header/thread_header_wiring.h"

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
        // Search, clubs and privacy say they are not part of this edition.
        registerChatEditionStandIns(registry);
    }
    // Desktop alerts hear the realtime connection's new messages.
    void addOverrides(const AppConfig&, std::vector<di::Override>& out) const override {
        out.push_back(ovaloDesktopNotifierProvider.overrideWith(buildChatDesktopNotifier));
        // The conversation header in the thread page.
        out.push_back(chatThreadHeaderFactoryProvider.overrideWith(
            [](di::Ref&) -> ChatThreadHeaderFactory { return buildWiredChatThreadHeader; }));
        // Calls: the controller kept for the run, the header's call buttons and the home's calls entry.
        addChatCallOverrides(out);
        // Pickers, voice notes, location, remote pictures and the viewers of the thread.
        out.push_back(chatThreadMediaHooksProvider.overrideWith(buildChatMediaThreadHooks));
        // The deal cards above the thread's messages.
        out.push_back(chatThreadTopStripFactoryProvider.overrideWith(
            [](di::Ref&) -> ChatThreadTopStripFactory { return buildThreadDealCards; }));
    }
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
