#include "app/core/widgets/app_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// A shape with a round-stroked check mark cut out of it.
QPainterPath cutCheck(const QPainterPath& shape, QPointF a, QPointF b, QPointF c, qreal width) {
    QPainterPath check;
    check.moveTo(a);
    check.lineTo(b);
    check.lineTo(c);
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(Qt::RoundCap);
    s.setJoinStyle(Qt::RoundJoin);
    return shape.subtracted(s.createStroke(check));
}
// Glyphs on a 24-unit grid, like the usual icon sets.
QPainterPath glyph(AppIcon kind) {
    QPainterPath p;
    switch (kind) {
        case AppIcon::verified: {
            const QPointF c(12, 12);
            for (int i = 0; i < 16; ++i) {
                const qreal a = i * M_PI / 8.0, r = (i % 2) ? 8.6 : 10.6;
                const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
                i == 0 ? p.moveTo(pt) : p.lineTo(pt);
            }
            p.closeSubpath();
            p = cutCheck(p, {7.6, 12.2}, {10.6, 15.2}, {16.4, 9.2}, 2.2);
            break;
        }
        case AppIcon::verifiedUser: {
            p.moveTo(12, 2);
            p.lineTo(20, 5.5);
            p.lineTo(20, 11);
            p.cubicTo(20, 16.5, 16.6, 20.6, 12, 22);
            p.cubicTo(7.4, 20.6, 4, 16.5, 4, 11);
            p.lineTo(4, 5.5);
            p.closeSubpath();
            p = cutCheck(p, {8.2, 12.2}, {10.8, 14.8}, {15.8, 9.6}, 2.1);
            break;
        }
        case AppIcon::badge: {
            p.addRoundedRect(QRectF(2.5, 6, 19, 14), 2.5, 2.5);
            QPainterPath hole;
            hole.addEllipse(QPointF(8.5, 12), 2.2, 2.2);
            hole.addRoundedRect(QRectF(5, 15.2, 7, 2.2), 1.1, 1.1);
            hole.addRoundedRect(QRectF(13.5, 10.5, 5.5, 1.8), 0.9, 0.9);
            hole.addRoundedRect(QRectF(13.5, 14, 4, 1.8), 0.9, 0.9);
            hole.addRoundedRect(QRectF(9.5, 3, 5, 4.5), 1, 1);
            p = p.subtracted(hole);
            break;
        }
        case AppIcon::expandMore:
        case AppIcon::refresh:
        case AppIcon::errorOutline:
        case AppIcon::info:
        case AppIcon::inbox: {
            QPainterPath line;
            qreal w = 2.0;
            if (kind == AppIcon::expandMore) {
                line.moveTo(6.5, 9.5);
                line.lineTo(12, 15);
                line.lineTo(17.5, 9.5);
                w = 2.4;
            } else if (kind == AppIcon::refresh) {
                line.arcMoveTo(QRectF(5, 5, 14, 14), 60);
                line.arcTo(QRectF(5, 5, 14, 14), 60, 300);
                line.moveTo(17.6, 3.8);
                line.lineTo(17.6, 8.4);
                line.lineTo(13, 8.4);
            } else if (kind == AppIcon::inbox) {
                line.addRoundedRect(QRectF(4, 4, 16, 16), 2.5, 2.5);
                line.moveTo(4, 13.5);
                line.lineTo(8.5, 13.5);
                line.lineTo(9.8, 16);
                line.lineTo(14.2, 16);
                line.lineTo(15.5, 13.5);
                line.lineTo(20, 13.5);
            } else {
                line.addEllipse(QPointF(12, 12), 9, 9);
                const bool error = kind == AppIcon::errorOutline;
                line.moveTo(12, error ? 7.2 : 11);
                line.lineTo(12, error ? 13 : 16.8);
                QPainterPath dot;
                dot.addEllipse(QPointF(12, error ? 16.6 : 7.6), 1.25, 1.25);
                p.addPath(dot);
            }
            QPainterPathStroker s;
            s.setWidth(w);
            s.setCapStyle(Qt::RoundCap);
            s.setJoinStyle(Qt::RoundJoin);
            p.addPath(s.createStroke(line));
            break;
        }
        case AppIcon::wallet: {
            p.addRoundedRect(QRectF(3, 6, 18, 14), 3, 3);
            QPainterPath flap;
            flap.addRoundedRect(QRectF(13, 10.5, 9, 5), 2.2, 2.2);
            p = p.subtracted(flap);
            p.addEllipse(QPointF(16.5, 13), 1.2, 1.2);
            QPainterPath top;
            top.addRoundedRect(QRectF(5, 3.5, 12, 3.5), 1.5, 1.5);
            p.addPath(top);
            break;
        }
        case AppIcon::lock: {
            p.addRoundedRect(QRectF(5, 10, 14, 11), 2.5, 2.5);
            QPainterPath shackle;
            shackle.moveTo(8.5, 10);
            shackle.lineTo(8.5, 7.5);
            shackle.arcTo(QRectF(8.5, 4, 7, 7), 180, -180);
            shackle.lineTo(15.5, 10);
            QPainterPathStroker s;
            s.setWidth(2.0);
            s.setCapStyle(Qt::RoundCap);
            p.addPath(s.createStroke(shackle));
            QPainterPath hole;
            hole.addEllipse(QPointF(12, 15.5), 1.6, 1.6);
            p = p.subtracted(hole);
            break;
        }
    }
    p.setFillRule(Qt::WindingFill);
    return p;
}

class GlyphEngine : public QIconEngine {
public:
    explicit GlyphEngine(AppIcon kind) : kind_(kind) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / 24.0, rect.height() / 24.0);
        painter->fillPath(glyph(kind_), QColor(0, 0, 0));
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(), size), mode, state);
        return pm;
    }
    QIconEngine* clone() const override { return new GlyphEngine(kind_); }

private:
    AppIcon kind_;
};
}  // namespace

QIcon appIcon(AppIcon kind) { return QIcon(new GlyphEngine(kind)); }

QPixmap tintedIconPixmap(const QIcon& icon, qreal px, const QColor& color, qreal dpr) {
    const int side = qMax(1, qCeil(px * dpr));
    QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        icon.paint(&p, QRect(0, 0, side, side));
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(img.rect(), color);
    }
    QPixmap pm = QPixmap::fromImage(img);
    pm.setDevicePixelRatio(dpr);
    return pm;
}

void paintTintedIcon(QPainter& painter, const QIcon& icon, const QRectF& box, const QColor& color) {
    if (icon.isNull()) return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pm = tintedIconPixmap(icon, box.width(), color, dpr);
    painter.drawPixmap(box, pm, QRectF(0, 0, pm.width(), pm.height()));
}
