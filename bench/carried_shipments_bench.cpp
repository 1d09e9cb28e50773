// The carrier's "My shipments" with 1,000 carried shipments: time to the first frame and of one
// scroll frame, each next to a bare QListView over the same number of lines.
// Run: cmake --build build --target carried_shipments_bench && build/carried_shipments_bench --benchmark_repetitions=5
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
#include "app/features/inspections/presentation/carrier_lists.h"
#include "app/features/inspections/presentation/shipping_screens.h"

namespace {

// Compares the carrier's shipments screen with a plain list view in two pairs of benchmarks, one
// for the first frame and one for scrolling. The screen's side builds a provider container whose
// overrides put protected storage in memory and give the shipping repository rows made beforehand.
// The first-frame pair builds and deletes its widgets inside the timed loop, while the scroll pair
// builds them once before it. Both sides take their row count from this constant, so each ratio
// compares lists of equal length.
constexpr int kCarried = 1000;

// Made by the first caller and shared after that. The argument count and array are static because
// QApplication keeps referring to them while it lives. Language and direction are set here, so a
// benchmark and its baseline run under the same ones.
QApplication& carriedBenchApp() {
    static int argc = 1;
    static char name[] = "carried_shipments_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* a = [] {
        auto* app = new QApplication(argc, argv);
        RuntimeLocalizations::use(QStringLiteral("ar"));
        QApplication::setLayoutDirection(Qt::RightToLeft);
        return app;
    }();
    return *a;
}

// The two sample shipments, repeated a thousand times under their own ids and codes.
class BenchCarriedRepository : public insp::SampleShippingRepository {
public:
    BenchCarriedRepository() {
        const std::vector<insp::TrackedShipment> samples = sampleCarried();
        // With two samples, row 3 copies sample 1 and becomes bc-3 with code ZX-1003. The samples
        // must not be empty, as the index is a remainder by their number.
        for (int i = 0; i < kCarried; ++i) {
            insp::TrackedShipment s = samples[size_t(i) % samples.size()];
            s.id = QStringLiteral("bc-%1").arg(i);
            s.code = QStringLiteral("ZX-%1").arg(1000 + i);
            rows.push_back(s);
        }
    }
    QCoro::Task<std::vector<insp::TrackedShipment>> fetchMyShipments() override { co_return rows; }
    std::vector<insp::TrackedShipment> rows;
};

std::vector<di::Override> carriedBenchOverrides() {
    return {protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
            insp::shippingRepositoryProvider.overrideWithValue(std::shared_ptr<insp::ShippingRepository>(std::make_shared<BenchCarriedRepository>()))};
}

// The rows arrive through the event loop, so this pumps events until the list is visible and holds
// them all; a grab before that would time an unfilled screen. The caller owns the screen.
insp::ShippingMyShipmentsScreen* shownCarried(di::ProviderContainer& c) {
    auto* screen = new insp::ShippingMyShipmentsScreen(c);
    screen->resize(420, 760);
    screen->show();
    while (screen->list()->model()->rowCount() < kCarried || !screen->list()->isVisible()) QCoreApplication::processEvents();
    return screen;
}

// The caller owns the view, and the model goes with it as its child.
QListView* bareCarriedList() {
    QStringList lines;
    for (int i = 0; i < kCarried; ++i) lines << QStringLiteral("رمز الشحنة: ZX-%1 · من البائع إلى الخبير").arg(1000 + i);
    auto* view = new QListView;
    view->setModel(new QStringListModel(lines, view));
    view->resize(420, 760);
    view->show();
    return view;
}

void BM_CarriedShipmentsFirstFrame(benchmark::State& state) {
    carriedBenchApp();
    for (auto _ : state) {
        di::ProviderContainer c(carriedBenchOverrides());
        insp::ShippingMyShipmentsScreen* screen = shownCarried(c);
        screen->grab();
        // Deleted by hand so the screen ends before the container it was built on.
        delete screen;
    }
}
BENCHMARK(BM_CarriedShipmentsFirstFrame)->Unit(benchmark::kMillisecond);

void BM_BareCarriedFirstFrame(benchmark::State& state) {
    carriedBenchApp();
    for (auto _ : state) {
        QListView* view = bareCarriedList();
        view->grab();
        delete view;
    }
}
BENCHMARK(BM_BareCarriedFirstFrame)->Unit(benchmark::kMillisecond);

void BM_CarriedShipmentsScrollFrame(benchmark::State& state) {
    carriedBenchApp();
    di::ProviderContainer c(carriedBenchOverrides());
    std::unique_ptr<insp::ShippingMyShipmentsScreen> screen(shownCarried(c));
    reel_bench::scrollFrames(state, screen->list());
}
BENCHMARK(BM_CarriedShipmentsScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_BareCarriedScrollFrame(benchmark::State& state) {
    carriedBenchApp();
    std::unique_ptr<QListView> view(bareCarriedList());
    reel_bench::scrollFrames(state, view.get());
}
BENCHMARK(BM_BareCarriedScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// The names must match the benchmark functions, as a ratio whose name is not found is left out.
// Medians of 12 ms and 4 ms print 3.00.
BENCH_MAIN_WITH_RATIOS({"my shipments first frame vs a bare list", "BM_CarriedShipmentsFirstFrame", "BM_BareCarriedFirstFrame"},
                       {"my shipments scroll frame vs a bare list", "BM_CarriedShipmentsScrollFrame", "BM_BareCarriedScrollFrame"})
