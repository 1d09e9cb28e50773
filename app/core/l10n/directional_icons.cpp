/*
 * Makes icons whose arrow follows the reading direction. Direction and text colour are read from
 * the widget, or from the application when it is null, at the moment the icon is made. The engine
 * keeps the chosen glyph and colour and draws them later at whatever size is asked for, so after a
 * change of direction or palette the icon has to be requested again.
 */
#include "app/core/l10n/directional_icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "app/core/widgets/app_symbols.h"

namespace {

// Draws the glyph anew for each request instead of scaling a stored picture; the icon's on/off
// state makes no difference.
class GlyphEngine final : public QIconEngine {
public:
    GlyphEngine(DirectionalGlyph glyph, QColor color) : glyph_(glyph), color_(std::move(color)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QColor c = color_;
        // Scales the colour's own alpha instead of replacing it, so a half transparent colour
        // drops to 0.19 when disabled.
        if (mode == QIcon::Disabled) c.setAlphaF(c.alphaF() * 0.38f);
        const qreal s = qMin(rect.width(), rect.height());
        // The largest centred square: a 40 by 24 rect at 0,0 gives s = 24 and a box at x = 8, y =
        // 0, so the glyph is not stretched.
        const QRectF box(rect.x() + (rect.width() - s) / 2.0, rect.y() + (rect.height() - s) / 2.0, s, s);
        // Material's own arrows, so these match every other icon of the program.
        QStringView name = u"chevron_right";
        switch (glyph_) {
            case DirectionalGlyph::ChevronLeft: name = u"chevron_left"; break;
            case DirectionalGlyph::ChevronRight: name = u"chevron_right"; break;
            case DirectionalGlyph::ArrowDownRight: name = u"south_east"; break;
            case DirectionalGlyph::ArrowDownLeft: name = u"south_west"; break;
            case DirectionalGlyph::ArrowUpLeft: name = u"north_west"; break;
            case DirectionalGlyph::ArrowUpRight: name = u"north_east"; break;
        }
        symbols::paint(*painter, name, box, c);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        // A new pixmap's content is undefined, so it is cleared before the glyph is painted over
        // it.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    // The caller owns the copy, which carries the same glyph and colour.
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
// Inbound points down and outbound up, along the same diagonal: right to left pairs south_east
// with north_west. Change both together or they stop being opposites.
DirectionalGlyph inboundGlyph(Qt::LayoutDirection d) {
    return d == Qt::RightToLeft ? DirectionalGlyph::ArrowDownRight : DirectionalGlyph::ArrowDownLeft;
}
DirectionalGlyph outboundGlyph(Qt::LayoutDirection d) {
    return d == Qt::RightToLeft ? DirectionalGlyph::ArrowUpLeft : DirectionalGlyph::ArrowUpRight;
}

// QIcon takes ownership of the engine, so nothing here deletes it.
QIcon glyphIcon(DirectionalGlyph glyph, const QColor& color) { return QIcon(new GlyphEngine(glyph, color)); }

QIcon forward(const QWidget* context) { return glyphIcon(forwardGlyph(directionOf(context)), colorOf(context)); }
QIcon inbound(const QWidget* context) { return glyphIcon(inboundGlyph(directionOf(context)), colorOf(context)); }
QIcon outbound(const QWidget* context) { return glyphIcon(outboundGlyph(directionOf(context)), colorOf(context)); }

}  // namespace DirectionalIcons
