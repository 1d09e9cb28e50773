#pragma once

// A QR code of a text as an image: libqrencode's automatic version at the given error
// correction, square modules in `ink` on white, a quiet zone of four modules. Null when the
// text cannot be encoded.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <qrencode.h>

inline QImage qrCodeImage(const QString& text, int pixels, QRecLevel level, const QColor& ink) {
    const QByteArray utf8 = text.toUtf8();
    QRcode* code = QRcode_encodeString8bit(utf8.constData(), 0, level);
    if (!code) return {};
    const int n = code->width;
    QImage image(pixels, pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const double module = double(pixels) / (n + 8);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (code->data[y * n + x] & 1) p.drawRect(QRectF((x + 4) * module, (y + 4) * module, module, module));
    QRcode_free(code);
    return image;
}
