/*
 * Draws a list of card-like rows with optional picture, trailing text, action icon and chevron,
 * without creating a widget per row. The model owns the rows, the delegate paints them straight
 * from that model, and the list turns a mouse release into a tap on the row or on its action.
 * Pictures load lazily: painting asks the model for one, the model starts the load if needed, and
 * a later change signal causes a repaint. Painting and hit testing share one rectangle function,
 * so the action responds where it is drawn, in both reading directions.
 */
#include "app/features/creator_market/presentation/creator_rows.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "app/core/l10n/directional_icons.h"
#include "app/core/network/image_cache.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/creator_market/presentation/creator_ui.h"

namespace {

constexpr int kCreatorRowThumbW = 44;
constexpr int kCreatorRowThumbH = 64;

}  // namespace

CreatorRowModel::CreatorRowModel(std::shared_ptr<ImageCache> images, QObject* parent)
    : QAbstractListModel(parent), images_(std::move(images)) {}

// Replaces the rows as a model reset, so views drop their old indexes. Pictures already loaded or
// asked for are kept, and a new set of rows with the same addresses reuses them.
void CreatorRowModel::setRows(std::vector<CreatorRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int CreatorRowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

// Title and id are answered directly; a picture is looked up among the loaded ones, then in the
// image cache, and is otherwise requested. An empty value means there is no picture to draw yet.
QVariant CreatorRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const CreatorRow& r = rows_[std::size_t(index.row())];
    if (role == IdRole) return r.id;
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return r.title;
    if (role != ThumbnailRole || !r.thumbnail || !r.thumbnail->startsWith(QStringLiteral("https://")) || !images_) return {};
    const QString url = *r.thumbnail;
    if (thumbs_.contains(url)) return thumbs_.value(url);
    if (auto cached = images_->cached(url)) {
        thumbs_.insert(url, *cached);
        return *cached;
    }
    // Painting asks for the same picture over and over, so each address is recorded and requested
    // only once per model.
    if (!asked_.contains(url)) {
        asked_.insert(url);
        QPointer<CreatorRowModel> self(const_cast<CreatorRowModel*>(this));
        creator_ui::loadPicture(QPointer<QObject>(self.data()), images_, url, [self, url](QImage image) {
            // The model may be destroyed before the picture arrives, so the pointer is tested
            // first.
            if (!self) return;
            self->thumbs_.insert(url, std::move(image));
            // Signals the whole range because several rows can share one address and the rows may
            // have been replaced since the request was made.
            Q_EMIT self->dataChanged(self->index(0), self->index(self->rowCount() - 1));
        });
    }
    return {};
}

// Gives the 40 by 40 touch area, which is larger than the drawn icon. For a left-to-right item 400
// wide starting at 0, the cell spans 16 to 384; with a chevron the area ends at 384 - 12 - 28 =
// 344 and starts at 304. MirroredGeometry places it for the given direction.
QRect CreatorRowDelegate::actionRect(const QRect& item, bool chevron, Qt::LayoutDirection direction) {
    const QRectF cell = QRectF(item).adjusted(16, 4, -16, -4);
    const MirroredGeometry g(direction, cell);
    const qreal end = cell.right() - 12 - (chevron ? 28 : 0);
    return g.rect(QRectF(end - 40, cell.center().y() - 20, 40, 40)).toRect();
}

// Positions are worked out as if reading left to right, with x growing from the start and end
// shrinking from the far side, and each box then goes through g.rect. The row data comes from the
// model's own vector, so any other model type is left unpainted.
void CreatorRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const CreatorRowModel*>(index.model());
    if (!model) return;
    const CreatorRow& r = model->rows()[std::size_t(index.row())];
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cell = QRectF(option.rect).adjusted(16, 4, -16, -4);
    const MirroredGeometry g(option.direction, cell);
    QPainterPath shape;
    shape.addRoundedRect(cell, 14, 14);
    p.fillPath(shape, QColor(0x17, 0x19, 0x20));
    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
    p.drawPath(shape);
    qreal x = cell.left() + 12;
    if (r.thumbnail) {
        const QRectF box = g.rect(QRectF(x, cell.center().y() - kCreatorRowThumbH / 2.0, kCreatorRowThumbW, kCreatorRowThumbH));
        QPainterPath clip;
        clip.addRoundedRect(box, 8, 8);
        p.fillPath(clip, QColor(0x0E, 0x0F, 0x14));
        const QVariant thumb = index.data(CreatorRowModel::ThumbnailRole);
        if (thumb.canConvert<QImage>() && !thumb.value<QImage>().isNull()) {
            p.save();
            p.setClipPath(clip);
            const QImage image = thumb.value<QImage>();
            // Scales the picture to cover the box and lets the clip cut what sticks out. A 1080 by
            // 1920 image becomes 44 by 78, so 7 pixels are lost at the top and 7 at the bottom of
            // the 64 pixel box.
            const QSize s = image.size().scaled(box.size().toSize(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRectF(box.center().x() - s.width() / 2.0, box.center().y() - s.height() / 2.0, s.width(), s.height()), image);
            p.restore();
        } else if (!r.thumbnail->startsWith(QStringLiteral("https://"))) {
            symbols::paint(p, u"play_circle", box.adjusted(8, 18, -8, -18), creator_ui::kMuted);
        }
        x += kCreatorRowThumbW + 12;
    }
    // Sets aside the far side before the text is measured, so long titles are elided instead of
    // running under the icons. With a chevron and no action this is 28 + 12 = 40.
    const qreal endReserve = (r.actionIcon.isEmpty() ? 0 : 48) + (r.chevron ? 28 : 0) + 12;
    qreal trailingW = 0;
    QFont f = option.font;
    if (!r.trailingText.isEmpty()) {
        f.setPixelSize(11);
        trailingW = QFontMetricsF(f).horizontalAdvance(r.trailingText) + 8;
    }
    const qreal textW = cell.right() - endReserve - trailingW - x;
    const int lines = 1 + (r.line1.isEmpty() ? 0 : 1) + (r.line2.isEmpty() ? 0 : 1);
    // Each line is 20 high, so starting 10 above the centre per line centres the block: three
    // lines start 30 above it.
    qreal y = cell.center().y() - lines * 10;
    const auto line = [&](const QString& t, int px, int weight, const QColor& color) {
        f.setPixelSize(px);
        f.setWeight(QFont::Weight(weight));
        p.setFont(f);
        p.setPen(color);
        const QRectF box = g.rect(QRectF(x, y, textW, 20));
        p.drawText(box, int(g.horizontal(Qt::AlignLeading)) | Qt::AlignVCenter, QFontMetrics(f).elidedText(t, Qt::ElideRight, int(textW)));
        y += 20;
    };
    line(r.title, 14, 700, QColor(0xF2, 0xF2, 0xF2));
    if (!r.line1.isEmpty()) line(r.line1, 12, 400, creator_ui::kMuted);
    if (!r.line2.isEmpty()) line(r.line2, 12, 400, creator_ui::kMuted);
    qreal end = cell.right() - 12;
    if (r.chevron) {
        const QRectF box = g.rect(QRectF(end - 22, cell.center().y() - 11, 22, 22));
        symbols::paint(p, option.direction == Qt::RightToLeft ? u"chevron_left" : u"chevron_right", box, creator_ui::kMuted);
        end -= 28;
    }
    if (!r.actionIcon.isEmpty()) {
        // Takes the full item rectangle, not the cell, because actionRect applies the same inset
        // itself.
        const QRect box = actionRect(option.rect, r.chevron, option.direction);
        QColor c = creator_ui::kGold;
        if (!r.actionEnabled) c.setAlphaF(0.35);
        symbols::paint(p, r.actionIcon, QRectF(box).adjusted(8, 8, -8, -8), c);
        end -= 48;
    }
    if (!r.trailingText.isEmpty()) {
        // The line helper changed the shared font, so size and weight are set again for the
        // trailing text.
        f.setPixelSize(11);
        f.setWeight(QFont::Normal);
        p.setFont(f);
        p.setPen(creator_ui::kMuted);
        p.drawText(g.rect(QRectF(end - trailingW, cell.center().y() - 10, trailingW, 20)),
                   int(g.horizontal(Qt::AlignTrailing)) | Qt::AlignVCenter, r.trailingText);
    }
    p.restore();
}

// Each row loses 8 pixels of height to the cell's inset. That leaves 76 for a 64 high picture, or
// 70 for up to three text lines of 20. A row counts as having a picture as soon as an address is
// set, so its height does not jump when the image arrives.
QSize CreatorRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const CreatorRowModel*>(index.model());
    const bool thumb = model && model->rows()[std::size_t(index.row())].thumbnail.has_value();
    // As wide as the list shows: a row sized by an older width ran past the edge, its pill cut off.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    return QSize(view ? view->viewport()->width() : option.rect.width(), thumb ? 84 : 78);
}

// The model and the delegate are children of the list and are destroyed with it. Both callbacks
// may be empty and are tested before each call.
CreatorRowList::CreatorRowList(std::shared_ptr<ImageCache> images, std::function<void(int)> onTap, std::function<void(int)> onAction,
                               QWidget* parent)
    : QListView(parent), model_(new CreatorRowModel(std::move(images), this)), onTap_(std::move(onTap)), onAction_(std::move(onAction)) {
    setObjectName(QStringLiteral("creatorRowList"));
    setModel(model_);
    setItemDelegate(new CreatorRowDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);  // rows follow the width when the window narrows
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    setCursor(Qt::PointingHandCursor);
}

void CreatorRowList::setRows(std::vector<CreatorRow> rows) { model_->setRows(std::move(rows)); }

// Only a left button release over a row counts. The handler is the last thing called, since it may
// replace the rows that r refers to.
void CreatorRowList::mouseReleaseEvent(QMouseEvent* e) {
    const QModelIndex i = indexAt(e->pos());
    QListView::mouseReleaseEvent(e);
    if (!i.isValid() || e->button() != Qt::LeftButton) return;
    const CreatorRow& r = model_->rows()[std::size_t(i.row())];
    const QRect row = visualRect(i);
    if (!r.actionIcon.isEmpty() && CreatorRowDelegate::actionRect(row, r.chevron, layoutDirection()).contains(e->pos())) {
        if (r.actionEnabled && onAction_) onAction_(i.row());
        // A release on the action area ends here even when the action is disabled or has no
        // handler, so it never opens the row by mistake.
        return;
    }
    if (onTap_) onTap_(i.row());
}
