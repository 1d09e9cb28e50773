/*
 * Checks recording and playback of voice notes against fake devices, so no microphone or speaker
 * is needed. The recorder tests share a rig with a settable clock, a temporary private directory
 * and a fake device, and they judge each start, stop and cancel by the note returned and the files
 * left on disk. The player tests feed the service hand-controlled or failing URL loaders and watch
 * its playback state next to the device's call counters. The last test checks the pure mapping
 * from playback state to the label, progress and enabled flag.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/core/network/async_completion.h"
#include "app/features/chat/presentation/media/chat_attachment_images.h"
#include "app/features/chat/presentation/media/chat_audio_player.h"
#include "app/features/chat/presentation/media/chat_voice_recorder.h"
#include "support/run_task.h"

using test_support::runTask;

namespace {

// Writes what it "records" into the path it was given.
class FakeRecorderDevice : public ChatAudioRecorderDevice {
public:
    bool permission = true;
    bool failStart = false;
    bool failStop = false;
    QByteArray recorded = "AAC-BYTES";
    // Set only by a start that succeeds and emptied by stop, so stopping an idle device writes
    // nothing and returns no path.
    std::optional<QString> path;
    int cancels = 0;

    QCoro::Task<bool> hasPermission() override { co_return permission; }
    ChatRecordingFormat format() const override { return {}; }
    QCoro::Task<> start(QString p, ChatRecordingConfig config) override {
        EXPECT_EQ(config.bitRate, 128000);
        EXPECT_EQ(config.sampleRate, 44100);
        EXPECT_EQ(config.channels, 1);
        // Throws before the path is stored, so a failed start leaves this device idle.
        if (failStart) throw std::runtime_error("no device");
        path = p;
        co_return;
    }
    QCoro::Task<std::optional<QString>> stop() override {
        // Throws before anything is written, so the target file gets none of the recorded bytes.
        if (failStop) throw std::runtime_error("stop failed");
        if (path) {
            QFile f(*path);
            if (f.open(QIODevice::WriteOnly)) f.write(recorded);
        }
        // Hands the path out once and clears it in the same step; a second stop returns nullopt.
        co_return std::exchange(path, std::nullopt);
    }
    QCoro::Task<> cancel() override {
        ++cancels;
        co_return;
    }
};

// The recorder's clock lambda captures this, so a rig must stay where it was built. Members
// initialise in declaration order: the directory comes before the files in it, and files and
// device come before the recorder that takes them.
struct RecorderRig {
    QTemporaryDir dir;
    std::shared_ptr<platform::PrivateFiles> files = std::make_shared<platform::PrivateFiles>(dir.path() + QStringLiteral("/p"));
    std::shared_ptr<FakeRecorderDevice> device = std::make_shared<FakeRecorderDevice>();
    // Microseconds, while notes count in milliseconds: this value divided by 1000 gives the
    // 1700000000000 expected in the note's filename.
    qint64 nowUs = 1'700'000'000'000'000;
    RecordChatVoiceRecorder recorder{device, files, [this] { return nowUs; }};

    // Counts files exactly one directory below the private root; a file lying directly in the root
    // would not be counted.
    int filesLeft() const {
        int n = 0;
        QDir root(files->rootPathUnchecked());
        for (const QFileInfo& d : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            n += int(QDir(d.filePath()).entryList(QDir::Files).size());
        return n;
    }
};

}  // namespace

TEST(ChatVoiceRecorder, ANoteCarriesItsDurationAndLeavesNoFile) {
    RecorderRig rig;
    ASSERT_EQ(runTask(rig.recorder.start()), ChatVoiceRecorderStart::recording);
    ASSERT_TRUE(rig.recorder.notedPath().has_value());
    const QFileInfo path(*rig.recorder.notedPath());
    EXPECT_TRUE(path.fileName().startsWith(QStringLiteral("corvel_voice_")));
    EXPECT_TRUE(rig.files->contains(path.filePath()));
    // Masks out the read bits for group and others and expects neither to be set. The write bits
    // are not part of this check.
    EXPECT_EQ(path.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    // Moves the clock 1,400,999 µs ahead. The expected 1400 ms shows that the rest is cut off, as
    // rounding would give 1401.
    rig.nowUs += 1'400'999;
    const auto note = runTask(rig.recorder.stop());
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(note->durationMs, 1400);
    // The name carries the time of the start. Taken at stop, it would end in 1400 instead of 0000.
    EXPECT_EQ(note->filename, QStringLiteral("voice_1700000000000.m4a"));
    EXPECT_EQ(note->mime, QStringLiteral("audio/mp4"));
    EXPECT_EQ(note->bytes, QByteArray("AAC-BYTES"));
    // The static call asks the file system again, whereas the QFileInfo object above may answer
    // from what it cached while the file existed.
    EXPECT_FALSE(QFileInfo::exists(path.filePath()));
    EXPECT_EQ(rig.filesLeft(), 0);
}

TEST(ChatVoiceRecorder, CleansUpOnRefusalCancelFailureAndEmptyRecordings) {
    {
        RecorderRig rig;
        rig.device->permission = false;  // no microphone on this desktop
        EXPECT_EQ(runTask(rig.recorder.start()), ChatVoiceRecorderStart::permissionDenied);
        EXPECT_FALSE(rig.recorder.notedPath());
        EXPECT_EQ(rig.filesLeft(), 0);
        EXPECT_FALSE(runTask(rig.recorder.stop()).has_value());  // stop without a start
    }
    {
        RecorderRig rig;
        ASSERT_EQ(runTask(rig.recorder.start()), ChatVoiceRecorderStart::recording);
        const QString path = *rig.recorder.notedPath();
        runTask(rig.recorder.cancel());
        EXPECT_EQ(rig.device->cancels, 1);
        EXPECT_FALSE(QFileInfo::exists(path));
        // The fake keeps its path when cancelled, so a stop that reached it would still return
        // one. The missing note therefore comes from the recorder's own state.
        EXPECT_FALSE(runTask(rig.recorder.stop()).has_value());
    }
    {
        RecorderRig rig;
        rig.device->failStart = true;
        EXPECT_EQ(runTask(rig.recorder.start()), ChatVoiceRecorderStart::failed);
        EXPECT_FALSE(rig.recorder.notedPath());
        EXPECT_EQ(rig.filesLeft(), 0);
    }
    {
        // The device failed to stop: the noted file is read; empty means no note, and it goes.
        RecorderRig rig;
        ASSERT_EQ(runTask(rig.recorder.start()), ChatVoiceRecorderStart::recording);
        // Set after the start so that only the stop fails.
        rig.device->failStop = true;
        EXPECT_FALSE(runTask(rig.recorder.stop()).has_value());
        EXPECT_EQ(rig.filesLeft(), 0);
    }
}

namespace {

class FakePlayerDevice : public ChatAudioPlayerDevice {
public:
    QList<QUrl> sources;
    int plays = 0, stops = 0, seeks = 0;
    // Raised by finish and lowered by play. The service can read it through completed to tell an
    // ended item from a paused one.
    bool done = false;
    bool failSource = false;
    QCoro::Task<> setSource(QUrl url) override {
        if (failSource) throw std::runtime_error("bad source");
        sources.append(url);
        co_return;
    }
    void play() override {
        ++plays;
        done = false;
        // Reports the new state from inside the call, so a test sees the change as soon as play
        // returns. The callback may be unset, hence the check.
        if (onState) onState(true, false);
    }
    void pause() override {
        if (onState) onState(false, false);
    }
    void stop() override { ++stops; }
    void seekToStart() override { ++seeks; }
    bool completed() const override { return done; }
    // Plays the part of a track reaching its end. The flag is set before the callback runs, so a
    // listener that asks completed at once gets true.
    void finish() {
        done = true;
        if (onState) onState(false, true);
    }
};

// A URL loader the test answers by hand.
struct ManualUrl {
    net::SharedCompletion<QUrl> done;
    ChatAudioPlayerService::UrlLoader loader() {
        auto d = done;
        return [d]() -> QCoro::Task<QUrl> { return ManualUrl::wait(d); };
    }
    // Takes the completion by value so that it lives in the coroutine frame. A capturing lambda
    // written as a coroutine would depend on its closure still existing when the answer comes.
    static QCoro::Task<QUrl> wait(net::SharedCompletion<QUrl> d) { co_return co_await d.wait(); }
};

QCoro::Task<QUrl> playerFixedUrl(QUrl url) { co_return url; }
// The co_return after the throw is never reached, but it makes this a coroutine, so the exception
// travels in the task and appears when that is awaited. The counter shows how often the loader was
// asked.
QCoro::Task<QUrl> playerFailingUrl(int* calls) {
    ++*calls;
    throw std::runtime_error("no url");
    co_return QUrl();
}

}  // namespace

TEST(ChatAudioPlayer, StartingOneNoteStopsAnotherAndLateAnswersAreDropped) {
    auto device = std::make_shared<FakePlayerDevice>();
    auto service = std::make_shared<ChatAudioPlayerService>([device] { return device; });
    ManualUrl a;
    // Held without being awaited, because its URL is still open. The checks below need the item to
    // be active and loading before any address is known.
    auto playA = service->play(QStringLiteral("A"), a.loader());
    EXPECT_TRUE(service->playback().isActive(QStringLiteral("A")));
    EXPECT_TRUE(service->playback().loading);
    EXPECT_EQ(service->requestCount(), 1);
    const QUrl bUrl(QStringLiteral("https://files.example/b"));
    runTask(service->play(QStringLiteral("B"), [bUrl] { return playerFixedUrl(bUrl); }));
    EXPECT_EQ(service->requestCount(), 2);
    EXPECT_TRUE(service->playback().isActive(QStringLiteral("B")));
    EXPECT_TRUE(service->playback().playing);
    EXPECT_GE(device->stops, 2);  // each new item stops the one before
    // A's address arrives late: ignored.
    a.done.complete(QUrl(QStringLiteral("https://files.example/a")));
    // Runs A's play to its end first, so that anything it might still do to the device has
    // happened before the sources are compared.
    runTask(std::move(playA));
    EXPECT_EQ(device->sources, QList<QUrl>{bUrl});
    EXPECT_TRUE(service->playback().isActive(QStringLiteral("B")));
    // After the end the same item restarts from zero.
    device->finish();
    EXPECT_FALSE(service->playback().playing);
    EXPECT_EQ(service->playback().position.count(), 0);
    EXPECT_TRUE(service->playback().isActive(QStringLiteral("B")));
    runTask(service->play(QStringLiteral("B"), [bUrl] { return playerFixedUrl(bUrl); }));
    // The device had completed, so this play rewinds once and reuses the source already set.
    EXPECT_EQ(device->seeks, 1);
    EXPECT_EQ(service->requestCount(), 2);  // no new request for the same item
    EXPECT_TRUE(service->playback().playing);
}

TEST(ChatAudioPlayer, TwoFailedLoadsLeaveThePlayerAtRest) {
    auto device = std::make_shared<FakePlayerDevice>();
    auto service = std::make_shared<ChatAudioPlayerService>([device] { return device; });
    int calls = 0;
    runTask(service->play(QStringLiteral("A"), [&calls] { return playerFailingUrl(&calls); }));
    // One play asks the loader twice: a first failure is tried again, a second one ends the
    // attempt and clears both the id and the loading flag.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(service->playback().id.has_value());
    EXPECT_FALSE(service->playback().loading);
    // Disposed: nothing more happens.
    service->dispose();
    runTask(service->play(QStringLiteral("A"), [&calls] { return playerFailingUrl(&calls); }));
    EXPECT_EQ(calls, 2);
}

TEST(ChatVoiceNoteLook, LabelsAndBars) {
    ChatAttachment note;
    note.id = QStringLiteral("v1");
    note.kind = ChatMessageType::audio;
    // 65000 ms is 65 seconds, shown as 01:05 while the note rests.
    note.durationMs = 65000;
    ChatAudioPlayback idle;
    ChatVoicePlayerLook look = chatVoicePlayerLook(idle, note, true);
    EXPECT_EQ(look.timeLabel, QStringLiteral("01:05"));
    EXPECT_EQ(look.progress, 0.0);
    EXPECT_TRUE(look.enabled);
    EXPECT_FALSE(chatVoicePlayerLook(idle, note, false).enabled);  // pending or failed message
    ChatAudioPlayback playing;
    playing.id = QStringLiteral("v1");
    playing.playing = true;
    playing.position = std::chrono::milliseconds(13000);
    look = chatVoicePlayerLook(playing, note, true);
    EXPECT_EQ(look.timeLabel, QStringLiteral("00:13"));
    // While playing, the label shows the position instead of the length, and progress is the
    // fraction played: 13000 / 65000 = 0.2.
    EXPECT_DOUBLE_EQ(*look.progress, 13000.0 / 65000.0);
    EXPECT_TRUE(look.playing);
    // Another note plays: this one rests.
    playing.id = QStringLiteral("other");
    EXPECT_FALSE(chatVoicePlayerLook(playing, note, true).playing);
    // No known length: "--:--" at rest, a moving bar while playing.
    ChatAttachment unknown = note;
    unknown.durationMs.reset();
    EXPECT_EQ(chatVoicePlayerLook(idle, unknown, true).timeLabel, QStringLiteral("--:--"));
    ChatAudioPlayback start;
    start.id = QStringLiteral("v1");
    start.playing = true;
    EXPECT_FALSE(chatVoicePlayerLook(start, unknown, true).progress.has_value());
    // Minutes do not roll over into hours: 4,500,000 ms is 75 minutes and stays 75:00.
    EXPECT_EQ(chatVoiceClock(75 * 60 * 1000), QStringLiteral("75:00"));
}
