// The saved grid of the reels account and the search results grid with 1,000 reels: time to
// the first frame and of one scroll frame, each next to a bare icon-mode QListView over the
// same titles. Run: cmake --build build --target reel_browse_bench && build/reel_browse_bench
#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"
#include "bench/reel_list_bench.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>

#include "app/core/network/image_cache.h"
#include "app/features/reels/browse/reel_tile_grid.h"

namespace {

// The grids under test and the bare view both take their rows from this count, so each ratio
// compares lists of equal length.
constexpr int kReels = 1000;

std::vector<FeedReel> browseBenchReels() {
    std::vector<FeedReel> out;
    for (int i = 0; i < kReels; ++i) {
        FeedReel r;
        r.id = QStringLiteral("r%1").arg(i);
        r.title = QStringLiteral("مقطع محفوظ رقم %1").arg(i);
        r.videoUrl = QStringLiteral("https://media.invalid/v/%1.mp4").arg(i);
        // Every other tile has a cover address (not cached, so it paints its base and mark).
        if (i % 2) r.thumbnailUrl = QStringLiteral("https://media.invalid/t/%1.jpg").arg(i);
        out.push_back(r);
    }
    return out;
}

// The two grids as their screens make them: the saved grid and the search grid.
ReelTileGrid* browseBenchGrid(bool search, const std::vector<FeedReel>& reels) {
    // A new ImageCache for each grid keeps one iteration from finding covers that an earlier one
    // loaded. The flag picks the second to last arguments too: mark, spacing, shape and the final
    // number change together.
    auto* grid = search ? new ReelTileGrid(std::make_shared<ImageCache>(), ReelTileDelegate::PlayMark::centredDim, 8, 9.0 / 16.0, 600)
                        : new ReelTileGrid(std::make_shared<ImageCache>(), ReelTileDelegate::PlayMark::bottomLeft, 10, 0.6, 300);
    grid->setReels(reels);
    grid->resize(420, 760);
    // The grid has no parent, so the caller owns it and has to delete it.
    grid->show();
    return grid;
}

// Made with the same 420 by 760 size as the real grids, so a frame covers an equal area. Cells are
// 134 wide, and three of them take 402 of the 420 pixels, so at most three columns fit.
QListView* browseBareGrid() {
    QStringList rows;
    // The title is an optional; reading it unchecked holds because browseBenchReels sets one on
    // every reel.
    for (const FeedReel& r : browseBenchReels()) rows << *r.title;
    auto* view = new QListView;
    view->setViewMode(QListView::IconMode);
    view->setResizeMode(QListView::Adjust);
    view->setGridSize(QSize(134, 224));
    // The view is the model's parent, so deleting the view frees the model as well.
    view->setModel(new QStringListModel(rows, view));
    view->resize(420, 760);
    view->show();
    return view;
}

// The reels are made once before the loop. The timed part is building the grid, filling and
// showing it, painting one frame and deleting it.
void browseFirstFrame(benchmark::State& state, bool search) {
    reel_bench::app();
    const auto reels = browseBenchReels();
    for (auto _ : state) {
        ReelTileGrid* grid = browseBenchGrid(search, reels);
        // grab() paints the widget into a pixmap before it returns, so the frame is complete
        // without running the event loop.
        grid->grab();
        delete grid;
    }
}
void BM_SavedGridFirstFrame(benchmark::State& state) { browseFirstFrame(state, false); }
BENCHMARK(BM_SavedGridFirstFrame)->Unit(benchmark::kMillisecond);
void BM_SearchGridFirstFrame(benchmark::State& state) { browseFirstFrame(state, true); }
BENCHMARK(BM_SearchGridFirstFrame)->Unit(benchmark::kMillisecond);

void BM_BareIconListFirstFrame(benchmark::State& state) {
    reel_bench::app();
    for (auto _ : state) {
        QListView* view = browseBareGrid();
        view->grab();
        delete view;
    }
}
BENCHMARK(BM_BareIconListFirstFrame)->Unit(benchmark::kMillisecond);

void BM_SavedGridScrollFrame(benchmark::State& state) {
    reel_bench::app();
    std::unique_ptr<ReelTileGrid> grid(browseBenchGrid(false, browseBenchReels()));
    // The scroll position is a running sum of 97 modulo the bar's maximum, so it wraps back near
    // the top. With a maximum of 1,000 the tenth step sets 970 and the eleventh 67.
    reel_bench::scrollFrames(state, grid.get());
}
BENCHMARK(BM_SavedGridScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_SearchGridScrollFrame(benchmark::State& state) {
    reel_bench::app();
    std::unique_ptr<ReelTileGrid> grid(browseBenchGrid(true, browseBenchReels()));
    reel_bench::scrollFrames(state, grid.get());
}
BENCHMARK(BM_SearchGridScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_BareIconListScrollFrame(benchmark::State& state) {
    reel_bench::app();
    std::unique_ptr<QListView> view(browseBareGrid());
    reel_bench::scrollFrames(state, view.get());
}
BENCHMARK(BM_BareIconListScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// In each row the measured benchmark comes before its reference. The names repeat the functions
// registered above, so renaming one means changing it here too.
BENCH_MAIN_WITH_RATIOS({"saved grid first frame vs a bare icon list", "BM_SavedGridFirstFrame", "BM_BareIconListFirstFrame"},
                       {"search grid first frame vs a bare icon list", "BM_SearchGridFirstFrame", "BM_BareIconListFirstFrame"},
                       {"saved grid scroll frame vs a bare icon list", "BM_SavedGridScrollFrame", "BM_BareIconListScrollFrame"},
                       {"search grid scroll frame vs a bare icon list", "BM_SearchGridScrollFrame", "BM_BareIconListScrollFrame"})
