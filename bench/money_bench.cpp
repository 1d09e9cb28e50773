// Per-call cost of the money formatter and parser on typical and very large amounts.
#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"

#include <QString>

#include "app/core/money/money_amount.h"

namespace {

void BM_FormatMinorUnits_Small(benchmark::State& state) {
    const MinorUnits amount(12345);
    for (auto _ : state) benchmark::DoNotOptimize(formatMinorUnits(amount));
}
BENCHMARK(BM_FormatMinorUnits_Small);

void BM_FormatMinorUnits_Balance(benchmark::State& state) {
    const MinorUnits amount(-123456789012LL);
    for (auto _ : state) benchmark::DoNotOptimize(formatMinorUnits(amount));
}
BENCHMARK(BM_FormatMinorUnits_Balance);

void BM_FormatMinorUnits_Beyond64Bits(benchmark::State& state) {
    const MinorUnits amount(std::string("123456789012345678901234567890"));
    for (auto _ : state) benchmark::DoNotOptimize(formatMinorUnits(amount));
}
BENCHMARK(BM_FormatMinorUnits_Beyond64Bits);

void BM_ParseMajorToMinorUnits_Typical(benchmark::State& state) {
    const QString text = QStringLiteral("1234.56");
    for (auto _ : state) benchmark::DoNotOptimize(parseMajorToMinorUnits(text));
}
BENCHMARK(BM_ParseMajorToMinorUnits_Typical);

void BM_ParseMajorToMinorUnits_Beyond64Bits(benchmark::State& state) {
    const QString text = QStringLiteral("123456789012345678901234567890.99");
    for (auto _ : state) benchmark::DoNotOptimize(parseMajorToMinorUnits(text));
}
BENCHMARK(BM_ParseMajorToMinorUnits_Beyond64Bits);

void BM_ParseMajorToMinorUnits_Refused(benchmark::State& state) {
    const QString text = QStringLiteral("0.004");
    for (auto _ : state) benchmark::DoNotOptimize(parseMajorToMinorUnits(text));
}
BENCHMARK(BM_ParseMajorToMinorUnits_Refused);

void BM_TypedArabicAmount(benchmark::State& state) {
    const QString typed = QStringLiteral("١٢٣٤٫٥٦");
    for (auto _ : state) benchmark::DoNotOptimize(parseMajorToMinorUnits(normalizeAmountInput(typed)));
}
BENCHMARK(BM_TypedArabicAmount);

// Baselines: Qt's own number text and number reading of the same amounts.
void BM_QStringNumber_Baseline(benchmark::State& state) {
    const qint64 amount = 12345;
    for (auto _ : state) benchmark::DoNotOptimize(QString::number(amount / 100) + u'.' + QString::number(amount % 100));
}
BENCHMARK(BM_QStringNumber_Baseline);

void BM_QStringToDouble_Baseline(benchmark::State& state) {
    const QString text = QStringLiteral("1234.56");
    for (auto _ : state) benchmark::DoNotOptimize(text.toDouble());
}
BENCHMARK(BM_QStringToDouble_Baseline);

}  // namespace

BENCH_MAIN_WITH_RATIOS({"format vs QString::number", "BM_FormatMinorUnits_Small", "BM_QStringNumber_Baseline"},
                       {"parse vs QString::toDouble", "BM_ParseMajorToMinorUnits_Typical", "BM_QStringToDouble_Baseline"})
