#pragma once

// The one cache of pictures from the network (reel covers, the home's covers): https
// addresses only, no session headers (the process's plain transfers, not the API client),
// replies capped, and at most `maxBytes` of decoded pictures kept, the least recently used
// going first. A failed picture gives nothing; callers show their placeholder.

#include <QHash>
#include <QImage>
#include <QString>

#include <qcoro/qcorotask.h>

#include <list>
#include <memory>
#include <optional>

#include "app/core/di/provider.h"
#include "app/core/network/transfer_address.h"

class ImageCache {
public:
    static constexpr qint64 kDefaultMaxBytes = 64LL * 1024 * 1024;
    static constexpr qint64 kPictureCapBytes = 8LL * 1024 * 1024;

    explicit ImageCache(qint64 maxBytes = kDefaultMaxBytes, TransferAddressCheck check = httpsTransfersOnly());
    ~ImageCache();

    std::optional<QImage> cached(const QString& url);
    // Puts a picture made on this machine (the "dev" samples) under an address.
    void insert(const QString& url, QImage image);
    // The cached picture, or the address fetched and decoded once; nothing on any failure.
    QCoro::Task<std::optional<QImage>> load(QString url);

    qint64 bytes() const { return bytes_; }

private:
    struct Core;
    std::shared_ptr<Core> core_;
    qint64 bytes_ = 0;
    qint64 maxBytes_;
    TransferAddressCheck check_;
    std::list<QString> order_;  // most recent first
    QHash<QString, std::pair<QImage, std::list<QString>::iterator>> images_;
    static QCoro::Task<std::optional<QImage>> fetch(QString url);
};

extern const di::Provider<std::shared_ptr<ImageCache>> imageCacheProvider;
