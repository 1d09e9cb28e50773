#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QTest>

#include "app/core/di/provider_container.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/reels/presentation/controllers/feed_controllers.h"
#include "app/features/reels/presentation/controllers/reel_preferences.h"
#include "app/features/reels/presentation/controllers/reel_search_controller.h"
#include "app/features/reels/presentation/controllers/reel_view_controller.h"
#include "app/features/reels/presentation/feed/reel_feed_screen.h"
#include "app/features/reels/presentation/sheets/reel_interests_sheet.h"
#include "app/features/reels/presentation/viewer/reel_shared_state.h"
#include "app/features/reels/presentation/viewer/reel_viewer.h"
#include "app/platform/platform_providers.h"
#include "support/run_task.h"
#include "tests/features/reels/reels_fakes.h"

using test_support::spinUntil;

namespace {

struct PagerFactory : platform::NetworkVideoPlayerFactory {
    int made = 0;
    int alive = 0;
    // Players go later; those still queued go now, while the counter they write is here.
    ~PagerFactory() override {
        for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::unique_ptr<platform::NetworkVideoPlayer> create(const QUrl&, platform::VideoFormatHint) override {
        ++made;
        return std::make_unique<QuietVideoPlayer>(&alive);
    }
};

struct PagerReporter : ReelViewReporter {
    QCoro::Task<bool> reportView(QString) override { co_return true; }
    QCoro::Task<> reportCompletion(QString) override { co_return; }
};

std::vector<FeedReel> pagerReels(int n) {
    std::vector<FeedReel> out;
    for (int i = 0; i < n; ++i) {
        FeedReel r;
        r.id = QStringLiteral("r%1").arg(i);
        r.videoUrl = QStringLiteral("https://v/%1").arg(i);
        out.push_back(r);
    }
    return out;
}

struct PagerRig {
    std::shared_ptr<PagerFactory> factory = std::make_shared<PagerFactory>();
    std::shared_ptr<FakeReelTimers> timers = std::make_shared<FakeReelTimers>();
    std::shared_ptr<ReelAutoPlayController> autoPlay = std::make_shared<ReelAutoPlayController>(std::make_shared<FixedReelPrefs>());
    int loadMore = 0;
    ReelViewerServices services() {
        ReelViewerServices s;
        s.video = ReelVideoServices{factory, timers, nullptr, std::make_shared<ReelAudioController>(std::make_shared<FixedReelPrefs>()), autoPlay};
        s.views = std::make_shared<ReelViewController>(std::make_shared<PagerReporter>(), timers, nullptr);
        return s;
    }
    // Pages go later, and their players after them.
    void flush() {
        for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}  // namespace

TEST(ReelPager, ArmsTheNextPlayerOnlyAfterSettling) {
    PagerRig rig;
    ReelViewer viewer(rig.services(), pagerReels(10), QStringLiteral("nope"), [&] { ++rig.loadMore; });
    viewer.resize(400, 700);
    EXPECT_EQ(viewer.activeIndex(), 0);
    EXPECT_EQ(rig.factory->made, 1);  // the active page only
    rig.timers->advance(ReelViewer::kSettleMs);
    EXPECT_TRUE(viewer.preloadNext());
    EXPECT_EQ(rig.factory->made, 2);

    // Fast paging: no page passed over sets up a player, and the armed one is dropped.
    for (int i = 0; i < 4; ++i) {
        viewer.step(1);
        rig.timers->advance(100);
    }
    rig.flush();
    EXPECT_EQ(viewer.activeIndex(), 4);
    EXPECT_FALSE(viewer.preloadNext());
    EXPECT_EQ(rig.factory->alive, 1);
    EXPECT_LE(rig.factory->made, 2 + 3);
    EXPECT_EQ(rig.loadMore, 0);
    rig.timers->advance(ReelViewer::kSettleMs);
    rig.flush();
    EXPECT_EQ(rig.factory->alive, 2);

    // Within three pages of the end: 6 -> 7 asks, and so does every later turn.
    viewer.step(1);
    viewer.step(1);
    EXPECT_EQ(rig.loadMore, 0);
    viewer.step(1);
    EXPECT_EQ(rig.loadMore, 1);
    viewer.step(1);
    EXPECT_EQ(rig.loadMore, 2);
}

TEST(ReelPager, AutoAdvance) {
    EXPECT_EQ(ReelViewer::autoPlayActionFor(0, 2, false), AutoPlayNextAction::advance);
    EXPECT_EQ(ReelViewer::autoPlayActionFor(1, 2, true), AutoPlayNextAction::loadMore);
    EXPECT_EQ(ReelViewer::autoPlayActionFor(1, 2, false), AutoPlayNextAction::stop);

    PagerRig rig;
    ReelViewer viewer(rig.services(), pagerReels(1), std::nullopt, [&] { ++rig.loadMore; });
    viewer.resize(400, 700);
    ReelPage* page = viewer.pageAt(0);
    ASSERT_TRUE(page);
    page->video()->onCompleted();  // auto-play off: nothing
    EXPECT_FALSE(viewer.pendingAdvance());
    rig.autoPlay->setEnabled(true);
    const int turns = reelPageTurns().state();
    page->video()->onCompleted();
    EXPECT_TRUE(viewer.pendingAdvance());
    EXPECT_EQ(rig.loadMore, 1);
    viewer.setReels(pagerReels(2));
    ASSERT_TRUE(spinUntil([&] { return viewer.activeIndex() == 1; }));
    EXPECT_EQ(reelPageTurns().state(), turns + 1);
}

TEST(ReelSearch, DebounceAndStaleAnswers) {
    struct SlowSearch : ReelDiscoveryRepository {
        QStringList asked;
        QCoro::Task<FeedData> fetchFollowing(int, int) override { co_return FeedData{}; }
        QCoro::Task<FeedData> search(QString q, int, int) override {
            asked << q;
            co_await QCoro::sleepFor(std::chrono::milliseconds(q == "abc" ? 60 : 5));
            FeedData d;
            d.reels = pagerReels(1);
            d.reels[0].id = q;
            co_return d;
        }
    };
    auto repo = std::make_shared<SlowSearch>();
    auto timers = std::make_shared<FakeReelTimers>();
    ReelSearchController c(repo, timers);
    c.onQueryChanged(" a ");
    timers->advance(1000);
    EXPECT_TRUE(repo->asked.isEmpty());
    c.onQueryChanged("abc");
    timers->advance(200);
    c.onQueryChanged("abcd");
    timers->advance(ReelSearchController::kDebounceMs);
    EXPECT_EQ(repo->asked, QStringList{"abcd"});

    c.onQueryChanged("abc");
    auto stale = test_support::startTask(c.search());
    c.onQueryChanged("abcde");
    auto fresh = test_support::startTask(c.search());
    ASSERT_TRUE(spinUntil([&] { return stale->done && fresh->done; }));
    ASSERT_TRUE(c.state().hasData());
    EXPECT_EQ(c.state().data()->reels.front().id, "abcde");
}

TEST(ReelFeedHeader, HidesAfterTheLastTurnAndStaysWhilePaused) {
    auto timers = std::make_shared<FakeReelTimers>();
    di::ProviderContainer c({reelTimersProvider.overrideWithValue(timers),
                             protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
                             platform::networkVideoPlayerFactoryProvider.overrideWithValue(std::make_shared<PagerFactory>())});
    ReelFeedScreen screen(c, QStringLiteral("reel_eg_001"));
    screen.resize(420, 760);
    EXPECT_TRUE(screen.chromeVisible());
    // Opened through a reel's link: the interests are not asked.
    test_support::spinUntil([] { return false; }, 50);
    EXPECT_TRUE(test_support::runTask(c.read(zenvarRepositoryProvider)->shouldAskInterests()));
    timers->advance(ReelFeedScreen::kChromeMs - 1);
    EXPECT_TRUE(screen.chromeVisible());
    timers->advance(1);
    EXPECT_FALSE(screen.chromeVisible());
    reelPageTurns().set(reelPageTurns().state() + 1);
    EXPECT_TRUE(screen.chromeVisible());
    reelUserPaused().set(true);
    timers->advance(60000);
    EXPECT_TRUE(screen.chromeVisible());
    reelUserPaused().set(false);
    timers->advance(ReelFeedScreen::kChromeAfterResumeMs);
    EXPECT_FALSE(screen.chromeVisible());
    reelPageTurns().set(reelPageTurns().state() + 1);  // the pill takes taps only while shown
    // Upload and account are shortcuts of the lane menu; search is always there, at the end.
    const auto shown = [&](const char* key) {
        auto* b = screen.findChild<QWidget*>(QString::fromLatin1(key));
        return b && b->isVisibleTo(&screen);
    };
    EXPECT_FALSE(shown("reelsUploadButton"));
    EXPECT_FALSE(shown("reelsAccountButton"));
    EXPECT_TRUE(shown("reelsSearchButton"));
    screen.toggleLanes();
    timers->advance(60000);
    EXPECT_TRUE(screen.chromeVisible());
    ASSERT_TRUE(shown("reelsUploadButton") && shown("reelsAccountButton"));
    const auto x = [&](const char* key) { return screen.findChild<QWidget*>(QString::fromLatin1(key))->mapTo(&screen, QPoint()).x(); };
    const bool ltr = screen.layoutDirection() == Qt::LeftToRight;
    EXPECT_EQ(x("reelsUploadButton") < x("reelsAccountButton"), ltr);
    EXPECT_EQ(x("reelsAccountButton") < x("reelsSearchButton"), ltr);
    screen.selectLane(ReelFeedTab::following);
    EXPECT_FALSE(screen.lanesOpen());
    EXPECT_FALSE(shown("reelsAccountButton"));
    timers->advance(ReelFeedScreen::kChromeMs);
    EXPECT_FALSE(screen.chromeVisible());
}

// The first reel fills the viewer alone (no neighbour's cover shows across its edge) with the
// header over it; once the header has faded, its buttons still take a click where they stand,
// with no hover first, and that click does not reach (and pause) the clip; the pointer moving
// over the clip brings it back.
TEST(ReelFeedHeader, TheFirstReelHasItsHeaderAndAFadedHeaderButtonTakesAClick) {
    auto timers = std::make_shared<FakeReelTimers>();
    di::ProviderContainer c({reelTimersProvider.overrideWithValue(timers),
                             protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
                             platform::networkVideoPlayerFactoryProvider.overrideWithValue(std::make_shared<PagerFactory>())});
    reelUserPaused().set(false);
    auto owner = std::make_unique<ReelFeedScreen>(c, QStringLiteral("reel_eg_001"));
    ReelFeedScreen& screen = *owner;
    screen.resize(420, 760);
    screen.show();
    ASSERT_TRUE(spinUntil([&] { return screen.viewer() && screen.viewer()->reels().size() > 1; }));
    ReelViewer* viewer = screen.viewer();
    ASSERT_EQ(viewer->geometry(), screen.rect());
    const QRect shown = viewer->rect();
    int pages = 0;
    for (ReelPage* page : viewer->findChildren<ReelPage*>(Qt::FindDirectChildrenOnly)) {
        if (!page->isVisibleTo(viewer)) continue;
        ++pages;
        if (page == viewer->pageAt(viewer->activeIndex())) EXPECT_EQ(page->geometry(), shown);
        else EXPECT_FALSE(page->geometry().intersects(shown)) << page->geometry().y();
    }
    EXPECT_GE(pages, 2);  // the next reel waits below, out of sight
    auto* header = screen.findChild<QWidget*>(QStringLiteral("reelsHeader"));
    auto* pill = screen.findChild<QAbstractButton*>(QStringLiteral("reelsLaneMenu"));
    ASSERT_TRUE(header && pill);
    auto* shade = screen.findChild<QWidget*>(QStringLiteral("reelsHeaderScrim"));
    ASSERT_TRUE(shade);
    const QPoint onPill = pill->mapTo(&screen, pill->rect().center());
    EXPECT_TRUE(screen.chromeVisible());
    EXPECT_EQ(screen.childAt(onPill), pill);
    // Drawn, the header still leaves the band's empty part to the clip: the rail's first
    // buttons stand there, and the pointer coming to them shows the header.
    const QPoint inBand(screen.width() / 2, 170);
    QWidget* under = screen.childAt(inBand);
    EXPECT_TRUE(under && !header->isAncestorOf(under) && under != header && under != shade);

    // The keyboard is on the reels, as the window gives it once they come: a header control
    // holding it would keep the header drawn.
    viewer->setFocus(Qt::OtherFocusReason);
    timers->advance(ReelFeedScreen::kChromeMs);
    ASSERT_FALSE(screen.chromeVisible());
    ASSERT_TRUE(spinUntil([&] { return !shade->isVisible(); }));  // faded out
    EXPECT_EQ(screen.childAt(onPill), pill);
    // Away from the buttons the band lets the video take the click.
    QWidget* band = screen.childAt(inBand);
    EXPECT_TRUE(band && !header->isAncestorOf(band) && band != header);
    // The pointer moving over the top strip shows the header, over the clip and over a faded
    // button alike (a button takes the move for itself).
    for (const QPoint& onStrip : {QPoint(120, 26), onPill}) {
        QTest::mouseMove(screen.windowHandle(), onStrip);
        EXPECT_TRUE(screen.chromeVisible()) << onStrip.x();
        timers->advance(ReelFeedScreen::kChromeMs);
        ASSERT_FALSE(screen.chromeVisible());
        ASSERT_TRUE(spinUntil([&] { return !shade->isVisible(); }));
    }
    QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, onPill);
    EXPECT_TRUE(screen.lanesOpen());
    EXPECT_TRUE(screen.chromeVisible());
    timers->advance(1000);
    EXPECT_FALSE(reelUserPaused().state());
    // The feed opened at that reel is the page's own and goes with it.
    ASSERT_TRUE(c.exists(feedControllerProvider(std::optional<QString>(QStringLiteral("reel_eg_001")))));
    owner.reset();
    EXPECT_FALSE(c.exists(feedControllerProvider(std::optional<QString>(QStringLiteral("reel_eg_001")))));
}

TEST(ReelInterests, AskedOnceAndSavedInOrder) {
    struct SaveLog : MockZenvarRepository {
        std::vector<QStringList> saved;
        int places = 0;
        bool failInterests = false;
        QCoro::Task<ReelInterests> fetchInterests() override {
            if (failInterests) throw std::runtime_error("down");
            co_return ReelInterests{reelCategoryCodes(), {"TECH"}};
        }
        QCoro::Task<ReelInterests> saveInterests(QStringList c) override {
            saved.push_back(c);
            co_return ReelInterests{};
        }
        QCoro::Task<> savePlace(std::optional<QString>) override {
            ++places;
            co_return;
        }
    };
    auto mock = std::make_shared<MockZenvarRepository>();
    EXPECT_TRUE(test_support::runTask(mock->shouldAskInterests()));
    test_support::runTask(mock->markInterestsAsked());
    EXPECT_FALSE(test_support::runTask(mock->shouldAskInterests()));

    auto repo = std::make_shared<SaveLog>();
    int saved = 0;
    ReelInterestsSheet sheet(repo, nullptr, [&] { ++saved; });
    ASSERT_TRUE(spinUntil([&] { return !sheet.loading(); }));
    sheet.toggle("COOKING");
    sheet.toggle("CARS");
    sheet.toggle("COOKING");
    sheet.toggle("FAITH");
    test_support::runTask(sheet.save());
    ASSERT_EQ(repo->saved.size(), 1u);
    EXPECT_EQ(repo->saved[0], (QStringList{"TECH", "CARS", "FAITH"}));
    EXPECT_EQ(repo->places, 0);  // the place was not touched
    EXPECT_EQ(saved, 1);

    // A failed load keeps Save off and offers the load again.
    repo->failInterests = true;
    ReelInterestsSheet failed(repo, nullptr, nullptr);
    ASSERT_TRUE(spinUntil([&] { return !failed.loading(); }));
    EXPECT_TRUE(failed.loadFailed());
    EXPECT_FALSE(failed.saveButton()->isEnabled());
    test_support::runTask(failed.save());
    EXPECT_EQ(repo->saved.size(), 1u);
    repo->failInterests = false;
    failed.retryButton()->click();
    ASSERT_TRUE(spinUntil([&] { return !failed.loading(); }));
    EXPECT_TRUE(failed.saveButton()->isEnabled());
}

TEST(ReelPreferences, RestoreAndWriteOnce) {
    auto store = std::make_shared<MemoryProtectedStore>();
    test_support::runTask(store->write(kReelsMutedKey, "true"));
    test_support::runTask(store->write(kReelsAutoPlayNextKey, "yes"));
    auto prefs = std::make_shared<SecureReelPreferencesStore>(store);
    ReelAudioController audio(prefs);
    ReelAutoPlayController next(prefs);
    ASSERT_TRUE(spinUntil([&] { return audio.state(); }));
    EXPECT_FALSE(next.state());
    next.setEnabled(true);
    ASSERT_TRUE(spinUntil([&] { return test_support::runTask(store->read(kReelsAutoPlayNextKey)) == std::optional<QString>("true"); }));
}

// The lane pill stands clear of every button of the header, in a window as narrow as the
// program allows and at the phone's width, in both reading directions, with the lane menu
// open (which brings the upload and account shortcuts) and closed.
TEST(ReelFeedHeader, TheLanePillCrossesNoHeaderButton) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
        for (const int width : {400, 420, 480}) {
            auto timers = std::make_shared<FakeReelTimers>();
            di::ProviderContainer c({reelTimersProvider.overrideWithValue(timers),
                                     protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
                                     platform::networkVideoPlayerFactoryProvider.overrideWithValue(std::make_shared<PagerFactory>())});
            ReelFeedScreen screen(c, QStringLiteral("reel_eg_001"));
            screen.setLayoutDirection(direction);
            screen.resize(width, 760);
            screen.show();
            for (const bool open : {true, false}) {
                screen.toggleLanes();
                ASSERT_EQ(screen.lanesOpen(), open);
                QCoreApplication::processEvents();
                auto* pill = screen.findChild<QAbstractButton*>(QStringLiteral("reelsLaneMenu"));
                ASSERT_TRUE(pill);
                const QRect at(pill->mapTo(&screen, QPoint()), pill->size());
                for (QAbstractButton* b : screen.findChild<QWidget*>(QStringLiteral("reelsHeader"))->findChildren<QAbstractButton*>()) {
                    if (b == pill || !b->isVisibleTo(&screen)) continue;
                    EXPECT_FALSE(at.intersects(QRect(b->mapTo(&screen, QPoint()), b->size())))
                        << width << (direction == Qt::RightToLeft ? " rtl " : " ltr ") << (open ? "open " : "closed ")
                        << b->objectName().toStdString();
                }
            }
        }
}
