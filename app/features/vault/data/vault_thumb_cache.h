#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/network/transfer_address.h"

class HttpClient;

// The name a thumbnail is cached under: its address without the query part.
QString vaultThumbKey(const QString& url);
// The cache file's name of a key: a run-stable 32-bit hash and the key's length, in
// lower-case hexadecimal, then ".jpg".
QString vaultThumbFileName(const QString& key);
quint32 vaultThumbHash(const QString& key);

// Thumbnails of the signed-in account, on disk in an owner-only folder and decoded in
// memory. The folder comes from `folder` on every request (none without an account or
// private folder: then nothing is written); sign-out wipes it.
class VaultThumbCache {
public:
    using FolderFn = std::function<std::optional<QString>()>;
    // Only addresses `check` accepts are downloaded (https in the application).
    VaultThumbCache(FolderFn folder, std::shared_ptr<HttpClient> bare, TransferAddressCheck check = httpsTransfersOnly());

    // The cache file of a key (it need not exist), or none.
    std::optional<QString> fileFor(const QString& key) const;
    // Disk first, else downloaded and stored. Throws VaultStateError("empty_thumb") for an
    // empty body and the client's error for a failed download.
    QCoro::Task<QByteArray> bytes(QString url);
    // Decoded and kept in memory under the key.
    QCoro::Task<QImage> image(QString url);
    // The decoded picture when it is in memory already.
    std::optional<QImage> cachedImage(const QString& url) const;
    void forget(const std::optional<QString>& url);
    // Everything of the account (sign-out).
    void wipe();

private:
    static QCoro::Task<QByteArray> download(std::shared_ptr<HttpClient> bare, QString url);
    FolderFn folder_;
    std::shared_ptr<HttpClient> bare_;
    TransferAddressCheck check_;
};
