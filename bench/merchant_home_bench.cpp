// The merchant's products grid of 500 deal cards with cached thumbnails: its first frame
// against a bare QListView in icon mode over the same titles, a scroll frame, and the product
// picture card rendered to PNG. Run: cmake --build build --target merchant_home_bench &&
// build/merchant_home_bench
#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>

#include <stdexcept>

#include "app/core/di/provider_container.h"
#include "app/features/merchant/home/presentation/product_editor_sheet.h"
#include "app/features/merchant/home/presentation/products_screen.h"
#include "app/features/merchant/home/presentation/share_card.h"

namespace {

constexpr int kHomeBenchProducts = 500;

// Made once and kept for the process, since Qt allows one application object and it refers to argc
// and argv for its whole life.
QApplication& homeBenchApp() {
    static int argc = 1;
    static char name[] = "merchant_home_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

std::vector<MerchantProduct> homeBenchProducts() {
    std::vector<MerchantProduct> out;
    for (int i = 0; i < kHomeBenchProducts; ++i) {
        MerchantProduct p;
        p.id = QStringLiteral("p-") + QString::number(i);
        p.title = QStringLiteral("سماعة لاسلكية بعلبة شحن ") + QString::number(i);
        p.priceMinor = 125000 + i;
        // The flags mix the card states: only product 0 is pinned, every ninth from 0 is inactive,
        // and every seventh from 0 has no stock. Product 0 is therefore pinned, inactive and out
        // of stock at once.
        p.isPinned = i == 0;
        p.isActive = i % 9 != 0;
        p.availableQty = i % 7;
        p.coverImageUrl = QStringLiteral("https://cdn.example/p/") + QString::number(i) + QStringLiteral(".jpg");
        out.push_back(p);
    }
    return out;
}

// Returns encoded PNG bytes, not a decoded image. The hue steps by 37 degrees and wraps, so
// picture 10 has hue 370 % 360 = 10.
QByteArray homeBenchThumbnail(int i) {
    QImage image(240, 240, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((i * 37) % 360, 120, 200));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Pictures already here, as after the first visit.
merchant_home::ProductPictures* homeBenchPictures(di::ProviderContainer& c, QObject* parent, const std::vector<MerchantProduct>& products) {
    // The parent owns the result. Callers declare that parent after the container, so the pictures
    // are destroyed first.
    auto* pictures = new merchant_home::ProductPictures(c, parent);
    int i = 0;
    // Each product must have a cover URL, as it is dereferenced unchecked; homeBenchProducts sets
    // one on all. The 500 URLs share 16 different pictures, so product 16 looks like product 0.
    for (const MerchantProduct& p : products) pictures->remember(*p.coverImageUrl, homeBenchThumbnail(i++ % 16));
    return pictures;
}

void BM_DealGridFirstFrame(benchmark::State& state) {
    homeBenchApp();
    di::ProviderContainer c;
    const std::vector<MerchantProduct> products = homeBenchProducts();
    QObject owner;
    // Filled before the loop and shared by all iterations, so making the PNGs is not timed.
    // Deleting a grid leaves the pictures with their owner.
    merchant_home::ProductPictures* pictures = homeBenchPictures(c, &owner, products);
    for (auto _ : state) {
        auto* grid = new merchant_home::DealCardGrid(pictures, 0.6, 12, false, {});
        grid->cards()->setItems(products, {}, true);
        grid->resize(420, 760);
        grid->show();
        grid->grab();
        delete grid;
    }
}
BENCHMARK(BM_DealGridFirstFrame)->Unit(benchmark::kMillisecond);

void BM_BareIconListFirstFrame(benchmark::State& state) {
    homeBenchApp();
    QStringList rows;
    for (const MerchantProduct& p : homeBenchProducts()) rows << p.title;
    for (auto _ : state) {
        auto* view = new QListView();
        view->setViewMode(QListView::IconMode);
        // The fixed cell puts at most two titles across the 420 pixel width and brings about three
        // rows into the 760 pixel height. The baseline draws text only, no thumbnails.
        view->setGridSize(QSize(200, 330));
        auto* model = new QStringListModel(rows, view);
        view->setModel(model);
        view->resize(420, 760);
        view->show();
        view->grab();
        delete view;
    }
}
BENCHMARK(BM_BareIconListFirstFrame)->Unit(benchmark::kMillisecond);

// One frame of scrolling: move by a wheel step and paint the viewport.
void BM_DealGridScrollFrame(benchmark::State& state) {
    homeBenchApp();
    di::ProviderContainer c;
    const std::vector<MerchantProduct> products = homeBenchProducts();
    QObject owner;
    merchant_home::ProductPictures* pictures = homeBenchPictures(c, &owner, products);
    merchant_home::DealCardGrid grid(pictures, 0.6, 12, false, {});
    grid.cards()->setItems(products, {}, true);
    grid.resize(420, 760);
    grid.show();
    // Lays out and paints the first frame before timing starts, leaving only scroll frames in the
    // loop.
    grid.grab();
    // One image serves all frames. Its size is read after the grab, when the viewport has its
    // final geometry.
    QImage frame(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = grid.verticalScrollBar();
    for (auto _ : state) {
        int next = bar->value() + 120;
        // Past the end it returns to the top: with a maximum of 1000, 960 + 120 gives 1080 and so
        // 0. If nothing scrolls, it stays at 0.
        if (next > bar->maximum()) next = 0;
        bar->setValue(next);
        // Draws straight into the image, so unlike a repaint it needs no exposed window.
        grid.viewport()->render(&frame);
        benchmark::DoNotOptimize(frame);
    }
}
// Runs five times and prints only the aggregates, such as mean and median, not the single runs.
BENCHMARK(BM_DealGridScrollFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ShareCardPng(benchmark::State& state) {
    homeBenchApp();
    di::ProviderContainer c;
    const std::vector<MerchantProduct> products = homeBenchProducts();
    QObject owner;
    merchant_home::ProductPictures* pictures = homeBenchPictures(c, &owner, products);
    // Product 1 is active and has one in stock, and its id is the offer named in the link. The
    // card is built once; the loop times drawing it and encoding the PNG.
    merchant_home::ProductShareCard card(products[1], QStringLiteral("متجر التجربة"),
                                         QStringLiteral("https://corvelpay.com/showroom/demo-store?offer=p-1"), pictures);
    for (auto _ : state) {
        const QImage image = card.picture();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // A failed encoding stops the run, so an empty result is not counted as a fast one.
        if (!image.save(&buffer, "PNG")) throw std::runtime_error("png");
        benchmark::DoNotOptimize(png);
    }
}
BENCHMARK(BM_ShareCardPng)->Unit(benchmark::kMillisecond);

}  // namespace

// Only the first frame has a baseline here; the scroll frame and the share card report plain
// times.
BENCH_MAIN_WITH_RATIOS({"deal grid first frame vs a bare icon list", "BM_DealGridFirstFrame", "BM_BareIconListFirstFrame"})
