#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "app/features/chat/data/mock_chat_media_samples.h"
#include "app/features/reels/presentation/controllers/reel_preferences.h"
#include "app/features/reels/presentation/viewer/reel_video.h"
#include "app/platform/network_video_player.h"
#include "support/run_task.h"
#include "tests/features/reels/reels_fakes.h"

namespace {
// A ten-second sample clip in `dir`; empty when it cannot be written.
QString writeSampleClip(const QTemporaryDir& dir) {
    if (!dir.isValid()) return {};
    const QString path = dir.filePath("clip.mkv");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(mockChatSampleVideoMkv(10)) < 0) return {};
    return path;
}
}  // namespace

// The surface over the desktop's own player: a short local clip starts, plays to its end
// and, with auto-play next on, completes once.
TEST(ReelRealClip, PlaysToTheEndOnTheDesktopPlayer) {
    QTemporaryDir dir;
    const QString path = writeSampleClip(dir);
    ASSERT_FALSE(path.isEmpty());

    auto prefs = std::make_shared<FixedReelPrefs>(true, true);
    auto audio = std::make_shared<ReelAudioController>(prefs);
    auto next = std::make_shared<ReelAutoPlayController>(prefs);
    ASSERT_TRUE(test_support::spinUntil([&] { return audio->state() && next->state(); }));
    ReelVideo video(ReelVideoServices{platform::createQtVideoPlayerFactory(), qtReelTimers(), nullptr, audio, next},
                    std::make_shared<ReelSeekHandle>(), nullptr);
    int completed = 0, watched = 0;
    video.onCompleted = [&] { ++completed; };
    video.onWatchedToEnd = [&] { ++watched; };
    video.setUrl(QUrl::fromLocalFile(path).toString());
    video.setInputs(true, true);
    ASSERT_TRUE(test_support::spinUntil([&] { return video.phase() != ReelVideo::Phase::loading; }, 15000));
    if (video.phase() == ReelVideo::Phase::failed) GTEST_SKIP() << "no media backend plays Matroska here";
    EXPECT_FALSE(video.looping());
    ASSERT_TRUE(test_support::spinUntil([&] { return completed > 0; }, 10000));
    test_support::spinUntil([] { return false; }, 300);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(watched, 1);
}

// A swipe ends the players of the pages it leaves on the window's thread, some still starting
// and some mid-stream: each lets go at once, the window is not held up, and the next one made
// still plays.
TEST(ReelRealClip, PlayersEndPromptlyWhileStartingOrPlaying) {
    QTemporaryDir dir;
    const QString path = writeSampleClip(dir);
    ASSERT_FALSE(path.isEmpty());
    const auto players = platform::createQtVideoPlayerFactory();
    QElapsedTimer clock;
    for (int round = 0; round < 10; ++round) {
        std::unique_ptr<platform::NetworkVideoPlayer> player = players->create(QUrl::fromLocalFile(path), platform::VideoFormatHint::none);
        int frames = 0;
        bool failed = false;
        QObject::connect(player.get(), &platform::NetworkVideoPlayer::failed, [&] { failed = true; });
        player->setFrameReceiver([&](const QImage&) { ++frames; });
        player->initialize();
        player->play();
        // Odd rounds end mid-stream, even ones as the pipeline starts.
        if (round % 2 == 1) {
            test_support::spinUntil([&] { return frames > 2 || failed; }, 10000);
            if (failed) GTEST_SKIP() << "no media backend plays Matroska here";
            ASSERT_GT(frames, 2) << "round " << round;
        }
        player->setFrameReceiver(nullptr);
        clock.start();
        player.reset();
        // Still starting, the player goes at once; mid-stream within what Qt gives a frame on its
        // way to the picture (300 ms). Ended at once while starting, its pipeline waited a
        // second for this thread to start the picture surface.
        EXPECT_LT(clock.elapsed(), round % 2 == 1 ? 2000 : 500) << "round " << round;
    }
    // The pipelines that were still starting end on their own once started.
    EXPECT_TRUE(test_support::spinUntil(
        [] { return qApp->findChildren<QObject*>(QStringLiteral("endingClipPipeline"), Qt::FindDirectChildrenOnly).isEmpty(); }, 15000));
}
