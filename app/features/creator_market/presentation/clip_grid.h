#pragma once

// The market's grid of listings: one model of cards and one painted tile, in a list view that
// lays out two columns (a cell's width is 0.62 of its height) and grows to its rows, so it sits
// inside the page's own scrolling. The strip form is one row that scrolls sideways.

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QListView>
#include <QStyledItemDelegate>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/features/creator_market/domain/creator_records.h"

class ImageCache;

struct ClipTileItem {
    ClipCard card;
    QString footer;  // under the prices; empty for none
    bool footerWarning = false;
};

// The tile's texts, apart from painting (tested as a table).
struct ClipTileTexts {
    QString shapePill;   // shape and duration, joined by " · "
    QString demandPill;  // "3 want it"
    QString expertPill;
    QString title;
    QString copyLine;
    QString exclusiveLine;
};
ClipTileTexts clipTileTexts(const ClipCard& card);

class QTextLayout;

// A tile's texts made ready to draw, once per row, width, language and pixel ratio: the lines
// under the picture shaped (and elided) once, the pills as pictures.
struct ClipTileLaid {
    struct Line {
        std::shared_ptr<QTextLayout> layout;
        QColor color;
    };
    int width = 0;
    qreal dpr = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QString fontKey;
    std::vector<Line> lines;
    struct Pill {
        std::shared_ptr<QTextLayout> layout;  // none for an empty text
        QSizeF size;
        bool gold = false;
    };
    Pill shapePill, expertPill, demandPill;
};

// The picture scaled to cover the tile's picture box, rounded by `mask` and laid on `chrome`;
// safe off the UI thread. Null when the picture cannot be used.
QImage composeClipTile(const QImage& picture, const QImage& chrome, const QImage& mask, QSize tile, qreal boxHeight, qreal dpr);

// A tile's frame and empty picture box at its drawn size. Painted band by band where its rows
// differ (the corners) and copied where they repeat, which gives the same picture as painting it
// whole (`whole`) without handing big fills to Qt's raster thread pool.
QImage clipEmptyTile(QSize tile, qreal boxHeight, qreal dpr, bool whole = false);
// Tile pictures the grids shown are still making on their worker (the screenshot tool waits for them).
int clipGridPicturesInFlight();

class ClipGridModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, KeyRole, ItemRole, ThumbnailRole };

    explicit ClipGridModel(std::shared_ptr<ImageCache> images, QObject* parent = nullptr);
    ~ClipGridModel() override;
    void setItems(std::vector<ClipTileItem> items);
    const std::vector<ClipTileItem>& items() const { return items_; }
    // A tile's texts, made once per row and language.
    const ClipTileTexts& texts(int row) const;
    // A tile's laid-out texts for the way it is drawn now; made when the tile is first painted.
    const ClipTileLaid& laid(int row, const QFont& base, int width, Qt::LayoutDirection direction, qreal dpr) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // A tile's frame with its picture at the size it is drawn, made off the UI thread once the
    // thumbnail is in; null until then (the tile paints its placeholder). When it lands, only
    // the rows showing that thumbnail change.
    QImage tilePicture(int row, QSize tile, qreal boxHeight, qreal dpr) const;

private:
    void requestThumbnail(int row) const;
    void startQueuedTiles();

    struct QueuedTile {
        QString url, key, pieceKey;
        QImage picture;
        QSize tile;
        qreal boxHeight;
        qreal dpr;
    };
    mutable std::vector<QueuedTile> queued_;

    std::vector<ClipTileItem> items_;
    mutable std::vector<std::optional<ClipTileTexts>> texts_;
    mutable bool textsEnglish_ = false;
    mutable std::vector<std::optional<ClipTileLaid>> laid_;
    std::shared_ptr<ImageCache> images_;
    mutable QHash<QString, QImage> thumbnails_;
    mutable QSet<QString> asked_;
    mutable QHash<QString, QImage> tiles_;  // by thumbnail address and drawn size
    mutable QSet<QString> making_;
    // Cleared when the model goes, so tiles still queued for a worker are skipped.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

class ClipTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class ClipGridView : public QListView {
    Q_OBJECT
public:
    enum class Form { grid, strip };
    ClipGridView(std::shared_ptr<ImageCache> images, Form form, std::function<void(const QString& id)> onTap,
                 QWidget* parent = nullptr);
    ClipGridModel* gridModel() const { return model_; }
    void setItems(std::vector<ClipTileItem> items);
    // The cell of a tile, for tests and tools.
    QSize cellSize() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void relayout();
    ClipGridModel* model_;
    Form form_;
};
