// Per-call cost of the money formatter and parser on typical and very large amounts.
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
