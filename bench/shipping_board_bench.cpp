// The carriers' board with 1,000 open requests: time to the first frame and of one scroll
// frame, each next to a bare QListView over the same lines.
// Run: cmake --build build --target shipping_board_bench && build/shipping_board_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"
#include "bench/reel_list_bench.h"

#include <QApplication>
#include <QListView>
#include <QStringListModel>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/inspections/data/inspections_providers.h"
#include "app/features/inspections/data/inspections_samples.h"
#include "app/features/inspections/presentation/shipment_board_list.h"
#include "app/features/inspections/presentation/shipping_screens.h"

namespace {

// Times the carriers' board against a plain list of equal length and window size, once for opening
// and once for scrolling. The board gets its rows through provider overrides: a container is built
// with an in-memory store and a repository that answers from a ready vector, and the screen is
// then pumped until the rows have arrived. The bare list has its lines at once and needs no such
// wait. All four benchmarks share one QApplication, which has to exist before the first widget is
// made.
constexpr int kBoardRequests = 1000;

QApplication& boardBenchApp() {
    // QApplication keeps references to argc and argv, so they are static and live as long as the
    // application, which is never deleted.
    static int argc = 1;
    static char name[] = "shipping_board_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* a = [] {
        auto* app = new QApplication(argc, argv);
        RuntimeLocalizations::use(QStringLiteral("ar"));
        return app;
    }();
    return *a;
}

// The sample board, a thousand requests long, answered at once.
class BenchShippingRepository : public insp::SampleShippingRepository {
public:
    // Nothing is awaited here, so the answer needs no timer or network turn. Returning a member
    // copies it, which leaves the rows in place for a later fetch.
    QCoro::Task<std::vector<insp::ShipmentRequest>> fetchBoard() override { co_return rows; }
    std::vector<insp::ShipmentRequest> rows = sampleBoard(kBoardRequests);
};

std::vector<di::Override> boardBenchOverrides() {
    return {protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
            insp::shippingRepositoryProvider.overrideWithValue(std::shared_ptr<insp::ShippingRepository>(std::make_shared<BenchShippingRepository>()))};
}

// The screen has no parent, so the caller deletes it, and must do so while the container it was
// given still exists. The wait has no time limit: the repository has to supply at least
// kBoardRequests rows for it to end.
insp::ShippingBoardScreen* shownBoard(di::ProviderContainer& c) {
    auto* screen = new insp::ShippingBoardScreen(c);
    screen->resize(420, 760);
    screen->show();
    while (screen->list()->board()->rowCount() < kBoardRequests || !screen->list()->isVisible()) QCoreApplication::processEvents();
    return screen;
}

QListView* bareBoardList() {
    QStringList lines;
    // Only %1 is the placeholder and the .5 stays as text, so row 12 reads 12.5.
    for (int i = 0; i < kBoardRequests; ++i) lines << QStringLiteral("المسافة %1.5 كم · انتظار المندوب 45 دقيقة").arg(i);
    auto* view = new QListView;
    // The view is the model's parent, so deleting the view frees both.
    view->setModel(new QStringListModel(lines, view));
    view->resize(420, 760);
    view->show();
    return view;
}

void BM_ShippingBoardFirstFrame(benchmark::State& state) {
    boardBenchApp();
    for (auto _ : state) {
        di::ProviderContainer c(boardBenchOverrides());
        insp::ShippingBoardScreen* screen = shownBoard(c);
        // grab renders the widget before it returns, so the drawing falls inside the timed round
        // without waiting for a paint event.
        screen->grab();
        delete screen;
    }
}
BENCHMARK(BM_ShippingBoardFirstFrame)->Unit(benchmark::kMillisecond);

void BM_BareBoardFirstFrame(benchmark::State& state) {
    boardBenchApp();
    for (auto _ : state) {
        QListView* view = bareBoardList();
        view->grab();
        delete view;
    }
}
BENCHMARK(BM_BareBoardFirstFrame)->Unit(benchmark::kMillisecond);

void BM_ShippingBoardScrollFrame(benchmark::State& state) {
    boardBenchApp();
    // Declared before the screen so that it is destroyed after it. Opening the board is set-up
    // here, done before the scroll measurement starts.
    di::ProviderContainer c(boardBenchOverrides());
    std::unique_ptr<insp::ShippingBoardScreen> screen(shownBoard(c));
    reel_bench::scrollFrames(state, screen->list());
}
BENCHMARK(BM_ShippingBoardScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_BareBoardScrollFrame(benchmark::State& state) {
    boardBenchApp();
    std::unique_ptr<QListView> view(bareBoardList());
    reel_bench::scrollFrames(state, view.get());
}
BENCHMARK(BM_BareBoardScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_MAIN_WITH_RATIOS({"board first frame vs a bare list", "BM_ShippingBoardFirstFrame", "BM_BareBoardFirstFrame"},
                       {"board scroll frame vs a bare list", "BM_ShippingBoardScrollFrame", "BM_BareBoardScrollFrame"})
