// The creator market: reading a reply of 1,000 listing cards into records against a RapidJSON
// SAX pass over the same bytes; the 30-tile grid with its thumbnails to the first frame against
// a bare QListView of the same titles and pictures; then the grid scrolled inside its page, the
// time of one frame. Run: cmake --build build --target creator_market_bench && build/creator_market_bench
#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"
#include "bench/sax_pass.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmapCache>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/core/contracts/contract_read.h"
#include "app/core/json/json_value.h"
#include "app/core/network/image_cache.h"
#include "app/features/creator_market/domain/creator_records.h"
#include "app/features/creator_market/presentation/clip_grid.h"
#include "host/process_settings.h"

namespace {

constexpr int kCards = 1000;
constexpr int kTiles = 30;

const QByteArray& marketReply() {
    static const QByteArray bytes = [] {
        QByteArray out = R"({"success":true,"data":{"items":[)";
        for (int i = 0; i < kCards; ++i) {
            if (i) out += ',';
            const QByteArray n = QByteArray::number(i);
            out += R"({"id":"L)" + n + R"(","section":")" + QByteArray(i % 3 ? "READY_CLIP" : "PRODUCT_AD") + R"(","status":"LISTED",)";
            out += R"("creator":{"publicId":"c-)" + n + R"(","name":"صانعة المحتوى )" + n + R"(","avatarUrl":"https://cdn.example/a/)" + n + R"(.jpg"},)";
            out += R"("topic":"COOKING","title":"وصفة سريعة للفطور )" + n + R"(","previewUrl":"https://cdn.example/v/)" + n + R"(.mp4",)";
            out += R"("thumbnailUrl":"https://cdn.example/t/)" + n + R"(.jpg","orientation":"PORTRAIT","durationSeconds":)" +
                   QByteArray::number(15 + i % 45) + ',';
            out += R"("copyPriceMinor":")" + QByteArray::number(15000 + i) + R"(","exclusivePriceMinor":")" + QByteArray::number(250000 + i) +
                   R"(",)";
            out += R"("currency":"EGP","priceFinal":false,"copiesSold":)" + QByteArray::number(i % 9) + R"(,"expertBadge":)" +
                   QByteArray(i % 4 ? "false" : "true") + R"(,"demandCount":)" + QByteArray::number(i % 5);
            if (i % 3 == 0) out += R"(,"product":{"id":"pr-)" + n + R"(","nameAr":"غلاية كهربائية","nameEn":"Electric kettle","model":"K-)" + n + R"(","videoCount":3})";
            out += '}';
        }
        out += R"(],"total":1000}})";
        return out;
    }();
    return bytes;
}

void BM_MarketSaxPass(benchmark::State& state) {
    const QByteArray& bytes = marketReply();
    for (auto _ : state) benchmark::DoNotOptimize(bench::saxPass(bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_MarketSaxPass)->Unit(benchmark::kMillisecond);

std::vector<ClipCard> readMarket(const QByteArray& bytes) {
    json::ParseResult r = json::parse(bytes);
    if (!r.ok()) throw std::runtime_error("parse");
    return ContractRead::listOf(r.value["data"]["items"], [](const json::Object& o) { return ClipCard::fromJson(o); });
}

// The core parse alone, to tell the parse from the reading.
void BM_MarketBareParse(benchmark::State& state) {
    const QByteArray& bytes = marketReply();
    for (auto _ : state) {
        json::ParseResult r = json::parse(bytes);
        if (!r.ok()) throw std::runtime_error("parse");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_MarketBareParse)->Unit(benchmark::kMillisecond);

void BM_ReadMarketCards(benchmark::State& state) {
    const QByteArray& bytes = marketReply();
    for (auto _ : state) {
        std::vector<ClipCard> cards = readMarket(bytes);
        if (cards.size() != std::size_t(kCards)) throw std::runtime_error("read");
        benchmark::DoNotOptimize(cards);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadMarketCards)->Unit(benchmark::kMillisecond);

// The first tiles of the reply, their thumbnails already in the cache (as after a first visit).
struct MarketTiles {
    std::vector<ClipTileItem> items;
    std::shared_ptr<ImageCache> cache = std::make_shared<ImageCache>();
    std::vector<QImage> pictures;
};

const MarketTiles& marketTiles() {
    static const MarketTiles tiles = [] {
        MarketTiles t;
        std::vector<ClipCard> cards = readMarket(marketReply());
        for (int i = 0; i < kTiles; ++i) {
            QImage picture(180, 320, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(i * 12 % 360, 160, 200));
            t.cache->insert(*cards[std::size_t(i)].thumbnailUrl, picture);
            t.pictures.push_back(picture);
            t.items.push_back(ClipTileItem{cards[std::size_t(i)], QString(), false});
        }
        return t;
    }();
    return tiles;
}

// The grid as the market tab holds it: grown to its rows inside the page's scroll area, so a
// frame paints only the tiles in view.
QScrollArea* marketPage(const MarketTiles& tiles) {
    auto* area = new QScrollArea;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* grid = new ClipGridView(tiles.cache, ClipGridView::Form::grid, {});
    grid->setItems(tiles.items);
    column->addWidget(grid);
    column->addStretch(1);  // as the tab's column ends
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->resize(420, 760);
    return area;
}

// The first frame as the event loop paints it after a show, into the window's own surface:
// what the show posted (layout requests, a list's queued showing of its scroll bar) runs
// before the paint, as it does in the program. A grab straight after the show would paint a
// bare list without the scroll bar it only gets a turn later, and charge the grid's page for
// one.
void paintFirstFrame(QWidget* w) {
    w->show();
    QCoreApplication::processEvents();
}

// What a first visit leaves: the tiles' pieces in the pixmap cache. The bare list's icons,
// run between the shuffled rounds, fill that cache too and push the pieces out, and the frame
// timed then was a first visit with the workers of the one before on its core; they are made
// again here, untimed.
void keepTilePieces(const MarketTiles& tiles) {
    std::unique_ptr<QScrollArea> area(marketPage(tiles));
    paintFirstFrame(area.get());
    QElapsedTimer limit;
    limit.start();
    while (clipGridPicturesInFlight() > 0 && limit.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
}

void BM_GridFirstFrame(benchmark::State& state) {
    const MarketTiles& tiles = marketTiles();
    keepTilePieces(tiles);
    for (auto _ : state) {
        QScrollArea* area = marketPage(tiles);
        paintFirstFrame(area);
        delete area;
    }
}
BENCHMARK(BM_GridFirstFrame)->Unit(benchmark::kMillisecond);

// The same on the very first visit: no tile pieces painted yet.
void BM_GridFirstFrameFirstVisit(benchmark::State& state) {
    const MarketTiles& tiles = marketTiles();
    for (auto _ : state) {
        state.PauseTiming();  // what the earlier round left is not part of a first visit
        QPixmapCache::clear();
        state.ResumeTiming();
        QScrollArea* area = marketPage(tiles);
        paintFirstFrame(area);
        delete area;
    }
}
BENCHMARK(BM_GridFirstFrameFirstVisit)->Unit(benchmark::kMillisecond);

void BM_GridBareListFirstFrame(benchmark::State& state) {
    const MarketTiles& tiles = marketTiles();
    for (auto _ : state) {
        auto* view = new QListView();
        auto* model = new QStandardItemModel(view);
        for (int i = 0; i < kTiles; ++i) {
            auto* item = new QStandardItem(tiles.items[std::size_t(i)].card.title.value_or(QString()));
            item->setData(tiles.pictures[std::size_t(i)], Qt::DecorationRole);
            model->appendRow(item);
        }
        view->setViewMode(QListView::IconMode);
        view->setIconSize(QSize(180, 320));
        view->setModel(model);
        view->resize(420, 760);
        paintFirstFrame(view);
        delete view;
    }
}
BENCHMARK(BM_GridBareListFirstFrame)->Unit(benchmark::kMillisecond);

// Each step moves the page 40 px and repaints the whole visible page (a full frame, the worst
// case).
void benchGridScroll() {
    const MarketTiles& tiles = marketTiles();
    std::unique_ptr<QScrollArea> owner(marketPage(tiles));
    QScrollArea& area = *owner;
    area.show();
    QApplication::processEvents();
    QScrollBar* bar = area.verticalScrollBar();
    std::vector<double> frames;
    QElapsedTimer t;
    for (int pass = 0; pass < 4; ++pass)
        for (int v = 0; v <= bar->maximum(); v += 40) {
            t.start();
            bar->setValue(pass % 2 ? bar->maximum() - v : v);
            area.repaint();
            frames.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    std::sort(frames.begin(), frames.end());
    std::printf("grid scroll frame, median %7.3f ms, 95th percentile %7.3f ms (%zu frames over %d px)\n", frames[frames.size() / 2],
                frames[frames.size() * 95 / 100], frames.size(), bar->maximum());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    host::applyProcessSettings();  // as the host does at start
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchGridScroll();
    {
        // The frame the first-visit figure times must hold the tiles, not a page still being laid out.
        std::unique_ptr<QScrollArea> area(marketPage(marketTiles()));
        paintFirstFrame(area.get());
        const auto* grid = area->findChild<ClipGridView*>();
        const QPoint at = grid ? grid->mapTo(area.get(), QPoint(0, 0)) : QPoint(-1, -1);
        if (qEnvironmentVariableIsSet("MARKET_FIRST_FRAME_SHOT")) area->screen()->grabWindow(area->winId()).save(qEnvironmentVariable("MARKET_FIRST_FRAME_SHOT"));
        if (!grid || at.y() > 2 || grid->visualRect(grid->model()->index(0, 0)).isEmpty())
            std::printf("warning: the first frame does not show the grid's first tiles (grid at %d, %dx%d, page %dx%d)\n", at.y(), grid ? grid->width() : 0,
                        grid ? grid->height() : 0, area->widget()->width(), area->widget()->height());
    }
    // Two or three milliseconds a frame: one stretch of load beside the pinned core moved a whole
    // benchmark run by a third (the grid's cached frame timed above its first visit, which does
    // strictly more), so each figure and its bare list run in shuffled rounds and the medians
    // are compared. Arguments given on the command line choose instead.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=7";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    if (argc == 1) args.insert(args.end(), {repetitions, interleaving});
    int count = int(args.size());
    return bench::runWithRatios(count, args.data(),
                                {{"market cards read vs a SAX pass", "BM_ReadMarketCards", "BM_MarketSaxPass"},
                                 {"30-tile grid first frame vs a bare list", "BM_GridFirstFrame", "BM_GridBareListFirstFrame"},
                                 {"the same, first visit, vs a bare list", "BM_GridFirstFrameFirstVisit", "BM_GridBareListFirstFrame"}});
}
