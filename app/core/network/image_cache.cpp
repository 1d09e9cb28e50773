/*
 * Keeps decoded pictures by address and fetches the ones it lacks. load asks cached first, then
 * checks the address, fetches and inserts. images_ and order_ hold the same addresses, each map
 * entry pointing at its list node, and bytes_ is the sum of the decoded sizes, so all three must
 * change together.
 */
#include "app/core/network/image_cache.h"

#include "app/core/network/image_cache_fetches.h"
#include "app/core/network/network_backend.h"

namespace {
constexpr int kImageCacheTimeoutMs = 20000;

int gOpenFetches = 0;

// Counts a fetch while its coroutine runs, whichever way it ends.
struct OpenFetch {
    OpenFetch() { ++gOpenFetches; }
    ~OpenFetch() { --gOpenFetches; }
    OpenFetch(const OpenFetch&) = delete;
    OpenFetch& operator=(const OpenFetch&) = delete;
};
}  // namespace

int openImageCacheFetches() { return gOpenFetches; }

struct ImageCache::Core {
    bool cacheAlive = true;  // a fetch may end after its cache is gone
};

ImageCache::ImageCache(qint64 maxBytes, TransferAddressCheck check)
    : core_(std::make_shared<Core>()), maxBytes_(maxBytes), check_(std::move(check)) {}

ImageCache::~ImageCache() { core_->cacheAlive = false; }

std::optional<QImage> ImageCache::cached(const QString& url) {
    auto it = images_.find(url);
    if (it == images_.end()) return std::nullopt;
    // Splicing moves the node without invalidating the iterator stored in images_, so the entry
    // needs no update.
    order_.splice(order_.begin(), order_, it->second);
    return it->first;
}

void ImageCache::insert(const QString& url, QImage image) {
    if (image.isNull()) return;
    // An entry under the same address goes first, otherwise its bytes would be counted twice and
    // its list node left behind.
    if (auto it = images_.find(url); it != images_.end()) {
        bytes_ -= it->first.sizeInBytes();
        order_.erase(it->second);
        images_.erase(it);
    }
    bytes_ += image.sizeInBytes();
    order_.push_front(url);
    images_.insert(url, {std::move(image), order_.begin()});
    // The newest picture stays even when it alone is over the limit: with 64 MiB allowed, one of
    // 70 MiB pushes out all the others and remains.
    while (bytes_ > maxBytes_ && order_.size() > 1) {
        auto last = images_.find(order_.back());
        bytes_ -= last->first.sizeInBytes();
        images_.erase(last);
        order_.pop_back();
    }
}

QCoro::Task<std::optional<QImage>> ImageCache::load(QString url) {
    if (auto hit = cached(url)) co_return hit;
    // Checked only after the cache, so a picture put in by insert is served whatever its address.
    if (!allowsTransfer(check_, url)) co_return std::nullopt;
    // The coroutine's own share of the Core outlives the cache. After the await no member may be
    // touched until cacheAlive has been read.
    const std::shared_ptr<Core> core = core_;
    auto task = fetch(url);
    auto image = co_await std::move(task);
    if (image && core->cacheAlive) insert(url, *image);
    co_return image;
}

QCoro::Task<std::optional<QImage>> ImageCache::fetch(QString url) {
    const OpenFetch counted;
    QByteArray bytes;
    try {
        const std::shared_ptr<PlainTransfers> net = plainTransfers();
        bytes = co_await net->get(std::move(url), kImageCacheTimeoutMs, kPictureCapBytes);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
    QImage image;
    // Bytes that do not decode end like a failed transfer. Nothing is remembered about the
    // failure, so the next load tries again.
    if (!image.loadFromData(bytes)) co_return std::nullopt;
    co_return image;
}

const di::Provider<std::shared_ptr<ImageCache>> imageCacheProvider{"imageCacheProvider",
                                                                          [](di::Ref&) { return std::make_shared<ImageCache>(); }};
