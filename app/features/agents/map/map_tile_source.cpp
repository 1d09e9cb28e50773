/*
 * Turns tile keys into images, by HTTPS, by painting or not at all, and caches them under their
 * packed key. A cache miss starts a coroutine that ends with the image in the cache and a signal,
 * or with the key noted as missing. Sources report failure as a null image, which is what the
 * cache acts on. The provider looks at the environment first and at the setting second.
 */
#include "app/features/agents/map/map_tile_source.h"

#include <QPainter>
#include <QPointer>
#include <QUrl>

#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/http_client.h"

namespace {

const char kPublicStreetMapTiles[] = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";

// Takes the template by value because replace edits it in place; zoom 3, x 5, y 2 turns
// "{z}/{x}/{y}" into "3/5/2".
QString mapTileFill(QString urlTemplate, const tile_map::TileKey& key) {
    return urlTemplate.replace(QLatin1String("{z}"), QString::number(key.zoom))
        .replace(QLatin1String("{x}"), QString::number(key.x))
        .replace(QLatin1String("{y}"), QString::number(key.y));
}

}  // namespace

std::optional<QString> HttpMapTileSource::checkedTemplate(const QString& urlTemplate) {
    const QString t = urlTemplate.trimmed();
    if (!t.contains(QLatin1String("{z}")) || !t.contains(QLatin1String("{x}")) || !t.contains(QLatin1String("{y}"))) return std::nullopt;
    // Braces are not legal in a URL, so strict parsing would reject the raw template; tile 1/0/0
    // is filled in for the test, and the unfilled text is what gets returned.
    const QUrl url(mapTileFill(t, {1, 0, 0}), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty() || !url.userInfo().isEmpty()) return std::nullopt;
    return t;
}

std::shared_ptr<HttpMapTileSource> HttpMapTileSource::create(const QString& urlTemplate) {
    const std::optional<QString> t = checkedTemplate(urlTemplate);
    if (!t) return nullptr;
    HttpOptions o;
    // A plain client: the tile host is no API origin and sees no session header.
    o.headers = HttpHeaders{{"User-Agent", kUserAgent}, {"Accept", "image/png,image/*"}};
    o.connectTimeoutMs = 10000;
    o.receiveTimeoutMs = 15000;
    o.maxReplyBytes = 2LL * 1024 * 1024;
    // The constructor is private, so make_shared could not call it.
    return std::shared_ptr<HttpMapTileSource>(new HttpMapTileSource(*t, buildPlainClient(o)));
}

QString HttpMapTileSource::urlFor(const tile_map::TileKey& key) const { return mapTileFill(template_, key); }

QCoro::Task<QImage> HttpMapTileSource::fetch(tile_map::TileKey key) {
    if (!tile_map::isValidTile(key)) co_return QImage();
    // The request is built before the first suspension and the client is held locally, so nothing
    // here needs the source object once the reply is awaited.
    std::shared_ptr<HttpClient> client = client_;
    HttpRequest r;
    r.path = urlFor(key);
    try {
        auto get = client->send(std::move(r));
        const HttpResponse reply = co_await std::move(get);
        // Bytes that do not decode as a picture give a null image, the same answer as a failure.
        co_return QImage::fromData(reply.rawBody);
    } catch (...) {
        // Offline, refused or a broken tile: the map draws it grey.
        co_return QImage();
    }
}

QString HttpMapTileSource::attribution() const { return tr2(QStringLiteral("© مساهمو OpenStreetMap"), QStringLiteral("© OpenStreetMap contributors")); }

QImage SampleMapTileSource::paintTile(const tile_map::TileKey& key) {
    QImage img(tile_map::kTileSize, tile_map::kTileSize, QImage::Format_RGB32);
    img.fill(QColor(0xEE, 0xEA, 0xE0));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Blocks of the same size at every zoom, streets between them, a park now and then.
    const int step = 64;
    // One tile in five of each row gets a park: x 1, y 1 gives 10 and has one, x 1, y 0 gives 7
    // and has none. It is painted first so that the streets cross it.
    if ((key.x * 7 + key.y * 3) % 5 == 0) p.fillRect(QRect(step / 4, step / 4, step + step / 2, step), QColor(0xC8, 0xE6, 0xC1));
    p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), 6));
    // Lines run at 0, 64, 128, 192 and 256; those on the edges are half cut off, and the
    // neighbouring tile paints the other half.
    for (int i = 0; i <= tile_map::kTileSize; i += step) {
        p.drawLine(i, 0, i, tile_map::kTileSize);
        p.drawLine(0, i, tile_map::kTileSize, i);
    }
    p.setPen(QPen(QColor(0xF3, 0xC9, 0x7A), 9));
    // A main road sits at pixel 128 in every tile of its row or column, so it continues unbroken
    // across tile borders.
    if (key.y % 3 == 0) p.drawLine(0, step * 2, tile_map::kTileSize, step * 2);
    if (key.x % 3 == 0) p.drawLine(step * 2, 0, step * 2, tile_map::kTileSize);
    return img;
}

QCoro::Task<QImage> SampleMapTileSource::fetch(tile_map::TileKey key) { co_return paintTile(key); }

QString SampleMapTileSource::attribution() const { return tr2(QStringLiteral("خريطة تجريبية"), QStringLiteral("Sample map")); }

QCoro::Task<QImage> OfflineMapTileSource::fetch(tile_map::TileKey) { co_return QImage(); }

QString OfflineMapTileSource::attribution() const { return tr2(QStringLiteral("الخريطة غير متاحة"), QStringLiteral("Map unavailable")); }

// A null source becomes the offline one, so source_ can be dereferenced without a check. Inserts
// give no cost and count as 1 each, which makes maxTiles a number of tiles.
MapTileCache::MapTileCache(std::shared_ptr<MapTileSource> source, int maxTiles, QObject* parent)
    : QObject(parent), source_(source ? std::move(source) : std::make_shared<OfflineMapTileSource>()), tiles_(maxTiles) {}

// The image belongs to the cache, and a later insert may evict and delete it, so use the pointer
// at once and do not store it. An evicted tile is in neither set and is fetched again when next
// asked for.
const QImage* MapTileCache::tile(const tile_map::TileKey& key) {
    const quint64 id = tile_map::packTile(key);
    if (const QImage* img = tiles_.object(id)) return img;
    if (!pending_.contains(id) && !missing_.contains(id) && tile_map::isValidTile(key)) {
        // Must come before request: the coroutine starts running at once and may finish inside the
        // call, and a key added afterwards would stay pending for good. Even then this call
        // returns null, and tileArrived brings the repaint.
        pending_.insert(id);
        auto task = request(key);
        Q_UNUSED(task);
    }
    return nullptr;
}

// Stores a copy without emitting tileArrived. It is found even for a key marked missing, since
// lookups try the images first.
void MapTileCache::insert(const tile_map::TileKey& key, const QImage& image) {
    tiles_.insert(tile_map::packTile(key), new QImage(image));
}

QCoro::Task<void> MapTileCache::request(tile_map::TileKey key) {
    QPointer<MapTileCache> self(this);
    std::shared_ptr<MapTileSource> source = source_;
    QImage img;
    try {
        auto fetch = source->fetch(key);
        img = co_await std::move(fetch);
    } catch (...) {
        img = QImage();
    }
    // The cache may have been destroyed during the wait, so no member may be touched before this
    // check; the source was kept alive by the local pointer.
    if (!self) co_return;
    const quint64 id = tile_map::packTile(key);
    pending_.remove(id);
    if (img.isNull()) {
        missing_.insert(id);
        co_return;
    }
    // Premultiplied ARGB is a format QPainter draws quickly, so the conversion is paid once and
    // not on every paint.
    tiles_.insert(id, new QImage(img.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
    Q_EMIT tileArrived();
}

const di::Provider<std::shared_ptr<MapTileSource>> agentsMapTileSourceProvider{
    "agentsMapTileSourceProvider", [](di::Ref& ref) -> std::shared_ptr<MapTileSource> {
        const AppEnv env = ref.watch(appConfigProvider).env();
        // Decided before the variable is read, so the setting has no effect in prod.
        if (env == AppEnv::prod) return std::make_shared<OfflineMapTileSource>();
        const QString setting = qEnvironmentVariable("CORVEL_MAP_TILES");
        if (!setting.trimmed().isEmpty()) {
            // A setting that is no https template gives no tiles rather than another host.
            if (auto http = HttpMapTileSource::create(setting)) return http;
            return std::make_shared<OfflineMapTileSource>();
        }
        if (env == AppEnv::dev) return std::make_shared<SampleMapTileSource>();
        return HttpMapTileSource::create(QString::fromLatin1(kPublicStreetMapTiles));
    }};
