#include "app/features/creator_market/presentation/clip_grid.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/creator_market/domain/creator_format.h"
#include "app/features/creator_market/presentation/creator_ui.h"

namespace {

constexpr int kClipGridSide = 16;
constexpr int kClipGridGap = 10;
constexpr int kClipGridBottom = 96;
constexpr qreal kClipCellRatio = 0.62;

void clipPaintPill(QPainter& p, const QString& text, bool gold, const QPointF& anchor, bool fromEnd, const MirroredGeometry& g) {
    if (text.isEmpty()) return;
    QFont f = p.font();
    f.setPixelSize(11);
    f.setWeight(QFont::ExtraBold);
    p.setFont(f);
    const QFontMetricsF fm(f);
    const qreal w = fm.horizontalAdvance(text) + 12;
    const qreal h = fm.height() + 4;
    // Logical rectangle measured from the start edge, then mirrored.
    QRectF logical(fromEnd ? anchor.x() - w : anchor.x(), anchor.y(), w, h);
    const QRectF r = g.rect(logical);
    QColor bg = gold ? creator_ui::kGold : QColor(0, 0, 0);
    bg.setAlphaF(gold ? 0.92 : 0.62);
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(r, h / 2, h / 2);
    p.setPen(gold ? QColor(0x1A, 0x1A, 0x1A) : Qt::white);
    p.drawText(r, Qt::AlignCenter, text);
}

}  // namespace

ClipTileTexts clipTileTexts(const ClipCard& card) {
    ClipTileTexts t;
    QStringList shape;
    for (const QString& part : {clipShapeLabel(card.orientation), clipDuration(card.durationSeconds)})
        if (!part.isEmpty()) shape << part;
    t.shapePill = shape.join(QStringLiteral(" · "));
    if (card.demandCount > 0)
        t.demandPill = clipDigits(QString::number(card.demandCount)) + tr2(QStringLiteral(u" يطلبونه"), QStringLiteral(" want it"));
    if (card.expertBadge) t.expertPill = tr2(QStringLiteral(u"رأي خبير"), QStringLiteral("Expert opinion"));
    const bool arabic = !RuntimeLocalizations::isEnglish();
    if (card.section == QStringLiteral("PRODUCT_AD")) t.title = card.displayTitle(arabic);
    else t.title = card.title && !card.title->isEmpty() ? *card.title : creatorTopicLabel(card.topic);
    if (card.copyPriceMinor) t.copyLine = tr2(QStringLiteral(u"نسخة "), QStringLiteral("Copy ")) + clipPrice(*card.copyPriceMinor, card.currency);
    if (card.exclusivePriceMinor)
        t.exclusiveLine = tr2(QStringLiteral(u"حصريّ "), QStringLiteral("Exclusive ")) + clipPrice(*card.exclusivePriceMinor, card.currency);
    return t;
}

ClipGridModel::ClipGridModel(std::shared_ptr<ImageCache> images, QObject* parent)
    : QAbstractListModel(parent), images_(std::move(images)) {}

void ClipGridModel::setItems(std::vector<ClipTileItem> items) {
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

int ClipGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(items_.size()); }

void ClipGridModel::requestThumbnail(int row) const {
    const auto& url = items_[std::size_t(row)].card.thumbnailUrl;
    if (!images_ || !url || !url->startsWith(QStringLiteral("https://")) || asked_.contains(*url)) return;
    asked_.insert(*url);
    if (auto cached = images_->cached(*url)) {
        thumbnails_.insert(*url, *cached);
        return;
    }
    QPointer<ClipGridModel> self(const_cast<ClipGridModel*>(this));
    const QString u = *url;
    creator_ui::loadPicture(QPointer<QObject>(self.data()), images_, u, [self, u](QImage image) {
        if (!self) return;
        self->thumbnails_.insert(u, std::move(image));
        for (int r = 0; r < self->rowCount(); ++r)
            if (self->items_[std::size_t(r)].card.thumbnailUrl == u) Q_EMIT self->dataChanged(self->index(r), self->index(r));
    });
}

QVariant ClipGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const ClipTileItem& item = items_[std::size_t(index.row())];
    switch (role) {
        case IdRole: return item.card.id;
        case KeyRole: return QStringLiteral("clipTile_") + item.card.id;
        case Qt::AccessibleTextRole:
        case Qt::DisplayRole: return clipTileTexts(item.card).title;
        case ThumbnailRole: {
            requestThumbnail(index.row());
            const auto& url = item.card.thumbnailUrl;
            if (url && thumbnails_.contains(*url)) return thumbnails_.value(*url);
            return {};
        }
        default: return {};
    }
}

void ClipTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const ClipGridModel*>(index.model());
    if (!model) return;
    const ClipTileItem& item = model->items()[std::size_t(index.row())];
    const ClipTileTexts t = clipTileTexts(item.card);
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cell = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    const MirroredGeometry g(option.direction, cell);
    QPainterPath shape;
    shape.addRoundedRect(cell, 14, 14);
    p.fillPath(shape, QColor(0x17, 0x19, 0x20));
    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
    p.drawPath(shape);

    const int lines = 1 + (t.copyLine.isEmpty() ? 0 : 1) + (t.exclusiveLine.isEmpty() ? 0 : 1) + (item.footer.isEmpty() ? 0 : 1);
    const qreal textHeight = 10 + lines * 18 + 6;
    const QRectF picture(cell.left(), cell.top(), cell.width(), std::max<qreal>(40, cell.height() - textHeight));
    p.save();
    QPainterPath top;
    top.addRoundedRect(picture, 14, 14);
    p.setClipPath(top.intersected(shape));
    p.fillRect(picture, QColor(0x0E, 0x0F, 0x14));
    const QVariant thumb = index.data(ClipGridModel::ThumbnailRole);
    if (thumb.canConvert<QImage>() && !thumb.value<QImage>().isNull()) {
        const QImage image = thumb.value<QImage>();
        const QSize s = image.size().scaled(picture.size().toSize(), Qt::KeepAspectRatioByExpanding);
        p.drawPixmap(QPointF(picture.center().x() - s.width() / 2.0, picture.center().y() - s.height() / 2.0), fitted(image, s));
    } else if (!(item.card.thumbnailUrl && item.card.thumbnailUrl->startsWith(QStringLiteral("https://")))) {
        symbols::paint(p, u"play_circle", QRectF(picture.center().x() - 18, picture.center().y() - 18, 36, 36), creator_ui::kMuted);
    }
    p.restore();
    clipPaintPill(p, t.shapePill, false, QPointF(cell.left() + 8, picture.top() + 8), false, g);
    clipPaintPill(p, t.expertPill, true, QPointF(cell.right() - 8, picture.top() + 8), true, g);
    clipPaintPill(p, t.demandPill, true, QPointF(cell.left() + 8, picture.bottom() - 26), false, g);

    QFont f = option.font;
    qreal y = picture.bottom() + 8;
    const auto line = [&](const QString& text, int px, int weight, const QColor& color) {
        f.setPixelSize(px);
        f.setWeight(QFont::Weight(weight));
        p.setFont(f);
        p.setPen(color);
        const QRectF box = g.rect(QRectF(cell.left() + 10, y, cell.width() - 20, 18));
        const QString shown = QFontMetrics(f).elidedText(text, Qt::ElideRight, int(box.width()));
        p.drawText(box, int(g.horizontal(Qt::AlignLeading)) | Qt::AlignVCenter, shown);
        y += 18;
    };
    line(t.title, 13, 700, option.palette.color(QPalette::Text).lightness() > 100 ? QColor(0xF2, 0xF2, 0xF2) : QColor(0xF2, 0xF2, 0xF2));
    if (!t.copyLine.isEmpty()) line(t.copyLine, 12, 700, creator_ui::kGold);
    if (!t.exclusiveLine.isEmpty()) line(t.exclusiveLine, 12, 500, creator_ui::kMuted);
    if (!item.footer.isEmpty()) line(item.footer, 11, 500, item.footerWarning ? creator_ui::kWarn : creator_ui::kMuted);
    if (option.state & QStyle::State_MouseOver) {
        p.setPen(QPen(creator_ui::kGold, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
    p.restore();
}

const QPixmap& ClipTileDelegate::fitted(const QImage& image, QSize size) const {
    auto it = fitted_.find(image.cacheKey());
    if (it != fitted_.end() && it->size() == size) return *it;
    if (fitted_.size() > 96) fitted_.clear();  // a grid shows a few dozen tiles; older sizes go
    return *fitted_.insert(image.cacheKey(), QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

QSize ClipTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    if (const auto* view = qobject_cast<const ClipGridView*>(option.widget)) return view->cellSize();
    return QSize(160, 258);
}

ClipGridView::ClipGridView(std::shared_ptr<ImageCache> images, Form form, std::function<void(const QString&)> onTap, QWidget* parent)
    : QListView(parent), model_(new ClipGridModel(std::move(images), this)), form_(form) {
    setObjectName(form == Form::grid ? QStringLiteral("clipGrid") : QStringLiteral("clipStrip"));
    setModel(model_);
    setItemDelegate(new ClipTileDelegate(this));
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setSpacing(0);
    viewport()->setAutoFillBackground(false);
    // Transparent through the palette, not a style sheet: a sheet's style costs every frame.
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    setCursor(Qt::PointingHandCursor);
    if (form == Form::grid) {
        setFlow(QListView::LeftToRight);
        setWrapping(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        setFlow(QListView::LeftToRight);
        setWrapping(false);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    connect(this, &QListView::clicked, this, [this, onTap](const QModelIndex& i) {
        if (onTap && i.isValid()) onTap(i.data(ClipGridModel::IdRole).toString());
    });
}

void ClipGridView::setItems(std::vector<ClipTileItem> items) {
    model_->setItems(std::move(items));
    relayout();
}

QSize ClipGridView::cellSize() const {
    if (form_ == Form::strip) return QSize(150, int(150 / kClipCellRatio));
    const int w = std::max(120, (width() - 2 * kClipGridSide - kClipGridGap) / 2);
    return QSize(w, int(w / kClipCellRatio));
}

void ClipGridView::resizeEvent(QResizeEvent* e) {
    QListView::resizeEvent(e);
    if (e->oldSize().width() != e->size().width()) relayout();
}

void ClipGridView::relayout() {
    const QSize cell = cellSize();
    setGridSize(QSize(cell.width() + kClipGridGap, cell.height() + kClipGridGap));
    if (form_ == Form::grid) {
        setViewportMargins(kClipGridSide, 0, kClipGridSide - kClipGridGap, 0);
        const int rows = (model_->rowCount() + 1) / 2;
        setFixedHeight(rows * (cell.height() + kClipGridGap) + kClipGridBottom);
    } else {
        setFixedHeight(cell.height() + kClipGridGap + horizontalScrollBar()->sizeHint().height());
    }
    doItemsLayout();
}
