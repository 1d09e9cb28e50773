/*
 * Converts between latitude and longitude, world pixels and tile keys with stateless functions,
 * where world pixels are meaningful only together with the zoom they were made for.
 */
#include "app/features/agents/map/tile_map_math.h"

#include <algorithm>
#include <cmath>

namespace tile_map {

double worldSize(int zoom) { return double(kTileSize) * std::ldexp(1.0, zoom); }

QPointF project(GeoPoint p, int zoom) {
    const double size = worldSize(zoom);
    const double lat = std::clamp(p.lat, -kMaxLatitude, kMaxLatitude) * M_PI / 180.0;
    const double x = (p.lng + 180.0) / 360.0 * size;
    // Latitude 0 gives log(1) = 0, so y is half the world, 128 at zoom 0; y grows southwards.
    const double y = (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / M_PI) / 2.0 * size;
    return {x, y};
}

GeoPoint unproject(QPointF world, int zoom) {
    const double size = worldSize(zoom);
    // fmod keeps the sign: -10 in a world of 256 stays -10 and is lifted to 246.
    double x = std::fmod(world.x(), size);
    if (x < 0) x += size;
    const double y = std::clamp(world.y(), 0.0, size);
    const double lng = x / size * 360.0 - 180.0;
    const double lat = std::atan(std::sinh(M_PI * (1.0 - 2.0 * y / size))) * 180.0 / M_PI;
    return {lat, lng};
}

int wrapColumn(int x, int zoom) {
    const int n = 1 << zoom;
    // The remainder can be negative too: column -1 at zoom 3 becomes 7.
    const int w = x % n;
    return w < 0 ? w + n : w;
}

TileKey tileAt(QPointF world, int zoom) {
    // floor, not truncation, puts pixel -0.5 in column -1 instead of 0.
    return {zoom, wrapColumn(int(std::floor(world.x() / kTileSize)), zoom), int(std::floor(world.y() / kTileSize))};
}

bool isValidTile(const TileKey& key) {
    if (key.zoom < 0 || key.zoom > 30) return false;
    const int n = 1 << key.zoom;
    return key.x >= 0 && key.x < n && key.y >= 0 && key.y < n;
}

quint64 packTile(const TileKey& key) { return (quint64(key.zoom) << 58) | (quint64(quint32(key.x)) << 29) | quint64(quint32(key.y)); }

}  // namespace tile_map
