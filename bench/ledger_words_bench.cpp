// The ledger word finder over 10,000 mixed Arabic and English chat messages: the chat runs
// it for every bubble it draws, so the cost per message is what matters.
#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"

#include <QString>
#include <QStringList>

#include <random>
#include <vector>

#include "app/features/ledger/domain/ledger_words.h"

namespace {

// Builds 10,000 chat messages from a fixed set of phrases, then times three passes over them: the
// word finder, the first-amount finder and a plain digit scan. The fixed seed gives the three
// benchmarks the same messages, so their times can be divided by one another. The messages are
// made before the timed loop starts, and the results go to DoNotOptimize so that the compiler
// can't drop the work.
std::vector<QString> ledgerBenchMessages() {
    const QStringList pieces{
        QStringLiteral(u"عليك 500 جنيه"),           QStringLiteral(u"ليك 2 الف"),        QStringLiteral(u"تمام نتقابل بكره"),
        QStringLiteral("see you at 10:30 tomorrow"), QStringLiteral(u"هدفع يوم الخميس"),  QStringLiteral(u"عليك 1,250.50 لحساب الجمعية"),
        QStringLiteral("I paid 300 for the cable"),  QStringLiteral(u"مش عليك 100"),      QStringLiteral(u"اشتريت 3 كيلو بـ 150 جنيه"),
        QStringLiteral("ok 👍"),                     QStringLiteral(u"وعليك خمسه الاف"),  QStringLiteral("lunch was 12.5k? no way"),
        QStringLiteral(u"الساعه 8 يوم 15 مارس"),     QStringLiteral(u"ليا ٧٥٠ دولار"),     QStringLiteral("thanks!"),
    };
    std::mt19937 rng(7);
    // Both ends are included, hence the minus one: 15 phrases give indexes 0 to 14.
    std::uniform_int_distribution<int> pick(0, int(pieces.size()) - 1);
    std::uniform_int_distribution<int> count(1, 6);
    std::vector<QString> out;
    out.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        QString m;
        const int n = count(rng);
        for (int k = 0; k < n; ++k) m += pieces[pick(rng)] + u' ';
        out.push_back(m.trimmed());
    }
    return out;
}

void BM_FindLedgerWords_10kMessages(benchmark::State& state) {
    const std::vector<QString> messages = ledgerBenchMessages();
    std::size_t found = 0;
    for (auto _ : state) {
        for (const QString& m : messages) found += findLedgerWords(m).size();
        benchmark::DoNotOptimize(found);
    }
    // Items are messages, 10,000 to an iteration, so the reported rate is messages per second: a
    // pass of 20 ms means 2 µs a message.
    state.SetItemsProcessed(state.iterations() * std::int64_t(messages.size()));
}
BENCHMARK(BM_FindLedgerWords_10kMessages)->Unit(benchmark::kMillisecond);

void BM_FirstLedgerAmount_10kMessages(benchmark::State& state) {
    const std::vector<QString> messages = ledgerBenchMessages();
    for (auto _ : state)
        for (const QString& m : messages) benchmark::DoNotOptimize(firstLedgerAmount(m));
    state.SetItemsProcessed(state.iterations() * std::int64_t(messages.size()));
}
BENCHMARK(BM_FirstLedgerAmount_10kMessages)->Unit(benchmark::kMillisecond);

// Baseline: one bare pass over every message looking for a digit.
void BM_DigitScan_Baseline(benchmark::State& state) {
    const std::vector<QString> messages = ledgerBenchMessages();
    std::size_t digits = 0;
    for (auto _ : state) {
        // isDigit() accepts any Unicode decimal digit, so "٧٥٠" adds three to the count just as
        // "750" would.
        for (const QString& m : messages)
            for (QChar c : m) digits += c.isDigit();
        benchmark::DoNotOptimize(digits);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(messages.size()));
}
BENCHMARK(BM_DigitScan_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
// The names are plain strings, so renaming a benchmark function means changing them here too. The
// baseline comes last in each entry.
BENCH_MAIN_WITH_RATIOS({"ledger words vs a bare digit scan", "BM_FindLedgerWords_10kMessages", "BM_DigitScan_Baseline"},
                       {"first amount vs a bare digit scan", "BM_FirstLedgerAmount_10kMessages", "BM_DigitScan_Baseline"})
