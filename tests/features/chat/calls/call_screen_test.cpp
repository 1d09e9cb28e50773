/*
 * Shows the real call screen in a window and checks what it displays while a call rings, connects
 * and ends. CallScreenRig wires the screen and its controller to one container with a fake clock,
 * repository and picture fetcher. Tests change the call through the controller or by clicking
 * buttons, let the event loop settle, then read the face, the status text and the buttons present.
 * Since the clock is fake, call durations and the end display pass by advancing it, not by
 * waiting.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/chat/calls/presentation/chat_call_controller.h"
#include "app/features/chat/calls/presentation/chat_call_screen.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/presentation/media/chat_remote_pictures.h"
#include "tests/features/chat/thread/thread_test_support.h"
#include "tests/support/run_task.h"

namespace {

using test_support::runTask;
using test_support::spinUntil;
using thread_test::FakeChatClock;

class CallScreenPermissions : public ChatCallPermissions {
public:
    QCoro::Task<bool> ensureMicrophone() override { co_return true; }
    QCoro::Task<bool> ensureCamera() override { co_return true; }
};

// Reports the call screen as the current location, so ringing and starting need no navigation
// here.
class CallScreenNavigator : public ChatCallNavigator {
public:
    QString currentLocation() const override { return ChatCallController::kCallLocation; }
    void push(const QString&) override {}
};

// Answers any ringing call it is asked about, as the server would.
class CallScreenRepository : public MockChatCallRepository {
public:
    // Echoes the id it was asked about, so the answered session belongs to the call that was
    // ringing.
    QCoro::Task<ChatCallSession> answerCall(QString callId) override {
        ChatCall c;
        c.id = callId;
        c.conversationId = QStringLiteral("conv_1");
        c.state = ChatCallState::ongoing;
        co_return ChatCallSession{c, ChatCallLivekit{QStringLiteral("wss://media.example"), QStringLiteral("token")}};
    }
    QCoro::Task<ChatCall> declineCall(QString callId) override {
        ChatCall c;
        c.id = callId;
        c.state = ChatCallState::rejected;
        co_return c;
    }
};

// Answers every address with a small picture and remembers what it was asked for.
class CallScreenPictures : public ChatRemotePictureFetcher {
public:
    // Filled as soon as a fetch begins, so it counts requests and not pictures that arrived.
    QStringList asked;
    QCoro::Task<QByteArray> fetch(QString url) override {
        asked << url;
        // The bytes are a genuine PNG encoded in memory, so the screen has something it can
        // decode. The buffer must be open for writing before the image is saved into it.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        co_return out;
    }
};

// Owns everything one screen test needs. Construction order matters: language, container, window,
// then the screen, which is handed the container and the window.
struct CallScreenRig {
    // Member initialisers run before the constructor body, so this holds the locale from before
    // the rig switches it; the destructor puts it back.
    QString language = RuntimeLocalizations::localeCode();
    std::shared_ptr<FakeChatClock> clock = std::make_shared<FakeChatClock>();
    std::shared_ptr<CallScreenPictures> pictures = std::make_shared<CallScreenPictures>();
    std::unique_ptr<di::ProviderContainer> container;
    std::unique_ptr<QWidget> window;
    // A child of window, which deletes it; never delete it here.
    ChatCallScreen* screen = nullptr;
    std::shared_ptr<ChatCallController> controller;

    explicit CallScreenRig(const char* lang = "en") {
        // Set before any widget exists, so the screen builds its texts and direction in the
        // requested language.
        RuntimeLocalizations::use(QString::fromLatin1(lang));
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("https://api.example"), AppEnv::dev, false, false, true)),
            protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
            chatClockProvider.overrideWithValue(std::shared_ptr<ChatClock>(clock)),
            chatCallRepositoryProvider.overrideWithValue(
                std::shared_ptr<ChatCallRepository>(std::make_shared<CallScreenRepository>())),
            chatRemotePictureFetcherProvider.overrideWithValue(std::shared_ptr<ChatRemotePictureFetcher>(pictures)),
            chatCallNavigatorProvider.overrideWithValue(std::shared_ptr<ChatCallNavigator>(std::make_shared<CallScreenNavigator>())),
            chatCallPermissionsProvider.overrideWithValue(
                std::shared_ptr<ChatCallPermissions>(std::make_shared<CallScreenPermissions>()))});
        window = std::make_unique<QWidget>();
        // Child widgets inherit the direction from the window, which is what mirrors the buttons
        // in Arabic.
        window->setLayoutDirection(RuntimeLocalizations::isEnglish() ? Qt::LeftToRight : Qt::RightToLeft);
        di::ProviderScope::attach(window.get(), container.get());
        controller = container->read(chatCallControllerProvider.notifier);
        screen = new ChatCallScreen(*container, window.get());
        window->resize(420, 760);
        screen->resize(420, 760);
        window->show();
    }
    ~CallScreenRig() {
        // The window goes first and takes the screen with it, since the screen was given a
        // reference to the container. The container follows once the rig's controller pointer is
        // dropped, and the language is restored when no widget is left to react.
        window.reset();
        controller.reset();
        container.reset();
        RuntimeLocalizations::use(language);
    }
    void settle() {
        // The condition never holds, so the loop always runs to its limit and gives queued events
        // and coroutines time to finish.
        spinUntil([] { return false; }, 30);
    }
    // Returns null when the screen has no such button, and the tests read that as "not offered".
    // Look a button up again after a phase change, because the set of buttons changes with the
    // phase.
    QToolButton* button(const char* key) const { return screen->findChild<QToolButton*>(QString::fromLatin1(key)); }
    void startOutgoing(ChatCallMedia media = ChatCallMedia::audio, std::optional<QString> picture = std::nullopt) {
        runTask(controller->start(QStringLiteral("conv_1"), media, QStringLiteral("Mona"), picture));
        settle();
    }
    // Hands the call to the controller directly, without a push. The id is fixed, so ringing twice
    // in one test reuses it.
    void ring(ChatCallMedia media) {
        ChatCall c;
        c.id = QStringLiteral("call_in_1");
        c.conversationId = QStringLiteral("conv_1");
        c.media = media;
        c.state = ChatCallState::ringing;
        controller->onIncomingCall(c);
        settle();
    }
    // Needs a current call, since it dereferences state().call; use it after startOutgoing(). It
    // copies that call, changes only its state and feeds it back as an update, so the id still
    // matches.
    void answeredByPeer() {
        ChatCall answered = *controller->state().call;
        answered.state = ChatCallState::ongoing;
        controller->onCallUpdated(answered);
        settle();
    }
};

TEST(ChatCallScreen, EachPhaseShowsItsFaceAndOnlyItsButtons) {
    CallScreenRig rig;
    EXPECT_EQ(rig.screen->face(), ChatCallFace::none);

    rig.startOutgoing();
    EXPECT_EQ(rig.screen->face(), ChatCallFace::outgoing);
    EXPECT_EQ(rig.screen->statusText(), QStringLiteral("Ringing…"));
    EXPECT_TRUE(rig.button("chatCallHangupButton"));
    EXPECT_FALSE(rig.button("chatCallAnswerButton"));
    // Muting belongs to a connected call, so it must not be offered while the other side is still
    // ringing.
    EXPECT_FALSE(rig.button("chatCallMuteButton"));

    rig.answeredByPeer();
    ASSERT_EQ(rig.controller->state().phase, ChatCallPhase::inCall);
    EXPECT_EQ(rig.screen->face(), ChatCallFace::inCall);
    EXPECT_TRUE(rig.button("chatCallMuteButton"));
    EXPECT_TRUE(rig.button("chatCallSpeakerButton"));
    EXPECT_FALSE(rig.button("chatCallCameraButton")) << "a voice call has no camera switch";

    // Ending from the call: the end text on the in-call face, no controls, idle 3 s later.
    QTest::mouseClick(rig.button("chatCallHangupButton"), Qt::LeftButton);
    rig.settle();
    EXPECT_EQ(rig.controller->state().phase, ChatCallPhase::ended);
    // The phase has moved on to ended, yet the face stays, so the user reads the result where the
    // call took place.
    EXPECT_EQ(rig.screen->face(), ChatCallFace::inCall);
    EXPECT_EQ(rig.screen->statusText(), QStringLiteral("Call ended"));
    EXPECT_FALSE(rig.button("chatCallHangupButton"));
    EXPECT_FALSE(rig.button("chatCallMuteButton"));
    // Moves the fake clock by exactly the display time; the settle after it lets the screen
    // follow.
    rig.clock->advance(ChatCallController::kEndDisplayMs);
    rig.settle();
    EXPECT_EQ(rig.screen->face(), ChatCallFace::none);
}

TEST(ChatCallScreen, IncomingFaceAnswersAndDeclines) {
    CallScreenRig rig;
    rig.ring(ChatCallMedia::video);
    EXPECT_EQ(rig.screen->face(), ChatCallFace::incoming);
    EXPECT_EQ(rig.screen->statusText(), QStringLiteral("Incoming video call"));
    // Asserted and not merely expected, because the clicks below need real buttons.
    ASSERT_TRUE(rig.button("chatCallDeclineButton"));
    ASSERT_TRUE(rig.button("chatCallAnswerButton"));
    EXPECT_FALSE(rig.button("chatCallHangupButton"));

    QTest::mouseClick(rig.button("chatCallDeclineButton"), Qt::LeftButton);
    rig.settle();
    EXPECT_EQ(rig.screen->face(), ChatCallFace::incoming) << "the end shows on the face it happened on";
    EXPECT_EQ(rig.screen->statusText(), QStringLiteral("Call declined"));
    EXPECT_FALSE(rig.button("chatCallAnswerButton"));

    // The declined call has to leave the screen before the next one can ring; ring() settles by
    // itself afterwards.
    rig.clock->advance(ChatCallController::kEndDisplayMs);
    rig.ring(ChatCallMedia::audio);
    EXPECT_EQ(rig.screen->statusText(), QStringLiteral("Incoming call"));
    QTest::mouseClick(rig.button("chatCallAnswerButton"), Qt::LeftButton);
    // Answering runs through coroutines after the click, so the phase is polled instead of read at
    // once.
    ASSERT_TRUE(spinUntil([&] { return rig.controller->state().phase == ChatCallPhase::inCall; }));
    rig.settle();
    EXPECT_EQ(rig.screen->face(), ChatCallFace::inCall);
}

TEST(ChatCallScreen, TheTimerCountsFromTheConnectionAndTicks) {
    CallScreenRig rig;
    rig.startOutgoing();
    rig.answeredByPeer();
    // The fake clock has not moved since the call connected, so no time has passed.
    EXPECT_EQ(rig.screen->statusText(), QStringLiteral("00:00"));
    // 65,000 ms is one minute and five seconds, hence 01:05 below.
    rig.clock->advance(65'000);
    // Every change of the call redraws the face with the time so far.
    runTask(rig.controller->toggleMute());
    rig.settle();
    EXPECT_EQ(rig.screen->statusText(), QStringLiteral("01:05"));
    EXPECT_EQ(rig.button("chatCallMuteButton")->accessibleName(), QStringLiteral("Unmute"));
    // And it ticks on its own once a second.
    rig.clock->advance(3'600'000 - 65'000);
    // The two advances add up to 3,600,000 ms, exactly one hour, where the text gains an hours
    // field. Nothing touches the call this time, so only the screen's own tick can bring the new
    // text, and the limit leaves room for more than one tick.
    EXPECT_TRUE(spinUntil([&] { return rig.screen->statusText() == QStringLiteral("01:00:00"); }, 2500));
}

// The decline button sits on the reading start, the answer button on the end, in both
// languages; the timer reads left to right in both.
TEST(ChatCallScreen, ButtonsFollowTheReadingDirection) {
    for (const char* lang : {"en", "ar"}) {
        SCOPED_TRACE(lang);
        // A fresh rig for each language; its destructor restores the previous locale before the
        // next round.
        CallScreenRig rig(lang);
        rig.ring(ChatCallMedia::audio);
        QToolButton* decline = rig.button("chatCallDeclineButton");
        QToolButton* answer = rig.button("chatCallAnswerButton");
        ASSERT_TRUE(decline && answer);
        // Both corners are mapped to window coordinates, so they compare correctly even if the
        // buttons sit in different parents.
        const int declineX = decline->mapTo(rig.window.get(), QPoint()).x();
        const int answerX = answer->mapTo(rig.window.get(), QPoint()).x();
        // English puts decline at the smaller x; Arabic mirrors the row, so the comparison turns
        // round.
        if (QString::fromLatin1(lang) == u"en") EXPECT_LT(declineX, answerX);
        else EXPECT_GT(declineX, answerX);
        EXPECT_EQ(rig.screen->statusText(), QString::fromLatin1(lang) == u"en" ? QStringLiteral("Incoming call")
                                                                                : QStringLiteral("مكالمة واردة"));
        QTest::mouseClick(answer, Qt::LeftButton);
        ASSERT_TRUE(spinUntil([&] { return rig.controller->state().phase == ChatCallPhase::inCall; }));
        rig.settle();
        auto* timer = rig.screen->findChild<QLabel*>(QStringLiteral("chatCallTimer"));
        ASSERT_TRUE(timer);
        // The label keeps its own direction even inside the right-to-left window.
        EXPECT_EQ(timer->layoutDirection(), Qt::LeftToRight);
        EXPECT_EQ(rig.screen->statusText(), QStringLiteral("00:00"));
    }
}

TEST(ChatCallScreen, ThePeerPictureComesFromHttpsAddressesOnly) {
    struct Case {
        std::optional<QString> address;
        bool shown;
    };
    // Only the first address may be fetched; plain http, a local file and a missing address must
    // all fall back to the symbol.
    const std::vector<Case> cases{{QStringLiteral("https://cdn.example/mona.png"), true},
                                  {QStringLiteral("http://cdn.example/mona.png"), false},
                                  {QStringLiteral("file:///etc/passwd"), false},
                                  {std::nullopt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.value_or(QStringLiteral("(none)")).toStdString());
        CallScreenRig rig;
        rig.startOutgoing(ChatCallMedia::audio, c.address);
        QLabel* avatar = nullptr;
        // The condition also stores the avatar it finds, so the pointer is ready for the checks
        // after the wait. A case with a picture ends early and can afford the long limit; the
        // others always use up theirs, so it is kept short.
        spinUntil([&] {
            avatar = rig.screen->findChild<QLabel*>(QStringLiteral("chatCallPeerAvatar"));
            return avatar && avatar->property("hasPicture").toBool();
        }, c.shown ? 2000 : 100);
        ASSERT_TRUE(avatar);
        EXPECT_EQ(avatar->property("hasPicture").toBool(), c.shown);
        // Zero requests shows that a rejected address is stopped before the fetcher, not just
        // hidden afterwards.
        EXPECT_EQ(rig.pictures->asked.size(), c.shown ? 1 : 0) << "nothing but https is fetched";
        EXPECT_EQ(avatar->text().isEmpty(), c.shown) << "the person symbol stands in otherwise";
    }
}

}  // namespace
