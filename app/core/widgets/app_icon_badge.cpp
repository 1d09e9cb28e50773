/*
 * Paints a fixed-size rounded square with a gradient, a thin border and a centred icon, while a
 * graphics effect supplies the glow. The colours derive from color_ at different opacities, or
 * from gold and fixed tones when it is empty. paintEvent() works them out afresh each time, but
 * the effect keeps what it was given, so refresh() has to hand it the shadow again.
 */
#include "app/core/widgets/app_icon_badge.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/core/theme/app_theme.h"
#include "app/core/theme/box_shadow.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/app_icons.h"

namespace {
constexpr qreal kRadius = 14;
}

AppIconBadge::AppIconBadge(const QIcon& icon, qreal size, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent), icon_(icon), size_(size), color_(color) {
    setFixedSize(qCeil(size), qCeil(size));
    glow_ = new BoxShadowEffect(this);
    // The widget takes ownership of the effect, so glow_ needs no delete. It must exist before
    // refresh(), which dereferences it.
    setGraphicsEffect(glow_);
    refresh();
}

QColor AppIconBadge::accent() const { return color_.value_or(QColor::fromRgba(BrandColors::gold)); }
// Without a colour the icon has a fixed tone of its own, not the accent used by border and glow.
QColor AppIconBadge::iconColor() const { return color_ ? *color_ : QColor::fromRgba(0xFFD4B074); }
QColor AppIconBadge::borderColor() const { return withOpacity(accent(), 0.55); }

QLinearGradient AppIconBadge::fill() const {
    const MirroredGeometry geo(layoutDirection(), QRectF(rect()));
    // The gradient runs between opposite corners, and the mirrored geometry makes it follow the
    // layout direction.
    QLinearGradient g(geo.alignment(-1, -1), geo.alignment(1, 1));
    if (color_) {
        g.setColorAt(0, withOpacity(*color_, 0.28));
        g.setColorAt(1, withOpacity(*color_, 0.10));
    } else {
        // The mode changes only the first stop; the last is the same in both.
        const bool light = AppTheme::modeOf(this) == AppThemeMode::light;
        g.setColorAt(0, QColor::fromRgba(light ? 0xFFF0DDB2 : 0xFF3A2D14));
        g.setColorAt(1, QColor::fromRgba(0xFF2D2515));
    }
    return g;
}

void AppIconBadge::refresh() {
    // The radius passed here has to match the one paintEvent() draws with, or the glow would not
    // follow the badge's corners.
    glow_->setShadows({{withOpacity(accent(), 0.22), QPointF(0, 0), 14, -4}}, kRadius);
    update();
}

void AppIconBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A one-pixel pen straddles its path, so the half-pixel inset keeps the border inside: at size
    // 40 the path runs from 0.5 to 39.5 and the stroke covers 0 to 40.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    p.fillPath(shape, fill());
    QPen pen(borderColor());
    pen.setWidthF(1.0);
    p.setPen(pen);
    p.drawPath(shape);
    const qreal icon = size_ * 0.46;
    paintTintedIcon(p, icon_, QRectF((width() - icon) / 2, (height() - icon) / 2, icon, icon), iconColor());
}

void AppIconBadge::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::LayoutDirectionChange) refresh();
    QWidget::changeEvent(event);
}
