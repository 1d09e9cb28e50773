/*
 * Plugs calls into the app by registering the call page, appending the provider overrides a run
 * needs and adding the screenshot scenes. In a run, the long-lived service and the push handler
 * both reach the controller through chatCallControllerProvider. A scene gets a ScenePage with
 * overrides of its own, so its calls go to sample services. Call scenes drive the controller
 * first, let pending events run and build the page last, while log scenes show their page early so
 * the list can fill.
 */
#include "app/features/chat/calls/presentation/chat_calls_wiring.h"

#include <QCoreApplication>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/bootstrap/long_lived_services.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/config/app_config.h"
#include "app/core/router/screen_registry.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/chat/calls/domain/call_push_slots.h"
#include "app/features/chat/calls/presentation/chat_call_controller.h"
#include "app/features/chat/calls/presentation/chat_call_entry.h"
#include "app/features/chat/calls/presentation/chat_call_log.h"
#include "app/features/chat/calls/presentation/chat_call_screen.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/core/bootstrap/container_scoped_page.h"
#include "app/features/chat/presentation/media/chat_scene_pictures.h"

namespace {

// The scenes' calls are always on and never open a page.
class SceneCallNavigator : public ChatCallNavigator {
public:
    // Naming the call page as the current location and dropping pushes leaves the page to
    // callScene, which builds it itself.
    QString currentLocation() const override { return ChatCallController::kCallLocation; }
    void push(const QString&) override {}
};

// Both answers are ready at once, so starting a call in a scene never waits on a system prompt.
class SceneCallPermissions : public ChatCallPermissions {
public:
    QCoro::Task<bool> ensureMicrophone() override { co_return true; }
    QCoro::Task<bool> ensureCamera() override { co_return true; }
};

// The call log as the scenes show it: the mock's rows with pictures, or none.
class SceneCallRepository : public MockChatCallRepository {
public:
    explicit SceneCallRepository(bool empty) : empty_(empty) {}
    QCoro::Task<std::vector<ChatCallLogEntry>> listLog() override {
        if (empty_) co_return std::vector<ChatCallLogEntry>{};
        // The qualified call reaches the mock's rows; a plain listLog() would call this override
        // again without end.
        auto t = MockChatCallRepository::listLog();
        std::vector<ChatCallLogEntry> rows = co_await std::move(t);
        for (auto& row : rows) row.peer.avatarUrl = callScenePictureUrl(row.peer.userId);
        co_return rows;
    }
    static QString callScenePictureUrl(const QString& who) { return QStringLiteral("https://pictures.example/") + who; }

private:
    bool empty_;
};

// The repository, store, navigator and permissions are new objects on every call, so one scene's
// state can't leak into the next. Only the log scenes pass emptyLog.
std::vector<di::Override> callSceneOverrides(bool emptyLog = false) {
    return {chatRemotePictureFetcherProvider.overrideWithValue(chatScenePictureFetcher()),
            chatCallRepositoryProvider.overrideWithValue(
                std::shared_ptr<ChatCallRepository>(std::make_shared<SceneCallRepository>(emptyLog))),
            appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("https://api.example"), AppEnv::dev, false, false, true)),
            protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
            chatCallNavigatorProvider.overrideWithValue(std::shared_ptr<ChatCallNavigator>(std::make_shared<SceneCallNavigator>())),
            chatCallPermissionsProvider.overrideWithValue(std::shared_ptr<ChatCallPermissions>(std::make_shared<SceneCallPermissions>()))};
}

// Work queued in one pass may queue more, so several passes are made. The fixed count keeps this
// from blocking: it doesn't wait for timers that are not yet due.
void callSceneSpin() {
    for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
}

// Fields not set here keep ChatCall's defaults. The fixed id can serve several scenes because each
// has its own container.
ChatCall callSceneIncoming(ChatCallMedia media) {
    ChatCall c;
    c.id = QStringLiteral("call_scene_1");
    c.conversationId = QStringLiteral("conv-1");
    c.media = media;
    c.state = ChatCallState::ringing;
    return c;
}

// One scene: a container of its own with calls on, driven to the face it shows.
ScreenScene callScene(const char* name, int height, std::function<void(ChatCallController&)> drive) {
    // The builder runs after callScene has returned, so drive is captured by copy.
    return {QString::fromLatin1(name), 420, height, [drive](di::ProviderContainer&) -> QWidget* {
                auto* page = new ScenePage(callSceneOverrides(), [drive](di::ProviderContainer& c) -> QWidget* {
                    auto controller = c.read(chatCallControllerProvider.notifier);
                    drive(*controller);
                    // Lets the work started by drive settle before the page is built, so the page
                    // opens on the final face.
                    callSceneSpin();
                    return buildChatCallScreen(c);
                });
                // A second round for events queued while the page was being built.
                callSceneSpin();
                return page;
            }};
}

ScreenScene callLogScene(const char* name, bool empty) {
    // The empty flag travels through callSceneOverrides to SceneCallRepository, which picks the
    // rows.
    return {QString::fromLatin1(name), 420, 640, [empty](di::ProviderContainer&) -> QWidget* {
                applyChatLook(AppThemeMode::light);
                auto* page = new ScenePage(callSceneOverrides(empty), [](di::ProviderContainer& c) -> QWidget* {
                    return ChatLookFrame::wrap(new ChatCallsScreen(c, {}));
                });
                // Shown once here so the log has loaded and its list has laid its rows out.
                page->resize(420, 640);
                // The size set just before equals the scene's 420 by 640, so the rows are laid out
                // at the width they are captured in.
                page->show();
                callSceneSpin();
                return page;
            }};
}

// Being at namespace scope, it can be used by the scene lambdas without a capture.
const QString kCallScenePeerPicture = SceneCallRepository::callScenePictureUrl(QStringLiteral("scene-peer"));

}  // namespace

void registerChatCallScreens(ScreenRegistry& registry) {
    // The request is ignored because the page takes what it shows from the call state in its
    // container.
    registry.setScreen(QStringLiteral("ChatCallScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("ChatCallPage"), &buildChatCallScreen);
    });
}

void addChatCallOverrides(std::vector<di::Override>& out) {
    out.push_back(chatCallEntryPointsProvider.overrideWith([](di::Ref&) { return wiredChatCallEntryPoints(); }));
    out.push_back(chatCallControllerSlotProvider.overrideWith([](di::Ref& ref) -> std::shared_ptr<LongLivedService> {
        return std::make_shared<ChatCallControllerService>(ref.watch(chatCallControllerProvider.notifier));
    }));
    // A pushed incoming call rings like one from the realtime connection; its notification
    // goes once the call is answered, declined or over.
    out.push_back(incomingCallPushHandlerProvider.overrideWith([](di::Ref& ref) -> IncomingCallPushHandler {
        // The Ref is only lent to this builder, so the handler keeps the container's address, and
        // the container must outlive it. The controller is looked up at each push rather than
        // held.
        di::ProviderContainer* container = &ref.container();
        return [container](const ChatCall& call) { container->read(chatCallControllerProvider.notifier)->onIncomingCall(call); };
    }));
}

void addChatCallScenes(std::vector<ScreenScene>& scenes) {
    scenes.push_back(callScene("chat_call_outgoing", 760, [](ChatCallController& c) {
        // The task is not awaited: a QCoro coroutine runs at once up to its first suspension, and
        // the rest goes on during callSceneSpin even after the task object is gone.
        auto t = c.start(QStringLiteral("conv-1"), ChatCallMedia::audio, QStringLiteral("Mona Adel"), kCallScenePeerPicture);
        Q_UNUSED(t);
    }));
    scenes.push_back(callScene("chat_call_incoming", 760,
                               [](ChatCallController& c) { c.onIncomingCall(callSceneIncoming(ChatCallMedia::video)); }));
    scenes.push_back(callScene("chat_call_in_call", 760, [](ChatCallController& c) {
        auto t = c.start(QStringLiteral("conv-4"), ChatCallMedia::video, tr2(QStringLiteral(u"كريم نبيل"), QStringLiteral("Karim Nabil")));
        Q_UNUSED(t);
        // As start is not awaited, there may be no call yet, and an empty one must not be
        // dereferenced.
        if (!c.state().call) return;
        // Changing a copy keeps the id and the other fields start filled in, and the controller
        // learns of the answer through onCallUpdated, as an update from outside.
        ChatCall answered = *c.state().call;  // the other party answered
        answered.state = ChatCallState::ongoing;
        c.onCallUpdated(answered);
    }));
    scenes.push_back(callScene("chat_call_ended", 760, [](ChatCallController& c) {
        auto t = c.start(QStringLiteral("conv-1"), ChatCallMedia::audio, QStringLiteral("Mona Adel"), kCallScenePeerPicture);
        Q_UNUSED(t);
        // Hangs up straight after start, with no events handled in between.
        auto h = c.hangup();
        Q_UNUSED(h);
    }));
    scenes.push_back(callLogScene("chat_calls_log", false));
    scenes.push_back(callLogScene("chat_calls_log_empty", true));
}
