#pragma once

// The full-screen vertical pager, one reel per page (wheel, keys, drag). It decides the
// active page, lets the next page set up its player only after 250 ms of settled paging,
// reports views and completions, prefetches the neighbours' covers, asks for more reels
// within three pages of the end and moves on by itself when a clip completes and the user
// chose auto-play.

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/features/reels/actions/reel_overlay.h"
#include "app/features/reels/domain/feed_reel.h"
#include "app/features/reels/presentation/viewer/reel_action_rail.h"
#include "app/features/reels/presentation/viewer/reel_video.h"

class ImageCache;
class QVariantAnimation;
class ReelViewController;
namespace platform {
class Haptics;
}
namespace di {
class ProviderContainer;
}

struct ReelViewerServices {
    ReelVideoServices video;
    std::shared_ptr<ReelViewController> views;
    std::shared_ptr<ImageCache> images;
    std::shared_ptr<platform::Haptics> haptics;
    std::function<std::shared_ptr<ReelWakelock>()> wakelock;
    ReelActionServices actions;  // the rail is shown only when complete
    ReelOverlayServices overlay;  // the meta block likewise
    // A fast sideways fling toward the left opens the author's page (optional).
    std::function<void(const QString& userId)> openAuthorPage;
    // Filled in reel_viewer_services.cpp, which knows the member pages and creator sheets.
    static ReelViewerServices from(di::ProviderContainer& container);
};

// The creator's text over the video: a dark rounded box at the top, the middle or the lower
// part of the page, at most three lines; nothing for a blank text. It takes no touches.
class ReelOverlayTextLayer : public QWidget {
    Q_OBJECT
public:
    ReelOverlayTextLayer(const std::optional<QString>& text, ReelOverlayPos pos, QWidget* parent = nullptr);
    const QString& text() const { return text_; }
    // The box inside a page of `size`, empty without a text.
    QRect boxFor(const QSize& size) const;
    // The text broken into the lines drawn in a box `width` wide inside.
    QStringList linesFor(int width) const;
    // Where the box's vertical alignment lies (-1 top, 0 centre, +1 bottom).
    static double alignmentOf(ReelOverlayPos pos);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    ReelOverlayPos pos_;
};

// A fling toward the left faster than this (logical pixels per second) opens the author.
inline constexpr double kReelAuthorFlingSpeed = 350;
// Whether a sideways drag that ended at `velocityX` opens the author's page.
bool reelFlingOpensAuthor(double velocityX, const FeedReel& reel, bool minimalMeta);

// One page: the video over its cover, the heart of a double click and the meta block.
// The rail and the meta block are built once the turn that made the page has painted (a
// neighbour is off screen then), or at once when the page turns active or comes into view.
class ReelPage : public QWidget {
    Q_OBJECT
public:
    ReelPage(const ReelViewerServices& services, FeedReel reel, QWidget* parent, bool minimalMeta = false);
    // The viewer's pages share one copy of its services.
    ReelPage(std::shared_ptr<const ReelViewerServices> services, FeedReel reel, QWidget* parent, bool minimalMeta = false);
    const FeedReel& reel() const { return reel_; }
    ReelVideo* video() const { return video_; }
    void setState(bool active, bool load);
    // The overlay's parts, built on first ask.
    ReelActionRail* rail();
    ReelBottomMeta* meta();
    ReelHeartBurst* heart() const { return heart_; }
    ReelOverlayTextLayer* overlayText() const { return overlayText_; }
    bool minimalMeta() const { return minimalMeta_; }
    bool overlayBuilt() const { return overlayBuilt_; }
    void ensureOverlay();
    // The double click: the heart plays at once, then the like (never an unlike).
    void doubleTap();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void placeMeta();
    void placeOverlay();

    std::shared_ptr<const ReelViewerServices> pending_;  // until the overlay is built
    bool minimalMeta_ = false;
    bool overlayBuilt_ = false;
    bool active_ = false;
    FeedReel reel_;
    ReelVideo* video_;
    ReelActionRail* rail_ = nullptr;
    ReelBottomMeta* meta_ = nullptr;
    QWidget* scrim_ = nullptr;
    ReelHeartBurst* heart_ = nullptr;
    ReelOverlayTextLayer* overlayText_ = nullptr;
    std::shared_ptr<ReelSeekHandle> seek_;
};

class ReelViewer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSettleMs = 250;
    static constexpr int kAnimateMs = 350;

    ReelViewer(ReelViewerServices services, std::vector<FeedReel> reels, std::optional<QString> initialReelId,
               std::function<void()> onLoadMore, bool minimalMeta = false, QWidget* parent = nullptr);
    ~ReelViewer() override;

    // The owner's longer (or new) list; pages keep their state by reel id.
    void setReels(std::vector<FeedReel> reels);

    int activeIndex() const { return active_; }
    bool preloadNext() const { return preloadNext_; }
    bool pendingAdvance() const { return pendingAdvance_; }
    const std::vector<FeedReel>& reels() const { return reels_; }
    // The built page of an index, if any.
    ReelPage* pageAt(int index) const;

    // One page down or up (a wheel turn, a key, a drag past the threshold).
    void step(int direction);
    void animateToNext();

    static AutoPlayNextAction autoPlayActionFor(int index, int count, bool canLoadMore);

protected:
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void showEvent(QShowEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changePage(int index);
    void armPreloadAfterSettle();
    void reportActiveView();
    void precacheAdjacentThumbnails(int index);
    void maybePrefetchMore(int index);
    void handleReelCompleted(const QString& reelId);
    void reportWatchedToEnd(const QString& reelId);
    int indexOf(const QString& reelId) const;
    void syncPages();
    void layoutPages();
    void animateTo(int index);

    ReelViewerServices services_;
    std::shared_ptr<const ReelViewerServices> pageServices_;
    std::vector<FeedReel> reels_;
    std::function<void()> onLoadMore_;
    bool minimalMeta_;
    int active_ = 0;
    bool preloadNext_ = false;
    bool pendingAdvance_ = false;
    std::unique_ptr<ReelTimer> settleTimer_;
    QHash<QString, ReelPage*> pages_;
    double offset_ = 0;  // in pages, animated toward active_
    QVariantAnimation* animation_ = nullptr;
    bool wheelLatched_ = false;
    std::unique_ptr<ReelTimer> wheelRelease_;
    std::optional<QPoint> dragStart_;
    int dragDy_ = 0;
    bool dragging_ = false;
    bool sideways_ = false;
    // The recent moves of a sideways drag (time in ms, x), for its end speed.
    std::vector<std::pair<qint64, int>> sidewaysTrail_;
};
