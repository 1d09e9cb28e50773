/*
 * Checks a value and percent-encodes it for use in a path, with one form that throws on refusal
 * and one that returns nothing.
 */
#include "app/core/network/path_segment.h"

#include <QUrl>

#include "app/core/network/http_types.h"

bool isAllowedPathSegment(const QString& value) {
    return !value.isEmpty() && value != QLatin1String(".") && value != QLatin1String("..");
}

// "a/b?" becomes "a%2Fb%3F"; the encoded bytes are plain ASCII, so fromLatin1 loses nothing.
std::optional<QString> encodedPathSegment(const QString& value) {
    if (!isAllowedPathSegment(value)) return std::nullopt;
    // Unreserved characters stay; everything else is encoded.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString pathSegment(const QString& value) {
    std::optional<QString> encoded = encodedPathSegment(value);
    if (!encoded)
        throw HttpFailure(HttpFailure::Kind::Unknown, HttpRequest{}, std::nullopt, QStringLiteral("refused path segment"));
    return *std::move(encoded);
}
