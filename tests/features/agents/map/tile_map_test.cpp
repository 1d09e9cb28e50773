/*
 * Checks the map's coordinate maths, the rules for tile address templates, and how the map widget
 * treats its view, its pin and its tiles. In the widget tests the widget draws from a cache, the
 * cache asks a counting source, and the source's counter shows how many requests got through; no
 * tile comes from the network. Pin positions are mostly compared in widget pixels through
 * `screenPointOf`, together with the view's centre, so a moved pin can be told from a moved view.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "app/features/agents/map/map_tile_source.h"
#include "app/features/agents/map/tile_map_widget.h"
#include "support/run_task.h"

using namespace tile_map;
using test_support::spinUntil;

TEST(TileMapMathTest, ProjectionRoundTripsAndTiles) {
    // Latitudes stop at 85 because one beyond `kMaxLatitude` is clamped and would not come back as
    // itself. The last two points lie just inside the 180 degree seam, where a wrap in the wrong
    // place would flip the sign.
    const GeoPoint points[] = {{30.0444, 31.2357}, {0, 0}, {-33.8688, 151.2093}, {64.1466, -21.9426}, {85.0, 179.999}, {-85.0, -179.999}};
    for (int zoom : {0, 3, 15, 18}) {
        for (const GeoPoint& p : points) {
            const GeoPoint back = unproject(project(p, zoom), zoom);
            EXPECT_NEAR(back.lat, p.lat, 1e-9) << zoom;
            EXPECT_NEAR(back.lng, p.lng, 1e-9) << zoom;
        }
    }
    // Known corners and centre of the world.
    EXPECT_DOUBLE_EQ(project({0, 0}, 1).x(), 256.0);
    // Zoom 1 is two tiles of 256 px a side, 512 px in all, so the centre is at 256. The latitude
    // goes through trigonometric functions and needs a tolerance; the longitude is linear.
    EXPECT_NEAR(project({0, 0}, 1).y(), 256.0, 1e-9);
    EXPECT_NEAR(project({kMaxLatitude, -180}, 2).y(), 0.0, 1e-6);
    // Past the tiles' edge a latitude is clamped; a longitude past 180 wraps.
    EXPECT_NEAR(project({89.9, 0}, 4).y(), 0.0, 1e-6);
    // At zoom 3 the world is 8 * 256 = 2048 px wide, so x = 2058 is the same longitude as x = 10.
    EXPECT_NEAR(unproject(QPointF(worldSize(3) + 10, 100), 3).lng, unproject(QPointF(10, 100), 3).lng, 1e-9);

    // Central Cairo at zoom 15 lies in tile 19227/13514 (the tiling every street map uses).
    const TileKey cairo = tileAt(project({30.0444, 31.2357}, 15), 15);
    EXPECT_EQ(cairo, (TileKey{15, 19227, 13514}));
    // Zoom 3 has columns 0 to 7: one step left of 0 is 7, one step right of 7 is 0. Rows do not
    // wrap, so row 8 and row -1 below are no tiles.
    EXPECT_EQ(wrapColumn(-1, 3), 7);
    EXPECT_EQ(wrapColumn(8, 3), 0);
    EXPECT_FALSE(isValidTile({3, 0, 8}));
    EXPECT_FALSE(isValidTile({3, 0, -1}));
    EXPECT_NE(packTile({15, 1, 2}), packTile({15, 2, 1}));
    EXPECT_NE(packTile({14, 1, 2}), packTile({15, 1, 2}));
}

TEST(TileMapSourceTest, TemplatesAreHttpsWithAHost) {
    EXPECT_TRUE(HttpMapTileSource::checkedTemplate(QStringLiteral("https://tile.example.org/{z}/{x}/{y}.png")));
    // Each entry breaks a rule: plain http, no host, a file scheme, no `{y}`, a login in the
    // address, no scheme at all.
    for (const char* bad : {"http://tile.example.org/{z}/{x}/{y}.png", "https:///{z}/{x}/{y}.png", "file:///tmp/{z}/{x}/{y}.png",
                            "https://tile.example.org/{z}/{x}.png", "https://user:pw@tile.example.org/{z}/{x}/{y}.png", "{z}/{x}/{y}"})
        EXPECT_FALSE(HttpMapTileSource::checkedTemplate(QString::fromLatin1(bad))) << bad;
    auto source = HttpMapTileSource::create(QStringLiteral(" https://tile.example.org/{z}/{x}/{y}.png "));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->urlFor({15, 19211, 13727}), QStringLiteral("https://tile.example.org/15/19211/13727.png"));
    EXPECT_TRUE(QByteArray(HttpMapTileSource::kUserAgent).contains("com.corvelpay.mobile"));
}

namespace {

// Counts what the map asks for; answers with a plain tile, or nothing for the listed rows.
class CountingTileSource : public MapTileSource {
public:
    // Raised at the start of each `fetch`, so a request answered without a picture counts too.
    int fetches = 0;
    QSet<int> missingRows;
    QCoro::Task<QImage> fetch(TileKey key) override {
        ++fetches;
        // Matched by row alone, whatever the zoom or column. A null image is how a source says it
        // has no picture.
        if (missingRows.contains(key.y)) co_return QImage();
        QImage img(kTileSize, kTileSize, QImage::Format_RGB32);
        img.fill(Qt::white);
        co_return img;
    }
    QString attribution() const override { return QStringLiteral("Test tiles"); }
};

class TileMapWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        source = std::make_shared<CountingTileSource>();
        cache = std::make_unique<MapTileCache>(source, 64);
        map = std::make_unique<TileMapWidget>(cache.get());
        map->resize(400, 300);
        // View and pin share one point, so in a 400 x 300 widget the pin starts at (200, 150).
        map->setView({30.0444, 31.2357}, 15);
        map->setPin({30.0444, 31.2357});
        map->show();
        QTest::qWaitForWindowExposed(map.get());
    }
    // Members are destroyed in reverse order: the widget goes before the cache it holds by raw
    // pointer.
    std::shared_ptr<CountingTileSource> source;
    std::unique_ptr<MapTileCache> cache;
    std::unique_ptr<TileMapWidget> map;
};

}  // namespace

TEST_F(TileMapWidgetTest, TapAndLongPressMoveOnlyThePin) {
    QList<GeoPoint> moves;
    QObject::connect(map.get(), &TileMapWidget::pinMoved, map.get(), [&](double lat, double lng) { moves.append({lat, lng}); });
    const GeoPoint center = map->center();
    // The pin shows at the view's centre.
    EXPECT_NEAR(map->screenPointOf(map->pin()).x(), 200.0, 1e-6);
    EXPECT_NEAR(map->screenPointOf(map->pin()).y(), 150.0, 1e-6);

    const QPoint tap(300, 100);
    QTest::mouseClick(map.get(), Qt::LeftButton, {}, tap);
    ASSERT_EQ(moves.size(), 1);
    EXPECT_NEAR(map->screenPointOf(map->pin()).x(), tap.x(), 1e-6);
    EXPECT_NEAR(map->screenPointOf(map->pin()).y(), tap.y(), 1e-6);
    EXPECT_NEAR(map->center().lat, center.lat, 1e-12);
    EXPECT_NEAR(map->center().lng, center.lng, 1e-12);

    // A long press moves the pin where it was held, once, and the release adds nothing.
    QTest::mousePress(map.get(), Qt::LeftButton, {}, QPoint(50, 250));
    // The button is still down here, so the second move must come from the hold itself and not
    // from the release.
    ASSERT_TRUE(spinUntil([&] { return moves.size() == 2; }, 2000));
    QTest::mouseRelease(map.get(), Qt::LeftButton, {}, QPoint(50, 250));
    EXPECT_EQ(moves.size(), 2);
    EXPECT_NEAR(map->screenPointOf(map->pin()).x(), 50.0, 1e-6);
    EXPECT_NEAR(map->center().lng, center.lng, 1e-12);

    // A drag pans the view and leaves the pin on its spot of the map.
    const GeoPoint pinned = map->pin();
    QTest::mousePress(map.get(), Qt::LeftButton, {}, QPoint(200, 150));
    // Built by hand to carry the held left button in `buttons`; a move event has no button of its
    // own.
    QMouseEvent move(QEvent::MouseMove, QPointF(260, 170), map->mapToGlobal(QPointF(260, 170)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(map.get(), &move);
    QTest::mouseRelease(map.get(), Qt::LeftButton, {}, QPoint(260, 170));
    EXPECT_EQ(moves.size(), 2);
    // Compared exactly: a pan must not recompute the pin, not even to within rounding.
    EXPECT_EQ(map->pin().lat, pinned.lat);
    EXPECT_EQ(map->pin().lng, pinned.lng);
    EXPECT_NEAR(map->screenPointOf(pinned).x(), 50.0 + 60.0, 1e-6);
    EXPECT_NEAR(map->screenPointOf(pinned).y(), 250.0 + 20.0, 1e-6);
    // Dragging right brings in what lies to the west, so the centre's longitude falls.
    EXPECT_LT(map->center().lng, center.lng);
}

TEST_F(TileMapWidgetTest, ZoomLimitsAndTheTileCache) {
    map->setZoom(30);
    EXPECT_EQ(map->zoom(), TileMapWidget::kMaxZoom);
    map->setZoom(0);
    EXPECT_EQ(map->zoom(), TileMapWidget::kMinZoom);
    map->setView({30.0444, 31.2357}, 1);
    EXPECT_EQ(map->zoom(), TileMapWidget::kMinZoom);
    map->setView({30.0444, 31.2357}, 15);
    EXPECT_NEAR(map->center().lat, 30.0444, 1e-9);

    // Each visible tile is asked for once; drawing again over cached tiles asks nothing.
    map->repaint();
    QCoreApplication::processEvents();
    // The 400 x 300 view is larger than a 256 px tile both ways, so it touches at least two
    // columns and two rows.
    const int first = source->fetches;
    EXPECT_GE(first, 4);
    map->repaint();
    // The centre lies about 0.14 into column 19227, so the view spans roughly 19226.36 to
    // 19227.92. Ten pixels are 0.04 of a tile, which keeps it in the same two columns.
    map->panBy({10, 0});
    map->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(source->fetches, first);
    // A tile without a picture stays grey and is not asked again.
    source->missingRows = {13513, 13514, 13515};
    // Three tiles are 768 px, more than the view's width, so the columns now shown were not
    // visible before.
    map->panBy({-kTileSize * 3, 0});
    map->repaint();
    QCoreApplication::processEvents();
    const int afterPan = source->fetches;
    map->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(source->fetches, afterPan);
    EXPECT_EQ(map->attributionText(), QStringLiteral("Test tiles"));
}
