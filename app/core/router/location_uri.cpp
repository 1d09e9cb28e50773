/*
 * Converts between plain text and the percent-encoded parts of a location, in both directions.
 * withQuery writes form-encoded pairs that queryParameters can read back, while pathSegments and
 * encodedPath read the path. The two splitting readers take the fully encoded text and cut it
 * before decoding, so an escaped separator stays inside its value.
 */
#include "app/core/router/location_uri.h"

namespace location_uri {

QString encodeComponent(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArrayLiteral("!*'()")));
}

QString encodeQueryValue(const QString& value) {
    // A literal "%" is escaped as "%25", so "%20" below can only come from a space.
    QByteArray out = QUrl::toPercentEncoding(value);
    // "a b+c" is "a%20b%2Bc" here and leaves as "a+b%2Bc".
    out.replace("%20", "+");
    return QString::fromLatin1(out);
}

QString withQuery(const QString& path, const QList<QPair<QString, QString>>& query) {
    if (query.isEmpty()) return path;
    QString out = path + QLatin1Char('?');
    bool first = true;
    for (const auto& [name, value] : query) {
        if (!first) out += QLatin1Char('&');
        first = false;
        out += encodeQueryValue(name) + QLatin1Char('=') + encodeQueryValue(value);
    }
    return out;
}

QString encodedPath(const QUrl& uri) {
    const QString p = uri.path(QUrl::FullyEncoded);
    return p.isEmpty() ? QStringLiteral("/") : p;
}

QStringList pathSegments(const QUrl& uri) {
    QString p = uri.path(QUrl::FullyEncoded);
    if (p.startsWith(QLatin1Char('/'))) p.remove(0, 1);
    if (p.isEmpty()) return {};
    // Splitting comes before decoding: "/a%2Fb/c" gives [a/b, c], not three segments.
    QStringList parts = p.split(QLatin1Char('/'));
    for (QString& s : parts) s = QUrl::fromPercentEncoding(s.toUtf8());
    return parts;
}

QMap<QString, QString> queryParameters(const QUrl& uri) {
    QMap<QString, QString> out;
    const QString q = uri.query(QUrl::FullyEncoded);
    if (q.isEmpty()) return out;
    auto decode = [](QString s) {
        // "+" must become a space before percent-decoding; the other way round, the real plus in
        // "a%2Bb" would turn into a space too.
        s.replace(QLatin1Char('+'), QLatin1Char(' '));
        return QUrl::fromPercentEncoding(s.toUtf8());
    };
    for (const QString& part : q.split(QLatin1Char('&'))) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0) {
            // A name without "=" is kept with a null value, and a part with an empty name, such as
            // "=x", is dropped. Only the first "=" separates, so "a=b=c" gives a -> "b=c".
            if (!part.isEmpty()) out.insert(decode(part), QString());
        } else if (eq > 0) {
            out.insert(decode(part.left(eq)), decode(part.mid(eq + 1)));
        }
    }
    return out;
}

}  // namespace location_uri
