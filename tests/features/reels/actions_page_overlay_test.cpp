/*
 * Checks when a reel page builds the caption block and action rail it shows over the video, and
 * that they carry the page's own reel. The viewer is built from fake services and from reels whose
 * texts and counts follow from their index, so data from a neighbouring page shows up as a wrong
 * number. The first test turns pages and lets the event loop run between turns. The second asks
 * for overlays before the loop has run, by a drag and by a double tap.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/reels/actions/reel_overlay.h"
#include "app/features/reels/presentation/controllers/reel_preferences.h"
#include "app/features/reels/presentation/controllers/reel_view_controller.h"
#include "app/features/reels/presentation/viewer/reel_action_rail.h"
#include "app/features/reels/presentation/viewer/reel_viewer.h"
#include "support/run_task.h"
#include "tests/features/reels/reels_fakes.h"

using test_support::spinUntil;

namespace {

// Both calls finish without suspending, so no report is left pending while a test runs the event
// loop.
struct OverlayPageReporter : ReelViewReporter {
    QCoro::Task<bool> reportView(QString) override { co_return false; }
    QCoro::Task<> reportCompletion(QString) override { co_return; }
};

// Texts and counts follow from the index: reel 2 is "p2" with "Title of reel 2", 300 views and 12
// likes. Likes and views never agree, so mixing up the two counts is noticed as well.
std::vector<FeedReel> overlayPageReels(int n) {
    std::vector<FeedReel> out;
    for (int i = 0; i < n; ++i) {
        FeedReel r;
        r.id = QStringLiteral("p%1").arg(i);
        r.videoUrl = QStringLiteral("https://v/%1.mp4").arg(i);
        r.source = ReelSource::merchant;
        r.displayName = QStringLiteral("Shop %1").arg(i);
        r.title = QStringLiteral("Title of reel %1").arg(i);
        r.viewCount = 100 * (i + 1);
        r.reactionCounts = {{QStringLiteral("LIKE"), 10 + i}};
        out.push_back(r);
    }
    return out;
}

struct OverlayPageRig {
    di::ProviderContainer c;
    std::shared_ptr<FakeReelTimers> timers = std::make_shared<FakeReelTimers>();
    // Starts from the container's services and replaces the parts a test must control. A second
    // call makes new controllers but hands out the same timers.
    ReelViewerServices services() {
        auto s = ReelViewerServices::from(c);
        s.video = ReelVideoServices{std::make_shared<QuietVideoPlayers>(), timers, nullptr,
                                    std::make_shared<ReelAudioController>(std::make_shared<FixedReelPrefs>()),
                                    std::make_shared<ReelAutoPlayController>(std::make_shared<FixedReelPrefs>())};
        s.views = std::make_shared<ReelViewController>(std::make_shared<OverlayPageReporter>(), timers, nullptr);
        // The overlay has its own slot for the view controller, so it must be pointed at the one
        // the viewer uses or the two would work with different controllers.
        s.overlay.views = s.views;
        s.wakelock = nullptr;
        return s;
    }
};

// What the page's overlay shows of its reel.
struct ShownOverlay {
    QString caption;
    // -1 means "not shown"; no reel made here has that count.
    qint64 likes = -1, views = -1;
};
// A missing part leaves its default, so a page without an overlay fails the comparisons instead of
// dereferencing null.
ShownOverlay shownOn(ReelPage* page) {
    ShownOverlay out;
    if (auto* meta = page->meta()) {
        if (meta->caption()) out.caption = meta->caption()->collapsedLine();
        if (meta->viewStat()) out.views = meta->viewStat()->shownCount();
    }
    if (auto* rail = page->rail()) out.likes = rail->likeButton()->count();
    return out;
}

}  // namespace

TEST(ReelPageOverlayTest, TurnedPagesShowTheirOwnReelsOverlay) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    OverlayPageRig rig;
    QWidget window;
    window.resize(420, 800);
    ReelViewer viewer(rig.services(), overlayPageReels(6), std::nullopt, nullptr, false, &window);
    viewer.resize(420, 800);
    window.show();
    // The page on screen has its overlay at once; the neighbour gets it once the frame is out.
    EXPECT_TRUE(viewer.pageAt(0)->overlayBuilt());
    ASSERT_TRUE(spinUntil([&] { return viewer.pageAt(1)->overlayBuilt(); }));

    // Six reels have indices 0 to 5, so the last turn stops at 4, where the page still has a
    // neighbour on both sides.
    for (int turn = 1; turn <= 4; ++turn) {
        viewer.step(1);
        ASSERT_EQ(viewer.activeIndex(), turn);
        ReelPage* page = viewer.pageAt(turn);
        ASSERT_TRUE(page->overlayBuilt());
        const ShownOverlay shown = shownOn(page);
        EXPECT_EQ(shown.caption, QStringLiteral("Title of reel %1").arg(turn));
        EXPECT_EQ(shown.likes, 10 + turn);
        EXPECT_EQ(shown.views, 100 * (turn + 1));
        ASSERT_TRUE(page->meta()->isVisible());
        EXPECT_EQ(page->meta()->parentWidget(), page);
        // processEvents alone may leave deleteLater requests undelivered when no event loop is
        // running. They are sent here because a page still waiting for deletion would remain a
        // child and be found by findChildren below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Only the window's three pages are left, each with its own rail.
    const auto rails = viewer.findChildren<ReelActionRail*>();
    EXPECT_EQ(rails.size(), 3);
}

TEST(ReelPageOverlayTest, AFreshNeighbourDraggedIntoViewOrDoubleClickedHasItsOverlay) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    OverlayPageRig rig;
    QWidget window;
    window.resize(420, 800);
    ReelViewer viewer(rig.services(), overlayPageReels(4), std::nullopt, nullptr, false, &window);
    viewer.resize(420, 800);
    window.show();
    ReelPage* next = viewer.pageAt(1);
    ASSERT_FALSE(next->overlayBuilt());  // no event loop yet

    // A drag upward brings the next page's top into view.
    QWidget* video = viewer.pageAt(0)->video();
    QTest::mousePress(video, Qt::LeftButton, {}, QPoint(200, 600));
    // A move names no button of its own, but the left button must be listed as held for it to
    // count as a drag. sendEvent delivers it at once, so the overlay is checked without the event
    // loop having run.
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 500), video->mapToGlobal(QPointF(200, 500)), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(video, &move);
    EXPECT_TRUE(next->overlayBuilt());
    EXPECT_TRUE(next->meta()->isVisible());
    EXPECT_EQ(next->meta()->caption()->collapsedLine(), QStringLiteral("Title of reel 1"));
    // The button goes up again: a button left held reaches the next test's pointer moves.
    QTest::mouseRelease(video, Qt::LeftButton, {}, QPoint(200, 500));

    // A page that never came into view builds its rail for a double click's like.
    ReelPage loose(rig.services(), overlayPageReels(3)[2], nullptr);
    ASSERT_FALSE(loose.overlayBuilt());
    loose.doubleTap();
    ASSERT_TRUE(loose.overlayBuilt());
    ASSERT_TRUE(spinUntil([&] { return loose.rail()->liked(); }));
    // Reel 2 starts with 12 likes, and the double tap adds the viewer's own.
    EXPECT_EQ(loose.rail()->likeButton()->count(), 13);
}
