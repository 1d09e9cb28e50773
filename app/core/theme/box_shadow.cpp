#include "app/core/theme/box_shadow.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
// One horizontal or vertical box pass over all four channels.
void boxPass(QImage& img, int r, bool horizontal) {
    if (r <= 0) return;
    const int w = img.width(), h = img.height();
    const int lines = horizontal ? h : w, len = horizontal ? w : h;
    std::vector<quint32> line(len);
    const int window = 2 * r + 1;
    for (int l = 0; l < lines; ++l) {
        auto px = [&](int i) -> quint32& {
            return horizontal ? reinterpret_cast<quint32*>(img.scanLine(l))[i] : reinterpret_cast<quint32*>(img.scanLine(i))[l];
        };
        for (int i = 0; i < len; ++i) line[i] = px(i);
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            if (i < 0 || i >= len) return;
            const quint32 v = line[i];
            for (int c = 0; c < 4; ++c) sum[c] += sign * int((v >> (8 * c)) & 0xFF);
        };
        for (int i = -r; i <= r; ++i) add(i, 1);
        for (int i = 0; i < len; ++i) {
            quint32 out = 0;
            for (int c = 0; c < 4; ++c) out |= quint32(qBound(0, sum[c] / window, 255)) << (8 * c);
            px(i) = out;
            add(i - r, -1);
            add(i + r + 1, 1);
        }
    }
}

QImage shadowImage(const QSizeF& box, qreal radius, const BoxShadow& s, qreal dpr, int pad) {
    const QString key = QStringLiteral("%1x%2/%3/%4/%5/%6/%7")
                            .arg(box.width()).arg(box.height()).arg(radius).arg(s.color.rgba()).arg(s.blur).arg(s.spread).arg(dpr);
    static QCache<QString, QImage> cache(64);
    if (QImage* hit = cache.object(key)) return *hit;
    const QSize size(qCeil((box.width() + 2 * s.spread + 2 * pad) * dpr), qCeil((box.height() + 2 * s.spread + 2 * pad) * dpr));
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        QPainterPath path;
        const qreal r = qMax<qreal>(0, radius + s.spread);
        path.addRoundedRect(QRectF(pad, pad, box.width() + 2 * s.spread, box.height() + 2 * s.spread), r, r);
        p.fillPath(path, s.color);
    }
    blurImage(img, sigmaForBlur(s.blur) * dpr);
    cache.insert(key, new QImage(img));
    return img;
}
}  // namespace

void blurImage(QImage& image, qreal sigma) {
    if (sigma <= 0.5 || image.isNull()) return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied) image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes of this width approximate a gaussian of `sigma`.
    const int r = qMax(1, int(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)));
    for (int i = 0; i < 3; ++i) {
        boxPass(image, r, true);
        boxPass(image, r, false);
    }
}

void paintBoxShadows(QPainter& painter, const QRectF& box, qreal radius, const QList<BoxShadow>& shadows) {
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    for (const BoxShadow& s : shadows) {
        if (s.color.alpha() == 0) continue;
        const int pad = qCeil(s.blur) + 2;
        const QImage img = shadowImage(box.size(), radius, s, dpr, pad);
        const QRectF target(box.left() - s.spread - pad + s.offset.x(), box.top() - s.spread - pad + s.offset.y(),
                            img.width() / dpr, img.height() / dpr);
        painter.drawImage(target, img);
    }
}

void BoxShadowEffect::setShadows(const QList<BoxShadow>& shadows, qreal radius) {
    if (shadows == shadows_ && radius == radius_) return;
    shadows_ = shadows;
    radius_ = radius;
    updateBoundingRect();
    update();
}

void BoxShadowEffect::setOpacity(qreal opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    update();
}

QRectF BoxShadowEffect::boundingRectFor(const QRectF& rect) const {
    QRectF out = rect;
    for (const BoxShadow& s : shadows_) {
        const qreal e = s.blur + s.spread + 2;
        out |= rect.adjusted(-e, -e, e, e).translated(s.offset);
    }
    return out;
}

void BoxShadowEffect::draw(QPainter* painter) {
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull()) return;
    const QRectF box = sourceBoundingRect(Qt::LogicalCoordinates);
    painter->save();
    painter->setOpacity(painter->opacity() * opacity_);
    paintBoxShadows(*painter, box, radius_, shadows_);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}
