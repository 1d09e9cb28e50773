#include "app/core/l10n/directional_icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

namespace {

class GlyphEngine final : public QIconEngine {
public:
    GlyphEngine(DirectionalGlyph glyph, QColor color) : glyph_(glyph), color_(std::move(color)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QColor c = color_;
        if (mode == QIcon::Disabled) c.setAlphaF(c.alphaF() * 0.38f);
        const qreal s = qMin(rect.width(), rect.height());
        const QRectF box(rect.x() + (rect.width() - s) / 2.0, rect.y() + (rect.height() - s) / 2.0, s, s);
        // Glyphs are drawn on a 24-unit grid like the usual icon sets.
        auto at = [&](qreal x, qreal y) { return QPointF(box.x() + x * s / 24.0, box.y() + y * s / 24.0); };

        QPainterPath path;
        switch (glyph_) {
            case DirectionalGlyph::ChevronLeft:
                path.moveTo(at(15, 6)), path.lineTo(at(9, 12)), path.lineTo(at(15, 18));
                break;
            case DirectionalGlyph::ChevronRight:
                path.moveTo(at(9, 6)), path.lineTo(at(15, 12)), path.lineTo(at(9, 18));
                break;
            case DirectionalGlyph::ArrowDownRight:
                path.moveTo(at(6, 6)), path.lineTo(at(18, 18));
                path.moveTo(at(9, 18)), path.lineTo(at(18, 18)), path.lineTo(at(18, 9));
                break;
            case DirectionalGlyph::ArrowDownLeft:
                path.moveTo(at(18, 6)), path.lineTo(at(6, 18));
                path.moveTo(at(15, 18)), path.lineTo(at(6, 18)), path.lineTo(at(6, 9));
                break;
            case DirectionalGlyph::ArrowUpLeft:
                path.moveTo(at(18, 18)), path.lineTo(at(6, 6));
                path.moveTo(at(6, 15)), path.lineTo(at(6, 6)), path.lineTo(at(15, 6));
                break;
            case DirectionalGlyph::ArrowUpRight:
                path.moveTo(at(6, 18)), path.lineTo(at(18, 6));
                path.moveTo(at(9, 6)), path.lineTo(at(18, 6)), path.lineTo(at(18, 15));
                break;
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(c, s * 2.0 / 24.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    QIconEngine* clone() const override { return new GlyphEngine(glyph_, color_); }

private:
    DirectionalGlyph glyph_;
    QColor color_;
};

Qt::LayoutDirection directionOf(const QWidget* context) {
    return context ? context->layoutDirection() : QGuiApplication::layoutDirection();
}

QColor colorOf(const QWidget* context) {
    return context ? context->palette().color(QPalette::WindowText) : QGuiApplication::palette().color(QPalette::WindowText);
}

}  // namespace

namespace DirectionalIcons {

DirectionalGlyph forwardGlyph(Qt::LayoutDirection d) {
    return d == Qt::RightToLeft ? DirectionalGlyph::ChevronLeft : DirectionalGlyph::ChevronRight;
}
DirectionalGlyph inboundGlyph(Qt::LayoutDirection d) {
    return d == Qt::RightToLeft ? DirectionalGlyph::ArrowDownRight : DirectionalGlyph::ArrowDownLeft;
}
DirectionalGlyph outboundGlyph(Qt::LayoutDirection d) {
    return d == Qt::RightToLeft ? DirectionalGlyph::ArrowUpLeft : DirectionalGlyph::ArrowUpRight;
}

QIcon glyphIcon(DirectionalGlyph glyph, const QColor& color) { return QIcon(new GlyphEngine(glyph, color)); }

QIcon forward(const QWidget* context) { return glyphIcon(forwardGlyph(directionOf(context)), colorOf(context)); }
QIcon inbound(const QWidget* context) { return glyphIcon(inboundGlyph(directionOf(context)), colorOf(context)); }
QIcon outbound(const QWidget* context) { return glyphIcon(outboundGlyph(directionOf(context)), colorOf(context)); }

}  // namespace DirectionalIcons
