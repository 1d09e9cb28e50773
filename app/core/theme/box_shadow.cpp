#include "app/core/theme/box_shadow.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
// One horizontal or vertical box pass over all four channels: each pixel becomes the mean
// (rounded down) of the 2r+1 pixels around it, those outside the image counting as zero.
// The pixels are reached through the image's bits once, each line's channels are summed in
// one sliding window, and the division is a table look-up.
void boxPass(QImage& img, int r, bool horizontal) {
    if (r <= 0) return;
    const int w = img.width(), h = img.height();
    const int lines = horizontal ? h : w, len = horizontal ? w : h;
    uchar* bits = img.bits();
    const qsizetype bpl = img.bytesPerLine();
    const qsizetype step = horizontal ? qsizetype(sizeof(quint32)) : bpl;  // from one pixel of a line to the next
    const qsizetype lineStep = horizontal ? bpl : qsizetype(sizeof(quint32));
    const int window = 2 * r + 1;
    std::vector<quint8> mean(std::size_t(255 * window + 1));
    for (std::size_t v = 0; v < mean.size(); ++v) mean[v] = quint8(int(v) / window);
    // The line with r zero pixels on each side, so the window never needs a bounds check.
    std::vector<quint32> line(std::size_t(len + 2 * r + 1), 0);
    for (int l = 0; l < lines; ++l) {
        uchar* base = bits + l * lineStep;
        for (int i = 0; i < len; ++i) line[std::size_t(i + r)] = *reinterpret_cast<const quint32*>(base + i * step);
        int s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        for (int i = 0; i < window; ++i) {
            const quint32 v = line[std::size_t(i)];
            s0 += int(v & 0xFF), s1 += int((v >> 8) & 0xFF), s2 += int((v >> 16) & 0xFF), s3 += int(v >> 24);
        }
        for (int i = 0; i < len; ++i) {
            *reinterpret_cast<quint32*>(base + i * step) = quint32(mean[std::size_t(s0)]) | quint32(mean[std::size_t(s1)]) << 8 |
                                                           quint32(mean[std::size_t(s2)]) << 16 | quint32(mean[std::size_t(s3)]) << 24;
            const quint32 out = line[std::size_t(i)], in = line[std::size_t(i + window)];
            s0 += int(in & 0xFF) - int(out & 0xFF);
            s1 += int((in >> 8) & 0xFF) - int((out >> 8) & 0xFF);
            s2 += int((in >> 16) & 0xFF) - int((out >> 16) & 0xFF);
            s3 += int(in >> 24) - int(out >> 24);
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
