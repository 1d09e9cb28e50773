/*
 * Paints a reel's picture from the best source at hand and asks for a repaint when a better one
 * arrives. The painter tries the thumbnail in the image cache first, then a frame from the
 * process-wide video cache, then the caller's placeholder. Loads run as detached coroutines that
 * reach back through a weak pointer to the painter's shared state, so a painter that has gone is
 * simply skipped. The caches are read during painting, so this belongs on the GUI thread.
 */
#include "app/features/reels/members/widgets/reel_thumbnail.h"

#include <QPainter>
#include <QUrl>

#include "app/core/network/image_cache.h"
#include "app/features/reels/members/widgets/member_look.h"

VideoThumbnailMemoryCache::VideoThumbnailMemoryCache(Generator generate) : generate_(std::move(generate)) {
    // A missing generator is replaced here, so run can call it without a check.
    if (!generate_)
        generate_ = [](QString) -> QCoro::Task<std::optional<QByteArray>> { co_return std::nullopt; };
}

VideoThumbnailMemoryCache& VideoThumbnailMemoryCache::shared() {
    static VideoThumbnailMemoryCache cache;
    return cache;
}

// The list holds the order of use and the map holds iterators into it; this works because
// std::list iterators stay valid when other nodes are added or erased.
std::shared_ptr<VideoFrame> VideoThumbnailMemoryCache::get(const QString& url) {
    if (auto it = entries_.find(url); it != entries_.end()) {
        order_.erase(it->second);
        order_.push_back(url);
        it->second = std::prev(order_.end());
        return it->first;
    }
    auto frame = std::make_shared<VideoFrame>();
    order_.push_back(url);
    entries_.insert(url, {frame, std::prev(order_.end())});
    // The 49th address pushes out the oldest. If that one is still pending, run and the callers
    // keep its frame alive and it completes for them.
    if (int(order_.size()) > kCapacity) {
        // Removed from the map first, since the key is read from the list's front node.
        entries_.remove(order_.front());
        order_.pop_front();
    }
    ++generated_;
    // The task starts at once, so a generator that never suspends has finished the frame before
    // get returns it.
    run(generate_, url, frame);
    return frame;
}

QCoro::Task<> VideoThumbnailMemoryCache::run(Generator generate, QString url, std::shared_ptr<VideoFrame> frame) {
    std::optional<QByteArray> bytes;
    try {
        // The address written back from its parsed form; the frame a second into the clip, 360 wide, JPEG 72.
        auto task = generate(QUrl(url).toString());
        bytes = co_await std::move(task);
    } catch (...) {
    }
    // Set before the waiters run, because they repaint and read it. A failure also ends as done
    // without bytes, and stays so until the entry is evicted.
    frame->done = true;
    if (bytes && !bytes->isEmpty()) frame->bytes = std::move(bytes);
    // Moved out first, so a waiter that adds another one does not alter the vector being walked.
    auto waiters = std::move(frame->waiters);
    for (auto& w : waiters) w();
}

ReelThumbnailPainter::ReelThumbnailPainter(std::shared_ptr<ImageCache> images, std::function<void()> repaint) : images_(std::move(images)) {
    shared_->repaint = std::move(repaint);
}

void ReelThumbnailPainter::paint(QPainter& p, const QRectF& box, const std::optional<QString>& thumbnailUrl, const QString& videoUrl,
                                 const std::function<void(QPainter&, const QRectF&)>& placeholder) {
    const QString url = thumbnailUrl.value_or(QString()).trimmed();
    if (!url.isEmpty() && images_) {
        if (auto hit = images_->cached(url)) {
            member_look::paintCover(p, box, *hit);
            return;
        }
        // 0 means never asked. The value is read before the load starts, so this pass still draws
        // the placeholder even if the load fails at once.
        const int asked = shared_->asked.value(url);
        if (asked == 0) {
            shared_->asked.insert(url, 1);
            [](std::shared_ptr<ImageCache> cache, std::weak_ptr<Shared> owner, QString address) -> QCoro::Task<> {
                const auto image = co_await cache->load(address);
                if (auto o = owner.lock()) {
                    // Only a failure is recorded, which sends later paints on to the video frame;
                    // after a success the next paint looks in the image cache.
                    if (!image) o->asked.insert(address, 2);
                    if (o->repaint) o->repaint();
                }
            }(images_, shared_, url);
        }
        if (asked != 2) {
            placeholder(p, box);
            return;
        }
    }
    // No still image, or it failed: a frame from the video.
    if (!videoUrl.isEmpty()) {
        auto frame = VideoThumbnailMemoryCache::shared().get(videoUrl);
        if (frame->done && frame->bytes) {
            auto it = frames_.find(videoUrl);
            // Decoded once per painter. A null image is kept too, so unreadable bytes are not
            // decoded on each paint.
            if (it == frames_.end()) it = frames_.insert(videoUrl, QImage::fromData(*frame->bytes));
            if (!it->isNull()) {
                member_look::paintCover(p, box, *it);
                return;
            }
        } else if (!frame->done) {
            std::weak_ptr<Shared> owner = shared_;
            frame->waiters.push_back([owner] {
                if (auto o = owner.lock(); o && o->repaint) o->repaint();
            });
        }
    }
    placeholder(p, box);
}
