// Resident memory of the reels window while a person swipes: the window opened as `scripts/run
// window=zenvar` opens it, on the "dev" samples, signed in by hand, on a virtual screen (its own
// Xvfb unless DISPLAY names one and QT_QPA_PLATFORM is xcb), then 60 turns of the mouse wheel
// over the clip, one a second, sent through the X server as a mouse sends them (xdotool): down
// to the last reel, up to the first, and again. Each reel plays for its second, as it does for
// a person. The first ten fill what a run keeps (fonts, glyphs, covers, the player's pipeline);
// what the next fifty add is what grows.
// Aim: resident memory after 60 swipes within 5 MiB of that after 10.
// Run: ninja -C build reels_window_memory_bench && build/reels_window_memory_bench

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "bench/resident_memory.h"
#include "e2e/reels_journey_support.h"
#include "host/process_settings.h"
#include "tests/support/private_home.h"

namespace {

constexpr int kWarmSwipes = 10;
constexpr int kSwipes = 60;
constexpr int kSwipeEveryMs = 1000;

using bench_memory::residentKb;
using bench_memory::settle;

// One turn of the wheel at a point of the screen, through the X server: xdotool moves the
// pointer there and clicks button 5 (down) or 4 (up), which X delivers as a wheel notch.
bool turnWheel(QPoint at, bool down) {
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                         QString::number(at.y()), QStringLiteral("click"),
                                                         down ? QStringLiteral("5") : QStringLiteral("4")}) == 0;
}

class ReelsWindowMemory : public journey::ReelsJourney {};

TEST_F(ReelsWindowMemory, SixtyWheelSwipes) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs a virtual screen";
    ReelViewer* viewer = openReelsWindow();
    ASSERT_TRUE(viewer);
    const int last = int(viewer->reels().size()) - 1;
    ASSERT_GT(last, 0);
    settle();
    const long home = residentKb();
    long warm = 0;
    int direction = 1;
    long after = 0;
    // REELS_MEMORY_SWIPES=N swipes on past the sixtieth (the growth is still that of 10 to 60):
    // a long run looks for a player that does not let go.
    const int swipes = std::max(kSwipes, qEnvironmentVariableIntValue("REELS_MEMORY_SWIPES"));
    QElapsedTimer clock;
    for (int swipe = 1; swipe <= swipes; ++swipe) {
        if (viewer->activeIndex() + direction > last || viewer->activeIndex() + direction < 0) direction = -direction;
        const int next = viewer->activeIndex() + direction;
        clock.start();
        ASSERT_TRUE(turnWheel(viewer->mapToGlobal(viewer->rect().center()), direction > 0)) << "xdotool failed";
        ASSERT_TRUE(hands.waitUntil([&] { return viewer->activeIndex() == next; }, QStringLiteral("the next reel")));
        ReelPage* page = viewer->pageAt(next);
        ASSERT_TRUE(hands.waitUntil([&] { return page && page->geometry().top() == 0; }, QStringLiteral("the page to slide in")));
        // The reel plays until the next turn, a second after this one.
        QTest::qWait(int(std::max<qint64>(0, kSwipeEveryMs - clock.elapsed())));
        if (swipe == kWarmSwipes) {
            settle();
            warm = residentKb();
        }
        if (swipe == kSwipes) {
            settle();
            after = residentKb();
        }
        if (swipe > kSwipes && swipe % 60 == 0) {
            std::printf("%d swipes\n", swipe);
            std::fflush(stdout);
        }
    }
    std::printf("%-44s %8.1f MiB\n", "resident memory at the reels' home", double(home) / 1024.0);
    std::printf("%-44s %8.1f MiB\n", "resident memory after 10 swipes", double(warm) / 1024.0);
    std::printf("%-44s %8.1f MiB\n", "resident memory after 60 swipes", double(after) / 1024.0);
    std::printf("%-44s %8.1f MiB (aim: within 5)\n", "growth from 10 to 60 swipes", double(after - warm) / 1024.0);
    // For the table that ends bench/run.
    std::printf("measure %-42s %6.1f\n", "reels window growth, 10 to 60 wheel swipes, MiB", double(after - warm) / 1024.0);
    std::fflush(stdout);
}

// A virtual screen of the benchmark's own, for the run; its display number, or empty.
pid_t xvfb = 0;
std::string startVirtualScreen() {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    xvfb = ::fork();
    if (xvfb == 0) {
        ::close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    return number.empty() ? std::string() : ":" + number;
}
void stopVirtualScreen() {
    if (xvfb <= 0) return;
    ::kill(xvfb, SIGTERM);
    ::waitpid(xvfb, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    host::applyProcessSettings();  // as the host does at start
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qEnvironmentVariableIsEmpty("DISPLAY")) {
        const std::string display = startVirtualScreen();
        if (display.empty()) {
            std::fprintf(stderr, "no virtual screen: Xvfb did not start\n");
            return 1;
        }
        std::atexit(stopVirtualScreen);
        qputenv("DISPLAY", display.c_str());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    const auto home = keepHomeToThisRun(QStringLiteral("corvelpay-reels-memory"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("CorvelPayTests"));
    QApplication::setApplicationName(QStringLiteral("ovalo_reels_memory"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
