/*
 * Drives the call controller through whole calls against scripted doubles and checks the resulting
 * phase, end reason code and server requests. CallRig wires a controller to doubles that it also
 * keeps itself, so a test changes a double's field or moves the fake clock, then reads the
 * controller's state. The ring limit and the end display are reached by advancing that clock, not
 * by waiting. Most steps run a coroutine to its end with runTask; the dialing test instead needs
 * the event loop, because its hang-up must arrive while the start is still held. The remaining
 * tests cover duration and label texts and the call log's load states.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/chat/calls/presentation/chat_call_controller.h"
#include "app/features/chat/calls/presentation/chat_call_labels.h"
#include "app/features/chat/calls/presentation/chat_call_log.h"
#include "tests/features/chat/thread/thread_test_support.h"
#include "tests/support/run_task.h"

namespace {

using test_support::runTask;
using thread_test::FakeChatClock;

// The call API as the test scripts it: start may be held until the test releases it.
class ScriptedCallRepository : public MockChatCallRepository {
public:
    // While this is set, startCall waits in spinUntil, so something that runs during that wait,
    // such as a timer callback, has to set released.
    bool holdStart = false;
    bool released = false;
    // Ids in the order the controller hung them up; the size shows that a call was not hung up
    // twice.
    std::vector<QString> hangups;
    // When set, fetchCall answers with this record whatever id it is asked for; when empty, the
    // base mock answers.
    std::optional<ChatCall> fetched;
    // The start itself still succeeds, so the call exists under its id but its session carries no
    // livekit part.
    bool noCredentials = false;

    QCoro::Task<ChatCallSession> startCall(QString conversationId, ChatCallMedia media) override {
        ++starts;
        // This blocks inside the coroutine rather than suspending it, so the caller of start gets
        // control back only after the wait. A test has to queue its next action before it calls
        // start.
        if (holdStart) test_support::spinUntil([this] { return released; });
        auto t = MockChatCallRepository::startCall(conversationId, media);
        ChatCallSession s = co_await std::move(t);
        if (noCredentials) s.livekit.reset();
        co_return s;
    }
    // Answers with a default record and does not reach the base mock, so what a test sees after a
    // hang-up comes from the controller and not from this reply.
    QCoro::Task<ChatCall> hangupCall(QString callId) override {
        hangups.push_back(callId);
        co_return ChatCall();
    }
    QCoro::Task<ChatCall> fetchCall(QString callId) override {
        if (fetched) co_return ChatCall(*fetched);
        auto t = MockChatCallRepository::fetchCall(callId);
        co_return co_await std::move(t);
    }
    // Counted before any wait, so a held start is included, and zero proves that a refusal came
    // before the request.
    int starts = 0;
};

// The flags are read when the controller asks, so one rig can be denied on one start and granted
// on the next.
class GrantPermissions : public ChatCallPermissions {
public:
    bool mic = true, camera = true;
    QCoro::Task<bool> ensureMicrophone() override { co_return mic; }
    QCoro::Task<bool> ensureCamera() override { co_return camera; }
};

// A push also becomes the current location, so the controller finds itself on the pushed route
// afterwards. Nothing here moves the location back.
class RecordingNavigator : public ChatCallNavigator {
public:
    QString location;
    int pushes = 0;
    QString currentLocation() const override { return location; }
    void push(const QString& l) override {
        ++pushes;
        location = l;
    }
};

// The controller is declared last and so destroyed first, while the rig still holds the doubles it
// uses.
struct CallRig {
    std::shared_ptr<ScriptedCallRepository> repo = std::make_shared<ScriptedCallRepository>();
    std::shared_ptr<GrantPermissions> permissions = std::make_shared<GrantPermissions>();
    std::shared_ptr<RecordingNavigator> navigator = std::make_shared<RecordingNavigator>();
    std::shared_ptr<FakeChatClock> clock = std::make_shared<FakeChatClock>();
    std::shared_ptr<ChatCallMediaSessionFactory> media = std::make_shared<InertChatCallMediaSessionFactory>();
    std::unique_ptr<ChatCallController> controller;

    explicit CallRig(bool enabled = true) {
        ChatCallControllerDeps d;
        d.enabled = enabled;
        d.calls = repo;
        d.mediaFactory = media;
        d.permissions = permissions;
        d.navigator = navigator;
        d.clock = clock;
        controller = std::make_unique<ChatCallController>(std::move(d));
    }
    const ActiveCallState& state() const { return controller->state(); }
    // Returns the refusal's code, or an empty string when start threw no ChatCallException. Empty
    // does not mean the call is alive: with noCredentials set, start returns normally and the
    // state is already ended. Other exceptions pass through and fail the test.
    QString startFails(ChatCallMedia media = ChatCallMedia::audio) {
        try {
            runTask(controller->start(QStringLiteral("conv_1"), media, QStringLiteral("Mona")));
        } catch (const ChatCallException& e) {
            return e.code();
        }
        return QString();
    }
};

ChatCall callRecord(const char* id, ChatCallState state, ChatCallMedia media = ChatCallMedia::audio) {
    ChatCall c;
    c.id = QString::fromLatin1(id);
    c.conversationId = QStringLiteral("conv_1");
    c.media = media;
    c.state = state;
    return c;
}

// One rig passes through the refusals in turn, so each later step relies on the earlier ones
// having left the phase idle.
TEST(ChatCallController, StartIsRefusedWithoutChangingTheState) {
    CallRig off(false);
    EXPECT_EQ(off.startFails(), QStringLiteral("call_unavailable"));
    // With calls switched off, an incoming ringing record is ignored too, not just an outgoing
    // start.
    off.controller->onIncomingCall(callRecord("in_1", ChatCallState::ringing));
    EXPECT_EQ(off.state().phase, ChatCallPhase::idle);

    CallRig rig;
    rig.permissions->mic = false;
    EXPECT_EQ(rig.startFails(), QStringLiteral("call_mic_permission_denied"));
    rig.permissions->mic = true;
    rig.permissions->camera = false;
    EXPECT_EQ(rig.startFails(ChatCallMedia::video), QStringLiteral("call_camera_permission_denied"));
    EXPECT_EQ(rig.repo->starts, 0) << "no request before the permissions";
    EXPECT_EQ(rig.state().phase, ChatCallPhase::idle);

    // The camera flag is still false here, yet the audio start succeeds: the camera is asked about
    // for video only.
    EXPECT_EQ(rig.startFails(), QString());
    EXPECT_EQ(rig.state().phase, ChatCallPhase::ringingOutgoing);
    EXPECT_EQ(rig.navigator->pushes, 1);
    EXPECT_EQ(rig.startFails(), QStringLiteral("call_busy"));
    // A hang-up leads to the ended phase, not straight to idle, and ended counts as busy just as
    // ringing does.
    runTask(rig.controller->hangup());
    ASSERT_EQ(rig.state().phase, ChatCallPhase::ended);
    EXPECT_EQ(rig.startFails(), QStringLiteral("call_busy")) << "still showing its end";
    EXPECT_EQ(*rig.state().endedReasonCode, QStringLiteral("call_cancelled"));
}

// The server's reply brings the call id only after the user has hung up. The controller must stay
// ended and still use that late id for a hang-up, or the server would keep a call nobody is in.
TEST(ChatCallController, HangingUpWhileDialingHangsTheLateCallUpOnTheServer) {
    CallRig rig;
    rig.repo->holdStart = true;
    bool sawDialing = false;
    // The hang-up comes while the start request is under way, as a click would.
    QTimer::singleShot(0, [&] {
        // Captured inside the callback, because the phase has moved on to ended by the time the
        // test body continues.
        sawDialing = rig.state().phase == ChatCallPhase::dialing;
        // A QCoro task starts running at once, so hangup gets as far as its first suspension
        // before released lets the start reply through.
        auto t = rig.controller->hangup();
        Q_UNUSED(t);
        rig.repo->released = true;
    });
    // The handle exposes done and error, so the test can bound its wait and check that hanging up
    // is not reported as a failed start.
    auto started = test_support::startTask(rig.controller->start(QStringLiteral("conv_1"), ChatCallMedia::audio, QString()));
    ASSERT_TRUE(test_support::spinUntil([&] { return started->done; }));
    EXPECT_TRUE(sawDialing);
    EXPECT_FALSE(started->error);
    EXPECT_EQ(rig.state().phase, ChatCallPhase::ended);
    EXPECT_EQ(*rig.state().endedReasonCode, QStringLiteral("call_cancelled"));
    ASSERT_EQ(rig.repo->hangups.size(), 1u);
    EXPECT_EQ(rig.repo->hangups[0], QStringLiteral("call_mock_1"));
}

TEST(ChatCallController, RingLimitEndsTheCallAndTheServersStateWins) {
    CallRig rig;
    ASSERT_EQ(rig.startFails(), QString());
    // Stopping one millisecond short and then adding one pins the limit: the call still rings at
    // kRingLimitMs - 1 and is over at exactly kRingLimitMs.
    rig.clock->advance(ChatCallController::kRingLimitMs - 1);
    EXPECT_EQ(rig.state().phase, ChatCallPhase::ringingOutgoing);
    ChatCall declined = callRecord("call_mock_1", ChatCallState::rejected);
    // The record must be in place before the last millisecond passes, since the fetch happens
    // within that advance.
    rig.repo->fetched = declined;
    rig.clock->advance(1);
    ASSERT_EQ(rig.state().phase, ChatCallPhase::ended);
    EXPECT_EQ(*rig.state().endedReasonCode, QStringLiteral("call_declined")) << "the fetched record turns no-answer into declined";
    rig.clock->advance(ChatCallController::kEndDisplayMs);
    EXPECT_EQ(rig.state().phase, ChatCallPhase::idle);

    rig.controller->onIncomingCall(callRecord("in_1", ChatCallState::ringing));
    rig.repo->fetched.reset();
    // The same timeout gives a different code by direction: an unanswered incoming call ends as
    // call_missed.
    rig.clock->advance(ChatCallController::kRingLimitMs);
    EXPECT_EQ(*rig.state().endedReasonCode, QStringLiteral("call_missed"));
}

TEST(ChatCallController, AnUpdateConnectsAnsweredCallsAndEndsTerminalOnes) {
    CallRig rig;
    ASSERT_EQ(rig.startFails(), QString());
    // Copied from the state so that the update carries the id the controller is tracking; updates
    // are matched by id.
    ChatCall call = *rig.state().call;
    call.state = ChatCallState::ongoing;
    rig.controller->onCallUpdated(callRecord("other", ChatCallState::ended));
    EXPECT_EQ(rig.state().phase, ChatCallPhase::ringingOutgoing) << "another call's update";
    rig.controller->onCallUpdated(call);
    ASSERT_EQ(rig.state().phase, ChatCallPhase::inCall) << "the inert leg is already up";
    ASSERT_TRUE(rig.state().connectedAt);
    // A ring timer left running would end an answered call once the ring limit passed.
    EXPECT_FALSE(rig.controller->ringTimerActive());
    runTask(rig.controller->hangup());
    EXPECT_EQ(*rig.state().endedReasonCode, QStringLiteral("call_ended"));

    // The end display has to run out first, or the next incoming call would be kept waiting
    // instead of ringing.
    rig.clock->advance(ChatCallController::kEndDisplayMs);
    rig.controller->onIncomingCall(callRecord("in_2", ChatCallState::ringing));
    rig.controller->onIncomingCall(callRecord("in_2", ChatCallState::ringing));  // push and realtime
    EXPECT_EQ(rig.navigator->location, ChatCallController::kCallLocation);
    rig.controller->onCallUpdated(callRecord("in_2", ChatCallState::cancelled));
    EXPECT_EQ(*rig.state().endedReasonCode, QStringLiteral("call_cancelled"));
}

// A new call ringing during the end display is shown after the reset; the ended call itself is not.
TEST(ChatCallController, ACallArrivingDuringTheEndDisplayRingsAfterTheReset) {
    CallRig rig;
    rig.controller->onIncomingCall(callRecord("in_1", ChatCallState::ringing));
    runTask(rig.controller->decline());
    ASSERT_EQ(rig.state().phase, ChatCallPhase::ended);
    rig.controller->onIncomingCall(callRecord("in_1", ChatCallState::ringing));  // a late duplicate
    EXPECT_FALSE(rig.controller->pendingIncoming());
    rig.controller->onIncomingCall(callRecord("in_2", ChatCallState::ringing, ChatCallMedia::video));
    EXPECT_EQ(rig.state().phase, ChatCallPhase::ended);
    // The reset happens within this advance and takes up the waiting call, so the phase is ringing
    // afterwards, not idle.
    rig.clock->advance(ChatCallController::kEndDisplayMs);
    ASSERT_EQ(rig.state().phase, ChatCallPhase::ringingIncoming);
    EXPECT_EQ(rig.state().call->id, QStringLiteral("in_2"));
    EXPECT_TRUE(rig.state().cameraOn);

    // one that the caller cancels while it waits never rings
    runTask(rig.controller->decline());
    rig.controller->onIncomingCall(callRecord("in_3", ChatCallState::ringing));
    // The update names the waiting call, not the one being shown as ended, so it has to be matched
    // against the pending call as well; otherwise in_3 would ring after the reset.
    rig.controller->onCallUpdated(callRecord("in_3", ChatCallState::cancelled));
    rig.clock->advance(ChatCallController::kEndDisplayMs);
    EXPECT_EQ(rig.state().phase, ChatCallPhase::idle);
}

// In both cases start returns normally and the failure shows only in the state, as an end reason.
TEST(ChatCallController, MediaLegFailuresEndTheCallAndHangUp) {
    CallRig rig;
    rig.repo->noCredentials = true;
    ASSERT_EQ(rig.startFails(), QString());
    EXPECT_EQ(*rig.state().endedReasonCode, QStringLiteral("call_not_configured"));
    // The server already has the call when the credentials turn out to be missing, so it must be
    // told to end it.
    EXPECT_EQ(rig.repo->hangups.size(), 1u);

    CallRig unavailable;
    // Built by hand because CallRig fixes its media factory; the rig only lends its doubles, and
    // this controller gets no navigator.
    ChatCallControllerDeps d;
    d.enabled = true;
    d.calls = unavailable.repo;
    d.mediaFactory = std::make_shared<UnavailableChatCallMediaSessionFactory>();
    d.permissions = unavailable.permissions;
    d.clock = unavailable.clock;
    ChatCallController c(std::move(d));
    runTask(c.start(QStringLiteral("conv_1"), ChatCallMedia::video, QString()));
    EXPECT_EQ(c.state().phase, ChatCallPhase::ended);
    EXPECT_EQ(*c.state().endedReasonCode, QStringLiteral("call_media_failed"));
    EXPECT_EQ(c.mediaSession(), nullptr);
}

TEST(ChatCallController, TogglesFollowTheCallsMedia) {
    CallRig rig;
    ASSERT_EQ(rig.startFails(), QString());
    // Taken before the toggle, so an equal value afterwards shows that an ignored toggle announces
    // no media change.
    const int revision = rig.state().mediaRevision;
    runTask(rig.controller->toggleCamera());
    EXPECT_FALSE(rig.state().cameraOn) << "an audio call has no camera";
    EXPECT_EQ(rig.state().mediaRevision, revision);
    runTask(rig.controller->toggleMute());
    runTask(rig.controller->toggleSpeaker());
    EXPECT_TRUE(rig.state().micMuted);
    EXPECT_TRUE(rig.state().speakerOn);
}

TEST(ChatCallLabels, DurationsAndCodes) {
    // The language is global state, so the test picks English for its expected texts and switches
    // to Arabic at the end. It uses EXPECT throughout, so a failed check does not skip that last
    // switch.
    RuntimeLocalizations::use(QStringLiteral("en"));
    // The screen form pads its first part to two digits; the log form does not, and is empty for
    // zero or less.
    struct Row {
        qint64 seconds;
        const char* screen;
        const char* log;
    };
    // For example, 3725 is 3600 + 2 * 60 + 5, so 01:02:05 on screen and 1:02:05 in the log. 3599
    // is the last value without an hours part, and 360000 shows that hours may grow past two
    // digits.
    for (const Row& r : {Row{-5, "00:00", ""}, Row{0, "00:00", ""}, Row{65, "01:05", "1:05"}, Row{3599, "59:59", "59:59"},
                         Row{3600, "01:00:00", "1:00:00"}, Row{3725, "01:02:05", "1:02:05"}, Row{360000, "100:00:00", "100:00:00"}}) {
        EXPECT_EQ(formatCallDuration(r.seconds), QString::fromLatin1(r.screen)) << r.seconds;
        EXPECT_EQ(chatCallLogDurationLabel(r.seconds), QString::fromLatin1(r.log)) << r.seconds;
    }
    EXPECT_EQ(chatCallErrorLabel(QStringLiteral("call_rejected")), QStringLiteral("Couldn't place the call, please try again"));
    EXPECT_EQ(chatCallErrorLabel(QStringLiteral("call_media_failed")),
              QStringLiteral("The calling service isn't available right now, try again later"));
    const auto missedIn = chatCallLogDirection(ChatCallState::missed, ChatCallLogDirection::incoming);
    EXPECT_EQ(missedIn.label, QStringLiteral("Missed"));
    EXPECT_TRUE(missedIn.subtitleNegative);
    EXPECT_EQ(chatCallLogDirection(ChatCallState::missed, ChatCallLogDirection::outgoing).label, QStringLiteral("No answer"));
    EXPECT_EQ(chatCallLogDirection(ChatCallState::ended, ChatCallLogDirection::outgoing).label, QStringLiteral("Outgoing"));
    ChatCallLogEntry unnamed;
    unnamed.media = ChatCallMedia::video;
    EXPECT_EQ(chatCallLogTitle(unnamed), QStringLiteral("Video call"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// The log's states: a failed refresh of a loaded log is silent; "call_unavailable" has its own panel.
class FlakyLogRepository : public MockChatCallRepository {
public:
    // The throw happens inside the coroutine, so the controller meets it when it awaits the task,
    // not when it calls listLog.
    std::optional<QString> failWith;
    QCoro::Task<std::vector<ChatCallLogEntry>> listLog() override {
        if (failWith) throw ChatCallException(*failWith);
        auto t = MockChatCallRepository::listLog();
        co_return co_await std::move(t);
    }
};

// The order matters: both failures come first, while nothing is loaded, and the last one comes
// when there are three entries to keep.
TEST(ChatCallLogController, LoadStates) {
    auto repo = std::make_shared<FlakyLogRepository>();
    ChatCallLogController c(repo);
    repo->failWith = QStringLiteral("call_unavailable");
    runTask(c.load());
    EXPECT_EQ(c.state().status, ChatCallLogStatus::unavailable);
    repo->failWith = QStringLiteral("call_network_error");
    runTask(c.load());
    EXPECT_EQ(c.state().status, ChatCallLogStatus::error);
    repo->failWith.reset();
    runTask(c.refresh());
    ASSERT_EQ(c.state().status, ChatCallLogStatus::loaded);
    EXPECT_EQ(c.state().entries.size(), 3u);
    // The same code led to the error status earlier; with entries loaded, it changes neither the
    // status nor the list.
    repo->failWith = QStringLiteral("call_network_error");
    runTask(c.refresh());
    EXPECT_EQ(c.state().status, ChatCallLogStatus::loaded);
    EXPECT_EQ(c.state().entries.size(), 3u);
}

}  // namespace
