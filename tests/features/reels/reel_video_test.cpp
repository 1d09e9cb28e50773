/*
 * Drives the reel video surface with a scripted player and a clock moved by hand, so loading,
 * failing and ending happen exactly when a test says so. The surface asks the factory for a player
 * and owns it, while the factory keeps a weak pointer through which the test reaches the same
 * object. A test sets the load and active inputs, reports the player ready with finish(), then
 * sends ends, frames or window states and reads back what the surface told the player.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>

#include "support/run_task.h"

#include "app/features/reels/presentation/controllers/reel_preferences.h"
#include "app/features/reels/presentation/viewer/reel_video.h"
#include "app/platform/app_lifecycle.h"
#include "tests/features/reels/reels_fakes.h"

namespace {

// Records commands without playing anything. initialize() does nothing, so a set-up stays in
// loading until the test calls finish() or the start limit runs out.
class VideoFakePlayer : public platform::NetworkVideoPlayer {
public:
    void initialize() override {}
    bool isInitialized() const override { return ready; }
    void play() override {
        playing = true;
        // Keeps the volume in force when play was asked for; a volume set only afterwards would
        // not show here.
        volumeAtPlay = volume;
    }
    void pause() override { playing = false; }
    void seekTo(qint64 ms) override { position = ms; }
    void setLooping(bool l) override { looping = l; }
    void setVolume(double v) override { volume = v; }
    bool isPlaying() const override { return playing; }
    qint64 positionMs() const override { return position; }
    std::optional<qint64> durationMs() const override { return 10000; }
    QString errorDescription() const override { return {}; }
    void setFrameReceiver(std::function<void(const QImage&)> r) override { receiver = std::move(r); }
    void finish() {
        // Set before the signal, so a slot that asks isInitialized() while handling it gets true.
        ready = true;
        Q_EMIT initialized();
    }
    std::function<void(const QImage&)> receiver;
    bool ready = false, playing = false, looping = true;
    // -1 lies outside the volumes used here (0 to 1) and so means "never set" or "never asked to
    // play".
    double volume = -1, volumeAtPlay = -1;
    qint64 position = 0;
};

struct VideoFakeFactory : platform::NetworkVideoPlayerFactory {
    // Turns null when the surface's player is destroyed, which lets a test observe the deletion
    // without owning the player.
    std::vector<QPointer<VideoFakePlayer>> made;
    std::vector<platform::VideoFormatHint> hints;
    std::unique_ptr<platform::NetworkVideoPlayer> create(const QUrl&, platform::VideoFormatHint hint) override {
        auto p = std::make_unique<VideoFakePlayer>();
        made.emplace_back(p.get());
        hints.push_back(hint);
        return p;
    }
};

// Holds one surface with its services and counts its callbacks. `video` is declared after the
// services, so it is destroyed before them; the callbacks capture `this`, so a rig must stay where
// it was built.
struct VideoRig {
    std::shared_ptr<VideoFakeFactory> factory = std::make_shared<VideoFakeFactory>();
    std::shared_ptr<FakeReelTimers> timers = std::make_shared<FakeReelTimers>();
    std::shared_ptr<platform::AppLifecycle> lifecycle = std::make_shared<platform::AppLifecycle>();
    std::shared_ptr<ReelAudioController> audio = std::make_shared<ReelAudioController>(std::make_shared<FixedReelPrefs>());
    std::shared_ptr<ReelAutoPlayController> autoPlay = std::make_shared<ReelAutoPlayController>(std::make_shared<FixedReelPrefs>());
    std::unique_ptr<ReelVideo> video;
    int watched = 0, completed = 0;
    bool unavailable = false;
    VideoRig() {
        video = std::make_unique<ReelVideo>(ReelVideoServices{factory, timers, lifecycle, audio, autoPlay}, std::make_shared<ReelSeekHandle>(), nullptr);
        video->onWatchedToEnd = [this] { ++watched; };
        video->onCompleted = [this] { ++completed; };
        video->onUnavailableChanged = [this](bool u) { unavailable = u; };
        // Setting the address alone makes no player; the first one comes with the load input.
        video->setUrl("https://v/clip.m3u8");
    }
    // Valid only once a player has been made, since back() on an empty vector is undefined.
    VideoFakePlayer* last() { return factory->made.back(); }
};

}  // namespace

TEST(ReelVideoSurface, StartLimitAndStalePlayers) {
    VideoRig rig;
    rig.video->setLoad(true);
    EXPECT_EQ(rig.factory->hints.back(), platform::VideoFormatHint::hls);
    // One millisecond short of the limit is still loading; the next one fails the set-up.
    rig.timers->advance(ReelVideo::kStartLimitMs - 1);
    EXPECT_EQ(rig.video->phase(), ReelVideo::Phase::loading);
    rig.timers->advance(1);
    EXPECT_EQ(rig.video->phase(), ReelVideo::Phase::failed);
    EXPECT_TRUE(rig.unavailable);
    EXPECT_EQ(rig.video->progress(), ReelPlaybackProgress{});

    rig.video->retry();
    QPointer<VideoFakePlayer> old = rig.last();
    rig.video->setUrl("https://v/other.M3U8");
    // The ending is matched by case: "clip.m3u8" gave the hls hint, "other.M3U8" gives none.
    EXPECT_EQ(rig.factory->hints.back(), platform::VideoFormatHint::none);
    // The replaced player goes by deferred deletion, so the event has to be delivered before the
    // weak pointer can read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());  // the overtaken set-up's player is gone
    // One player each for the load, the retry and the new address.
    EXPECT_EQ(rig.factory->made.size(), 3u);
}

TEST(ReelVideoSurface, PlaysOnlyWhileActiveAndResumed) {
    VideoRig rig;
    rig.audio->setMuted(true);
    rig.video->setLoad(true);
    rig.video->setActive(true);
    rig.last()->finish();
    EXPECT_EQ(rig.last()->volume, 0.0);
    EXPECT_TRUE(rig.last()->playing);
    // A pause caused by the window is undone when the window resumes, unlike the user's tap below,
    // which counts as the user's own pause.
    rig.lifecycle->publish(platform::AppLifecycleState::inactive);
    EXPECT_FALSE(rig.last()->playing);
    rig.lifecycle->publish(platform::AppLifecycleState::resumed);
    EXPECT_TRUE(rig.last()->playing);
    rig.video->handleTap();
    EXPECT_TRUE(rig.video->userPaused());
    EXPECT_FALSE(rig.last()->playing);
    rig.audio->setMuted(false);
    EXPECT_EQ(rig.last()->volume, 1.0);
    // Moved to four seconds by hand so that the rewind on leaving the page is visible.
    rig.last()->position = 4000;
    rig.video->setActive(false);
    EXPECT_FALSE(rig.last()->playing);
    EXPECT_EQ(rig.last()->position, 0);
    // Coming back to the page forgets the user's pause, so the clip plays again.
    rig.video->setActive(true);
    EXPECT_FALSE(rig.video->userPaused());
    EXPECT_TRUE(rig.last()->playing);
}

// The page on screen asks to play as its player is set up, not after the clip has loaded, and
// with the user's mute already applied; a preloaded or covered page waits.
TEST(ReelVideoSurface, ThePageOnScreenStartsWithoutWaitingForTheLoad) {
    const struct {
        const char* name;
        bool active, resumed, muted;
        bool playsAtOnce;
        double volumeAtPlay;
    } cases[] = {
        {"on screen", true, true, false, true, 1.0},
        {"on screen, muted", true, true, true, true, 0.0},
        {"on screen, window away", true, false, false, false, -1},
        {"preloaded", false, true, false, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VideoRig rig;
        rig.audio->setMuted(c.muted);
        // Published before the inputs are set, so the page never becomes active while the window
        // is still resumed.
        if (!c.resumed) rig.lifecycle->publish(platform::AppLifecycleState::inactive);
        rig.video->setInputs(c.active, true);
        VideoFakePlayer* player = rig.last();
        EXPECT_EQ(player->playing, c.playsAtOnce);
        // Muted gives 0.0 and not -1, which shows the volume was set before play was called; -1 in
        // the last two rows shows play was not called at all.
        EXPECT_EQ(player->volumeAtPlay, c.volumeAtPlay);
        player->finish();
        // Loading does not start a waiting page: the last two rows stay stopped even when their
        // player is ready.
        EXPECT_EQ(player->playing, c.active && c.resumed);
    }
}

TEST(ReelVideoSurface, EndOfClipOncePerSetUp) {
    VideoRig rig;
    rig.video->setLoad(true);
    rig.video->setActive(true);
    rig.last()->finish();
    EXPECT_TRUE(rig.last()->looping);
    Q_EMIT rig.last()->ended();
    Q_EMIT rig.last()->ended();
    EXPECT_EQ(rig.watched, 1);
    EXPECT_EQ(rig.completed, 0);  // looping: never completed
    // Turning auto-play on reaches the player already running and stops its looping, so the next
    // end can complete the clip. Two more ends give one completion, and `watched` stays at 1
    // because this set-up has already reported it.
    rig.autoPlay->setEnabled(true);
    EXPECT_FALSE(rig.last()->looping);
    Q_EMIT rig.last()->ended();
    Q_EMIT rig.last()->ended();
    EXPECT_EQ(rig.completed, 1);
    EXPECT_EQ(rig.watched, 1);
}

// A clip's picture of another shape than the page leaves bands: once the picture is there they
// show the dark ground, not the cover, which would read as a second clip beside this one.
TEST(ReelVideoSurface, ThePictureTakesTheCoversPlaceAndItsBandsShowTheGround) {
    VideoRig rig;
    QImage cover(90, 160, QImage::Format_RGB32);
    cover.fill(QColor(0xE0, 0x20, 0x20));
    rig.video->resize(200, 400);
    rig.video->setBackdrop(cover);
    rig.video->setInputs(true, true);
    VideoFakePlayer* player = rig.last();
    player->finish();
    rig.video->show();
    // Samples near the top edge. The 400x300 picture fitted to the 200-wide page is 150 high and,
    // centred, covers rows 125 to 275, so row 12 lies in the band and row 200 in the picture. The
    // cover has to fill the page to reach row 12: fitted to the width it would be about 356 high
    // and start near row 22.
    const auto band = [&] { return rig.video->grab().toImage().pixelColor(100, 12); };
    EXPECT_GT(band().red(), 100) << "the cover stands in before the first picture";
    QImage picture(400, 300, QImage::Format_RGB32);  // wider than the page
    picture.fill(QColor(0x20, 0x40, 0xE0));
    ASSERT_TRUE(player->receiver);
    // Hands over a frame as the player would; the change is then awaited, as it need not show in
    // the very next grab.
    player->receiver(picture);
    EXPECT_TRUE(test_support::spinUntil([&] { return band().red() < 0x30; }, 3000)) << "the cover still shows in the band";
    EXPECT_GT(rig.video->grab().toImage().pixelColor(100, 200).blue(), 0xC0) << "the picture in the middle";
}
