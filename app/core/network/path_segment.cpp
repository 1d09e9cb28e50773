#include "app/core/network/path_segment.h"

#include <QUrl>

QString pathSegment(const QString& value) {
    // Unreserved characters stay; everything else, "." of a dot segment included, is encoded.
    QByteArray encoded = QUrl::toPercentEncoding(value);
    if (encoded == "." || encoded == "..") encoded.replace('.', "%2E");
    return QString::fromLatin1(encoded);
}
