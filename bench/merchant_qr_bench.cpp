// The per-sale pay codes tab with 50 live codes: the list's first frame with the shown codes'
// QR (each code encoded once, when its card is first painted) against the same cards without
// QR. Run:
// cmake --build build --target merchant_qr_bench && build/merchant_qr_bench
#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"

#include <QApplication>
#include <QImage>

#include <stdexcept>

#include "app/features/merchant/ops/presentation/merchant_qr_screen.h"

namespace {

constexpr int kLiveCodes = 50;

QApplication& qrBenchApp() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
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

// Outside the timing: scrolled through once, every code has been encoded exactly once.
void qrBenchCheckEncodedOnce(const std::vector<MerchantDynamicCode>& codes) {
    DynamicCodesView view;
    view.resize(420, 760);
    view.show();
    view.codes()->setCodes(codes);
    QCoreApplication::processEvents();
    for (int row = 0; row < kLiveCodes; ++row) {
        view.scrollTo(view.codes()->index(row));
        view.viewport()->grab();
    }
    view.scrollToTop();
    view.viewport()->grab();
    if (view.codes()->encodedCount() != kLiveCodes) throw std::runtime_error("codes encoded other than once each");
}

void qrBenchFirstFrame(benchmark::State& state, bool withQr) {
    qrBenchApp();
    const std::vector<MerchantDynamicCode> codes = qrBenchCodes(withQr);
    if (withQr) qrBenchCheckEncodedOnce(codes);
    for (auto _ : state) {
        // The page as it opens: a new list, its rows laid out and the first frame painted.
        auto* view = new DynamicCodesView;
        view->resize(420, 760);
        view->show();
        view->codes()->setCodes(codes);
        QCoreApplication::processEvents();
        const QImage frame = view->viewport()->grab().toImage();
        benchmark::DoNotOptimize(frame.constBits());
        // Only the shown cards' codes are encoded for it, and none without a payload.
        const int encoded = view->codes()->encodedCount();
        if (withQr ? encoded < 1 || encoded >= kLiveCodes : encoded != 0) throw std::runtime_error("not the shown codes encoded");
        if (!view->cancelPoint(0)) throw std::runtime_error("the first card has no cancel button");
        delete view;
    }
}

void BM_PerSaleFirstFrameWithQr(benchmark::State& state) { qrBenchFirstFrame(state, true); }
BENCHMARK(BM_PerSaleFirstFrameWithQr)->Unit(benchmark::kMillisecond);

void BM_PerSaleFirstFrameWithoutQr(benchmark::State& state) { qrBenchFirstFrame(state, false); }
BENCHMARK(BM_PerSaleFirstFrameWithoutQr)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN_WITH_RATIOS({"per-sale tab first frame, QR vs none", "BM_PerSaleFirstFrameWithQr", "BM_PerSaleFirstFrameWithoutQr"})
