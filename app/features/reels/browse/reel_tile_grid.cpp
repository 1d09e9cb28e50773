/*
 * Shows reels as a grid of painted tiles and reports taps and the approach of the end. setReels
 * feeds the model, the delegate reads the roles and draws, and reelBrowsePicture supplies covers
 * from the cache or starts a load that repaints the row later. Tile size flows from the viewport
 * width through relayoutGrid into both the delegate and the view's grid, so the two must change
 * together.
 */
#include "app/features/reels/browse/reel_tile_grid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/painted_list_access.h"
#include "app/core/network/image_cache.h"
#include "app/core/widgets/app_symbols.h"

namespace {
constexpr int kReelTileGap = 4;
constexpr int kReelTileColumns = 3;
}  // namespace

// Appending keeps the scroll position and the existing rows, which a reset would throw away. With
// a, b shown, the list a, b, c, d inserts rows 2 to 3, while a, c, b resets. A list of the same
// length also resets, even with equal ids, and that is how changed details of shown reels reach
// the view.
void ReelTileModel::setReels(std::vector<FeedReel> reels) {
    const std::size_t shown = reels_.size();
    bool extends = reels.size() > shown;
    for (std::size_t i = 0; extends && i < shown; ++i) extends = reels[i].id == reels_[i].id;
    if (extends) {
        beginInsertRows({}, int(shown), int(reels.size()) - 1);
        reels_ = std::move(reels);
        endInsertRows();
        return;
    }
    beginResetModel();
    reels_ = std::move(reels);
    endResetModel();
}

QVariant ReelTileModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(reels_.size())) return {};
    const FeedReel& r = reels_[std::size_t(index.row())];
    switch (role) {
        case ReelIdRole: return r.id;
        case ThumbnailRole: return r.thumbnailUrl ? r.thumbnailUrl->trimmed() : QString();
        case Qt::AccessibleTextRole:
        case Qt::DisplayRole: return r.title.value_or(r.id);
        default: return {};
    }
}

ReelTileDelegate::ReelTileDelegate(std::shared_ptr<ImageCache> images, PlayMark mark, double radius, QObject* parent)
    : QStyledItemDelegate(parent), images_(std::move(images)), mark_(mark), radius_(radius) {}

namespace {
// The parameters are taken by value because the caller has returned by the time the load ends. By
// then the view may be destroyed, which empties the QPointer, or the model reset, which makes the
// persistent index invalid; either way the repaint is skipped.
QCoro::Task<> reelBrowsePictureFetch(std::shared_ptr<ImageCache> images, QString url, QPointer<QAbstractItemView> view,
                                     QPersistentModelIndex at) {
    const auto image = co_await images->load(url);
    if (image && view && at.isValid()) view->update(at);
}
}  // namespace

std::optional<QImage> reelBrowsePicture(const std::shared_ptr<ImageCache>& images, const QString& url, QAbstractItemView* view,
                                        const QModelIndex& index, QSet<QString>& asked) {
    if (url.isEmpty() || !images) return std::nullopt;
    if (auto cached = images->cached(url)) return cached;
    if (!asked.contains(url)) {
        // Recorded before the load starts, since paint comes through here again on every repaint
        // and would otherwise ask again while the first request is still running.
        asked.insert(url);
        reelBrowsePictureFetch(images, url, QPointer<QAbstractItemView>(view), QPersistentModelIndex(index));
    }
    return std::nullopt;
}

void ReelTileDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(option.rect);
    QPainterPath clip;
    clip.addRoundedRect(r, radius_, radius_);
    p->setClipPath(clip);
    p->fillRect(r, QColor(0x1A, 0x18, 0x22));
    const QString url = index.data(ReelTileModel::ThumbnailRole).toString();
    // The delegate's parent must be the item view, because that is the widget repainted when the
    // cover arrives.
    const std::optional<QImage> cover = reelBrowsePicture(images_, url, qobject_cast<QAbstractItemView*>(parent()), index, asked_);
    if (cover && !cover->isNull()) {
        // Fills the tile and lets the clip cut the excess. A 300 x 300 picture in a 100 x 160 tile
        // is drawn at 160 x 160, losing 30 px on the left and on the right.
        const QSizeF s = QSizeF(cover->size()).scaled(r.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(r.center().x() - s.width() / 2, r.center().y() - s.height() / 2, s.width(), s.height());
        p->drawImage(target, *cover);
    }
    // The corner mark is painted over the cover as well; the centred one stands in for a cover and
    // goes away once there is one.
    if (mark_ == PlayMark::bottomLeft) {
        // Bottom-left in both reading directions.
        symbols::paint(*p, u"play_arrow", QRectF(r.left() + 4, r.bottom() - 4 - 18, 18, 18), Qt::white);
    } else if (!cover) {
        const QRectF box(r.center().x() - 18, r.center().y() - 18, 36, 36);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0, 0, 0, 140));
        p->drawRoundedRect(box, 8, 8);
        symbols::paint(*p, u"play_arrow", box.adjusted(6, 6, -6, -6), QColor(255, 255, 255, 140));
    }
    if (option.state & QStyle::State_MouseOver) p->fillRect(r, QColor(255, 255, 255, 18));
    p->restore();
}

ReelTileGrid::ReelTileGrid(std::shared_ptr<ImageCache> images, ReelTileDelegate::PlayMark mark, double radius, double aspect,
                           int nearEndPx, QWidget* parent)
    : QListView(parent), model_(new ReelTileModel(this)), delegate_(nullptr), aspect_(aspect), nearEndPx_(nearEndPx) {
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSpacing(0);
    setStyleSheet(QStringLiteral("QListView{background:transparent;border:none;}"));
    setModel(model_);
    // The grid passes itself as parent because paint looks for the view there. relayoutGrid uses
    // delegate_ unchecked, so it must be set before the first resize event.
    delegate_ = new ReelTileDelegate(std::move(images), mark, radius, this);
    setItemDelegate(delegate_);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ReelTileGrid::checkNearEnd);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& i) { Q_EMIT tileActivated(i.row()); });
    connect(this, &QListView::activated, this, [this](const QModelIndex& i) { Q_EMIT tileActivated(i.row()); });
    setAccessibleName(tr2(QStringLiteral("المقاطع"), QStringLiteral("Reels")));
    PaintedListAccess::attach(this);
}

void ReelTileGrid::resizeEvent(QResizeEvent* event) {
    // Runs before the base class so that its layout already works with the new cell size.
    relayoutGrid();
    QListView::resizeEvent(event);
}

void ReelTileGrid::relayoutGrid() {
    const int w = viewport()->width();
    // A grid cell is a tile and the gap after it, so three cells fit the width exactly.
    const int cellW = std::max(kReelTileGap + 1, w / kReelTileColumns);
    // At a width of 362 px and an aspect of 0.625, a cell is 120 px wide, the tile 116 x 185 and
    // the grid step 120 x 189. The lower bound on the cell keeps the tile at least 1 px wide.
    const int tileW = cellW - kReelTileGap;
    const int tileH = int(tileW / aspect_);
    delegate_->setTileSize(QSize(tileW, tileH));
    setGridSize(QSize(cellW, tileH + kReelTileGap));
}

// Runs on each change of the scroll value, so one scroll can emit many times and the receiver has
// to ignore repeats. With a maximum of 2000 and a limit of 600, a value of 1401 emits and 1400
// does not.
void ReelTileGrid::checkNearEnd() {
    const QScrollBar* bar = verticalScrollBar();
    if (bar->maximum() - bar->value() < nearEndPx_) Q_EMIT nearEnd();
}
