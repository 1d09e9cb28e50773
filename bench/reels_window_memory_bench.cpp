// Resident memory of the reels window while a person swipes: the window opened as `scripts/run
// window=zenvar` opens it, on the "dev" samples, signed in by hand, then 60 swipes by the arrow
// keys (down to the last reel, up to the first, and again). The first ten fill what a run keeps
// (fonts, glyphs, covers, the player's pipeline); what the next fifty add is what grows.
// Aim: resident memory after 60 swipes within 5 MB of that after 10.
// Run: ninja -C build reels_window_memory_bench && build/reels_window_memory_bench

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include <cstdio>

#include "bench/resident_memory.h"
#include "e2e/reels_journey_support.h"
#include "host/process_settings.h"
#include "tests/support/private_home.h"

namespace {

constexpr int kWarmSwipes = 10;
constexpr int kSwipes = 60;

using bench_memory::residentKb;
using bench_memory::settle;

class ReelsWindowMemory : public journey::ReelsJourney {
protected:
    // The window opens with the keyboard on the reels; should it be elsewhere (a sheet's
    // button), Tab brings it back, as a person does.
    bool keyboardOnReels(ReelViewer* viewer) {
        test_support::spinUntil([&] { return viewer->hasFocus(); }, 2000);
        for (int i = 0; i < 200 && !viewer->hasFocus(); ++i) hands.press(Qt::Key_Tab);
        return viewer->hasFocus();
    }
};

TEST_F(ReelsWindowMemory, SixtySwipes) {
    ReelViewer* viewer = openReelsWindow();
    ASSERT_TRUE(viewer);
    const int last = int(viewer->reels().size()) - 1;
    ASSERT_GT(last, 0);
    ASSERT_TRUE(keyboardOnReels(viewer));
    settle();
    const long home = residentKb();
    long warm = 0;
    int direction = 1;
    for (int swipe = 1; swipe <= kSwipes; ++swipe) {
        if (viewer->activeIndex() + direction > last || viewer->activeIndex() + direction < 0) direction = -direction;
        const int next = viewer->activeIndex() + direction;
        ASSERT_TRUE(hands.waitUntil([&] { return viewer->hasFocus(); }, QStringLiteral("the keyboard on the reels")));
        hands.press(direction > 0 ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_TRUE(hands.waitUntil([&] { return viewer->activeIndex() == next; }, QStringLiteral("the next reel")));
        ReelPage* page = viewer->pageAt(next);
        ASSERT_TRUE(hands.waitUntil([&] { return page && page->geometry().top() == 0; }, QStringLiteral("the page to slide in")));
        // A person looks at each reel a moment before swiping on.
        QTest::qWait(300);
        if (swipe == kWarmSwipes) {
            settle();
            warm = residentKb();
        }
    }
    settle();
    const long after = residentKb();
    std::printf("%-44s %8.1f MB\n", "resident memory at the reels' home", double(home) / 1024.0);
    std::printf("%-44s %8.1f MB\n", "resident memory after 10 swipes", double(warm) / 1024.0);
    std::printf("%-44s %8.1f MB\n", "resident memory after 60 swipes", double(after) / 1024.0);
    std::printf("%-44s %8.1f MB (aim: within 5)\n", "growth from 10 to 60 swipes", double(after - warm) / 1024.0);
    // For the table that ends bench/run.
    std::printf("measure %-42s %6.1f\n", "reels window growth, 10 to 60 swipes, MB", double(after - warm) / 1024.0);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    host::applyProcessSettings();  // as the host does at start
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const auto home = keepHomeToThisRun(QStringLiteral("corvelpay-reels-memory"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("CorvelPayTests"));
    QApplication::setApplicationName(QStringLiteral("ovalo_reels_memory"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
