// The company's members screen with 1,000 members: time to the first frame and of one scroll
// frame, each next to a bare QListView over the same names.
// Run: cmake --build build --target company_members_bench && build/company_members_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"
#include "bench/reel_list_bench.h"

#include <QApplication>
#include <QListView>
#include <QStringListModel>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/company_sample_repository.h"
#include "app/features/company/presentation/company_members_screen.h"

namespace {

// Puts the members screen and a bare list through the same steps. Each benchmark starts with
// membersBenchApp(), since no widget can exist before the application. The screen side then
// overrides two repository providers in a container, builds the screen on it and runs events until
// the rows are in; the bare side loads the names into a string model. First-frame rounds build,
// grab and delete a view each time, while the scroll runs build one view and hand it to the shared
// scroll loop.
constexpr int kMembers = 1000;

// The argument count and array are static because QApplication keeps using them for as long as it
// lives. The initialiser runs once, so the language is set a single time, after the application
// exists.
QApplication& membersBenchApp() {
    static int argc = 1;
    static char name[] = "company_members_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* a = [] {
        auto* app = new QApplication(argc, argv);
        RuntimeLocalizations::use(QStringLiteral("ar"));
        return app;
    }();
    return *a;
}

// Fields cycle by index, so each call gives the same team: member 5 gets roles[1] and true, member
// 9 gets roles[1] and false, as 9 % 9 is 0.
std::vector<CompanyMember> benchMembers() {
    static const QString roles[] = {QStringLiteral("COMPANY_OWNER"), QStringLiteral("COMPANY_FINANCE"), QStringLiteral("COMPANY_OPERATIONS"),
                                    QStringLiteral("COMPANY_VIEWER")};
    std::vector<CompanyMember> out;
    for (int i = 0; i < kMembers; ++i)
        out.push_back(CompanyMember{QStringLiteral("m%1").arg(i), QStringLiteral("عضو الفريق رقم %1").arg(i),
                                    QStringLiteral("0100%1").arg(1000000 + i), roles[i % 4], i % 9 != 0});
    return out;
}

// The sample company, with a large team answered at once.
class BenchCompanyRepository : public SampleCompanyRepository {
public:
    // Copies the data member, so a later fetch still gets the full team.
    QCoro::Task<std::vector<CompanyMember>> fetchMembers(QString) override { co_return members; }
    std::vector<CompanyMember> members = benchMembers();
};

// Makes a new repository, and so a new team, per call; in the first-frame loop that work is timed,
// as it is for the bare list.
std::vector<di::Override> benchOverrides() {
    return {companyRepositoryProvider.overrideWithValue(std::shared_ptr<CompanyRepository>(std::make_shared<BenchCompanyRepository>())),
            companySetupRepositoryProvider.overrideWithValue(std::shared_ptr<CompanySetupRepository>(std::make_shared<SampleCompanySetupRepository>()))};
}

// The wait has no time limit: a repository answering with fewer than kMembers rows would keep it
// spinning. The caller owns the screen.
CompanyMembersScreen* shownMembersScreen(di::ProviderContainer& c) {
    auto* screen = new CompanyMembersScreen(c);
    screen->resize(420, 760);
    screen->show();
    while (screen->list()->members()->rowCount() < kMembers || !screen->list()->isVisible()) QCoreApplication::processEvents();
    return screen;
}

QListView* bareMembersList() {
    QStringList names;
    for (const CompanyMember& m : benchMembers()) names << *m.name;
    auto* view = new QListView;
    // setModel() takes no ownership; the view as parent is what frees the model.
    view->setModel(new QStringListModel(names, view));
    view->resize(420, 760);
    view->show();
    return view;
}

void BM_CompanyMembersFirstFrame(benchmark::State& state) {
    membersBenchApp();
    for (auto _ : state) {
        di::ProviderContainer c(benchOverrides());
        CompanyMembersScreen* screen = shownMembersScreen(c);
        screen->grab();
        delete screen;
    }
}
BENCHMARK(BM_CompanyMembersFirstFrame)->Unit(benchmark::kMillisecond);

void BM_BareMembersFirstFrame(benchmark::State& state) {
    membersBenchApp();
    for (auto _ : state) {
        QListView* view = bareMembersList();
        view->grab();
        delete view;
    }
}
BENCHMARK(BM_BareMembersFirstFrame)->Unit(benchmark::kMillisecond);

void BM_CompanyMembersScrollFrame(benchmark::State& state) {
    membersBenchApp();
    di::ProviderContainer c(benchOverrides());
    // Declared after the container, so the screen is destroyed before it.
    std::unique_ptr<CompanyMembersScreen> screen(shownMembersScreen(c));
    reel_bench::scrollFrames(state, screen->list());
}
BENCHMARK(BM_CompanyMembersScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_BareMembersScrollFrame(benchmark::State& state) {
    membersBenchApp();
    std::unique_ptr<QListView> view(bareMembersList());
    reel_bench::scrollFrames(state, view.get());
}
BENCHMARK(BM_BareMembersScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_MAIN_WITH_RATIOS({"members first frame vs a bare list", "BM_CompanyMembersFirstFrame", "BM_BareMembersFirstFrame"},
                       {"members scroll frame vs a bare list", "BM_CompanyMembersScrollFrame", "BM_BareMembersScrollFrame"})
