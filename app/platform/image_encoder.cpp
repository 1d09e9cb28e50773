/*
 * Re-encodes pictures held in memory: decodeScaled turns the bytes into an upright image of the
 * wanted size and writeImage encodes it. A failure travels as a null image or empty bytes instead
 * of an exception, so a failed decode ends as an empty result. imageSize stands apart and asks the
 * reader for the size without decoding.
 */
#include "app/platform/image_encoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace platform {

namespace {

QImage decodeScaled(const QByteArray& encoded, QSize target) {
    QBuffer in;
    in.setData(encoded);
    if (!in.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&in);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) return {};
    // The picture is stretched to exactly the target, so keeping the aspect ratio is up to the
    // caller: 400x200 at 100x100 comes out squashed. A 0x0 or invalid target keeps the decoded
    // size.
    if (target.isValid() && !target.isEmpty() && target != image.size())
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QByteArray writeImage(const QImage& image, const char* format, int quality) {
    if (image.isNull()) return {};
    QByteArray out;
    QBuffer buffer(&out);
    if (!buffer.open(QIODevice::WriteOnly)) return {};
    QImageWriter writer(&buffer, format);
    // A negative quality leaves the writer's default in place; 150 becomes 100.
    if (quality >= 0) writer.setQuality(qBound(0, quality, 100));
    if (!writer.write(image)) return {};
    return out;
}

}  // namespace

QSize QtImageEncoder::imageSize(const QByteArray& encoded) const {
    if (encoded.isEmpty()) return {0, 0};
    QBuffer in;
    in.setData(encoded);
    if (!in.open(QIODevice::ReadOnly)) return {0, 0};
    QImageReader reader(&in);
    reader.setAutoTransform(true);
    const QSize s = reader.size();  // the header only
    return s.isValid() ? s : QSize(0, 0);
}

QByteArray QtImageEncoder::encodeJpeg(const QByteArray& encoded, QSize target, int quality) const {
    QImage image = decodeScaled(encoded, target);
    if (image.isNull()) return {};
    // JPEG has no alpha: transparent parts come out white, not black.
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    }
    return writeImage(image, "jpeg", quality);
}

QByteArray QtImageEncoder::encodePng(const QByteArray& encoded, QSize target) const {
    // PNG keeps alpha, so no white background is needed; a failed decode returns empty through
    // writeImage's null check.
    return writeImage(decodeScaled(encoded, target), "png", -1);
}

}  // namespace platform
