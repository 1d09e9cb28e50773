/*
 * Checks that a held voice recording is thrown away when the microphone is disabled or its button
 * destroyed. The button drives a counting media fake, whose starts, stops and cancels show whether
 * a hold ended in a note or was discarded. Starting, stopping and cancelling are coroutines, so
 * the tests spin the event loop between a gesture and its outcome.
 */
#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

#include <chrono>

#include "app/features/chat/presentation/media/chat_voice_record_button.h"
#include "app/features/chat/presentation/thread/chat_composer.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

// A recorder that counts what it is told; starting can take a while.
class CountingVoiceMedia : public ChatThreadMediaHooks {
public:
    int starts = 0, stops = 0, cancels = 0;
    int startDelayMs = 0;
    QCoro::Task<ChatVoiceRecorderStart> startVoiceRecording() override {
        ++starts;
        // The wait opens a gap in which the hold can end before recording has begun.
        if (startDelayMs) co_await QCoro::sleepFor(std::chrono::milliseconds(startDelayMs));
        co_return ChatVoiceRecorderStart::recording;
    }
    QCoro::Task<std::optional<ChatVoiceNote>> stopVoiceRecording() override {
        ++stops;
        ChatVoiceNote n;
        n.durationMs = 5000;
        co_return n;
    }
    QCoro::Task<> cancelVoiceRecording() override {
        ++cancels;
        co_return;
    }
};

struct VoiceRig {
    std::shared_ptr<CountingVoiceMedia> media = std::make_shared<CountingVoiceMedia>();
    ChatComposer composer;
    // The composer is the parent and so deletes the button; the rig keeps a plain pointer.
    ChatVoiceRecordButton* mic = new ChatVoiceRecordButton(media, &composer);
    int notes = 0;
    VoiceRig() {
        // Both callbacks capture this, so the rig must not be moved or copied once built.
        mic->onNote = [this](ChatVoiceNote) { ++notes; };
        mic->onRecordingChanged = [this](bool on) { composer.setRecording(on); };
        composer.setVoiceControl(mic);
    }
};

}  // namespace

// A send that starts takes the microphone away: the recording is discarded and letting go
// of the press afterwards sends nothing.
TEST(ChatVoiceRecordButton, ASendStartingDiscardsTheRecording) {
    for (const int delay : {0, 80}) {  // recording already, or still starting
        VoiceRig rig;
        rig.media->startDelayMs = delay;
        EXPECT_TRUE(rig.composer.micOffered());
        rig.mic->beginHold();
        // With a delay there is no wait here, so the microphone is disabled while the start is
        // still pending.
        if (!delay) { ASSERT_TRUE(spinUntil([&] { return rig.mic->recording(); })); }
        rig.composer.setVoiceEnabled(false);
        EXPECT_FALSE(rig.composer.micOffered()) << "no microphone while sending";
        rig.mic->endHold(false);
        // The condition is never true, so this spins for the full time: 80 + 60 = 140 ms in the
        // slow case, long enough for the delayed start to finish and be cancelled.
        spinUntil([] { return false; }, delay + 60);
        EXPECT_FALSE(rig.mic->recording());
        EXPECT_EQ(rig.media->cancels, 1) << delay;
        EXPECT_EQ(rig.media->stops, 0) << delay;
        EXPECT_EQ(rig.notes, 0) << delay;
        rig.mic->beginHold();
        EXPECT_EQ(rig.media->starts, 1) << "a disabled microphone does not start";

        rig.composer.setVoiceEnabled(true);
        EXPECT_TRUE(rig.composer.micOffered());
        rig.media->startDelayMs = 0;
        rig.mic->beginHold();
        ASSERT_TRUE(spinUntil([&] { return rig.mic->recording(); }));
        // The same release that sent nothing after the disabling now yields one note.
        rig.mic->endHold(false);
        ASSERT_TRUE(spinUntil([&] { return rig.notes == 1; })) << "after the send, recording works again";
    }
}

TEST(ChatVoiceRecordButton, ClosingTheThreadWhileRecordingDiscardsIt) {
    auto media = std::make_shared<CountingVoiceMedia>();
    // Built without a parent, so the test deletes it itself. The media is held separately and its
    // counters can be read afterwards.
    auto* mic = new ChatVoiceRecordButton(media);
    mic->beginHold();
    ASSERT_TRUE(spinUntil([&] { return mic->recording(); }));
    delete mic;
    // Gives a cancel begun during destruction time to run.
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(media->cancels, 1);
    EXPECT_EQ(media->stops, 0);
}
