// The book's movements with 2,000 entries over 60 days: time to the first frame and of one
// scroll frame, each next to a bare QListView over as many rows; and the CSV statement of
// 10,000 entries.

#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QWindow>

#include "app/core/config/app_config.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/merchant/books/data/merchant_repository.h"
#include "app/features/merchant/books/presentation/books_rules.h"
#include "app/features/merchant/books/presentation/ledger_movements_view.h"

namespace {

// Days are made first, then entries are dealt round them by i % days, so 2,000 entries over 60
// days put 34 in the first 20 days and 33 in the rest. With entries to place, days must be at
// least 1, or the modulo divides by zero.
std::vector<LedgerDay> benchDays(int entries, int days) {
    std::vector<LedgerDay> out;
    for (int d = 0; d < days; ++d) {
        LedgerDay day;
        day.date = QDate(2025, 1, 1).addDays(d).toString(Qt::ISODate);
        // Runs from -20000 on day 0 through 0 on day 20 to 39000 on day 59, so all three signs
        // occur. It is not the sum of the day's entries.
        day.netMinor = d * 1000 - 20000;
        out.push_back(day);
    }
    for (int i = 0; i < entries; ++i) {
        MerchantLedgerEntry e;
        e.id = QStringLiteral("e%1").arg(i);
        // The same i % 3 test sets type, category and direction, so they agree: entries 0, 3, 6
        // are outgoing fees and the others incoming sales.
        e.entryType = i % 3 ? QStringLiteral("RELEASE") : QStringLiteral("FEE");
        e.category = i % 3 ? LedgerCategory::sale : LedgerCategory::fee;
        e.isIncoming = i % 3 != 0;
        e.amountMinor = 1250 + i;
        e.dealTitle = QStringLiteral("ساعة يد كلاسيكية رقم %1").arg(i);
        e.counterparty = QStringLiteral("Mona Adel");
        e.dealNumber = QStringLiteral("CP-%1").arg(10000 + i);
        if (i % 2) {
            e.grossMinor = 50000;
            e.feeMinor = 1250;
        }
        // The date comes from the entry's own day, the minute from i % 60 padded to two digits:
        // entry 65 of a 60-day book lands on day index 5 at 10:05.
        e.createdAt = out[std::size_t(i % days)].date + QStringLiteral("T10:%1:00.000Z").arg(i % 60, 2, 10, QLatin1Char('0'));
        out[std::size_t(i % days)].entries.push_back(e);
    }
    return out;
}

class BenchLedger : public MockMerchantRepository {
public:
    MerchantLedgerPage page;
    BenchLedger() {
        page = sampleLedger();
        page.days = benchDays(2000, 60);
    }
    // Ignores the query and answers the whole book without suspending. The copy leaves the member
    // intact for the next fetch.
    QCoro::Task<MerchantLedgerPage> fetchLedger(LedgerQuery) override { co_return MerchantLedgerPage(page); }
};

// QApplication keeps references to argc and argv, so they are static like the application itself.
// The first call creates it, later ones return the same object, and widgets may be made only after
// that.
QApplication& benchApp() {
    static int argc = 1;
    static char name[] = "merchant_books_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

std::vector<di::Override> benchOverrides() {
    return {appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("https://api.example"), AppEnv::dev, true, false, false)),
            protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
            merchantRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantRepository>(std::make_shared<BenchLedger>()))};
}

// One row per day and one per entry, 2,060 in all, so the bare list carries the same dates and
// titles.
QStringList benchRows() {
    QStringList rows;
    for (const LedgerDay& d : benchDays(2000, 60)) {
        rows << d.date;
        for (const MerchantLedgerEntry& e : d.entries) rows << e.title();
    }
    return rows;
}

void BM_MovementsFirstFrame(benchmark::State& state) {
    benchApp();
    for (auto _ : state) {
        // A new container and repository each time keep one iteration from reusing a ledger loaded
        // by the last.
        di::ProviderContainer container(benchOverrides());
        auto* view = new LedgerMovementsView(container);
        view->resize(420, 760);
        // The rows arrive through the event loop, so events are pumped until 2,000 are in the
        // model; a smaller book would keep the loop waiting.
        view->show();
        while (view->model()->rowCount() < 2000) QCoreApplication::processEvents();
        view->grab();
        // Deleted before the container it was built on leaves scope.
        delete view;
    }
}
BENCHMARK(BM_MovementsFirstFrame)->Unit(benchmark::kMillisecond);

void BM_BareListFirstFrame(benchmark::State& state) {
    benchApp();
    const QStringList rows = benchRows();
    for (auto _ : state) {
        auto* view = new QListView();
        auto* model = new QStringListModel(rows, view);
        view->setModel(model);
        view->resize(420, 760);
        view->show();
        view->grab();
        delete view;
    }
}
BENCHMARK(BM_BareListFirstFrame)->Unit(benchmark::kMillisecond);

// Timed once the window is on screen: before its first expose a repaint paints nothing.
void benchScroll(benchmark::State& state, QAbstractScrollArea* view) {
    while (!view->window()->windowHandle() || !view->window()->windowHandle()->isExposed()) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QScrollBar* bar = view->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        // Steps by 97 and wraps: with a maximum of 1000 the positions run 97, 194 up to 970, then
        // 67. The floor of 1 avoids a modulo by zero when nothing scrolls.
        bar->setValue((step += 97) % std::max(1, bar->maximum()));
        // Paints at once, where update() would only queue the paint outside the timed step.
        view->viewport()->repaint();
    }
}

void BM_MovementsScrollFrame(benchmark::State& state) {
    benchApp();
    di::ProviderContainer container(benchOverrides());
    LedgerMovementsView view(container);
    view.resize(420, 760);
    view.show();
    while (view.model()->rowCount() < 2000) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    benchScroll(state, view.list());
}
BENCHMARK(BM_MovementsScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_BareListScrollFrame(benchmark::State& state) {
    benchApp();
    QListView view;
    QStringListModel model(benchRows());
    view.setModel(&model);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);  // as the movements scroll
    view.resize(420, 760);
    view.show();
    benchScroll(state, &view);
}
BENCHMARK(BM_BareListScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_StatementCsv10k(benchmark::State& state) {
    // Built before the loop, so the time is that of the CSV text alone.
    const std::vector<LedgerDay> days = benchDays(10000, 60);
    for (auto _ : state) benchmark::DoNotOptimize(books::statementCsv(days));
}
BENCHMARK(BM_StatementCsv10k)->Unit(benchmark::kMillisecond);

}  // namespace

// These strings repeat the function names that BENCHMARK registers; rename both together.
BENCH_MAIN_WITH_RATIOS({"first frame vs a bare list", "BM_MovementsFirstFrame", "BM_BareListFirstFrame"},
                       {"scroll frame vs a bare list", "BM_MovementsScrollFrame", "BM_BareListScrollFrame"})
