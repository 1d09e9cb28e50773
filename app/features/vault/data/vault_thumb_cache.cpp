/*
 * Fetches thumbnails and keeps them in two layers: decoded pixmaps in QPixmapCache and the raw
 * bytes as files in a folder. `image` tries memory, then goes through `bytes`, which tries the
 * file and then downloads. Both layers derive their key from the address without its query part,
 * so `forget` can clear both from one address. Without a folder the cache still works from memory
 * and the network.
 */
#include "app/features/vault/data/vault_thumb_cache.h"

#include <QDir>
#include <QFile>
#include <QPixmapCache>
#include <QSaveFile>

#include "app/core/network/http_client.h"
#include "app/features/vault/domain/vault_records.h"

QString vaultThumbKey(const QString& url) {
    // `/t/1.jpg?sig=a` and `/t/1.jpg?sig=b` both give `/t/1.jpg`, so a newly signed address finds
    // the same picture.
    const qsizetype q = url.indexOf(QLatin1Char('?'));
    return q < 0 ? url : url.left(q);
}

quint32 vaultThumbHash(const QString& key) {
    // FNV-1a over the UTF-16 code units: the same in every run.
    quint32 h = 2166136261u;
    for (const QChar c : key) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

QString vaultThumbFileName(const QString& key) {
    // Hash and key length, both in hex: a key of 100 characters puts `64` before the extension.
    return QString::number(vaultThumbHash(key), 16) + QString::number(key.size(), 16) + QStringLiteral(".jpg");
}

namespace {
QString vaultThumbMemoryKey(const QString& key) { return QStringLiteral("vault-thumb:") + key; }
}  // namespace

VaultThumbCache::VaultThumbCache(FolderFn folder, std::shared_ptr<HttpClient> bare, TransferAddressCheck check)
    : folder_(std::move(folder)), bare_(std::move(bare)), check_(std::move(check)) {}

std::optional<QString> VaultThumbCache::fileFor(const QString& key) const {
    std::optional<QString> dir = folder_ ? folder_() : std::nullopt;
    if (!dir) return std::nullopt;
    QDir d(*dir);
    if (!d.exists()) {
        if (!QDir().mkpath(*dir)) return std::nullopt;
        QFile::setPermissions(*dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return d.filePath(vaultThumbFileName(key));
}

QCoro::Task<QByteArray> VaultThumbCache::download(std::shared_ptr<HttpClient> bare, QString url) {
    HttpRequest r;
    r.method = "GET";
    r.path = url;
    r.receiveTimeoutMs = 30000;
    auto t = bare->send(std::move(r));
    HttpResponse reply = co_await std::move(t);
    co_return QByteArray(reply.rawBody);
}

QCoro::Task<QByteArray> VaultThumbCache::bytes(QString url) {
    const std::optional<QString> file = fileFor(vaultThumbKey(url));
    if (file) {
        QFile f(*file);
        // An empty file counts as a miss and is downloaded again.
        if (f.size() > 0 && f.open(QIODevice::ReadOnly)) co_return f.readAll();
    }
    if (!bare_) throw VaultStateError(QStringLiteral("empty_thumb"));
    // Comes before the download, so a refused address gets no request; a picture already on disk
    // is returned without this check.
    if (!allowsTransfer(check_, url)) throw VaultStateError(QStringLiteral("refused_address"));
    auto t = download(bare_, url);
    QByteArray body = co_await std::move(t);
    if (body.isEmpty()) throw VaultStateError(QStringLiteral("empty_thumb"));
    // Asked again, as the folder may have changed or been wiped during the download.
    if (const std::optional<QString> again = fileFor(vaultThumbKey(url))) {
        // QSaveFile replaces the target only at `commit`, so a reader does not meet a half-written
        // picture.
        QSaveFile out(*again);
        if (out.open(QIODevice::WriteOnly)) {
            out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            out.write(body);
            out.commit();  // a failed write only costs a later download
        }
    }
    co_return body;
}

QCoro::Task<QImage> VaultThumbCache::image(QString url) {
    if (std::optional<QImage> hit = cachedImage(url)) co_return *hit;
    const QString key = vaultThumbKey(url);
    auto t = bytes(url);
    const QByteArray data = co_await std::move(t);
    QImage img = QImage::fromData(data);
    // Bytes that do not decode are not kept in memory; the caller gets a null image.
    if (!img.isNull()) QPixmapCache::insert(vaultThumbMemoryKey(key), QPixmap::fromImage(img));
    co_return img;
}

std::optional<QImage> VaultThumbCache::cachedImage(const QString& url) const {
    QPixmap pm;
    if (QPixmapCache::find(vaultThumbMemoryKey(vaultThumbKey(url)), &pm)) return pm.toImage();
    return std::nullopt;
}

void VaultThumbCache::forget(const std::optional<QString>& url) {
    if (!url) return;
    const QString key = vaultThumbKey(*url);
    QPixmapCache::remove(vaultThumbMemoryKey(key));
    if (const std::optional<QString> file = fileFor(key)) QFile::remove(*file);
}

void VaultThumbCache::wipe() {
    // QPixmapCache is shared by the whole application, so this empties more than the vault's
    // entries.
    QPixmapCache::clear();
    if (std::optional<QString> dir = folder_ ? folder_() : std::nullopt) QDir(*dir).removeRecursively();
}
