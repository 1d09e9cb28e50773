#include "app/core/widgets/screen_halo.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "app/core/theme/app_palette.h"
#include "app/core/theme/mirrored_geometry.h"

ScreenHalo::ScreenHalo(QWidget* page, const Geometry& geometry) : QWidget(page), geometry_(geometry) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    if (page) page->installEventFilter(this);
    follow();
    lower();
}

QColor ScreenHalo::centreColor() const { return withOpacity(BrandColors::gold, geometry_.opacity); }

void ScreenHalo::follow() {
    if (!parentWidget()) return;
    setGeometry(0, qRound(geometry_.top), parentWidget()->width(), qRound(geometry_.height));
}

bool ScreenHalo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) follow();
    return QWidget::eventFilter(watched, event);
}

void ScreenHalo::paintEvent(QPaintEvent*) {
    // The glow is wider than the shorter side it is sized by, so on a page narrower than the
    // glow (the sign-in column) or at the box's bottom it would stop at a hard edge: the box's
    // sides and bottom fade out. Painted into an image first, so the fade touches only the glow.
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    QImage glow(pixels, QImage::Format_ARGB32_Premultiplied);
    glow.setDevicePixelRatio(dpr);
    glow.fill(Qt::transparent);
    {
        QPainter ip(&glow);
        const QRectF box(rect());
        const MirroredGeometry geo(layoutDirection(), box);
        const QPointF centre = geo.alignment(geometry_.center.x(), geometry_.center.y());
        const qreal radius = geometry_.radius * qMin(box.width(), box.height());
        QRadialGradient g(centre, radius);
        g.setColorAt(0, centreColor());
        g.setColorAt(1, withOpacity(BrandColors::gold, 0));
        ip.fillRect(box, g);
        ip.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient down(0, 0, 0, box.height());
        down.setColorAt(0, Qt::black);
        down.setColorAt(0.6, Qt::black);
        down.setColorAt(1, Qt::transparent);
        ip.fillRect(box, down);
        QLinearGradient across(0, 0, box.width(), 0);
        across.setColorAt(0, Qt::transparent);
        across.setColorAt(0.15, Qt::black);
        across.setColorAt(0.85, Qt::black);
        across.setColorAt(1, Qt::transparent);
        ip.fillRect(box, across);
    }
    QPainter p(this);
    p.drawImage(QPointF(0, 0), glow);
}
