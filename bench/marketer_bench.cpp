// The marketer's long lists: "Earnings" with 2,000 rows and the opportunities board with 500
// pictured items, each timed to its first frame and per scroll frame next to a bare QListView
// over the same texts.
// Run: cmake --build build --target marketer_bench && build/marketer_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"
#include "bench/reel_list_bench.h"

#include <QListView>
#include <QPainter>
#include <QStringListModel>
#include <QTimeZone>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/marketer/data/sample_marketer_repository.h"
#include "app/features/marketer/presentation/marketer_board_screen.h"
#include "app/features/marketer/presentation/marketer_earnings_screen.h"

namespace {

// Measures two marketer screens filled from an in-memory repository against plain list views with
// as many rows and the same window size. The repository and a filled picture cache reach the
// screens through provider overrides, so no network is involved. First-frame benchmarks build,
// show, grab and delete a screen in each iteration, while scroll benchmarks keep one screen and
// hand its list to a shared scrolling routine. Screens load through coroutines, so a helper runs
// the event loop until the list holds the expected number of entries. The closing table pairs each
// screen with its bare list.
constexpr int kEarnings = 2000;
constexpr int kItems = 500;

// Every benchmark calls this first, because a widget can't be made before the QApplication exists.
// It also sets Arabic before any screen is built.
QApplication& marketerBenchApp() {
    QApplication& a = reel_bench::app();
    RuntimeLocalizations::use(QStringLiteral("ar"));
    return a;
}

// The address doubles as the cache key, so the repository and the picture cache must both take it
// from here. The .invalid domain is reserved and never resolves, so a picture missing from the
// cache could not be fetched.
QString marketerBenchPicture(int i) { return QStringLiteral("https://cdn.invalid/marketer/item-%1.jpg").arg(i); }

class BenchMarketers : public SampleMarketerRepository {
public:
    BenchMarketers() {
        static const char* states[] = {"PAID", "CONFIRMED", "PENDING", "WITHHELD", "CANCELLED"};
        for (int i = 0; i < kEarnings; ++i) {
            MarketerCommissionRow r;
            r.status = QString::fromLatin1(states[i % 5]);
            r.commissionMinor = 1500 + i * 37;
            // Two rows in three carry a net amount, the commission less a tenth in whole minor
            // units: row 1 has 1537, so 13833 / 10 gives 1383. Rows 0, 3, 6 and so on leave it
            // unset.
            if (i % 3) r.netMinor = (1500 + i * 37) * 9 / 10;
            // Dates repeat after 300 rows, so row 300 has the same time as row 0 and the rows
            // don't arrive in date order.
            r.createdAt = QDateTime(QDate(2024, 1, 1).addDays(i % 300), QTime(10, 0), QTimeZone::utc());
            earnings.push_back(r);
        }
        for (int i = 0; i < kItems; ++i) {
            Opportunity o;
            o.promotableId = QStringLiteral("pr-%1").arg(i);
            o.title = QStringLiteral("منتج رقم %1 بعلبة شحن").arg(i);
            o.merchantName = QStringLiteral("متجر النيل");
            o.priceMinor = 125000 + i;
            o.imageUrl = marketerBenchPicture(i);
            o.commission.mode = i % 2 ? CommissionMode::pct : CommissionMode::fixedPct;
            o.commission.pctBps = 250;
            o.commission.fixedMinor = 500;
            // The steps of 4, 7 and 11 mix the card states: most combinations turn up, and items 0
            // and 308 have all three at once.
            if (i % 4 == 0) o.promotionMode = QStringLiteral("NEEDS_APPROVAL");
            if (i % 7 == 0) o.myLinkToken = QStringLiteral("mk%1").arg(i);
            o.isExhausted = i % 11 == 0;
            board.push_back(o);
        }
    }
    // Returns a copy, so the stored rows stay whole for a later fetch.
    QCoro::Task<std::vector<MarketerCommissionRow>> fetchCommissions() override { co_return earnings; }
    QCoro::Task<std::vector<Opportunity>> fetchOpportunities() override { co_return board; }
    std::vector<MarketerCommissionRow> earnings;
    std::vector<Opportunity> board;
};

// Every item's picture already fetched, as after a first look at the board.
std::shared_ptr<ImageCache> marketerBenchPictures() {
    auto cache = std::make_shared<ImageCache>();
    for (int i = 0; i < kItems; ++i) {
        QImage image(160, 160, QImage::Format_RGB32);
        // Steps the hue by 37 so that neighbours differ clearly: items 9, 10 and 11 get 333, 10
        // and 47. A hue comes back after 360 items.
        image.fill(QColor::fromHsv((i * 37) % 360, 120, 160));
        cache->insert(marketerBenchPicture(i), image);
    }
    return cache;
}

std::vector<di::Override> marketerBenchOverrides(const std::shared_ptr<ImageCache>& pictures) {
    return {protectedStoreProvider.overrideWithValue(std::shared_ptr<ProtectedStore>(std::make_shared<MemoryProtectedStore>())),
            marketerRepositoryProvider.overrideWithValue(std::shared_ptr<MarketerRepository>(std::make_shared<BenchMarketers>())),
            imageCacheProvider.overrideWithValue(pictures)};
}

// Shows the screen and runs events until ready(screen) holds. There is no timeout, so a condition
// that never comes true hangs the bench. The caller owns the returned screen and must delete it
// before the container it was built on.
template <class Screen, class Ready>
Screen* shownMarketerScreen(di::ProviderContainer& c, Ready ready) {
    auto* screen = new Screen(c);
    screen->resize(420, 760);
    screen->show();
    while (!ready(screen)) QCoreApplication::processEvents();
    return screen;
}

// The list pointer is tested first, as this is polled from the moment the screen is shown. The
// count must equal what the repository returns, or the wait never ends.
bool earningsReady(marketer::MarketerEarningsScreen* s) { return s->list() && s->list()->rows().size() == std::size_t(kEarnings) && s->list()->isVisible(); }
bool boardReady(marketer::MarketerBoardScreen* s) { return s->list() && s->list()->cards().size() == std::size_t(kItems) && s->list()->isVisible(); }

// The model is full before the view is shown, so no waiting is needed here. It is a child of the
// view and goes when the caller deletes the view.
QListView* bareMarketerList(int rows, const QString& text) {
    QStringList lines;
    for (int i = 0; i < rows; ++i) lines << text.arg(i);
    auto* view = new QListView;
    view->setModel(new QStringListModel(lines, view));
    view->resize(420, 760);
    view->show();
    return view;
}

void BM_MarketerEarningsFirstFrame(benchmark::State& state) {
    marketerBenchApp();
    const auto pictures = marketerBenchPictures();
    for (auto _ : state) {
        // A new container for each pass makes the screen load its rows again instead of finding
        // them kept from the last one. The pictures are shared between passes.
        di::ProviderContainer c(marketerBenchOverrides(pictures));
        auto* screen = shownMarketerScreen<marketer::MarketerEarningsScreen>(c, &earningsReady);
        // grab() lays out and paints the widget before it returns, so the frame falls within the
        // timed iteration.
        screen->grab();
        delete screen;
    }
}
BENCHMARK(BM_MarketerEarningsFirstFrame)->Unit(benchmark::kMillisecond);

void BM_BareEarningsFirstFrame(benchmark::State& state) {
    marketerBenchApp();
    for (auto _ : state) {
        QListView* view = bareMarketerList(kEarnings, QStringLiteral("مدفوعة, %1.00, 13.50"));
        view->grab();
        delete view;
    }
}
BENCHMARK(BM_BareEarningsFirstFrame)->Unit(benchmark::kMillisecond);

void BM_MarketerEarningsScrollFrame(benchmark::State& state) {
    marketerBenchApp();
    di::ProviderContainer c(marketerBenchOverrides(marketerBenchPictures()));
    // Declared after the container, so it is destroyed before it.
    std::unique_ptr<marketer::MarketerEarningsScreen> screen(shownMarketerScreen<marketer::MarketerEarningsScreen>(c, &earningsReady));
    reel_bench::scrollFrames(state, screen->list());
}
BENCHMARK(BM_MarketerEarningsScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_BareEarningsScrollFrame(benchmark::State& state) {
    marketerBenchApp();
    std::unique_ptr<QListView> view(bareMarketerList(kEarnings, QStringLiteral("مدفوعة, %1.00, 13.50")));
    reel_bench::scrollFrames(state, view.get());
}
BENCHMARK(BM_BareEarningsScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_MarketerBoardFirstFrame(benchmark::State& state) {
    marketerBenchApp();
    const auto pictures = marketerBenchPictures();
    for (auto _ : state) {
        di::ProviderContainer c(marketerBenchOverrides(pictures));
        auto* screen = shownMarketerScreen<marketer::MarketerBoardScreen>(c, &boardReady);
        screen->grab();
        delete screen;
    }
}
BENCHMARK(BM_MarketerBoardFirstFrame)->Unit(benchmark::kMillisecond);

void BM_BareBoardFirstFrame(benchmark::State& state) {
    marketerBenchApp();
    for (auto _ : state) {
        QListView* view = bareMarketerList(kItems, QStringLiteral("منتج رقم %1 بعلبة شحن · متجر النيل · 1,250.00"));
        view->grab();
        delete view;
    }
}
BENCHMARK(BM_BareBoardFirstFrame)->Unit(benchmark::kMillisecond);

void BM_MarketerBoardScrollFrame(benchmark::State& state) {
    marketerBenchApp();
    di::ProviderContainer c(marketerBenchOverrides(marketerBenchPictures()));
    std::unique_ptr<marketer::MarketerBoardScreen> screen(shownMarketerScreen<marketer::MarketerBoardScreen>(c, &boardReady));
    reel_bench::scrollFrames(state, screen->list());
}
BENCHMARK(BM_MarketerBoardScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_BareBoardScrollFrame(benchmark::State& state) {
    marketerBenchApp();
    std::unique_ptr<QListView> view(bareMarketerList(kItems, QStringLiteral("منتج رقم %1 بعلبة شحن · متجر النيل · 1,250.00")));
    reel_bench::scrollFrames(state, view.get());
}
BENCHMARK(BM_BareBoardScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Each entry divides the screen's time by that of the bare list with the same row count: 2,000 for
// earnings, 500 for the board.
BENCH_MAIN_WITH_RATIOS({"earnings first frame vs a bare list", "BM_MarketerEarningsFirstFrame", "BM_BareEarningsFirstFrame"},
                       {"earnings scroll frame vs a bare list", "BM_MarketerEarningsScrollFrame", "BM_BareEarningsScrollFrame"},
                       {"board first frame vs a bare list", "BM_MarketerBoardFirstFrame", "BM_BareBoardFirstFrame"},
                       {"board scroll frame vs a bare list", "BM_MarketerBoardScrollFrame", "BM_BareBoardScrollFrame"})
