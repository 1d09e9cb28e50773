#pragma once

// The 3-column grid of reel tiles shared by the search results and the saved and liked
// libraries: one model of reels, one painted delegate (the cover from the image cache, a
// dark base and a play mark while there is none), and a near-the-end signal for paging.

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QListView>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <vector>

#include "app/features/reels/domain/feed_reel.h"

class ImageCache;
class QAbstractItemView;

// The cached picture of `url` for a painted row, or nothing while it loads: asked once per
// address (`asked`), and the row of `index` in `view` repaints when it arrives.
std::optional<QImage> reelBrowsePicture(const std::shared_ptr<ImageCache>& images, const QString& url, QAbstractItemView* view,
                                        const QModelIndex& index, QSet<QString>& asked);

class ReelTileModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { ReelIdRole = Qt::UserRole + 1, ThumbnailRole };
    explicit ReelTileModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    // A longer list that starts with the shown one appends rows; any other list resets.
    void setReels(std::vector<FeedReel> reels);
    const std::vector<FeedReel>& reels() const { return reels_; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(reels_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<FeedReel> reels_;
};

class ReelTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class PlayMark { centredDim, bottomLeft };
    ReelTileDelegate(std::shared_ptr<ImageCache> images, PlayMark mark, double radius, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return tile_; }
    void setTileSize(QSize tile) { tile_ = tile; }

private:
    std::shared_ptr<ImageCache> images_;
    PlayMark mark_;
    double radius_;
    QSize tile_{100, 160};
    mutable QSet<QString> asked_;  // a failed address stays on the base
};

class ReelTileGrid : public QListView {
    Q_OBJECT
public:
    // `aspect` is width over height; `nearEndPx` how close to the end a scroll asks for more.
    ReelTileGrid(std::shared_ptr<ImageCache> images, ReelTileDelegate::PlayMark mark, double radius, double aspect, int nearEndPx,
                 QWidget* parent = nullptr);
    ReelTileModel* tiles() const { return model_; }
    void setReels(std::vector<FeedReel> reels) { model_->setReels(std::move(reels)); }
    QRect tileRect(int row) const { return visualRect(model_->index(row)); }

Q_SIGNALS:
    void nearEnd();
    void tileActivated(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayoutGrid();
    void checkNearEnd();
    ReelTileModel* model_;
    ReelTileDelegate* delegate_;
    double aspect_;
    int nearEndPx_;
};
