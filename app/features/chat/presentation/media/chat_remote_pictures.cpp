/*
 * Turns a picture address into bytes, and bytes into a round pixmap. A watch asks the provider for
 * the trimmed address; the provider's task tries the shared cache, then the fetcher, and stores
 * what arrives before returning it. The cache pairs a recency list with an index of iterators into
 * that list, so both have to change together. Drawing works on the bytes alone and touches neither
 * provider nor cache.
 */
#include "app/features/chat/presentation/media/chat_remote_pictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include "app/features/chat/data/presigned_transfer.h"
#include "app/features/chat/domain/chat_attachment.h"
#include "app/features/chat/domain/chat_attachment_policy.h"

namespace {

QCoro::Task<QByteArray> remotePictureLoad(std::shared_ptr<ChatRemotePictureFetcher> fetcher,
                                          std::shared_ptr<ChatRemotePictureCache> cache, QString url) {
    // This test precedes the cache lookup, so a null fetcher throws even when the bytes are
    // already kept.
    if (!chatRemotePictureAllowed(url) || !fetcher) throw ChatAttachmentException(QStringLiteral("attachment_failed"));
    if (cache)
        if (std::optional<QByteArray> kept = cache->take(url)) co_return *kept;
    auto t = fetcher->fetch(url);
    QByteArray bytes = co_await std::move(t);
    // Reached after a successful fetch; an exception skips it, so a failure is not stored and a
    // later load asks again.
    if (cache) cache->put(url, bytes);
    co_return bytes;
}

}  // namespace

TransferChatRemotePictureFetcher::TransferChatRemotePictureFetcher() : transfer_(std::make_shared<PresignedTransferClient>()) {}

QCoro::Task<QByteArray> TransferChatRemotePictureFetcher::fetch(QString url) {
    // The local copy lives in the coroutine frame and keeps the client alive if this fetcher is
    // destroyed during the await.
    auto transfer = transfer_;
    auto t = transfer->get(std::move(url), downloadReplyCap(ChatAttachmentPolicy::kMaxImageBytes));
    QByteArray bytes = co_await std::move(t);
    co_return bytes;
}

bool chatRemotePictureAllowed(const QString& url) { return isHttpsTransferAddress(url); }

const di::Provider<std::shared_ptr<ChatRemotePictureFetcher>> chatRemotePictureFetcherProvider{
    "chatRemotePictureFetcherProvider",
    [](di::Ref&) -> std::shared_ptr<ChatRemotePictureFetcher> { return std::make_shared<TransferChatRemotePictureFetcher>(); }};

const di::Provider<std::shared_ptr<ChatRemotePictureCache>> chatRemotePictureCacheProvider{
    "chatRemotePictureCacheProvider", [](di::Ref&) { return std::make_shared<ChatRemotePictureCache>(); }};

const di::FutureProviderFamily<QByteArray, QString> chatRemotePictureProvider{
    "chatRemotePictureProvider",
    [](di::Ref& ref, const QString& url) {
        // The cache key is the trimmed address while the provider member is keyed by the text as
        // passed, so spellings that differ in outer spaces still share one cache entry.
        return remotePictureLoad(ref.read(chatRemotePictureFetcherProvider), ref.read(chatRemotePictureCacheProvider),
                                 url.trimmed());
    },
    /*autoDispose=*/true};

std::optional<QByteArray> ChatRemotePictureCache::take(const QString& url) {
    auto it = index_.find(url);
    if (it == index_.end()) return std::nullopt;
    // Splicing moves the node without copying it or invalidating iterators, so the one held in
    // index_ stays good.
    order_.splice(order_.begin(), order_, it->second);
    return it->second->second;
}

void ChatRemotePictureCache::put(const QString& url, QByteArray bytes) {
    // The old entry goes first, so its size is not counted twice. A replacement too large to keep
    // therefore still removes the older bytes.
    if (auto it = index_.find(url); it != index_.end()) {
        bytes_ -= it->second->second.size();
        order_.erase(it->second);
        index_.erase(it);
    }
    if (bytes.size() > maxBytes_ || maxEntries_ <= 0) return;
    bytes_ += bytes.size();
    order_.emplace_front(url, std::move(bytes));
    index_[url] = order_.begin();
    // With a budget of 16 MiB and entries of 10 (oldest) and 4, adding 5 makes 19; dropping the 10
    // leaves 9. The new entry survives because it fits the budget by itself and sits at the front.
    while (!order_.empty() && (int(order_.size()) > maxEntries_ || bytes_ > maxBytes_)) {
        bytes_ -= order_.back().second.size();
        // The key is read from the list node, so the index entry has to go before the node does.
        index_.erase(order_.back().first);
        order_.pop_back();
    }
}

QPixmap chatRoundPicture(const QByteArray& bytes, int diameter, qreal devicePixelRatio) {
    if (bytes.isEmpty() || diameter <= 0) return {};
    QImage source;
    if (!source.loadFromData(bytes) || source.isNull()) return {};
    const int side = qRound(diameter * devicePixelRatio);
    // The shorter edge is made to fit and the longer one overflows: for a side of 60, a 200x100
    // picture becomes 120x60 and is drawn at x = -30, which keeps its middle.
    const QImage cover = source.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap out(side, side);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, side, side));
    p.setClipPath(circle);
    p.drawImage(QPoint((side - cover.width()) / 2, (side - cover.height()) / 2), cover);
    p.end();
    // Set after painting, because a painter on a pixmap with a ratio would scale the coordinates,
    // and those above are raw pixels.
    out.setDevicePixelRatio(devicePixelRatio);
    return out;
}

QByteArray ChatRemotePictureWatch::bytes(const QString& url) {
    const QString key = url.trimmed();
    if (!chatRemotePictureAllowed(key)) return {};
    const auto member = chatRemotePictureProvider(key);
    // One subscription per address, however often a widget asks while repainting.
    if (!watched_.count(key)) {
        std::function<void()> changed = changed_;
        watched_.emplace(key, container_.listen<di::AsyncValue<QByteArray>, QString>(
                                  member, [changed](const di::AsyncValue<QByteArray>*, const di::AsyncValue<QByteArray>&) {
                                      if (changed) changed();
                                  }));
    }
    const di::AsyncValue<QByteArray>& v = container_.read(member);
    if (v.hasError() || v.isLoading() || !v.hasData()) return {};
    return *v.data();
}
