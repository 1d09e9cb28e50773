// Panning the place-location map over tiles already in its cache: one frame is a pan step and
// the map widget drawn (tiles, pin, credit, zoom buttons), against a bare QPainter drawing the
// same tiles at the same offsets. Run:
// cmake --build build --target agents_map_bench && build/agents_map_bench
#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <stdexcept>

#include "app/features/agents/map/map_tile_source.h"
#include "app/features/agents/map/tile_map_widget.h"

namespace {

constexpr int kMapW = 420;
constexpr int kMapH = 640;
constexpr int kZoom = 15;
constexpr tile_map::GeoPoint kCairo{30.0444, 31.2357};

QApplication& mapBenchApp() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "agents_map_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Every tile within a few tiles of the centre, painted once and kept.
void mapBenchFill(MapTileCache& cache) {
    const tile_map::TileKey c = tile_map::tileAt(tile_map::project(kCairo, kZoom), kZoom);
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -5; dx <= 5; ++dx) {
            const tile_map::TileKey k{kZoom, c.x + dx, c.y + dy};
            cache.insert(k, SampleMapTileSource::paintTile(k).convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
}

// The pan of frame `i`: back and forth over 300 pixels, so the view stays over cached tiles.
QPointF mapBenchStep(int i) { return (i / 60) % 2 == 0 ? QPointF(5, 3) : QPointF(-5, -3); }

void BM_MapPanFrame(benchmark::State& state) {
    mapBenchApp();
    MapTileCache cache(std::make_shared<OfflineMapTileSource>(), 512);
    mapBenchFill(cache);
    TileMapWidget map(&cache);
    map.resize(kMapW, kMapH);
    map.setView(kCairo, kZoom);
    map.setPin(kCairo);
    map.show();
    QCoreApplication::processEvents();
    QImage frame(kMapW, kMapH, QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        map.panBy(mapBenchStep(i++));
        map.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    // Nothing outside the cache was asked for.
    const tile_map::TileKey at = tile_map::tileAt(tile_map::project(map.center(), kZoom), kZoom);
    for (int dy = -1; dy <= 1; ++dy)
        if (cache.isPending({kZoom, at.x, at.y + dy})) throw std::runtime_error("the pan left the cached tiles");
}
BENCHMARK(BM_MapPanFrame)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(false);

void BM_BarePainterTiles(benchmark::State& state) {
    mapBenchApp();
    MapTileCache cache(std::make_shared<OfflineMapTileSource>(), 512);
    mapBenchFill(cache);
    QPointF center = tile_map::project(kCairo, kZoom);
    QImage frame(kMapW, kMapH, QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        center -= mapBenchStep(i++);
        QPainter p(&frame);
        p.fillRect(frame.rect(), QColor(0xD9, 0xD9, 0xD9));
        const QPointF origin = center - QPointF(kMapW / 2.0, kMapH / 2.0);
        const int x0 = int(std::floor(origin.x() / tile_map::kTileSize)), y0 = int(std::floor(origin.y() / tile_map::kTileSize));
        const int x1 = int(std::floor((origin.x() + kMapW) / tile_map::kTileSize)), y1 = int(std::floor((origin.y() + kMapH) / tile_map::kTileSize));
        for (int ty = y0; ty <= y1; ++ty)
            for (int tx = x0; tx <= x1; ++tx)
                if (const QImage* img = cache.tile({kZoom, tx, ty}))
                    p.drawImage(QPoint(int(std::lround(tx * 256.0 - origin.x())), int(std::lround(ty * 256.0 - origin.y()))), *img);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_BarePainterTiles)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(false);

}  // namespace

BENCH_MAIN_WITH_RATIOS({"map pan frame vs bare painter", "BM_MapPanFrame", "BM_BarePainterTiles"})
