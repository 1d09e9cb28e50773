// The wallet's per-request and per-reply work: the money-exit lookup every request of the
// shared client makes, and reading a page of wallet activity into display rows.
#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"

#include <QStringList>

#include "app/core/json/json_value.h"
#include "app/features/wallet/data/wallet_repository.h"
#include "app/features/wallet/domain/money_exit_table.h"

namespace {

// Walks eight different paths round robin, so the reported time is an average over the mix and one
// item is one lookup. DoNotOptimize keeps each result in use; without it the compiler could drop
// the lookup.
void BM_MoneyExitLookup(benchmark::State& state) {
    const QStringList paths{
        "/api/v1/chat/conversations/c1/messages", "/api/v1/wallet/summary", "/api/v1/trades/T1/confirm",
        "/api/v1/creator/offers/X1/accept-counter", "/api/v1/corporate/C9/deals/D4/fund", "/api/v1/reels/feed",
        "/api/v1/wallet/send", "/api/v1/trades/deal%20one/milestones/M2/release",
    };
    // Bound once before the loop, so fetching the table is not timed.
    const auto& routes = walletMoneyExitRoutes();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(moneyExitFor("POST", paths[int(i++ % paths.size())], routes));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MoneyExitLookup);

// Joins 20 rows into one JSON reply. arg(i) replaces each %1 in the row, so row 7 has id tx7,
// trade T7 and name Bike 7.
QByteArray transactionPage() {
    QByteArray rows;
    for (int i = 0; i < 20; ++i) {
        // Puts the comma before every row but the first, as JSON allows none after the last.
        if (i) rows += ',';
        rows += QStringLiteral(R"({"id":"tx%1","entry_type":"TRADE_HOLD","side":"DEBIT","amount_egp":"1,250.00",)"
                               R"("created_at":"2027-02-01T07:05:00Z","trade_id":"T%1","deal_name":"Bike %1",)"
                               R"("counterparty_phone":"+20100111%1","wallet_type":"ESCROW"})")
                    .arg(i)
                    .toUtf8();
    }
    return "{\"success\":true,\"data\":{\"transactions\":[" + rows + "]}}";
}

void BM_TransactionPage(benchmark::State& state) {
    const QByteArray body = transactionPage();
    for (auto _ : state) {
        const json::Value v = json::parse(body).value;
        // Created anew in each iteration, so the growth of the vector is part of the measured
        // time.
        std::vector<TxItem> out;
        for (const json::Value& e : v["data"]["transactions"].toArray())
            if (auto item = mapWalletTransaction(WalletTransactionDto::fromJson(e.toObject()))) out.push_back(*item);
        benchmark::DoNotOptimize(out);
    }
    // The 20 must match the row count in transactionPage(). Rows that map to nothing are counted
    // too.
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_TransactionPage);

// Baselines: the parse of the same page alone, and a plain prefix test per path.
void BM_PageParse_Baseline(benchmark::State& state) {
    const QByteArray body = transactionPage();
    for (auto _ : state) benchmark::DoNotOptimize(json::parse(body));
    // Counts 20 items although no row is read, which keeps items per second comparable with
    // BM_TransactionPage.
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_PageParse_Baseline);

void BM_PrefixTest_Baseline(benchmark::State& state) {
    const QStringList paths{"/api/v1/chat/conversations/c1/messages", "/api/v1/wallet/summary", "/api/v1/wallet/send"};
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(paths[int(i++ % paths.size())].startsWith(QLatin1String("/api/v1/wallet/")));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefixTest_Baseline);

}  // namespace

// The second and third texts repeat benchmark function names, so a rename must change both places.
BENCH_MAIN_WITH_RATIOS({"activity page rows vs its parse alone", "BM_TransactionPage", "BM_PageParse_Baseline"},
                       {"money-exit lookup vs a prefix test", "BM_MoneyExitLookup", "BM_PrefixTest_Baseline"})
