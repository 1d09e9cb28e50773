// A member's page with 1,000 moments and a comments sheet list of 2,000 threads: time to the
// first frame and of one scroll frame, each next to a bare QListView over the same rows (an
// icon-mode one for the grid). Run: cmake --build build --target reel_members_bench && build/reel_members_bench
#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"
#include "bench/reel_list_bench.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>

#include "app/core/network/image_cache.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/reels/members/controllers/knight_page_controller.h"
#include "app/features/reels/members/widgets/knight_page_screen.h"
#include "app/features/reels/members/widgets/reel_comments_list.h"

namespace {

constexpr int kMoments = 1000;
constexpr int kThreads = 2000;

// One page holding the whole list: total equals the number of reels, so nothing is left to ask for
// after it.
KnightMomentsPage membersBenchPage() {
    KnightMomentsPage p;
    // The same id that membersBenchKnightPage opens its screen with.
    p.knight.userId = QStringLiteral("k1");
    p.knight.displayName = QStringLiteral("فارس التجربة");
    for (int i = 0; i < kMoments; ++i) {
        FeedReel r;
        r.id = QStringLiteral("m%1").arg(i);
        r.title = QStringLiteral("لحظة رقم %1").arg(i);
        r.viewCount = 1000 + i;
        r.videoUrl = QStringLiteral("https://media.invalid/v/%1.mp4").arg(i);
        p.reels.push_back(r);
    }
    p.total = kMoments;
    return p;
}

// Answers the whole page at once.
class MembersBenchFeed : public FeedRepository {
public:
    // The two calls the moments grid does not measure get empty answers; they are here to complete
    // the interface.
    QCoro::Task<FeedData> fetchFeed(int, int) override { co_return FeedData{}; }
    QCoro::Task<std::optional<FeedReel>> fetchReelById(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<KnightMomentsPage>> fetchKnightMoments(QString, int, int offset) override {
        // Only the first page exists. A request further down gets no page rather than the same
        // 1,000 moments again.
        if (offset > 0) co_return std::nullopt;
        co_return membersBenchPage();
    }
};

// Replaces the two providers with local values: no signed-in user, and a controller whose
// repositories are the bench feed and mocks. The factory makes new ones on each call, so a new
// container starts with nothing loaded.
std::vector<di::Override> membersBenchOverrides() {
    return {currentUserProvider.overrideWithValue(std::optional<AuthUser>()),
            knightPageControllerProvider.overrideWith([](di::Ref&, const QString& id) {
                return std::make_shared<KnightPageController>(id, std::make_shared<MembersBenchFeed>(), std::make_shared<MockKnightFollowRepository>(),
                                                              std::make_shared<MockZenvarRepository>());
            })};
}

ReelCommentsState membersBenchComments() {
    ReelCommentsState s;
    s.status = CommentsStatus::loaded;
    // Read once, so the gaps between the comments' times are exact.
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < kThreads; ++i) {
        CommentThread t;
        t.comment.id = QStringLiteral("c%1").arg(i);
        t.comment.text = QStringLiteral("تعليق رقم %1 على المقطع، مع بعض النص الإضافي ليأخذ سطرين أحياناً").arg(i);
        // Authors repeat every 50 threads: threads 0, 50 and 100 are all by u0, which gives 40
        // threads to each of the 50 authors.
        t.comment.author = ReelCommentAuthor{QStringLiteral("u%1").arg(i % 50), QStringLiteral("فارس %1").arg(i % 50), std::nullopt};
        t.comment.likeCount = i % 17;
        // Cycles through 0 to 3, so one thread in four has no replies. Only the count is set here,
        // not the replies themselves.
        t.comment.replyCount = i % 4;
        // Each thread is five minutes older than the one before. The last, number 1,999, is
        // 599,700 seconds old, just under seven days.
        t.comment.createdAt = now.addSecs(-i * 300);
        s.threads.push_back(t);
    }
    return s;
}

// Plain strings for the bare views. Callers pass kMoments or kThreads as n, so the row count
// matches the list being compared.
QStringList membersBenchRows(int n, const QString& prefix) {
    QStringList rows;
    for (int i = 0; i < n; ++i) rows << prefix + QString::number(i);
    return rows;
}

// Returns a shown screen whose model already has its kMoments rows. The wait has no time limit, so
// the feed must deliver at least that many moments; if membersBenchPage is made shorter, the
// constant has to follow. The caller owns the screen.
KnightPageScreen* membersBenchKnightPage(di::ProviderContainer& c) {
    auto* screen = new KnightPageScreen(c, QStringLiteral("k1"));
    screen->resize(420, 760);
    screen->show();
    while (screen->moments()->rowCount() < kMoments) QCoreApplication::processEvents();
    return screen;
}

void BM_KnightGridFirstFrame(benchmark::State& state) {
    reel_bench::app();
    for (auto _ : state) {
        // A new container per iteration makes the screen load its moments again. Setting it up,
        // loading and tearing down are therefore part of the time, along with the first frame.
        di::ProviderContainer c(membersBenchOverrides());
        KnightPageScreen* screen = membersBenchKnightPage(c);
        screen->grab();
        // Deleted by hand before the end of the scope, so the screen is gone before the container
        // it was built with.
        delete screen;
    }
}
BENCHMARK(BM_KnightGridFirstFrame)->Unit(benchmark::kMillisecond);

QListView* membersBareGrid() {
    auto* view = new QListView;
    view->setViewMode(QListView::IconMode);
    view->setResizeMode(QListView::Adjust);
    // The view is 420 by 760 like the member's page, but here the grid fills it alone, with no
    // page around it.
    view->setGridSize(QSize(134, 220));
    view->setModel(new QStringListModel(membersBenchRows(kMoments, QStringLiteral("لحظة رقم ")), view));
    view->resize(420, 760);
    view->show();
    return view;
}

void BM_BareGridFirstFrame(benchmark::State& state) {
    reel_bench::app();
    for (auto _ : state) {
        QListView* view = membersBareGrid();
        view->grab();
        delete view;
    }
}
BENCHMARK(BM_BareGridFirstFrame)->Unit(benchmark::kMillisecond);

void BM_KnightGridScrollFrame(benchmark::State& state) {
    reel_bench::app();
    di::ProviderContainer c(membersBenchOverrides());
    // Declared after the container, so it is destroyed first. Loading ends inside
    // membersBenchKnightPage, before the timed loop starts.
    std::unique_ptr<KnightPageScreen> screen(membersBenchKnightPage(c));
    // Scrolls the grid inside the screen, and scrollFrames repaints only that grid's viewport, so
    // the rest of the page is not in the figure.
    reel_bench::scrollFrames(state, screen->grid());
}
BENCHMARK(BM_KnightGridScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_BareGridScrollFrame(benchmark::State& state) {
    reel_bench::app();
    std::unique_ptr<QListView> view(membersBareGrid());
    reel_bench::scrollFrames(state, view.get());
}
BENCHMARK(BM_BareGridScrollFrame)->Unit(benchmark::kMicrosecond);

ReelCommentsView* membersBenchCommentList(const ReelCommentsState& s) {
    auto* view = new ReelCommentsView(std::make_shared<ImageCache>(), [] { return QDateTime::currentDateTime(); });
    // The state goes in before the view is shown, so the first grab already has the threads to lay
    // out and paint.
    view->setState(s);
    view->resize(420, 620);
    view->show();
    return view;
}

void BM_CommentsFirstFrame(benchmark::State& state) {
    reel_bench::app();
    // Built once outside the loop, which keeps the making of 2,000 threads out of the first
    // frame's time.
    const ReelCommentsState s = membersBenchComments();
    for (auto _ : state) {
        ReelCommentsView* view = membersBenchCommentList(s);
        view->grab();
        delete view;
    }
}
BENCHMARK(BM_CommentsFirstFrame)->Unit(benchmark::kMillisecond);

// Stays in the default list mode, one plain line of text per row, at the 420 by 620 size of the
// comments view.
QListView* membersBareList() {
    auto* view = new QListView;
    view->setModel(new QStringListModel(membersBenchRows(kThreads, QStringLiteral("تعليق رقم ")), view));
    view->resize(420, 620);
    view->show();
    return view;
}

void BM_BareCommentsFirstFrame(benchmark::State& state) {
    reel_bench::app();
    for (auto _ : state) {
        QListView* view = membersBareList();
        view->grab();
        delete view;
    }
}
BENCHMARK(BM_BareCommentsFirstFrame)->Unit(benchmark::kMillisecond);

void BM_CommentsScrollFrame(benchmark::State& state) {
    reel_bench::app();
    std::unique_ptr<ReelCommentsView> view(membersBenchCommentList(membersBenchComments()));
    reel_bench::scrollFrames(state, view.get());
}
BENCHMARK(BM_CommentsScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_BareCommentsScrollFrame(benchmark::State& state) {
    reel_bench::app();
    // Freed by the unique_ptr also when scrollFrames gives up because there is nothing to scroll.
    std::unique_ptr<QListView> view(membersBareList());
    reel_bench::scrollFrames(state, view.get());
}
BENCHMARK(BM_BareCommentsScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Grids are set against the icon-mode view and comments against the plain list, first frame with
// first frame and scroll with scroll. The strings must stay equal to the function names above.
BENCH_MAIN_WITH_RATIOS({"moments grid first frame vs a bare icon list", "BM_KnightGridFirstFrame", "BM_BareGridFirstFrame"},
                       {"moments grid scroll frame vs a bare icon list", "BM_KnightGridScrollFrame", "BM_BareGridScrollFrame"},
                       {"comments first frame vs a bare list", "BM_CommentsFirstFrame", "BM_BareCommentsFirstFrame"},
                       {"comments scroll frame vs a bare list", "BM_CommentsScrollFrame", "BM_BareCommentsScrollFrame"})
