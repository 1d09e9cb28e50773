// The point's poster: drawing its Arabic words and QR code and encoding the 1200 x 1800 PNG,
// against encoding a blank white PNG of the same size. Run:
// cmake --build build --target ccash_poster_bench && build/ccash_poster_bench
#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>

#include <stdexcept>

#include "app/features/cashpoint/poster/ccash_poster.h"

namespace {

// Times a full poster render and, as its baseline, the encoding of an empty image with the same
// dimensions, so the ratio shows what the poster's content costs. Both benchmarks first ask for
// one shared application object, whose static arguments must last as long as it does.
QApplication& posterBenchApp() {
    static int argc = 1;
    static char name[] = "ccash_poster_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void BM_PosterPng(benchmark::State& state) {
    posterBenchApp();
    ccash::QrPoster poster;
    poster.pointName = QStringLiteral("كشك الأمل للخدمات المالية");
    poster.pointCode = QStringLiteral("CP-4821");
    poster.qrUrl = QStringLiteral("https://pay.corvel.app/p/CP-4821?ref=poster");
    poster.instructions = QStringLiteral("امسح الرمز بتطبيق محفظتك\nاكتب المبلغ وأكّد الدفع\nاحتفظ بالإيصال");
    poster.safetyPhrase = QStringLiteral("لا تعطِ رمز التحقق لأحد، ولا يطلبه منك موظّف CorvelPay أبدًا");
    // Words are prepared once outside the loop, so their making is not timed.
    const ccash::PosterWords words = ccash::posterWordsFor(false, poster);
    for (auto _ : state) {
        const QByteArray png = ccash::renderPointPosterPng(poster, words);
        // An empty result stops the run instead of passing for a very fast poster.
        if (png.isEmpty()) throw std::runtime_error("no poster");
        benchmark::DoNotOptimize(png.data());
    }
}
BENCHMARK(BM_PosterPng)->Unit(benchmark::kMillisecond);

void BM_BlankPng(benchmark::State& state) {
    posterBenchApp();
    for (auto _ : state) {
        QImage image(ccash::kPosterWidth, ccash::kPosterHeight, QImage::Format_RGB32);
        // A new QImage has uninitialised pixels, so the fill is what makes the baseline's content
        // the same each time.
        image.fill(Qt::white);
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_BlankPng)->Unit(benchmark::kMillisecond);

}  // namespace

// Medians of 90 ms and 30 ms would print 3.00.
BENCH_MAIN_WITH_RATIOS({"poster PNG vs a blank PNG of its size", "BM_PosterPng", "BM_BlankPng"})
