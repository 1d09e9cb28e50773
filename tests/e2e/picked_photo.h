#pragma once

#include <QBuffer>
#include <QImage>

#include "app/platform/file_picker.h"

namespace journey {

// A small PNG of one colour as the file picker hands it over, for journeys that add a photo.
inline platform::PickedFile pickedPhoto(const QString& fileName) {
    QImage photo(64, 64, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    return {QStringLiteral("/pictures/") + fileName, fileName, QStringLiteral("image/png"), png.size(), png};
}

}  // namespace journey
