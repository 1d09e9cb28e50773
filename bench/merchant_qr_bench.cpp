// The per-sale pay codes tab with 50 live codes: the list's first frame with every code's QR
// (each encoded once) against the same cards without QR. Run:
// cmake --build build --target merchant_qr_bench && build/merchant_qr_bench
#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"

#include <QApplication>

#include <stdexcept>

#include "app/features/merchant/ops/presentation/merchant_qr_screen.h"

namespace {

constexpr int kLiveCodes = 50;

QApplication& qrBenchApp() {
    static int argc = 1;
    static char name[] = "merchant_qr_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

std::vector<MerchantDynamicCode> qrBenchCodes(bool withQr) {
    std::vector<MerchantDynamicCode> out;
    for (int i = 0; i < kLiveCodes; ++i) {
        MerchantDynamicCode c;
        c.requestId = QStringLiteral("req-") + QString::number(i);
        c.amountMinor = QString::number(125000 + i);
        c.status = QStringLiteral("ACTIVE");
        c.description = QStringLiteral("سماعة لاسلكية ") + QString::number(i);
        c.operationRef = QStringLiteral("OP-") + QString::number(700000 + i);
        if (withQr) c.payload = QStringLiteral("https://pay.corvel.invalid/q/dyn/") + c.requestId + QStringLiteral("?sig=3f9a1c7e5b2d");
        out.push_back(c);
    }
    return out;
}

void qrBenchFirstFrame(benchmark::State& state, bool withQr) {
    qrBenchApp();
    const std::vector<MerchantDynamicCode> codes = qrBenchCodes(withQr);
    for (auto _ : state) {
        auto* view = new DynamicCodesView;
        view->codes()->setCodes(codes);
        view->resize(420, 760);
        view->show();
        view->grab();
        if (withQr && view->codes()->encodedCount() == 0) throw std::runtime_error("no code drawn");
        delete view;
    }
}

void BM_PerSaleFirstFrameWithQr(benchmark::State& state) { qrBenchFirstFrame(state, true); }
BENCHMARK(BM_PerSaleFirstFrameWithQr)->Unit(benchmark::kMillisecond);

void BM_PerSaleFirstFrameWithoutQr(benchmark::State& state) { qrBenchFirstFrame(state, false); }
BENCHMARK(BM_PerSaleFirstFrameWithoutQr)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN_WITH_RATIOS({"per-sale tab first frame, QR vs none", "BM_PerSaleFirstFrameWithQr", "BM_PerSaleFirstFrameWithoutQr"})
