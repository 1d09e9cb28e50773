#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "app/features/chat/data/mock_chat_media_samples.h"
#include "app/features/reels/presentation/controllers/reel_preferences.h"
#include "app/features/reels/presentation/viewer/reel_video.h"
#include "app/platform/network_video_player.h"
#include "support/run_task.h"

namespace {

struct RealClipPrefs : ReelPreferencesStore {
    QCoro::Task<std::optional<bool>> readMuted() override { co_return true; }
    QCoro::Task<> writeMuted(bool) override { co_return; }
    QCoro::Task<std::optional<bool>> readAutoPlayNext() override { co_return true; }
    QCoro::Task<> writeAutoPlayNext(bool) override { co_return; }
};

}  // namespace

// The surface over the desktop's own player: a short local clip starts, plays to its end
// and, with auto-play next on, completes once.
TEST(ReelRealClip, PlaysToTheEndOnTheDesktopPlayer) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("clip.mkv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(mockChatSampleVideoMkv(10));
    f.close();

    auto prefs = std::make_shared<RealClipPrefs>();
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
