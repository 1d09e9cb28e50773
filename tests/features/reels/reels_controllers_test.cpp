/*
 * Runs the feed, following and view-counting controllers against in-memory repositories and
 * reporters. The feed controllers fetch their first page on construction, so each test fills its
 * pages first, spins the event loop until the state holds data, then calls loadMore and compares
 * the offsets asked with the reels kept. Delays there are real milliseconds, long enough for two
 * calls to overlap. The view tests run on a hand-moved clock instead, so a dwell of seconds or a
 * window of hours passes at once.
 */
#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>

#include "app/features/reels/presentation/controllers/feed_controllers.h"
#include "app/features/reels/presentation/controllers/reel_view_controller.h"
#include "support/run_task.h"
#include "tests/features/reels/reels_fakes.h"

using test_support::spinUntil;

namespace {

FeedReel ctrlReel(const QString& id, bool promoted = false) {
    FeedReel r;
    r.id = id;
    r.videoUrl = QStringLiteral("https://v/") + id;
    r.feedType = promoted ? FeedType::promoted : FeedType::organic;
    return r;
}

FeedData ctrlPage(std::vector<FeedReel> reels, bool more) { return FeedData{std::move(reels), 100, more}; }

// Answers after `delayMs`, page by page, and records every offset asked.
class CtrlFeedRepository : public FeedRepository {
public:
    std::vector<FeedData> pages;
    std::optional<FeedReel> linked;
    bool linkedFails = false;
    bool nextFails = false;
    int delayMs = 0;
    std::vector<int> offsets;
    int byId = 0;

    QCoro::Task<FeedData> fetchFeed(int, int offset) override {
        offsets.push_back(offset);
        // Pages go by call number, not by offset, so a call that throws uses up its page too.
        // Calls beyond the last page get an empty FeedData.
        const std::size_t i = offsets.size() - 1;
        // Read before the wait: changing nextFails while a call sleeps affects only the calls made
        // after it.
        const bool fail = nextFails;
        if (delayMs > 0) co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
        if (fail) throw FeedException::network();
        co_return i < pages.size() ? pages[i] : FeedData{};
    }
    QCoro::Task<std::optional<FeedReel>> fetchReelById(QString) override {
        // Counted ahead of the throw, so a failed lookup counts as well.
        ++byId;
        if (linkedFails) throw FeedException::network();
        co_return linked;
    }
    QCoro::Task<std::optional<KnightMomentsPage>> fetchKnightMoments(QString, int, int) override { co_return std::nullopt; }
};

QStringList ctrlIds(const std::vector<FeedReel>& reels) {
    QStringList out;
    for (const auto& r : reels) out << r.id;
    return out;
}

}  // namespace

// The first page has 2 promoted and 8 organic reels, and the next offset is 8, not 10. The second
// page brings "o7" again and "n1": the list grows to 10 + 1 = 11, the offset to 8 + 2 = 10.
// Counting only new reels would make the offset lag behind the server's list and ask for the same
// reels again.
TEST(ReelFeedController, CountsOrganicReelsAndDuplicatesTowardTheOffset) {
    auto repo = std::make_shared<CtrlFeedRepository>();
    std::vector<FeedReel> first{ctrlReel("p1", true), ctrlReel("p2", true)};
    for (int i = 0; i < 8; ++i) first.push_back(ctrlReel(QStringLiteral("o%1").arg(i)));
    repo->pages = {ctrlPage(first, true), ctrlPage({ctrlReel("o7"), ctrlReel("n1")}, true)};
    FeedController c(repo, std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return c.state().hasData(); }));
    test_support::runTask(c.loadMore());
    EXPECT_EQ(repo->offsets, (std::vector<int>{0, 8}));
    EXPECT_EQ(c.state().data()->reels.size(), 11u);  // "o7" again is dropped
    EXPECT_EQ(c.organicOffset(), 10);                // but counted
}

// Opens the feed at reel "L". A reel missing from the first page is looked up by id and put in
// front; one already on the page keeps its place and costs no lookup. A lookup that finds nothing
// and one that throws end alike: the page is shown and the missing flag is set.
TEST(ReelFeedController, LinkedReel) {
    struct Case {
        std::optional<FeedReel> linked;
        bool fails;
        bool onPage;
        QStringList expected;
        bool missing;
        int byId;
    };
    const Case cases[] = {
        {ctrlReel("L"), false, false, {"L", "a", "b"}, false, 1},
        {std::nullopt, false, false, {"a", "b"}, true, 1},
        {std::nullopt, true, false, {"a", "b"}, true, 1},
        {std::nullopt, false, true, {"a", "L", "b"}, false, 0},
    };
    for (const auto& k : cases) {
        auto repo = std::make_shared<CtrlFeedRepository>();
        repo->linked = k.linked;
        repo->linkedFails = k.fails;
        // The second page carries "L" in every row, so loadMore meets it as a duplicate in the
        // first and last rows and as a new reel in the middle two.
        repo->pages = {k.onPage ? ctrlPage({ctrlReel("a"), ctrlReel("L"), ctrlReel("b")}, true)
                                : ctrlPage({ctrlReel("a"), ctrlReel("b")}, true),
                       ctrlPage({ctrlReel("L"), ctrlReel("c")}, false)};
        FeedController c(repo, QStringLiteral("L"));
        ASSERT_TRUE(spinUntil([&] { return c.state().hasData(); }));
        EXPECT_EQ(ctrlIds(c.state().data()->reels), k.expected);
        EXPECT_EQ(c.state().data()->linkedReelMissing, k.missing);
        EXPECT_EQ(repo->byId, k.byId);
        test_support::runTask(c.loadMore());
        EXPECT_FALSE(c.state().data()->linkedReelMissing);
        // Only the first row expects "L" in front. Where the lookup gave nothing, "L" arriving
        // with the second page must not jump ahead of "a", which may already be on screen.
        EXPECT_EQ(c.state().data()->reels.front().id, k.linked || k.onPage ? (k.onPage ? "a" : "L") : "a");
    }
}

TEST(ReelFeedController, OneLoadAtATimeAndAFailedPageKeepsTheList) {
    auto repo = std::make_shared<CtrlFeedRepository>();
    repo->pages = {ctrlPage({ctrlReel("a")}, true), ctrlPage({ctrlReel("b")}, true), ctrlPage({ctrlReel("c")}, false)};
    repo->delayMs = 30;
    FeedController c(repo, std::nullopt);
    test_support::runTask(c.loadMore());  // during the first load: dropped
    // Having data is not enough: loadMore is dropped while isLoading still holds, so the next step
    // waits for both.
    ASSERT_TRUE(spinUntil([&] { return c.state().hasData() && !c.isLoading(); }));
    EXPECT_EQ(repo->offsets.size(), 1u);
    auto a = test_support::startTask(c.loadMore());
    auto b = test_support::startTask(c.loadMore());  // overlaps: dropped
    ASSERT_TRUE(spinUntil([&] { return a->done && b->done; }));
    EXPECT_EQ(repo->offsets, (std::vector<int>{0, 1}));
    // The failure is the third fetch, at offset 2, and it uses up page "c". The retry therefore
    // gets an empty page, which is why only its offset is checked.
    repo->nextFails = true;
    test_support::runTask(c.loadMore());
    EXPECT_FALSE(c.state().hasError());
    EXPECT_EQ(ctrlIds(c.state().data()->reels), (QStringList{"a", "b"}));
    repo->nextFails = false;
    test_support::runTask(c.loadMore());
    EXPECT_EQ(repo->offsets.back(), 2);  // the same offset again
}

// Here promoted reels count too: "a" and "b" make the next offset 2, and the second page moves it
// to 4 although its "b" is dropped from the list.
TEST(ReelFollowingController, PagesAllReelsAndIgnoresRefreshWhileLoading) {
    std::vector<int> offsets;
    int delay = 0;
    auto c = FollowingFeedController::fromFetch([&](int, int offset) -> QCoro::Task<FeedData> {
        offsets.push_back(offset);
        const int wait = delay;
        // The values go in as parameters because a coroutine copies those into its frame. Captures
        // would live in this temporary lambda, which is gone by the time the sleep ends.
        return [](int wait, int offset) -> QCoro::Task<FeedData> {
            if (wait) co_await QCoro::sleepFor(std::chrono::milliseconds(wait));
            if (offset == 0) co_return ctrlPage({ctrlReel("a", true), ctrlReel("b")}, true);
            co_return ctrlPage({ctrlReel("b"), ctrlReel("c")}, true);
        }(wait, offset);
    });
    ASSERT_TRUE(spinUntil([&] { return c->state().hasData(); }));
    delay = 30;
    auto more = test_support::startTask(c->loadMore());
    // Comes while the second page is on its way and must return without fetching; otherwise a
    // further offset 0 would be recorded.
    test_support::runTask(c->refresh());
    ASSERT_TRUE(spinUntil([&] { return more->done; }));
    EXPECT_EQ(offsets, (std::vector<int>{0, 2}));
    EXPECT_EQ(ctrlIds(c->state().data()->reels), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(c->offset(), 4);
}

TEST(ReelViewCounting, DwellCancellingAndOncePerRun) {
    struct CountingReporter : ReelViewReporter {
        QStringList views, completions;
        QCoro::Task<bool> reportView(QString id) override {
            views << id;
            co_return true;
        }
        QCoro::Task<> reportCompletion(QString id) override {
            completions << id;
            co_return;
        }
    };
    auto reporter = std::make_shared<CountingReporter>();
    auto timers = std::make_shared<FakeReelTimers>();
    int seen = 0;
    auto c = std::make_unique<ReelViewController>(reporter, timers, [&] { ++seen; });
    // Each reel gets 1900 ms before the next report replaces it. No timer reaches the 2000 ms
    // dwell, and the last one, for "r4", is cancelled by "r5" below.
    for (int i = 0; i < 5; ++i) {
        c->reportView(QStringLiteral("r%1").arg(i));
        timers->advance(1900);
    }
    EXPECT_TRUE(reporter->views.isEmpty());
    c->reportView("r5");
    timers->advance(1000);
    // A restarted timer would fall due at 3000 ms, and the view expected at 2000 would be absent.
    c->reportView("r5");  // the first timer keeps running
    timers->advance(1000);
    EXPECT_EQ(reporter->views, QStringList{"r5"});
    EXPECT_EQ(c->countFor("r5"), 1);
    // A counted reel sets no new timer, hence nothing pending.
    c->reportView("r5");
    EXPECT_EQ(timers->pending(), 0u);
    c->reportView("r6");
    c->cancelAllPending();
    timers->advance(5000);
    EXPECT_EQ(reporter->views, QStringList{"r5"});
    EXPECT_EQ(seen, 1);
    c->reportCompletion("r5");
    c->reportCompletion("r5");
    EXPECT_EQ(reporter->completions, QStringList{"r5"});
}

TEST(ReelViewCounting, ShareWindow) {
    auto timers = std::make_shared<FakeReelTimers>();
    // The clock is static and outlasts the test. The lambda holds the timers by shared_ptr, so
    // they live as long as it is set.
    SharedReelOrigin::setClock([timers] { return timers->now(); });
    SharedReelOrigin::clearForTest();
    SharedReelOrigin::mark("");
    EXPECT_FALSE(SharedReelOrigin::take(""));
    SharedReelOrigin::mark("a");
    timers->advance(47LL * 3600 * 1000);
    EXPECT_TRUE(SharedReelOrigin::take("a"));
    EXPECT_FALSE(SharedReelOrigin::take("a"));  // consumed
    SharedReelOrigin::mark("b");
    // The end of the window is exclusive: a mark is still good after 47 hours but gone at exactly
    // 48.
    timers->advance(48LL * 3600 * 1000);
    EXPECT_FALSE(SharedReelOrigin::take("b"));
    // Puts real time back for tests that run later in the same process.
    SharedReelOrigin::setClock([] { return QDateTime::currentDateTime(); });
}
