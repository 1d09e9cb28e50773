#include "app/features/creator_market/presentation/clip_grid.h"

#include <QMutex>
#include <cstring>
#include <QPainter>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QPainterPath>
#include <QPixmapCache>
#include <QtMath>
#include <QPointer>
#include <QResizeEvent>
#include <QTextLayout>
#include <QScrollBar>

#include "app/core/widgets/painted_list_access.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/creator_market/domain/creator_format.h"
#include "app/features/creator_market/presentation/creator_ui.h"
#include "app/core/money/display_formats.h"

namespace {

constexpr int kClipGridSide = 16;
constexpr int kClipGridGap = 10;
constexpr int kClipGridBottom = 96;
constexpr qreal kClipCellRatio = 0.62;

constexpr qreal kClipTileRadius = 14;

qreal clipPieceRatio(const QPainter& p) { return p.device() ? p.device()->devicePixelRatioF() : 1.0; }

// A piece every tile of a size repeats (its frame, the rounding of its picture), painted once.
template <class Draw>
QImage clipPiece(QSize size, qreal dpr, Draw draw) {
    QImage image(QSize(qCeil(size.width() * dpr), qCeil(size.height() * dpr)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        QPainter q(&image);
        q.setRenderHint(QPainter::Antialiasing);
        draw(q);
    }
    return image;
}

// Big pictures are blended in bands of 64 device rows: a band stays below the height at which
// Qt's raster engine hands a blend to its thread pool, whose wake-ups cost a tile more than
// the blend itself.
// The picture lands on whole device pixels, as one unbanded blend would, so bands meet exactly.
void clipBlend(QPainter& p, const QPointF& at, const QImage& image) {
    constexpr int kBand = 64;
    const qreal dpr = image.devicePixelRatio();
    const QPointF origin(qRound(at.x() * dpr) / dpr, qRound(at.y() * dpr) / dpr);
    for (int y = 0; y < image.height(); y += kBand)
        p.drawImage(QPointF(origin.x(), origin.y() + y / dpr), image, QRectF(0, y, image.width(), std::min(kBand, image.height() - y)));
}

void clipPaintChrome(QPainter& q, QSize tile) {
    const QRectF cell = QRectF(QPointF(0, 0), QSizeF(tile)).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(cell, kClipTileRadius, kClipTileRadius);
    q.fillPath(shape, QColor(0x17, 0x19, 0x20));
    q.setPen(QPen(QColor(255, 255, 255, 28), 1));
    q.drawPath(shape);
}

QFont clipPillFont(const QFont& base) {
    QFont f = base;
    f.setPixelSize(11);
    f.setWeight(QFont::ExtraBold);
    return f;
}

// One line of text shaped once: laid out at its natural width, elided only when it does not fit.
std::shared_ptr<QTextLayout> clipLaidLine(const QString& text, const QFont& font, qreal width, Qt::LayoutDirection direction,
                                          Qt::Alignment alignment) {
    const auto lay = [&](const QString& shown) {
        auto layout = std::make_shared<QTextLayout>(shown, font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(direction);
        option.setAlignment(alignment);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        if (line.isValid()) line.setLineWidth(width > 0 ? width : 1e6);
        layout->endLayout();
        return layout;
    };
    auto layout = lay(text);
    if (width > 0 && layout->lineCount() && layout->lineAt(0).naturalTextWidth() > width)
        layout = lay(QFontMetricsF(font).elidedText(text, Qt::ElideRight, width));
    return layout;
}

// A pill: its text shaped once, its capsule drawn where it goes (cheaper than a picture of its own).
ClipTileLaid::Pill clipLaidPill(const QString& text, bool gold, const QFont& font, Qt::LayoutDirection direction) {
    ClipTileLaid::Pill pill;
    if (text.isEmpty()) return pill;
    pill.layout = clipLaidLine(text, font, 0, direction, Qt::AlignLeft | Qt::AlignAbsolute);
    const QTextLine line = pill.layout->lineAt(0);
    pill.size = QSizeF(qCeil(line.naturalTextWidth() + 12), qCeil(line.height() + 4));
    pill.gold = gold;
    return pill;
}

void clipDrawPill(QPainter& p, const ClipTileLaid::Pill& pill, const QPointF& anchor, bool fromEnd, const MirroredGeometry& g) {
    if (!pill.layout) return;
    // Logical rectangle measured from the start edge, then mirrored, on whole pixels.
    const QRectF logical(fromEnd ? anchor.x() - pill.size.width() : anchor.x(), anchor.y(), pill.size.width(), pill.size.height());
    const QRectF r(g.rect(logical).topLeft().toPoint(), pill.size);
    QColor bg = pill.gold ? creator_ui::kGold : QColor(0, 0, 0);
    bg.setAlphaF(pill.gold ? 0.92 : 0.62);
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setPen(pill.gold ? QColor(0x1A, 0x1A, 0x1A) : Qt::white);
    const QTextLine line = pill.layout->lineAt(0);
    pill.layout->draw(&p, QPointF(r.left() + (r.width() - line.naturalTextWidth()) / 2, r.top() + (r.height() - line.height()) / 2));
}

QString clipSizeKey(QSize tile, qreal boxHeight, qreal dpr) {
    return QStringLiteral("%1x%2/%3@%4").arg(tile.width()).arg(tile.height()).arg(boxHeight).arg(dpr);
}

QSize clipBoxPixels(QSize tile, qreal boxHeight, qreal dpr) { return QSize(qCeil(tile.width() * dpr), qCeil((boxHeight + 1) * dpr)); }

QRectF clipBox(QSize tile, qreal boxHeight) { return QRectF(0.5, 0.5, tile.width() - 1, boxHeight); }

// The pieces every tile of a size shares: its frame and the rounding of its picture box.
QImage clipChrome(QSize tile, qreal dpr) {
    return clipPiece(tile, dpr, [&](QPainter& q) { clipPaintChrome(q, tile); });
}

QImage clipMask(QSize tile, qreal boxHeight, qreal dpr) {
    const QRectF box = clipBox(tile, boxHeight);
    return clipPiece(clipBoxPixels(tile, boxHeight, dpr) / dpr, dpr, [&](QPainter& m) {
        m.setPen(Qt::NoPen);
        m.setBrush(Qt::black);
        m.drawRoundedRect(box, kClipTileRadius, kClipTileRadius);
    });
}

// The worker's own chrome and masks by drawn size (the pixmap cache belongs to the UI thread).
std::pair<QImage, QImage> clipWorkerPieces(QSize tile, qreal boxHeight, qreal dpr) {
    static QMutex lock;
    static QHash<QString, std::pair<QImage, QImage>> pieces;
    const QString key = clipSizeKey(tile, boxHeight, dpr);
    QMutexLocker hold(&lock);
    if (auto it = pieces.constFind(key); it != pieces.constEnd()) return *it;
    if (pieces.size() > 16) pieces.clear();  // sizes no longer drawn
    return *pieces.insert(key, {clipChrome(tile, dpr), clipMask(tile, boxHeight, dpr)});
}

// One worker for the grids' pictures, in order: a grid left early cancels what is still queued,
// and the application's shared pool stays free. Below the UI thread's priority, so making pictures
// does not delay a frame; not idle-only, which a busy machine could starve for seconds.
// Summed over every grid's tiles on their way, in the UI thread.
int clipTilesMaking = 0;

QThreadPool* clipTilePool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setThreadPriority(QThread::LowPriority);
        return p;
    }();
    return pool;
}

// The tile's frame and its empty picture box, as a tile without a picture shows them.
void clipPaintEmptyTile(QPainter& q, QSize tile, qreal boxHeight) {
    clipPaintChrome(q, tile);
    q.setPen(Qt::NoPen);
    q.setBrush(QColor(0x0E, 0x0F, 0x14));
    q.drawRoundedRect(clipBox(tile, boxHeight), kClipTileRadius, kClipTileRadius);
}

}  // namespace

// Painted only where rows differ: the bands holding the rounded corners are painted a few device
// rows at a time and the straight rows between them are copies of their neighbour. A taller
// paint hands its spans to Qt's raster thread pool, whose wake-ups cost a first visit more than
// all of the painting.
QImage clipEmptyTile(QSize tile, qreal boxHeight, qreal dpr, bool whole) {
    const QSize px(qCeil(tile.width() * dpr), qCeil(tile.height() * dpr));
    const int corner = qCeil((kClipTileRadius + 2) * dpr);
    const int boxEnd = qCeil((boxHeight + 1) * dpr);  // the first row below the box
    if (whole || boxEnd - corner <= corner || px.height() - corner <= boxEnd + 1)
        return clipPiece(tile, dpr, [&](QPainter& q) { clipPaintEmptyTile(q, tile, boxHeight); });
    QImage out(px, QImage::Format_ARGB32_Premultiplied);
    const auto paintRows = [&](int from, int to) {
        constexpr int kRows = 5;
        for (int y0 = from; y0 < to; y0 += kRows) {
            const int y1 = std::min(to, y0 + kRows);
            QImage band(px.width(), y1 - y0, QImage::Format_ARGB32_Premultiplied);
            band.setDevicePixelRatio(dpr);
            band.fill(Qt::transparent);
            {
                QPainter q(&band);
                q.setRenderHint(QPainter::Antialiasing);
                q.translate(0, -y0 / dpr);
                clipPaintEmptyTile(q, tile, boxHeight);
            }
            for (int y = y0; y < y1; ++y) std::memcpy(out.scanLine(y), band.constScanLine(y - y0), std::size_t(out.bytesPerLine()));
        }
    };
    const auto copyRow = [&](int row, int from, int to) {
        for (int y = from; y < to; ++y) std::memcpy(out.scanLine(y), out.constScanLine(row), std::size_t(out.bytesPerLine()));
    };
    paintRows(0, corner);
    copyRow(corner - 1, corner, boxEnd - corner);
    paintRows(boxEnd - corner, boxEnd + 1);
    copyRow(boxEnd, boxEnd + 1, px.height() - corner);
    paintRows(px.height() - corner, px.height());
    out.setDevicePixelRatio(dpr);
    return out;
}

namespace {

// A tile without its picture: the box's colour while the picture is on its way (or could not
// be had), the play mark for a listing that has none. One picture per size, kept in the
// application's pixmap cache, so later visits blend it.
QImage clipPlaceholderTile(bool playMark, QSize tile, qreal boxHeight, qreal dpr) {
    const QString key = QStringLiteral("clipTile/tile/%1/").arg(playMark ? -1 : -2) + clipSizeKey(tile, boxHeight, dpr);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) return cached.toImage();
    QImage out = clipEmptyTile(tile, boxHeight, dpr);
    if (playMark) {
        QPainter q(&out);
        q.setRenderHint(QPainter::Antialiasing);
        const QRectF box = clipBox(tile, boxHeight);
        symbols::paint(q, u"play_circle", QRectF(box.center().x() - 18, box.center().y() - 18, 36, 36), creator_ui::kMuted);
    }
    QPixmapCache::insert(key, QPixmap::fromImage(out));
    return out;
}

}  // namespace

QImage composeClipTile(const QImage& image, const QImage& chrome, const QImage& mask, QSize tile, qreal boxHeight, qreal dpr) {
    if (image.isNull() || chrome.isNull() || mask.isNull() || tile.isEmpty()) return {};
    const QRectF box = clipBox(tile, boxHeight);
    const QSize s = image.size().scaled(box.size().toSize(), Qt::KeepAspectRatioByExpanding);
    const QImage scaled = image.scaled(s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull()) return {};
    QImage picture(clipBoxPixels(tile, boxHeight, dpr), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(dpr);
    picture.fill(QColor(0x0E, 0x0F, 0x14));
    {
        QPainter q(&picture);
        clipBlend(q, QPointF(box.center().x() - s.width() / 2.0, box.center().y() - s.height() / 2.0), scaled);
        q.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        clipBlend(q, QPointF(0, 0), mask);
    }
    QImage out = chrome.copy();
    out.setDevicePixelRatio(dpr);
    {
        QPainter q(&out);
        clipBlend(q, QPointF(0, 0), picture);
    }
    return out;
}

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
    if (card.copyPriceMinor) t.copyLine = tr2(QStringLiteral(u"نسخة "), QStringLiteral("Copy ")) + moneyRun(clipPrice(*card.copyPriceMinor, card.currency));
    if (card.exclusivePriceMinor)
        t.exclusiveLine = tr2(QStringLiteral(u"حصريّ "), QStringLiteral("Exclusive ")) + moneyRun(clipPrice(*card.exclusivePriceMinor, card.currency));
    return t;
}

ClipGridModel::ClipGridModel(std::shared_ptr<ImageCache> images, QObject* parent)
    : QAbstractListModel(parent), images_(std::move(images)) {}

ClipGridModel::~ClipGridModel() {
    alive_->store(false);
    clipTilesMaking -= int(making_.size());
}

int clipGridPicturesInFlight() { return clipTilesMaking; }

QImage ClipGridModel::tilePicture(int row, QSize tile, qreal boxHeight, qreal dpr) const {
    if (row < 0 || row >= rowCount()) return {};
    requestThumbnail(row);
    const auto& url = items_[std::size_t(row)].card.thumbnailUrl;
    if (!url) return {};
    // Kept per address and drawn size; a tile's box height follows its lines of text.
    const QString key = *url + QLatin1Char('|') + clipSizeKey(tile, boxHeight, dpr);
    if (auto it = tiles_.constFind(key); it != tiles_.constEnd()) return *it;
    const auto source = thumbnails_.constFind(*url);
    if (source == thumbnails_.constEnd() || making_.contains(key)) return {};
    // Made on an earlier visit: kept with the other pieces under the picture's own key.
    const QString pieceKey = QStringLiteral("clipTile/tile/%1/").arg(source->cacheKey()) + clipSizeKey(tile, boxHeight, dpr);
    if (QPixmap made; QPixmapCache::find(pieceKey, &made)) {
        QImage image = made.toImage();
        tiles_.insert(key, image);
        return image;
    }
    // Sizes no longer drawn (after a resize) are let go rather than kept for ever.
    if (tiles_.size() > 2 * rowCount() + 16) tiles_.clear();
    making_.insert(key);
    ++clipTilesMaking;
    // Handed to the worker once the frame that asked is painted, so its start does not cost the frame.
    if (queued_.empty())
        QMetaObject::invokeMethod(const_cast<ClipGridModel*>(this), &ClipGridModel::startQueuedTiles, Qt::QueuedConnection);
    queued_.push_back({*url, key, pieceKey, *source, tile, boxHeight, dpr});
    return {};
}

void ClipGridModel::startQueuedTiles() {
    std::vector<QueuedTile> queued = std::move(queued_);
    queued_.clear();
    for (QueuedTile& q : queued) {
        QtConcurrent::run(clipTilePool(), [alive = alive_, picture = q.picture, tile = q.tile, boxHeight = q.boxHeight, dpr = q.dpr] {
            if (!alive->load()) return QImage();
            const auto [chrome, mask] = clipWorkerPieces(tile, boxHeight, dpr);
            return composeClipTile(picture, chrome, mask, tile, boxHeight, dpr);
        }).then(this, [this, u = q.url, key = q.key, pieceKey = q.pieceKey](QImage out) {
            if (making_.remove(key)) --clipTilesMaking;
            if (out.isNull()) return;  // the placeholder stays
            QPixmapCache::insert(pieceKey, QPixmap::fromImage(out));
            tiles_.insert(key, std::move(out));
            for (int r = 0; r < rowCount(); ++r)
                if (items_[std::size_t(r)].card.thumbnailUrl == u) Q_EMIT dataChanged(index(r), index(r));
        });
    }
}

void ClipGridModel::setItems(std::vector<ClipTileItem> items) {
    beginResetModel();
    items_ = std::move(items);
    texts_.clear();
    laid_.clear();
    endResetModel();
}

const ClipTileTexts& ClipGridModel::texts(int row) const {
    const bool english = RuntimeLocalizations::isEnglish();
    if (english != textsEnglish_ || texts_.size() != items_.size()) {
        texts_.assign(items_.size(), std::nullopt);
        laid_.assign(items_.size(), std::nullopt);
        textsEnglish_ = english;
    }
    auto& t = texts_[std::size_t(row)];
    if (!t) t = clipTileTexts(items_[std::size_t(row)].card);
    return *t;
}

const ClipTileLaid& ClipGridModel::laid(int row, const QFont& base, int width, Qt::LayoutDirection direction, qreal dpr) const {
    const ClipTileTexts& t = texts(row);  // drops every row's layouts when the language changed
    if (laid_.size() != items_.size()) laid_.assign(items_.size(), std::nullopt);
    auto& slot = laid_[std::size_t(row)];
    const QString fontKey = base.key();
    if (slot && slot->width == width && slot->dpr == dpr && slot->direction == direction && slot->fontKey == fontKey) return *slot;
    ClipTileLaid out;
    out.width = width;
    out.dpr = dpr;
    out.direction = direction;
    out.fontKey = fontKey;
    const QFont pillFont = clipPillFont(base);
    out.shapePill = clipLaidPill(t.shapePill, false, pillFont, direction);
    out.expertPill = clipLaidPill(t.expertPill, true, pillFont, direction);
    out.demandPill = clipLaidPill(t.demandPill, true, pillFont, direction);
    const ClipTileItem& item = items_[std::size_t(row)];
    const qreal lineWidth = width - 1 - 20;
    const Qt::Alignment alignment = (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    const auto line = [&](const QString& text, int px, int weight, const QColor& color) {
        QFont f = base;
        f.setPixelSize(px);
        f.setWeight(QFont::Weight(weight));
        out.lines.push_back({clipLaidLine(text, f, lineWidth, direction, alignment), color});
    };
    line(t.title, 13, 700, QColor(0xF2, 0xF2, 0xF2));
    if (!t.copyLine.isEmpty()) line(t.copyLine, 12, 700, creator_ui::kGold);
    if (!t.exclusiveLine.isEmpty()) line(t.exclusiveLine, 12, 500, creator_ui::kMuted);
    if (!item.footer.isEmpty()) line(item.footer, 11, 500, item.footerWarning ? creator_ui::kWarn : creator_ui::kMuted);
    slot = std::move(out);
    return *slot;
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
        case Qt::DisplayRole: return texts(index.row()).title;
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
    const ClipTileTexts& t = model->texts(index.row());
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cell = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    const MirroredGeometry g(option.direction, cell);
    const qreal dpr = clipPieceRatio(p);
    const QSize tile = option.rect.size();
    const int lines = 1 + (t.copyLine.isEmpty() ? 0 : 1) + (t.exclusiveLine.isEmpty() ? 0 : 1) + (item.footer.isEmpty() ? 0 : 1);
    const qreal textHeight = 10 + lines * 18 + 6;
    const QRectF picture(cell.left(), cell.top(), cell.width(), std::max<qreal>(40, cell.height() - textHeight));
    const QImage made = model->tilePicture(index.row(), tile, picture.height(), dpr);
    const bool playMark = !(item.card.thumbnailUrl && item.card.thumbnailUrl->startsWith(QStringLiteral("https://")));
    clipBlend(p, option.rect.topLeft(), made.isNull() ? clipPlaceholderTile(playMark, tile, picture.height(), dpr) : made);
    const ClipTileLaid& laid = model->laid(index.row(), option.font, tile.width(), option.direction, dpr);
    clipDrawPill(p, laid.shapePill, QPointF(cell.left() + 8, picture.top() + 8), false, g);
    // The expert pill shares the top row with the shape pill when both fit, else it goes under it.
    const QSizeF shape = laid.shapePill.size, expert = laid.expertPill.size;
    const bool oneRow = !laid.shapePill.layout || 8 + shape.width() + 6 + expert.width() + 8 <= cell.width();
    clipDrawPill(p, laid.expertPill, QPointF(cell.right() - 8, picture.top() + 8 + (oneRow ? 0 : shape.height() + 4)), true, g);
    clipDrawPill(p, laid.demandPill, QPointF(cell.left() + 8, picture.bottom() - 26), false, g);

    qreal y = picture.bottom() + 8;
    for (const ClipTileLaid::Line& line : laid.lines) {
        p.setPen(line.color);
        const QTextLine shaped = line.layout->lineAt(0);
        line.layout->draw(&p, QPointF(cell.left() + 10, y + (18 - shaped.height()) / 2));
        y += 18;
    }
    if (option.state & QStyle::State_MouseOver) {
        QPainterPath shape;
        shape.addRoundedRect(cell, kClipTileRadius, kClipTileRadius);
        p.setPen(QPen(creator_ui::kGold, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
    p.restore();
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
    connect(this, &QListView::clicked, this, [onTap](const QModelIndex& i) {
        if (onTap && i.isValid()) onTap(i.data(ClipGridModel::IdRole).toString());
    });
    setAccessibleName(tr2(QStringLiteral("المقاطع"), QStringLiteral("Clips")));
    PaintedListAccess::attach(this, {{}, {}, [onTap](const QModelIndex& i) {
                                         if (onTap && i.isValid()) onTap(i.data(ClipGridModel::IdRole).toString());
                                     }});
}

void ClipGridView::setItems(std::vector<ClipTileItem> items) {
    model_->setItems(std::move(items));
    relayout();
}

QSize ClipGridView::cellSize() const {
    if (form_ == Form::strip) return QSize(150, int(150 / kClipCellRatio));
    // Two grid cells must fit inside the viewport's last pixel, where the list wraps a row.
    const int viewportWidth = width() - 2 * (kClipGridSide - kClipGridGap / 2);
    const int w = std::max(120, (viewportWidth - 1) / 2 - kClipGridGap);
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
        // A tile sits in the middle of its grid cell, half the gap on each side of it.
        const int side = kClipGridSide - kClipGridGap / 2;
        setViewportMargins(side, 0, side, 0);
        const int rows = (model_->rowCount() + 1) / 2;
        setFixedHeight(rows * (cell.height() + kClipGridGap) + kClipGridBottom);
    } else {
        setFixedHeight(cell.height() + kClipGridGap + horizontalScrollBar()->sizeHint().height());
    }
    doItemsLayout();
}
