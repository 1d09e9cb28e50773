/*
 * Draws a tile map that can be panned and zoomed, with one pin, a credit and two painted zoom
 * buttons. The view is a zoom plus a centre in world pixels of that zoom, and painting, the pin
 * and the pointer all work as offsets from that centre. Painting asks the cache for the tiles in
 * view, outlines the absent ones and runs again when one arrives. A left press ends as a button
 * click, a drag, a long press or a tap, and the last two move the pin and emit pinMoved.
 */
#include "app/features/agents/map/tile_map_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/agents/map/map_tile_source.h"

namespace {

const QColor kTileMapGrey(0xD9, 0xD9, 0xD9);
const QColor kTileMapGreyLine(0xCC, 0xCC, 0xCC);
const QColor kTileMapPin(0xE5, 0x39, 0x35);

}  // namespace

// The cache is not owned: it must be non-null and outlive the widget's painting, which reads tiles
// and credit from it.
TileMapWidget::TileMapWidget(MapTileCache* tiles, QWidget* parent) : QWidget(parent), tiles_(tiles), longPress_(new QTimer(this)) {
    setObjectName(QStringLiteral("tileMap"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr2(QStringLiteral("الخريطة"), QStringLiteral("Map")));
    setMinimumSize(200, 200);
    // Qt no longer clears the background, so paintEvent has to cover the whole widget, which its
    // grey fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    longPress_->setSingleShot(true);
    longPress_->setInterval(kLongPressMs);
    connect(longPress_, &QTimer::timeout, this, [this] {
        if (!pressed_ || dragging_) return;
        // Tells the coming release that the pin has already been moved, so that it is not moved a
        // second time.
        longPressed_ = true;
        movePinTo(pressPos_);
    });
    connect(tiles_, &MapTileCache::tileArrived, this, qOverload<>(&QWidget::update));
    setView({}, zoom_);
}

// The zoom is stored first because the centre must be projected at the clamped zoom, not at the
// one asked for.
void TileMapWidget::setView(tile_map::GeoPoint center, int zoom) {
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    centerWorld_ = tile_map::project(center, zoom_);
    update();
}

tile_map::GeoPoint TileMapWidget::center() const { return tile_map::unproject(centerWorld_, zoom_); }

void TileMapWidget::setZoom(int zoom) {
    const int next = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (next == zoom_) return;
    // center() is worked out with the old zoom before setView replaces it, so the same place stays
    // in the middle: world x 300 at zoom 2 becomes 600 at zoom 3.
    setView(center(), next);
}

// Emits nothing, unlike movePinTo, so setting the pin from code is not reported as a user's move.
void TileMapWidget::setPin(tile_map::GeoPoint pin) {
    pin_ = pin;
    update();
}

// delta is how far the map's content moves on screen; a positive x lowers the centre's x and
// brings in what lies to the west.
void TileMapWidget::panBy(QPointF delta) {
    const double size = tile_map::worldSize(zoom_);
    double x = std::fmod(centerWorld_.x() - delta.x(), size);
    if (x < 0) x += size;
    // The view never leaves the world's top or bottom edge.
    const double halfH = height() / 2.0;
    // With a world of 1024 and a height of 400 the centre stays within 200..824. A world no taller
    // than the view is centred instead, as clamp's bounds would otherwise cross.
    const double y = size <= height() ? size / 2 : std::clamp(centerWorld_.y() - delta.y(), halfH, size - halfH);
    centerWorld_ = QPointF(x, y);
    update();
}

QPointF TileMapWidget::screenPointOf(tile_map::GeoPoint p) const {
    const double size = tile_map::worldSize(zoom_);
    QPointF w = tile_map::project(p, zoom_);
    // The copy of the world nearest the view.
    double dx = w.x() - centerWorld_.x();
    // In a world of 1024 with the centre at x 1000, a point at x 20 has dx -980; one world is
    // added and it lands 44 pixels right of the middle.
    dx -= size * std::round(dx / size);
    return QPointF(width() / 2.0 + dx, height() / 2.0 + (w.y() - centerWorld_.y()));
}

// The inverse of screenPointOf. A position above or below the world gives a point on its edge.
tile_map::GeoPoint TileMapWidget::pointAt(QPointF pos) const {
    return tile_map::unproject(centerWorld_ + (pos - QPointF(width() / 2.0, height() / 2.0)), zoom_);
}

QString TileMapWidget::attributionText() const { return tiles_->source().attribution(); }

void TileMapWidget::movePinTo(QPointF pos) {
    pin_ = pointAt(pos);
    update();
    Q_EMIT pinMoved(pin_.lat, pin_.lng);
}

void TileMapWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kTileMapGrey);
    const int n = 1 << zoom_;
    // The world pixel at the widget's top left, which may be negative. Columns are counted from it
    // unwrapped so the world can repeat sideways, while rows are cut to the ones that exist.
    const QPointF origin = centerWorld_ - QPointF(width() / 2.0, height() / 2.0);
    const int firstX = int(std::floor(origin.x() / tile_map::kTileSize));
    const int firstY = std::max(0, int(std::floor(origin.y() / tile_map::kTileSize)));
    const int lastX = int(std::floor((origin.x() + width()) / tile_map::kTileSize));
    const int lastY = std::min(n - 1, int(std::floor((origin.y() + height()) / tile_map::kTileSize)));
    for (int ty = firstY; ty <= lastY; ++ty) {
        for (int tx = firstX; tx <= lastX; ++tx) {
            const QPoint at(int(std::lround(tx * double(tile_map::kTileSize) - origin.x())), int(std::lround(ty * double(tile_map::kTileSize) - origin.y())));
            // Only the key is wrapped, not the drawing position: at zoom 2, tx -1 shows column 3
            // to the left of column 0.
            const tile_map::TileKey key{zoom_, tile_map::wrapColumn(tx, zoom_), ty};
            if (const QImage* img = tiles_->tile(key)) {
                p.drawImage(at, *img);
            } else {
                p.setPen(kTileMapGreyLine);
                // A one-pixel pen draws a rectangle one pixel larger than its size, hence the
                // minus 1 to keep the outline inside the tile.
                p.drawRect(QRect(at, QSize(tile_map::kTileSize - 1, tile_map::kTileSize - 1)));
            }
        }
    }

    // The pin's tip marks the point; the marker and the credit are drawn once and kept.
    const qreal dpr = devicePixelRatioF();
    if (pinMark_.isNull() || pinMark_.devicePixelRatio() != dpr) {
        pinMark_ = QPixmap(QSize(kPinSize, kPinSize) * dpr);
        pinMark_.setDevicePixelRatio(dpr);
        pinMark_.fill(Qt::transparent);
        QPainter mp(&pinMark_);
        mp.setRenderHint(QPainter::Antialiasing);
        symbols::paint(mp, u"location_on", QRectF(0, 0, kPinSize, kPinSize), kTileMapPin);
    }
    const QPointF tip = screenPointOf(pin_);
    // Places the spot 92 percent of the way down the icon's middle line on the pin's point.
    p.drawPixmap(QPointF(tip.x() - kPinSize / 2.0, tip.y() - kPinSize * 0.92), pinMark_);

    // The credit, bottom-start: white 10-point text on translucent black.
    const QString credit = attributionText();
    // The text is compared as well because the credit follows the active language.
    if (creditMark_.isNull() || creditText_ != credit || creditMark_.devicePixelRatio() != dpr) {
        QFont f = font();
        f.setPointSizeF(10);
        const QFontMetrics fm(f);
        // Centred text in this box gets 6 pixels at each side and 3 above and below.
        const QSize box(fm.horizontalAdvance(credit) + 12, fm.height() + 6);
        creditMark_ = QPixmap(box * dpr);
        creditMark_.setDevicePixelRatio(dpr);
        creditMark_.fill(QColor(0, 0, 0, 140));
        QPainter cp(&creditMark_);
        cp.setFont(f);
        cp.setPen(Qt::white);
        cp.drawText(QRect(QPoint(0, 0), box), Qt::AlignCenter, credit);
        creditText_ = credit;
    }
    const QSize box = creditMark_.deviceIndependentSize().toSize();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    p.drawPixmap(QPoint(rtl ? width() - box.width() - 4 : 4, height() - box.height() - 4), creditMark_);

    // The zoom controls are painted here, not child buttons: they are drawn with every frame,
    // so their picture is kept until a limit is reached or left.
    const int state = (zoom_ < kMaxZoom ? 1 : 0) | (zoom_ > kMinZoom ? 2 : 0);
    if (controlsMark_.isNull() || controlsState_ != state || controlsMark_.devicePixelRatio() != dpr) {
        const QSize size(kZoomButton, 2 * kZoomButton + 6);
        controlsMark_ = QPixmap(size * dpr);
        controlsMark_.setDevicePixelRatio(dpr);
        controlsMark_.fill(Qt::transparent);
        QPainter cp(&controlsMark_);
        cp.setRenderHint(QPainter::Antialiasing);
        for (bool in : {true, false}) {
            // These offsets repeat the layout of zoomButtonRect, which decides the clicks; change
            // both together or the picture and the click areas part.
            const QRectF r(0, in ? 0 : kZoomButton + 6, kZoomButton, kZoomButton);
            const bool enabled = in ? zoom_ < kMaxZoom : zoom_ > kMinZoom;
            cp.setPen(QColor(0xBB, 0xBB, 0xBB));
            cp.setBrush(QColor(0xFA, 0xFA, 0xFA));
            cp.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            cp.setPen(QPen(enabled ? QColor(0x30, 0x30, 0x30) : QColor(0xB0, 0xB0, 0xB0), 2.5, Qt::SolidLine, Qt::RoundCap));
            const QPointF c = r.center();
            cp.drawLine(QPointF(c.x() - 7, c.y()), QPointF(c.x() + 7, c.y()));
            if (in) cp.drawLine(QPointF(c.x(), c.y() - 7), QPointF(c.x(), c.y() + 7));
        }
        controlsState_ = state;
    }
    p.drawPixmap(zoomButtonRect(true).topLeft(), controlsMark_);
}

QRect TileMapWidget::zoomButtonRect(bool in) const {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int x = rtl ? 10 : width() - kZoomButton - 10;
    return QRect(x, in ? 10 : 10 + kZoomButton + 6, kZoomButton, kZoomButton);
}

void TileMapWidget::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // The buttons are tested before pressed_ is set, so the release after a button click is
    // ignored and leaves the pin alone.
    for (bool in : {true, false})
        if (zoomButtonRect(in).contains(e->position().toPoint())) {
            setZoom(zoom_ + (in ? 1 : -1));
            return;
        }
    pressed_ = true;
    dragging_ = false;
    longPressed_ = false;
    pressPos_ = lastPos_ = e->position();
    longPress_->start();
}

void TileMapWidget::mouseMoveEvent(QMouseEvent* e) {
    if (!pressed_) return;
    // The distance is the sum of both axes: 3 across and 4 down count as 7. Until it reaches
    // kTapSlop the press can still be a tap or a long press.
    if (!dragging_ && (e->position() - pressPos_).manhattanLength() >= kTapSlop) {
        dragging_ = true;
        longPress_->stop();
    }
    if (dragging_) {
        // lastPos_ still holds the press point at the first pan, so the map also catches up the
        // distance moved before the drag began.
        panBy(e->position() - lastPos_);
        lastPos_ = e->position();
    }
}

void TileMapWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    longPress_->stop();
    if (!dragging_ && !longPressed_) movePinTo(e->position());
    dragging_ = false;
}

void TileMapWidget::wheelEvent(QWheelEvent* e) {
    // A standard wheel notch is 120, so 240 zooms by two levels, and anything below one notch
    // leaves the zoom as it is.
    const int steps = e->angleDelta().y() / 120;
    if (steps != 0) setZoom(zoom_ + steps);
    e->accept();
}

void TileMapWidget::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: setZoom(zoom_ + 1); return;
    case Qt::Key_Minus: setZoom(zoom_ - 1); return;
    // Left moves the content 64 pixels right, so the view travels west; the other arrows follow
    // the same rule.
    case Qt::Key_Left: panBy({64, 0}); return;
    case Qt::Key_Right: panBy({-64, 0}); return;
    case Qt::Key_Up: panBy({0, 64}); return;
    case Qt::Key_Down: panBy({0, -64}); return;
    default: break;
    }
    // Keys not used here go to the base class, which lets a parent widget handle them.
    QWidget::keyPressEvent(e);
}

