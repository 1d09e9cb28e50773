#pragma once

// Reads a drawn QR code back with zbar: the texts of every code found in the image.

#include <QImage>
#include <QStringList>

#include <zbar.h>

inline QStringList opsDecodeQr(const QImage& picture) {
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QByteArray bytes;
    bytes.reserve(grey.width() * grey.height());
    for (int y = 0; y < grey.height(); ++y) bytes.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
    zbar::ImageScanner scanner;
    scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    scanner.set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::Image image(unsigned(grey.width()), unsigned(grey.height()), "Y800", bytes.constData(), unsigned(bytes.size()));
    scanner.scan(image);
    QStringList out;
    for (auto s = image.symbol_begin(); s != image.symbol_end(); ++s) out << QString::fromStdString(s->get_data());
    return out;
}
