// The payroll pages at size: the batch sheet for 500 employees next to a bare form of 500
// QLineEdits, and the batch page with 2,000 lines (first frame and one scroll frame) next to a
// bare QListView over the same names.
// Run: cmake --build build --target payroll_bench && build/payroll_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"
#include "bench/reel_list_bench.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QStringListModel>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/di/future_chain.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/company_sample_repository.h"
#include "app/features/company/data/payroll_providers.h"
#include "app/features/company/data/payroll_sample_repository.h"
#include "app/features/company/presentation/payroll/company_payroll_screen.h"
#include "app/features/company/presentation/payroll/payroll_batch_screen.h"

namespace {

constexpr int kEmployees = 500;
// Used both by the repository that makes the lines and by the loop that waits for them, so the two
// cannot drift apart.
constexpr int kLines = 2000;

// The lambda runs on the first call only, so the language is set once, before any page is built.
// The reference does not own the application.
QApplication& payrollBenchApp() {
    static QApplication& a = [] () -> QApplication& {
        QApplication& app = reel_bench::app();
        RuntimeLocalizations::use(QStringLiteral("ar"));
        return app;
    }();
    return a;
}

std::vector<PayrollEmployee> benchEmployees() {
    std::vector<PayrollEmployee> out;
    for (int i = 0; i < kEmployees; ++i)
        out.push_back(PayrollEmployee{QStringLiteral("link-%1").arg(i), QStringLiteral("user-%1").arg(i), QStringLiteral("ACTIVE"),
                                      QStringLiteral("الموظف رقم %1").arg(i), {}, {}});
    return out;
}

// A batch of many lines answered at once.
class BenchPayrollRepository : public SamplePayrollRepository {
public:
    // Answers any batch id with the same 2,000 lines, in a task that is already complete, so no
    // simulated delay enters the timing. Other calls keep the sample repository's behaviour.
    QCoro::Task<PayrollBatchDetail> batchDetail(QString) override {
        PayrollBatchDetail d;
        d.batch.status = QStringLiteral("COMPLETED");
        d.batch.totalAmountMinor = QStringLiteral("100000000");
        static const char* statuses[] = {"CLAIMED", "PENDING_CLAIM", "FAILED", "REVERSED"};
        for (int i = 0; i < kLines; ++i) {
            PayrollLine l;
            l.id = QStringLiteral("line-%1").arg(i);
            l.amountMinor = QString::number(500000 + i);
            // The four statuses take turns, giving 500 lines of each, so the scrolled rows show
            // them all mixed.
            l.status = QString::fromLatin1(statuses[i % 4]);
            l.displayName = QStringLiteral("الموظف رقم %1").arg(i);
            if (i % 4 == 0) l.holdId = QStringLiteral("hold-%1").arg(i);
            if (i % 4 == 2) l.failureReason = QStringLiteral("The account is closed");
            d.lines.push_back(std::move(l));
        }
        return di::readyTask(std::move(d));
    }
};

// Each call makes new repositories, so containers built from separate calls share no repository
// state.
std::vector<di::Override> benchOverrides() {
    return {companyRepositoryProvider.overrideWithValue(std::shared_ptr<CompanyRepository>(std::make_shared<SampleCompanyRepository>())),
            payrollRepositoryProvider.overrideWithValue(std::shared_ptr<PayrollRepository>(std::make_shared<BenchPayrollRepository>()))};
}

// The scroll area takes ownership of the widget, so deleting the returned area frees both. Being
// resizable, the content follows the viewport's width and grows to its own minimum height.
QScrollArea* inScroll(QWidget* w) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(w);
    scroll->resize(420, 760);
    scroll->show();
    return scroll;
}

void BM_PayrollBatchSheetOpen(benchmark::State& state) {
    payrollBenchApp();
    di::ProviderContainer c(benchOverrides());
    const std::vector<PayrollEmployee> employees = benchEmployees();
    for (auto _ : state) {
        // The sheet is built inside the timing for all 500 employees, although the grab paints
        // only the part that fits in 420 by 760. The container and the employee list are made
        // beforehand.
        QScrollArea* scroll = inScroll(new PayrollBatchSheet(c, QStringLiteral("company-demo-1"), employees));
        scroll->grab();
        delete scroll;
    }
}
BENCHMARK(BM_PayrollBatchSheetOpen)->Unit(benchmark::kMillisecond);

void BM_BareFormOpen(benchmark::State& state) {
    payrollBenchApp();
    for (auto _ : state) {
        auto* form = new QWidget;
        auto* l = new QVBoxLayout(form);
        // The layout hands each field to the form as its child, so deleting the scroll area later
        // frees all 500.
        for (int i = 0; i < kEmployees; ++i) l->addWidget(new QLineEdit);
        QScrollArea* scroll = inScroll(form);
        scroll->grab();
        delete scroll;
    }
}
BENCHMARK(BM_BareFormOpen)->Unit(benchmark::kMillisecond);

// Returns only when all lines are in the model and the list is visible, pumping events meanwhile.
// The caller owns the screen and must delete it before the container.
PayrollBatchScreen* shownBatchScreen(di::ProviderContainer& c) {
    auto* screen = new PayrollBatchScreen(c, QStringLiteral("batch-big"), QStringLiteral("راتب أكتوبر"));
    screen->resize(420, 760);
    screen->show();
    while (screen->list()->lines()->rowCount() < kLines || !screen->list()->isVisible()) QCoreApplication::processEvents();
    return screen;
}

// The model is a child of the view, so the caller has just the view to delete. The names are made
// on each call, so the first-frame baseline includes making its data.
QListView* bareLineList() {
    QStringList names;
    for (int i = 0; i < kLines; ++i) names << QStringLiteral("الموظف رقم %1").arg(i);
    auto* view = new QListView;
    view->setModel(new QStringListModel(names, view));
    view->resize(420, 760);
    view->show();
    return view;
}

void BM_PayrollBatchFirstFrame(benchmark::State& state) {
    payrollBenchApp();
    for (auto _ : state) {
        // A new container per iteration makes the page load its batch again instead of finding it
        // already there.
        di::ProviderContainer c(benchOverrides());
        PayrollBatchScreen* screen = shownBatchScreen(c);
        screen->grab();
        delete screen;
    }
}
BENCHMARK(BM_PayrollBatchFirstFrame)->Unit(benchmark::kMillisecond);

void BM_BareLinesFirstFrame(benchmark::State& state) {
    payrollBenchApp();
    for (auto _ : state) {
        QListView* view = bareLineList();
        view->grab();
        delete view;
    }
}
BENCHMARK(BM_BareLinesFirstFrame)->Unit(benchmark::kMillisecond);

void BM_PayrollBatchScrollFrame(benchmark::State& state) {
    payrollBenchApp();
    di::ProviderContainer c(benchOverrides());
    // Declared after the container, so the screen is destroyed first. Loading and showing happen
    // before the timed scrolling.
    std::unique_ptr<PayrollBatchScreen> screen(shownBatchScreen(c));
    reel_bench::scrollFrames(state, screen->list());
}
BENCHMARK(BM_PayrollBatchScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_BareLinesScrollFrame(benchmark::State& state) {
    payrollBenchApp();
    std::unique_ptr<QListView> view(bareLineList());
    // The same scroll routine drives the page's list and the bare one, so both frames are measured
    // alike.
    reel_bench::scrollFrames(state, view.get());
}
BENCHMARK(BM_BareLinesScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Each row holds a label, a page benchmark and its bare counterpart, spelled as the functions
// above; a renamed function must be renamed here too.
BENCH_MAIN_WITH_RATIOS({"batch sheet of 500 vs a bare form of 500 fields", "BM_PayrollBatchSheetOpen", "BM_BareFormOpen"},
                       {"batch page first frame vs a bare list", "BM_PayrollBatchFirstFrame", "BM_BareLinesFirstFrame"},
                       {"batch page scroll frame vs a bare list", "BM_PayrollBatchScrollFrame", "BM_BareLinesScrollFrame"})
