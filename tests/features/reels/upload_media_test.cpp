/*
 * Checks the media side of a reel upload: trimming a clip and reading its length and frames, and
 * recording a voice-over along a stretch of it. The media tests work on a real clip made by ffmpeg
 * and skip themselves where ffmpeg or a media backend is not available. The voice-over tests use a
 * scripted clip, a fake recorder and hand-driven timers instead, so time passes only when a test
 * moves the position and advances the timers. Both kinds keep their output in a private folder
 * inside a temporary directory.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/features/reels/upload/reel_media_tools.h"
#include "app/features/reels/upload/voice_over_session.h"
#include "support/run_task.h"
#include "tests/features/reels/reels_fakes.h"

using test_support::runTask;

namespace {

// A clip of `seconds` made by ffmpeg, or empty without ffmpeg.
QString uploadMediaClip(const QString& dir, int seconds) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) return {};
    const QString out = dir + QStringLiteral("/source.mp4");
    QProcess p;
    // Picture and tone are generated by ffmpeg itself, so no sample file is needed. The sound
    // track is there so that trimming handles both streams.
    p.start(ffmpeg, {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                     QStringLiteral("testsrc=size=320x240:rate=15:duration=%1").arg(seconds), "-f", "lavfi", "-i",
                     QStringLiteral("sine=frequency=440:duration=%1").arg(seconds), "-c:v", "libx264", "-preset", "ultrafast",
                     "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", out});
    // A timeout or a failed run also gives an empty path, for example when this ffmpeg lacks one
    // of the encoders, and the test is then skipped rather than failed.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return out;
}

// The directory is declared first and so destroyed last, after the tools and files that work
// inside it. A failed check in SetUp keeps the test body from running.
class UploadMediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        files = std::make_shared<platform::PrivateFiles>(dir.filePath("private"));
        tools = std::make_shared<DesktopReelMediaTools>(platform::createQtVideoPlayerFactory(), files);
    }
    QTemporaryDir dir;
    std::shared_ptr<platform::PrivateFiles> files;
    std::shared_ptr<DesktopReelMediaTools> tools;
};

}  // namespace

TEST(UploadTrimArguments, KeptRangeAndTheCutAtTheEnd) {
    // Reads back the start and the length, not the end: 5 to 30 gives -ss 5 and -t 25.
    const auto keep = [](int start, int end, int total) {
        const QStringList a = reelTrimArguments("/in.mp4", "/out.mp4", start, end, total);
        return std::make_pair(a[a.indexOf("-ss") + 1].toInt(), a[a.indexOf("-t") + 1].toInt());
    };
    EXPECT_EQ(keep(5, 30, 30), std::make_pair(5, 25));   // nothing removed at the end
    EXPECT_EQ(keep(0, 20, 30), std::make_pair(0, 20));   // 10 s removed at the end
    // An end of 40 in a clip of 30 is cut to 30, so the length never reaches past the clip.
    EXPECT_EQ(keep(0, 40, 30), std::make_pair(0, 30));   // held within the clip
    const QStringList a = reelTrimArguments("/in.mp4", "/out.mp4", 0, 1, 2);
    EXPECT_EQ(a[a.indexOf("-i") + 1], QStringLiteral("/in.mp4"));
    EXPECT_EQ(a.last(), QStringLiteral("/out.mp4"));
}

TEST_F(UploadMediaTest, TrimsAndReadsFramesOfARealClip) {
    const QString clip = uploadMediaClip(dir.path(), 6);
    if (clip.isEmpty()) GTEST_SKIP() << "no ffmpeg on this machine";
    // Decoding a real file takes time, so these calls get longer limits than the default.
    const std::optional<qint64> length = runTask(tools->durationSeconds(clip), 20000);
    if (!length) GTEST_SKIP() << "no media backend reads MP4 here";
    EXPECT_EQ(*length, 6);
    const auto cut = runTask(tools->trim(clip, 1, 4, 6), 60000);
    ASSERT_TRUE(cut);
    // The cut must lie in the private folder, apart from the source clip next to it.
    EXPECT_TRUE(files->contains(cut->path));
    EXPECT_EQ(cut->seconds, 3);
    const auto frame = runTask(tools->frameAt(clip, 2000), 20000);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(QImage::fromData(*frame, "JPEG").isNull());

    // A missing file gives an empty result, not an exception, for the length as well as the frame.
    EXPECT_FALSE(runTask(tools->durationSeconds(dir.filePath("missing.mp4"))));
    EXPECT_FALSE(runTask(tools->frameAt(dir.filePath("missing.mp4"), 0)));
    // Points to a program that doesn't exist. The clip itself is fine, so the empty result comes
    // from the missing tool.
    DesktopReelMediaTools noFfmpeg(platform::createQtVideoPlayerFactory(), files, dir.filePath("no-ffmpeg"));
    EXPECT_FALSE(runTask(noFfmpeg.trim(clip, 1, 4, 6)));
}

namespace {

// A clip whose position and playing state the test sets.
class UploadScriptedClip : public platform::NetworkVideoPlayer {
public:
    // Nothing here advances by itself: the position changes when the session seeks or the test
    // sets it.
    qint64 position = 0;
    bool playing = false;
    bool opens = true;
    void initialize() override {
        // Sent from within initialize(), so a session is ready as soon as open() returns.
        if (opens) Q_EMIT initialized();
    }
    bool isInitialized() const override { return opens; }
    void play() override { playing = true; }
    void pause() override { playing = false; }
    void seekTo(qint64 ms) override { position = ms; }
    void setLooping(bool) override {}
    void setVolume(double v) override { volume = v; }
    bool isPlaying() const override { return playing; }
    qint64 positionMs() const override { return position; }
    std::optional<qint64> durationMs() const override { return 30000; }
    QString errorDescription() const override { return {}; }
    void setFrameReceiver(std::function<void(const QImage&)>) override {}
    // Starts at full volume, so a later 0 shows that the session muted the clip.
    double volume = 1;
};

// Starting only remembers the path; the file is written on stop. A take therefore exists on disk
// only after its recording has been stopped.
class UploadFakeRecorder : public ReelVoiceRecorder {
public:
    bool allowed = true, starts = true;
    QString path;
    int stops = 0;
    bool mayRecord() override { return allowed; }
    bool start(const QString& p) override {
        path = p;
        return starts;
    }
    QCoro::Task<std::optional<QString>> stop() override {
        ++stops;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("aac");
        co_return path;
    }
    void fail() { Q_EMIT failed(); }
};

}  // namespace

// Goes through each way a take can end or fail to start, on one session, so that every step also
// shows the session recovering from the one before.
TEST_F(UploadMediaTest, VoiceOverStopsByItselfAndReleasesItsTakes) {
    auto timers = std::make_shared<FakeReelTimers>();
    auto recorder = std::make_shared<UploadFakeRecorder>();
    auto clipOwned = std::make_unique<UploadScriptedClip>();
    // The session takes ownership of the clip, so this plain pointer is valid only until the
    // session is reset.
    UploadScriptedClip* clip = clipOwned.get();
    auto session = std::make_shared<VoiceOverSession>(std::move(clipOwned), recorder, timers, files, 5, 20);
    session->open();
    ASSERT_TRUE(session->ready());
    EXPECT_EQ(clip->volume, 0);
    EXPECT_EQ(clip->position, 5000);
    // The stretch runs from 5 to 20 seconds: 15 seconds long, starting at position 5000.
    EXPECT_EQ(session->length(), 15);

    runTask(session->startTake());
    ASSERT_TRUE(session->recording());
    EXPECT_TRUE(files->contains(recorder->path));
    clip->position = 12400;
    timers->advance(250);
    // 12400 - 5000 = 7400 ms, shown as 7 whole seconds.
    EXPECT_EQ(session->elapsed(), 7);
    clip->position = 20000;  // the end of the stretch
    timers->advance(250);
    // Stopping the recorder is asynchronous, so the end of the take shows up after the event loop
    // has run.
    ASSERT_TRUE(test_support::spinUntil([&] { return !session->recording(); }));
    ASSERT_TRUE(session->recorded());
    const QString first = *session->recorded();
    EXPECT_FALSE(clip->playing);
    // The clip goes back to the start of the stretch, ready for another take.
    EXPECT_EQ(clip->position, 5000);

    // A second take replaces the first, whose file goes; the clip stopping ends it too.
    runTask(session->startTake());
    EXPECT_FALSE(QFileInfo::exists(first));
    // Far from the end at 20000, so only the stopped clip can end this take.
    clip->position = 5600;
    clip->playing = false;
    timers->advance(250);
    ASSERT_TRUE(test_support::spinUntil([&] { return !session->recording(); }));
    const QString second = *session->recorded();
    EXPECT_TRUE(QFileInfo::exists(second));

    // A recorder failure mid-take stops the clip and says so.
    runTask(session->startTake());
    clip->playing = true;
    recorder->fail();
    EXPECT_FALSE(session->recording());
    EXPECT_FALSE(clip->playing);
    EXPECT_TRUE(session->error().has_value());

    // Without the microphone no take starts; closing removes what nobody took.
    recorder->allowed = false;
    runTask(session->startTake());
    EXPECT_FALSE(session->recording());
    recorder->allowed = true;
    // Now permission is given but the recorder itself refuses, which must also leave an error.
    recorder->starts = false;
    runTask(session->startTake());
    EXPECT_FALSE(session->recording());
    EXPECT_TRUE(session->error().has_value());
    session.reset();
    // A timer left behind would still fire for a session that is gone.
    EXPECT_TRUE(timers->entries.empty());
}

TEST_F(UploadMediaTest, AnAcceptedTakeOutlivesTheScreenAndAStretchIsAtLeastASecond) {
    auto timers = std::make_shared<FakeReelTimers>();
    auto recorder = std::make_shared<UploadFakeRecorder>();
    auto clipOwned = std::make_unique<UploadScriptedClip>();
    UploadScriptedClip* clip = clipOwned.get();
    auto session = std::make_shared<VoiceOverSession>(std::move(clipOwned), recorder, timers, files, 8, 8);
    // Start and end are both 8, but the length is held at 1 and not 0.
    EXPECT_EQ(session->length(), 1);
    session->open();
    runTask(session->startTake());
    // 8000 plus the one second minimum: the end of the stretch.
    clip->position = 9000;
    timers->advance(250);
    ASSERT_TRUE(test_support::spinUntil([&] { return !session->recording(); }));
    // Accepting hands the file over to the caller, so destroying the session no longer removes it.
    const std::optional<QString> take = session->accept();
    ASSERT_TRUE(take);
    session.reset();
    EXPECT_TRUE(QFileInfo::exists(*take));
}
