/*
 * Takes a call push through the composed chat and notifications modules and checks the call state
 * and the notifications it leaves behind. PushRig puts fakes at the edges and hands out the
 * receiver and the call controller from one container, so a push given to the receiver can be
 * followed into the controller's phase. Answering or declining there must come back out as a
 * cancelled notification id, which the rig records. The last test uses the same rig to follow a
 * downloaded attachment to the system opener.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "app/core/config/app_config.h"
#include "app/core/desktop/local_notification_service.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/chat/calls/presentation/chat_call_controller.h"
#include "app/features/chat/chat_module.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/presentation/thread/thread_media_hooks.h"
#include "app/features/notifications/data/notification_services.h"
#include "app/features/notifications/notifications_module.h"
#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"
#include "support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// Touches no desktop: both calls only log the id, in call order, so a test can compare them with
// the hash of the call id.
class RecordingNotifications : public LocalNotificationService {
public:
    QList<int> shown, cancelled;
    bool initialize(const LocalNotificationSettings&, std::function<void(QString)>) override { return true; }
    bool show(int id, const QString&, const QString&, const QString&) override {
        shown << id;
        return true;
    }
    void cancel(int id) override { cancelled << id; }
};

// Claims that the call screen is already the current location and ignores pushes, so the
// controller runs without any real navigation.
class PushCallNavigator : public ChatCallNavigator {
public:
    QString currentLocation() const override { return ChatCallController::kCallLocation; }
    void push(const QString&) override {}
};

// Grants both permissions at once, so answering never waits for a prompt.
class PushCallPermissions : public ChatCallPermissions {
public:
    QCoro::Task<bool> ensureMicrophone() override { co_return true; }
    QCoro::Task<bool> ensureCamera() override { co_return true; }
};

// Knows every call it is asked about.
class PushCallRepository : public MockChatCallRepository {
public:
    // The session is built from the id alone, so a call known only from a push payload can be
    // answered without being registered first.
    QCoro::Task<ChatCallSession> answerCall(QString callId) override {
        co_return ChatCallSession{pushCall(callId, ChatCallState::ongoing),
                                  ChatCallLivekit{QStringLiteral("wss://media.example"), QStringLiteral("t")}};
    }
    QCoro::Task<ChatCall> declineCall(QString callId) override { co_return pushCall(callId, ChatCallState::rejected); }
    static ChatCall pushCall(const QString& id, ChatCallState state) {
        ChatCall c;
        c.id = id;
        c.conversationId = QStringLiteral("conv-1");
        c.state = state;
        return c;
    }
};

// The chat and notifications modules as the application composes them, calls on or off.
struct PushRig {
    // Declared first because files builds its path from it, and members are destroyed in reverse
    // order, so the directory outlives whatever works inside it.
    QTemporaryDir dir;
    std::shared_ptr<RecordingNotifications> notifications = std::make_shared<RecordingNotifications>();
    std::shared_ptr<platform::PrivateFiles> files = std::make_shared<platform::PrivateFiles>(dir.path() + QStringLiteral("/p"));
    // Built on the same PrivateFiles that the container gets, so the path the opener records can
    // be checked against it.
    std::shared_ptr<platform::fakes::FakeSystemOpener> opener = std::make_shared<platform::fakes::FakeSystemOpener>(files);
    std::unique_ptr<di::ProviderContainer> container;

    // The flag is the only thing that differs between two rigs; it ends up as the last AppConfig
    // argument.
    explicit PushRig(bool calls) {
        const AppConfig config(QStringLiteral("https://api.example"), AppEnv::dev, false, false, calls);
        std::vector<di::Override> o;
        // Both modules are composed from the same config that appConfigProvider serves below, so
        // the calls flag is the same at composition and at run time.
        chatModule().addOverrides(config, o);
        notificationsModule().addOverrides(config, o);
        o.push_back(appConfigProvider.overrideWithValue(config));
        o.push_back(protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()));
        // The rig keeps its own pointer to this object, which is how ids recorded inside the
        // modules become visible to a test.
        o.push_back(pushLocalNotificationServiceProvider.overrideWithValue(std::shared_ptr<LocalNotificationService>(notifications)));
        o.push_back(chatCallNavigatorProvider.overrideWithValue(std::shared_ptr<ChatCallNavigator>(std::make_shared<PushCallNavigator>())));
        o.push_back(chatCallPermissionsProvider.overrideWithValue(
            std::shared_ptr<ChatCallPermissions>(std::make_shared<PushCallPermissions>())));
        o.push_back(chatCallRepositoryProvider.overrideWithValue(std::shared_ptr<ChatCallRepository>(std::make_shared<PushCallRepository>())));
        o.push_back(platform::privateFilesProvider.overrideWithValue(files));
        o.push_back(platform::systemOpenerProvider.overrideWithValue(std::shared_ptr<platform::SystemOpener>(opener)));
        container = std::make_unique<di::ProviderContainer>(o);
    }
    ChatCallController& controller() { return *container->read(chatCallControllerProvider.notifier); }
    std::shared_ptr<ChatPushReceiverService> receiver() { return container->read(chatPushReceiverProvider); }
};

// Builds the payload as string data. The VIDEO media value is what later makes isVideo() true, and
// conv-1 matches the conversation the fake repository answers with.
PushMessage incomingCallPush(const char* callId) {
    PushMessage m;
    m.data.insert(QStringLiteral("event"), QStringLiteral("CHAT_CALL_INCOMING"));
    m.data.insert(QStringLiteral("callId"), QString::fromLatin1(callId));
    m.data.insert(QStringLiteral("conversationId"), QStringLiteral("conv-1"));
    m.data.insert(QStringLiteral("callMedia"), QStringLiteral("VIDEO"));
    return m;
}

TEST(ChatCallPush, AnIncomingCallPushRingsOnceAndItsNotificationGoesWhenTheCallEnds) {
    PushRig rig(true);
    const PushMessage push = incomingCallPush("call_p1");
    rig.receiver()->local->show(push);
    // Checked before the tap, so the single id can only come from show(). It is the hash of the
    // call id, which lets the later cancel find the notification without a stored number.
    ASSERT_EQ(rig.notifications->shown, QList<int>{push_payload::notificationHash(QStringLiteral("call_p1"))});

    rig.receiver()->controller->handleTap(push);
    ASSERT_EQ(rig.controller().state().phase, ChatCallPhase::ringingIncoming);
    EXPECT_EQ(rig.controller().state().call->id, QStringLiteral("call_p1"));
    EXPECT_TRUE(rig.controller().state().isVideo());
    // Read after the first tap; if the repeated push started the call over, the number would move
    // on.
    const int generation = rig.controller().generation();
    rig.receiver()->controller->handleTap(push);
    EXPECT_EQ(rig.controller().generation(), generation) << "the same call rings once";

    runTask(rig.controller().decline());
    EXPECT_EQ(rig.controller().state().phase, ChatCallPhase::ended);
    // Asks only that the id is among the cancelled ones, while the answering test below wants
    // exactly one cancel.
    EXPECT_TRUE(rig.notifications->cancelled.contains(push_payload::notificationHash(QStringLiteral("call_p1"))));
}

TEST(ChatCallPush, AnsweringRemovesTheNotification) {
    PushRig rig(true);
    const PushMessage push = incomingCallPush("call_p2");
    rig.receiver()->local->show(push);
    rig.receiver()->controller->handleTap(push);
    ASSERT_EQ(rig.controller().state().phase, ChatCallPhase::ringingIncoming);
    // runTask finishes the coroutine before returning, so the phase can be read straight away.
    runTask(rig.controller().answer());
    EXPECT_EQ(rig.controller().state().phase, ChatCallPhase::inCall);
    EXPECT_EQ(rig.notifications->cancelled, QList<int>{push_payload::notificationHash(QStringLiteral("call_p2"))});
}

TEST(ChatCallPush, WithCallsOffThePayloadIsDropped) {
    PushRig rig(false);
    // The same kind of push rings in the tests above; here the controller must stay idle because
    // the config has calls switched off.
    rig.receiver()->controller->handleTap(incomingCallPush("call_p3"));
    EXPECT_EQ(rig.controller().state().phase, ChatCallPhase::idle);
}

// The module's media hooks open received files only through the platform's opener.
TEST(ChatAttachmentOpeningWiring, ReceivedFilesOpenThroughThePlatformOpener) {
    PushRig rig(false);
    std::shared_ptr<ChatThreadMediaHooks> hooks = rig.container->read(chatThreadMediaHooksProvider);
    // The name tries to climb two folders up. The file must still land inside the private files,
    // in a folder with the attachment prefix.
    EXPECT_TRUE(runTask(hooks->openDownloaded(nullptr, "%PDF", QStringLiteral("../../report.pdf"), QStringLiteral("application/pdf"))));
    // Stops the test when nothing was opened, because first() needs a non-empty list.
    ASSERT_EQ(rig.opener->openedFiles.size(), 1);
    const QString path = rig.opener->openedFiles.first();
    EXPECT_TRUE(rig.files->contains(path));
    EXPECT_TRUE(QFileInfo(path).dir().dirName().startsWith(QStringLiteral("corvel_chat_att_")));
    EXPECT_FALSE(QFileInfo(path).fileName().contains(QLatin1Char('/')));
    // A script is offered for saving, never opened, and that is no failure.
    EXPECT_TRUE(runTask(hooks->openDownloaded(nullptr, "#!/bin/sh\nrm -rf ~", QStringLiteral("setup.sh"), QString())));
    // Still the one PDF from before: the script returned true without reaching the opener.
    EXPECT_EQ(rig.opener->openedFiles.size(), 1);
    rig.opener->systemAccepts = false;
    // A refusal by the system is a failure, unlike the script above, and the exception travels out
    // through runTask.
    EXPECT_THROW(runTask(hooks->openDownloaded(nullptr, "x", QStringLiteral("a.pdf"), QString())), ChatAttachmentException);
}

}  // namespace
