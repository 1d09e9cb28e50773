/*
 * Paints the window marks as vector shapes and shows one of them in a fixed-size widget. The
 * shield and the tile with the Z are drawn in a 100 by 100 design space that enterBrandMarkSpace
 * maps onto the target; the bubble sets up its own mapping, and the sparkles compute their points
 * straight from the rectangle. Marks that transform the painter save it first and restore it last,
 * so callers get their coordinates back. WindowBrandMark picks the mark by window in paintEvent.
 */
#include "app/core/window/window_brand_mark.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Short clockwise arc of radius 11 from the current point to `to`, the corner's centre given.
void arcTo(QPainterPath& path, QPointF centre, double startDeg) {
    // Qt counts angles counterclockwise from three o'clock, so -90 sweeps clockwise. With centre
    // (78, 36) and start 90 the arc runs from (78, 25) to (89, 36). The current point has to be
    // the arc's start already, otherwise a straight line joins the two.
    const double r = 11;
    path.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), startDeg, -90);
}

// The largest square of `rect`, centred: the 100 by 100 design space of the drawn marks.
QRectF brandMarkSquare(const QRectF& rect) {
    // A 120 by 80 rectangle at the origin gives side 80 and a square from (20, 0) to (100, 80).
    const double side = std::min(rect.width(), rect.height());
    return QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
}

// Maps the 100 by 100 design space onto the largest centred square of `rect`.
void enterBrandMarkSpace(QPainter& p, const QRectF& rect) {
    // Leaves the painter transformed, so the caller brackets it with save and restore. Translation
    // comes before scaling because topLeft is in the caller's units; after the scale it would be
    // multiplied too.
    const QRectF sq = brandMarkSquare(rect);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(sq.topLeft());
    p.scale(sq.width() / 100, sq.height() / 100);
}

QLinearGradient brandMarkGold(const QPointF& from, const QPointF& to) {
    QLinearGradient g(from, to);
    g.setColorAt(0, QColor::fromRgba(0xFFF0D08A));
    g.setColorAt(0.55, QColor::fromRgba(0xFFC9A04E));
    g.setColorAt(1, QColor::fromRgba(0xFF9E7230));
    return g;
}

// The shield outline in the 100 by 100 design space.
QPainterPath brandShieldPath() {
    QPainterPath path;
    path.moveTo(50, 6);
    path.cubicTo(62, 13, 75, 16, 88, 16);
    path.lineTo(88, 46);
    path.cubicTo(88, 70, 72, 86, 50, 95);
    path.cubicTo(28, 86, 12, 70, 12, 46);
    path.lineTo(12, 16);
    path.cubicTo(25, 16, 38, 13, 50, 6);
    path.closeSubpath();
    return path;
}

}  // namespace

// Unlike the other marks, it leaves its pen and brush set on the painter and relies on the caller
// for antialiasing.
void paintSparklesMark(QPainter& p, const QRectF& rect, double scale) {
    const double s = std::min(rect.width(), rect.height()) * scale;
    const QPointF c = rect.center();
    // The four curves all use the star's centre as control point, which pulls the sides inwards
    // and leaves four sharp tips at distance r.
    auto star = [&](QPointF at, double r) {
        QPainterPath path;
        path.moveTo(at.x(), at.y() - r);
        path.quadTo(at, QPointF(at.x() + r, at.y()));
        path.quadTo(at, QPointF(at.x(), at.y() + r));
        path.quadTo(at, QPointF(at.x() - r, at.y()));
        path.quadTo(at, QPointF(at.x(), at.y() - r));
        p.drawPath(path);
    };
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFFD4B074));
    star(QPointF(c.x() - s * 0.1, c.y() + s * 0.05), s * 0.38);
    star(QPointF(c.x() + s * 0.28, c.y() - s * 0.28), s * 0.16);
    star(QPointF(c.x() + s * 0.26, c.y() + s * 0.3), s * 0.11);
}

void paintCorvelMark(QPainter& p, const QRectF& rect) {
    p.save();
    enterBrandMarkSpace(p, rect);
    p.setPen(Qt::NoPen);
    p.setBrush(brandMarkGold(QPointF(12, 6), QPointF(88, 95)));
    p.drawPath(brandShieldPath());
    // The "C": an open ring on the shield, its gap to the right in either reading direction.
    p.setPen(QPen(QColor::fromRgba(0xFF15131A), 9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree: the ring starts at 45 degrees and sweeps 270 to
    // 315, which leaves a 90 degree gap centred on three o'clock.
    p.drawArc(QRectF(30, 30, 40, 40), 45 * 16, 270 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFF15131A));
    p.drawEllipse(QPointF(50, 50), 5, 5);
    p.restore();
}

void paintZenvarMark(QPainter& p, const QRectF& rect) {
    p.save();
    enterBrandMarkSpace(p, rect);
    p.setPen(Qt::NoPen);
    QLinearGradient tile(QPointF(0, 0), QPointF(100, 100));
    tile.setColorAt(0, QColor::fromRgba(0xFF2A2233));
    tile.setColorAt(1, QColor::fromRgba(0xFF15131A));
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(4, 4, 92, 92), 24, 24);
    // A "Z" in gold whose middle stroke ends in a play arrow.
    QPainterPath z;
    z.moveTo(28, 28);
    z.lineTo(72, 28);
    z.lineTo(30, 72);
    z.lineTo(60, 72);
    p.setPen(QPen(QBrush(brandMarkGold(QPointF(28, 28), QPointF(72, 72))), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(z);
    // The stroke's round cap reaches x = 60 + 5 = 65, past the arrow's left edge at 64, so the two
    // join without a gap.
    QPainterPath play;
    play.moveTo(64, 62);
    play.lineTo(78, 72);
    play.lineTo(64, 82);
    play.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFFC9A04E));
    p.drawPath(play);
    p.restore();
}

void paintCorvelLauncherMark(QPainter& p, const QRectF& rect) {
    const QRectF sq = brandMarkSquare(rect);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(0x4DD4B074), std::max(1.0, sq.width() / 36)));
    p.setBrush(QColor::fromRgba(0xFF15131A));
    const double r = sq.width() * 0.24;
    p.drawRoundedRect(sq.adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    p.restore();
    // At a width of 36 the inset is 5.76, which leaves 24.48 for the shield.
    const double inset = sq.width() * 0.16;
    paintCorvelMark(p, sq.adjusted(inset, inset, -inset, -inset));
}

void paintChatBubbleMark(QPainter& p, const QRectF& rect) {
    const double w = rect.width(), h = rect.height();
    // 71.5 is the outline's 66 units from x 23 to 89 plus the 5.5 pen. The offsets 20.25 and 22.25
    // below are the left and top of the stroked shape, 23 and 25 less half the pen; they are
    // multiplied by s because translate runs before scale.
    const double s = std::min(w / 71.5, h / 61.5);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.left() + (w - 71.5 * s) / 2 - 20.25 * s, rect.top() + (h - 61.5 * s) / 2 - 22.25 * s);
    p.scale(s, s);
    QPainterPath path;
    path.moveTo(34, 25);
    path.lineTo(78, 25);
    arcTo(path, QPointF(78, 36), 90);
    path.lineTo(89, 58);
    arcTo(path, QPointF(78, 58), 0);
    path.lineTo(76, 69);
    path.lineTo(82, 80);
    path.lineTo(64, 69);
    path.lineTo(34, 69);
    arcTo(path, QPointF(34, 58), 270);
    path.lineTo(23, 36);
    arcTo(path, QPointF(34, 36), 180);
    path.closeSubpath();
    QLinearGradient g(QPointF(23, 0), QPointF(89, 0));
    g.setColorAt(0, QColor::fromRgba(0xFFF0D08A));
    g.setColorAt(0.55, QColor::fromRgba(0xFFC9A04E));
    g.setColorAt(1, QColor::fromRgba(0xFF9E7230));
    p.setPen(QPen(QBrush(g), 5.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFFC9A04E));
    for (double x : {42.0, 56.0, 70.0}) p.drawEllipse(QPointF(x, 47), 4.2, 4.2);
    p.restore();
}

WindowBrandMark::WindowBrandMark(AppWindow window, double size, QWidget* parent)
    : QWidget(parent), window_(window), size_(size) {
    switch (AppWindow::Value(window)) {
    case AppWindow::zenvar: setObjectName(QStringLiteral("windowBrandZenvar")); break;
    case AppWindow::chat: setObjectName(QStringLiteral("windowBrandChat")); break;
    case AppWindow::dravel: setObjectName(QStringLiteral("windowBrandDravel")); break;
    case AppWindow::main: break;
    }
    setFixedSize(sizeHint());
}

// The bubble is wider than it is high: size 56 gives 66 by 56, and size 24 gives 29 by 24 after
// rounding up.
QSize WindowBrandMark::sizeHint() const {
    if (window_ == AppWindow::chat) return QSize(int(std::ceil(size_ * 66 / 56)), int(std::ceil(size_)));
    return QSize(int(std::ceil(size_)), int(std::ceil(size_)));
}

void WindowBrandMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = rect();
    switch (AppWindow::Value(window_)) {
    case AppWindow::chat: paintChatBubbleMark(p, r); break;
    case AppWindow::dravel: paintSparklesMark(p, r); break;
    case AppWindow::main: paintCorvelMark(p, r); break;
    case AppWindow::zenvar: paintZenvarMark(p, r); break;
    }
}
