/*
 * Shows an icon in one colour at a fixed size, asking its colour source again on each paint; a
 * plain colour is wrapped in a source that returns it.
 */
#include "app/core/widgets/app_icon_view.h"

#include <QPainter>

#include "app/core/widgets/app_icons.h"

AppIconView::AppIconView(const QIcon& icon, qreal px, ColorSource color, QWidget* parent)
    : QWidget(parent), icon_(icon), px_(px), color_(std::move(color)) {
    setFixedSize(qCeil(px), qCeil(px));
}

AppIconView::AppIconView(const QIcon& icon, qreal px, const QColor& color, QWidget* parent)
    : AppIconView(icon, px, ColorSource([color](const QWidget*) { return color; }), parent) {}

void AppIconView::setIcon(const QIcon& icon) {
    icon_ = icon;
    // The size depends on px_ alone, so a new icon needs a repaint but no new layout.
    update();
}

QSize AppIconView::sizeHint() const { return {qCeil(px_), qCeil(px_)}; }

void AppIconView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    paintTintedIcon(p, icon_, QRectF(0, 0, px_, px_), color_(this));
}
