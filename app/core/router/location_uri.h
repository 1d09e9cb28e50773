#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

// Small, exact helpers for building and reading in-app locations and outside links.
namespace location_uri {

// Percent-encodes `value` as one URI component (UTF-8), leaving only letters, digits
// and -_.!~*'() as they are.
QString encodeComponent(const QString& value);

// Encodes a query value as a form value: a space becomes "+", everything but letters,
// digits and -._~ is percent-encoded.
QString encodeQueryValue(const QString& value);

// Builds "path?name=value&..." with form-encoded names and values; no "?" when empty.
QString withQuery(const QString& path, const QList<QPair<QString, QString>>& query);

// The decoded path segments: "/a/b" -> [a, b], "/a/" -> [a, ""], "/" and "" -> [].
QStringList pathSegments(const QUrl& uri);

// The decoded query parameters; a name given twice keeps its last value.
QMap<QString, QString> queryParameters(const QUrl& uri);

// The path of a location or URI as text, still encoded ("/" when empty).
QString encodedPath(const QUrl& uri);

}  // namespace location_uri
