#include "app/core/widgets/screen_halo.h"

#include <QEvent>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEvent>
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

void ScreenHalo::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QRectF box(rect());
    const MirroredGeometry geo(layoutDirection(), box);
    const QPointF centre = geo.alignment(geometry_.center.x(), geometry_.center.y());
    const qreal radius = geometry_.radius * qMin(box.width(), box.height());
    QRadialGradient g(centre, radius);
    g.setColorAt(0, centreColor());
    g.setColorAt(1, withOpacity(BrandColors::gold, 0));
    // The glow fades out before the sides and the bottom of its box: cut there, it showed as a
    // lit rectangle with hard edges (most plainly over a column narrower than the window).
    // Only the rows being painted are made (and read by the draw below, which the paint clips):
    // the halo starts above its page, so most of its box is never shown, and a glow of the whole
    // box was a fresh page of memory for every 4 KB of it. The rows keep their place and whole
    // width, so each pixel is computed as in the whole glow; a row more each way covers a
    // fractional scale's rounding.
    QImage glow(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    glow.setDevicePixelRatio(devicePixelRatioF());
    const QRect rows = e->rect().intersected(rect());
    QPainter gp(&glow);
    gp.setClipRect(QRect(0, rows.top() - 1, width(), rows.height() + 2));
    gp.setCompositionMode(QPainter::CompositionMode_Source);
    gp.fillRect(rect(), Qt::transparent);
    gp.setCompositionMode(QPainter::CompositionMode_SourceOver);
    gp.fillRect(box, g);
    gp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    const qreal fade = qMin<qreal>(72, qMin(box.width(), box.height()) / 2);
    QLinearGradient across(box.topLeft(), box.topRight());
    across.setColorAt(0, Qt::transparent);
    across.setColorAt(fade / box.width(), Qt::black);
    across.setColorAt(1 - fade / box.width(), Qt::black);
    across.setColorAt(1, Qt::transparent);
    gp.fillRect(box, across);
    QLinearGradient down(box.topLeft(), box.bottomLeft());
    down.setColorAt(0, Qt::black);
    down.setColorAt(1 - fade / box.height(), Qt::black);
    down.setColorAt(1, Qt::transparent);
    gp.fillRect(box, down);
    gp.end();
    p.drawImage(QPointF(0, 0), glow);
}
