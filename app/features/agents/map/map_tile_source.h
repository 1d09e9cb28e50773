#pragma once

// Where the map's tiles come from: a tile server over the HTTP client (its address a setting,
// https only, never the session's headers), a painted sample for "dev", or nothing (grey).
// `MapTileCache` keeps the tiles the map has drawn and asks the source for missing ones once.

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/di/provider.h"
#include "app/features/agents/map/tile_map_math.h"

class HttpClient;

class MapTileSource {
public:
    virtual ~MapTileSource() = default;
    // The tile's picture; a null image when there is none (offline, refused, not a picture).
    virtual QCoro::Task<QImage> fetch(tile_map::TileKey key) = 0;
    // The credit the map shows for its data, in the active language.
    virtual QString attribution() const = 0;
};

// "https://host/{z}/{x}/{y}.png" style templates.
class HttpMapTileSource : public MapTileSource {
public:
    static constexpr const char* kUserAgent = "com.corvelpay.mobile (desktop; tile map)";
    // Refuses (nothing) a template that is not https with a host.
    static std::shared_ptr<HttpMapTileSource> create(const QString& urlTemplate);
    static std::optional<QString> checkedTemplate(const QString& urlTemplate);
    QString urlFor(const tile_map::TileKey& key) const;
    QCoro::Task<QImage> fetch(tile_map::TileKey key) override;
    QString attribution() const override;

private:
    HttpMapTileSource(QString urlTemplate, std::shared_ptr<HttpClient> client) : template_(std::move(urlTemplate)), client_(std::move(client)) {}
    QString template_;
    std::shared_ptr<HttpClient> client_;
};

// Light paper with a street grid and the tile's numbers: the "dev" map without a network.
class SampleMapTileSource : public MapTileSource {
public:
    QCoro::Task<QImage> fetch(tile_map::TileKey key) override;
    QString attribution() const override;
    static QImage paintTile(const tile_map::TileKey& key);
};

// No tiles at all: every tile stays grey.
class OfflineMapTileSource : public MapTileSource {
public:
    QCoro::Task<QImage> fetch(tile_map::TileKey key) override;
    QString attribution() const override;
};

class MapTileCache : public QObject {
    Q_OBJECT
public:
    explicit MapTileCache(std::shared_ptr<MapTileSource> source, int maxTiles = 512, QObject* parent = nullptr);
    // The cached tile, else null and a request for it (one at a time per tile; a tile the
    // source had no picture for is not asked again while the cache lives).
    const QImage* tile(const tile_map::TileKey& key);
    bool isPending(const tile_map::TileKey& key) const { return pending_.contains(tile_map::packTile(key)); }
    void insert(const tile_map::TileKey& key, const QImage& image);
    const MapTileSource& source() const { return *source_; }

Q_SIGNALS:
    void tileArrived();

private:
    QCoro::Task<void> request(tile_map::TileKey key);
    std::shared_ptr<MapTileSource> source_;
    QCache<quint64, QImage> tiles_;
    QSet<quint64> pending_;
    QSet<quint64> missing_;
};

// The map's tiles: the setting CORVEL_MAP_TILES (an https template) when given; otherwise the
// public street map in "staging", the painted sample in "dev", and none in "prod".
extern const di::Provider<std::shared_ptr<MapTileSource>> agentsMapTileSourceProvider;
