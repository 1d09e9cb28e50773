#pragma once

// A reel's still picture in grids and cards: the server's thumbnail, else a frame taken from
// the video (kept in a small process-wide cache), else the caller's placeholder. This
// desktop has no frame facility, so a frame request answers none and the placeholder shows.

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

#include <functional>
#include <list>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

// One video's frame: pending until `done`, then the bytes or none.
struct VideoFrame {
    bool done = false;
    std::optional<QByteArray> bytes;
    std::vector<std::function<void()>> waiters;
};

class VideoThumbnailMemoryCache {
public:
    static constexpr int kCapacity = 48;
    using Generator = std::function<QCoro::Task<std::optional<QByteArray>>(QString url)>;
    // The default generator answers none (no facility on this desktop).
    explicit VideoThumbnailMemoryCache(Generator generate = nullptr);
    static VideoThumbnailMemoryCache& shared();

    // The frame of `url`; a pending request is shared, and a request makes its entry the newest.
    std::shared_ptr<VideoFrame> get(const QString& url);
    int size() const { return int(order_.size()); }
    int generated() const { return generated_; }
    bool contains(const QString& url) const { return entries_.contains(url); }

private:
    static QCoro::Task<> run(Generator generate, QString url, std::shared_ptr<VideoFrame> frame);
    Generator generate_;
    std::list<QString> order_;  // least recent first
    QHash<QString, std::pair<std::shared_ptr<VideoFrame>, std::list<QString>::iterator>> entries_;
    int generated_ = 0;
};

class ImageCache;
class QPainter;
struct FeedReel;

// Draws a reel's picture cropped to fill `box`, or `placeholder` while there is none;
// `repaint` runs when a picture or frame arrives later.
class ReelThumbnailPainter {
public:
    ReelThumbnailPainter(std::shared_ptr<ImageCache> images, std::function<void()> repaint);
    void paint(QPainter& p, const QRectF& box, const std::optional<QString>& thumbnailUrl, const QString& videoUrl,
               const std::function<void(QPainter&, const QRectF&)>& placeholder);

private:
    struct Shared {
        QHash<QString, int> asked;  // 1 pending, 2 failed
        std::function<void()> repaint;
    };
    std::shared_ptr<ImageCache> images_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    QHash<QString, QImage> frames_;
};
