#include "app/features/chat/calls/presentation/chat_calls_wiring.h"

#include <QCoreApplication>

#include "app/core/bootstrap/long_lived_services.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/config/app_config.h"
#include "app/core/router/screen_registry.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/chat/calls/presentation/chat_call_controller.h"
#include "app/features/chat/calls/presentation/chat_call_entry.h"
#include "app/features/chat/calls/presentation/chat_call_log.h"
#include "app/features/chat/calls/presentation/chat_call_screen.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/features/chat/presentation/home/chat_scoped_page.h"

namespace {

// The scenes' calls are always on and never open a page.
class SceneCallNavigator : public ChatCallNavigator {
public:
    QString currentLocation() const override { return ChatCallController::kCallLocation; }
    void push(const QString&) override {}
};

class SceneCallPermissions : public ChatCallPermissions {
public:
    QCoro::Task<bool> ensureMicrophone() override { co_return true; }
    QCoro::Task<bool> ensureCamera() override { co_return true; }
};

std::vector<di::Override> callSceneOverrides() {
    return {appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("https://api.example"), AppEnv::dev, false, false, true)),
            protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
            chatCallNavigatorProvider.overrideWithValue(std::shared_ptr<ChatCallNavigator>(std::make_shared<SceneCallNavigator>())),
            chatCallPermissionsProvider.overrideWithValue(std::shared_ptr<ChatCallPermissions>(std::make_shared<SceneCallPermissions>()))};
}

void callSceneSpin() {
    for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
}

ChatCall callSceneIncoming(ChatCallMedia media) {
    ChatCall c;
    c.id = QStringLiteral("call_scene_1");
    c.conversationId = QStringLiteral("conv_mock_1");
    c.media = media;
    c.state = ChatCallState::ringing;
    return c;
}

// One scene: a container of its own with calls on, driven to the face it shows.
ScreenScene callScene(const char* name, int height, std::function<void(ChatCallController&)> drive) {
    return {QString::fromLatin1(name), 420, height, [drive](di::ProviderContainer&) -> QWidget* {
                auto* page = new ScenePage(callSceneOverrides(), [drive](di::ProviderContainer& c) -> QWidget* {
                    auto controller = c.read(chatCallControllerProvider.notifier);
                    drive(*controller);
                    callSceneSpin();
                    return buildChatCallScreen(c);
                });
                callSceneSpin();
                return page;
            }};
}

}  // namespace

void registerChatCallScreens(ScreenRegistry& registry) {
    registry.setScreen(QStringLiteral("ChatCallScreen"), [](const PageRequest&) -> QWidget* {
        return new ChatScopedPage(QStringLiteral("ChatCallPage"), &buildChatCallScreen);
    });
}

void addChatCallOverrides(std::vector<di::Override>& out) {
    out.push_back(chatCallEntryPointsProvider.overrideWith([](di::Ref&) { return wiredChatCallEntryPoints(); }));
    out.push_back(chatCallControllerSlotProvider.overrideWith([](di::Ref& ref) -> std::shared_ptr<LongLivedService> {
        return std::make_shared<ChatCallControllerService>(ref.watch(chatCallControllerProvider.notifier));
    }));
}

void addChatCallScenes(std::vector<ScreenScene>& scenes) {
    scenes.push_back(callScene("chat_call_outgoing", 760, [](ChatCallController& c) {
        auto t = c.start(QStringLiteral("conv_mock_1"), ChatCallMedia::audio, QStringLiteral("Ahmed Samir"));
        Q_UNUSED(t);
    }));
    scenes.push_back(callScene("chat_call_incoming", 760,
                               [](ChatCallController& c) { c.onIncomingCall(callSceneIncoming(ChatCallMedia::video)); }));
    scenes.push_back(callScene("chat_call_in_call", 760, [](ChatCallController& c) {
        auto t = c.start(QStringLiteral("conv_mock_1"), ChatCallMedia::video, QStringLiteral("Mona Khaled"));
        Q_UNUSED(t);
        if (!c.state().call) return;
        ChatCall answered = *c.state().call;  // the other party answered
        answered.state = ChatCallState::ongoing;
        c.onCallUpdated(answered);
    }));
    scenes.push_back({QStringLiteral("chat_calls_log"), 420, 640, [](di::ProviderContainer&) -> QWidget* {
                          applyChatLook(AppThemeMode::light);
                          auto* page = new ScenePage(callSceneOverrides(), [](di::ProviderContainer& c) -> QWidget* {
                              return ChatLookFrame::wrap(new ChatCallsScreen(c, {}));
                          });
                          callSceneSpin();
                          return page;
                      }});
}
