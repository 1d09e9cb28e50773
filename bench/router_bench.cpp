// Resolving outside links and in-app locations through the redirect and the route table.
#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"

#include <QStringList>
#include <QUrl>

#include "app/core/router/app_redirect.h"
#include "app/core/router/app_router.h"
#include "app/core/router/route_table.h"

namespace {

// Measures what it costs to turn a link into a route, next to merely constructing a QUrl from the
// same text. Both benchmarks run over the same 10,000 generated links, so their times differ by
// the routing work and not by the input. The route table, the redirect and the router are built
// once, before the timed loop, and reused in all its rounds. Fixed lambdas answer the redirect's
// questions about sign-in, clubs and pushes, so the result does not depend on a real session.
QStringList mixedLinks(int count) {
    const QStringList forms{
        "corvelpay://handoff/wallet",
        "corvelpay://handoff/trades/3f2504e0-4f89-41d3-9a0c-0305e82c3301",
        "corvelpay://shortcut/chat",
        "corvelpay://push?templateKey=chat.message&conversationId=c1",
        "corvelpay://reels/R%d",
        "https://corvelpay.com/reels/R%d",
        "corvelpay://account/kx-abc%d?start=deal",
        "https://corvelpay.com/u/KX-ZZ%d",
        "corvelpay://marketer/tok%d",
        "https://corvelpay.com/deal/tok%d",
        "corvelpay://contract/con tract %d",
        "https://corvelpay.com/showroom/shop-%d?offer=0f8fad5b-d9cb-469f-a165-70867728950e&utm=x",
        "corvelpay://rating/T%d",
        "https://dravel.com/c/kx-cre%d",
        "https://corvelpay.com/f/abcdefghijklmnop%d",
        "https://example.org/elsewhere/%d",
        "/chat/c%d/settings",
        "/trades/t%d",
        "/workspaces/company/audit",
        "/chat/clubs/discover",
    };
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        // A copy, because replace edits the string in place and the form is needed again.
        QString f = forms[i % forms.size()];
        out << (f.contains(QStringLiteral("%d")) ? f.replace(QStringLiteral("%d"), QString::number(i)) : f);
    }
    return out;
}

void BM_ResolveMixedDeepLinks(benchmark::State& state) {
    auto table = std::make_shared<const RouteTable>(appRouteList(RouteGroups{}));
    AppRedirect::Inputs in;
    in.window = AppWindow::main;
    in.status = [] { return AuthStatus::authenticated; };
    in.canShowChatClubs = [] { return false; };
    // The sample push link carries conversationId=c1, which gives /chat/c1.
    in.resolvePush = [](const QMap<QString, QString>& p) -> std::optional<QString> {
        return QStringLiteral("/chat/") + p.value(QStringLiteral("conversationId"));
    };
    in.table = table;
    auto redirect = std::make_shared<AppRedirect>(in);
    // The lambda holds a shared pointer, so the redirect lives as long as the router can call it.
    AppRouter router(table, [redirect](const QUrl& u) { return (*redirect)(u); }, QStringLiteral("/home"));
    const QStringList links = mixedLinks(10'000);
    int matched = 0;
    for (auto _ : state) {
        for (const QString& link : links) {
            const RouterEntry e = router.resolve(link);
            matched += e.route != nullptr;
        }
    }
    benchmark::DoNotOptimize(matched);
    state.SetItemsProcessed(state.iterations() * links.size());
    // The rate is links per second and the inversion makes it seconds per link: 100,000 links in
    // 0.5 s are 200,000 a second, reported as 5 microseconds.
    state.counters["time_per_link"] = benchmark::Counter(double(state.iterations()) * links.size(),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResolveMixedDeepLinks)->Unit(benchmark::kMillisecond);

// Baseline: only reading the same texts as URLs.
void BM_QUrlParse_Baseline(benchmark::State& state) {
    const QStringList links = mixedLinks(10'000);
    for (auto _ : state)
        for (const QString& link : links) benchmark::DoNotOptimize(QUrl(link));
    state.SetItemsProcessed(state.iterations() * links.size());
}
BENCHMARK(BM_QUrlParse_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN_WITH_RATIOS({"links resolved vs only read as URLs", "BM_ResolveMixedDeepLinks", "BM_QUrlParse_Baseline"})
