#include "app/features/agents/map/tile_map_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

#include "app/core/widgets/app_symbols.h"
#include "app/features/agents/map/map_tile_source.h"

namespace {

const QColor kTileMapGrey(0xD9, 0xD9, 0xD9);
const QColor kTileMapGreyLine(0xCC, 0xCC, 0xCC);
const QColor kTileMapPin(0xE5, 0x39, 0x35);

QToolButton* tileMapButton(const QString& key, const QString& icon, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(key);
    b->setAutoRaise(false);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(36, 36);
    b->setIcon(symbols::icon(icon, QColor(0x30, 0x30, 0x30)));
    b->setIconSize(QSize(22, 22));
    b->setStyleSheet(QStringLiteral("QToolButton { background: rgba(255,255,255,230); border: 1px solid #bbbbbb; border-radius: 6px; }"));
    return b;
}

}  // namespace

TileMapWidget::TileMapWidget(MapTileCache* tiles, QWidget* parent) : QWidget(parent), tiles_(tiles), longPress_(new QTimer(this)) {
    setObjectName(QStringLiteral("tileMap"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 200);
    setAttribute(Qt::WA_OpaquePaintEvent);
    longPress_->setSingleShot(true);
    longPress_->setInterval(kLongPressMs);
    connect(longPress_, &QTimer::timeout, this, [this] {
        if (!pressed_ || dragging_) return;
        longPressed_ = true;
        movePinTo(pressPos_);
    });
    connect(tiles_, &MapTileCache::tileArrived, this, qOverload<>(&QWidget::update));
    zoomIn_ = tileMapButton(QStringLiteral("tileMapZoomIn"), QStringLiteral("add"), this);
    zoomOut_ = tileMapButton(QStringLiteral("tileMapZoomOut"), QStringLiteral("remove"), this);
    connect(zoomIn_, &QToolButton::clicked, this, [this] { setZoom(zoom_ + 1); });
    connect(zoomOut_, &QToolButton::clicked, this, [this] { setZoom(zoom_ - 1); });
    setView({}, zoom_);
}

void TileMapWidget::setView(tile_map::GeoPoint center, int zoom) {
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    centerWorld_ = tile_map::project(center, zoom_);
    zoomIn_->setEnabled(zoom_ < kMaxZoom);
    zoomOut_->setEnabled(zoom_ > kMinZoom);
    update();
}

tile_map::GeoPoint TileMapWidget::center() const { return tile_map::unproject(centerWorld_, zoom_); }

void TileMapWidget::setZoom(int zoom) {
    const int next = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (next == zoom_) return;
    setView(center(), next);
}

void TileMapWidget::setPin(tile_map::GeoPoint pin) {
    pin_ = pin;
    update();
}

void TileMapWidget::panBy(QPointF delta) {
    const double size = tile_map::worldSize(zoom_);
    double x = std::fmod(centerWorld_.x() - delta.x(), size);
    if (x < 0) x += size;
    // The view never leaves the world's top or bottom edge.
    const double halfH = height() / 2.0;
    const double y = size <= height() ? size / 2 : std::clamp(centerWorld_.y() - delta.y(), halfH, size - halfH);
    centerWorld_ = QPointF(x, y);
    update();
}

QPointF TileMapWidget::screenPointOf(tile_map::GeoPoint p) const {
    const double size = tile_map::worldSize(zoom_);
    QPointF w = tile_map::project(p, zoom_);
    // The copy of the world nearest the view.
    double dx = w.x() - centerWorld_.x();
    dx -= size * std::round(dx / size);
    return QPointF(width() / 2.0 + dx, height() / 2.0 + (w.y() - centerWorld_.y()));
}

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
    const QPointF origin = centerWorld_ - QPointF(width() / 2.0, height() / 2.0);
    const int firstX = int(std::floor(origin.x() / tile_map::kTileSize));
    const int firstY = std::max(0, int(std::floor(origin.y() / tile_map::kTileSize)));
    const int lastX = int(std::floor((origin.x() + width()) / tile_map::kTileSize));
    const int lastY = std::min(n - 1, int(std::floor((origin.y() + height()) / tile_map::kTileSize)));
    for (int ty = firstY; ty <= lastY; ++ty) {
        for (int tx = firstX; tx <= lastX; ++tx) {
            const QPoint at(int(std::lround(tx * double(tile_map::kTileSize) - origin.x())), int(std::lround(ty * double(tile_map::kTileSize) - origin.y())));
            const tile_map::TileKey key{zoom_, tile_map::wrapColumn(tx, zoom_), ty};
            if (const QImage* img = tiles_->tile(key)) {
                p.drawImage(at, *img);
            } else {
                p.setPen(kTileMapGreyLine);
                p.drawRect(QRect(at, QSize(tile_map::kTileSize - 1, tile_map::kTileSize - 1)));
            }
        }
    }

    // The pin's tip marks the point.
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF tip = screenPointOf(pin_);
    const qreal s = 40;
    symbols::paint(p, u"location_on", QRectF(tip.x() - s / 2, tip.y() - s * 0.92, s, s), kTileMapPin);

    // The credit, bottom-start: white 10-point text on translucent black.
    QFont f = font();
    f.setPointSizeF(10);
    p.setFont(f);
    const QString credit = attributionText();
    const QFontMetrics fm(f);
    const int w = fm.horizontalAdvance(credit) + 12, h = fm.height() + 6;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRect box(rtl ? width() - w - 4 : 4, height() - h - 4, w, h);
    p.fillRect(box, QColor(0, 0, 0, 140));
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, credit);
}

void TileMapWidget::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    pressed_ = true;
    dragging_ = false;
    longPressed_ = false;
    pressPos_ = lastPos_ = e->position();
    longPress_->start();
}

void TileMapWidget::mouseMoveEvent(QMouseEvent* e) {
    if (!pressed_) return;
    if (!dragging_ && (e->position() - pressPos_).manhattanLength() >= kTapSlop) {
        dragging_ = true;
        longPress_->stop();
    }
    if (dragging_) {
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
    const int steps = e->angleDelta().y() / 120;
    if (steps != 0) setZoom(zoom_ + steps);
    e->accept();
}

void TileMapWidget::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: setZoom(zoom_ + 1); return;
    case Qt::Key_Minus: setZoom(zoom_ - 1); return;
    case Qt::Key_Left: panBy({64, 0}); return;
    case Qt::Key_Right: panBy({-64, 0}); return;
    case Qt::Key_Up: panBy({0, 64}); return;
    case Qt::Key_Down: panBy({0, -64}); return;
    default: break;
    }
    QWidget::keyPressEvent(e);
}

void TileMapWidget::resizeEvent(QResizeEvent*) { placeButtons(); }

void TileMapWidget::placeButtons() {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int x = rtl ? 10 : width() - zoomIn_->width() - 10;
    zoomIn_->move(x, 10);
    zoomOut_->move(x, 10 + zoomIn_->height() + 6);
}
