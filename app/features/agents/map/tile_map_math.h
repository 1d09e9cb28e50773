#pragma once

// Web-mercator tiling: 256-pixel tiles addressed by zoom, column and row; a zoom level's
// world is 256 * 2^zoom pixels square, with (0, 0) at 180 W and about 85.05 N.

#include <QPointF>

namespace tile_map {

inline constexpr int kTileSize = 256;
// Beyond this latitude the projection runs off to infinity; the tiles stop there.
inline constexpr double kMaxLatitude = 85.05112877980659;

struct GeoPoint {
    double lat = 0;
    double lng = 0;
};

struct TileKey {
    int zoom = 0;
    int x = 0;
    int y = 0;
    bool operator==(const TileKey&) const = default;
};

double worldSize(int zoom);
// World pixels of a point at a zoom level; latitudes past the tiles are clamped to them.
QPointF project(GeoPoint p, int zoom);
// The point at world pixels; x wraps round the globe, y is clamped to the world.
GeoPoint unproject(QPointF world, int zoom);
// The tile that holds world pixel `world`; columns wrap, rows outside the world are invalid.
TileKey tileAt(QPointF world, int zoom);
// The column brought into 0..2^zoom - 1.
int wrapColumn(int x, int zoom);
bool isValidTile(const TileKey& key);
// A key that fits in one number (cache keys).
quint64 packTile(const TileKey& key);

}  // namespace tile_map
