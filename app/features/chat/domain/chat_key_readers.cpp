#include "app/features/chat/domain/chat_key_readers.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace chatread {

namespace {

const json::Value& chatNullValue() {
    static const json::Value v;
    return v;
}

// The widest instant a date-time of the original platform holds: 8.64e15 ms either side.
constexpr qint64 kChatMaxEpochMs = 8'640'000'000'000'000LL;

qint64 truncateFiniteNumber(double d) {
    if (!std::isfinite(d)) throw ChatFormatError(QStringLiteral("non-finite number where an integer is wanted"));
    const double t = std::trunc(d);
    if (t >= 9.2e18) return std::numeric_limits<qint64>::max();
    if (t <= -9.2e18) return std::numeric_limits<qint64>::min();
    return qint64(t);
}

std::optional<qint64> parseChatIntText(const QString& text) {
    static const QRegularExpression intRe(QStringLiteral("^([+-]?)(?:0[xX]([0-9a-fA-F]+)|([0-9]+))$"));
    const QRegularExpressionMatch m = intRe.match(text);
    if (m.hasMatch()) {
        bool ok = false;
        const qint64 v = m.capturedView(2).isEmpty() ? m.captured(3).toLongLong(&ok) : m.captured(2).toLongLong(&ok, 16);
        if (ok) return m.capturedView(1) == u"-" ? -v : v;
    }
    // A decimal (or a too-long integer) read as a double and truncated.
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok) {
        const QString lower = text.toLower();
        if (lower == u"nan" || lower == u"infinity" || lower == u"-infinity")
            throw ChatFormatError(QStringLiteral("non-finite number where an integer is wanted"));
        return std::nullopt;
    }
    return truncateFiniteNumber(d);
}

QDateTime chatFromEpochNumber(double d) {
    if (!std::isfinite(d)) throw ChatFormatError(QStringLiteral("non-finite epoch time"));
    const double t = std::trunc(d);
    const double ms = t <= 1e12 ? t * 1000.0 : t;
    if (std::fabs(ms) > double(kChatMaxEpochMs)) throw ChatFormatError(QStringLiteral("epoch time out of range"));
    return QDateTime::fromMSecsSinceEpoch(qint64(ms), QTimeZone::utc());
}

}  // namespace

const json::Value& raw(const json::Value& obj, Keys keys) {
    for (const char* k : keys) {
        const json::Value& v = obj[k];
        if (!v.isNull()) return v;
    }
    return chatNullValue();
}

std::optional<QString> textOf(const json::Value& v) {
    if (!v.isString()) return std::nullopt;
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

std::optional<QString> stringOrNull(const json::Value& obj, Keys keys) {
    for (const char* k : keys)
        if (auto t = textOf(obj[k])) return t;
    return std::nullopt;
}

QString string(const json::Value& obj, Keys keys) { return stringOrNull(obj, keys).value_or(QString()); }

bool boolean(const json::Value& obj, Keys keys) {
    for (const char* k : keys) {
        const json::Value& v = obj[k];
        if (v.isBool()) return v.toBool();
        if (v.isNumber()) return v.toDouble().value_or(0) != 0;
        if (v.isString()) {
            const QString t = v.toString().trimmed().toLower();
            if (t == u"true" || t == u"1" || t == u"yes") return true;
            if (t == u"false" || t == u"0" || t == u"no") return false;
        }
    }
    return false;
}

std::optional<qint64> intOf(const json::Value& v) {
    if (v.isNumber()) {
        if (auto i = v.toInt64()) return *i;
        return truncateFiniteNumber(v.toDouble().value_or(std::numeric_limits<double>::quiet_NaN()));
    }
    if (v.isString()) return parseChatIntText(v.toString().trimmed());
    return std::nullopt;
}

std::optional<qint64> intOrNull(const json::Value& obj, Keys keys) {
    for (const char* k : keys)
        if (auto i = intOf(obj[k])) return i;
    return std::nullopt;
}

qint64 integer(const json::Value& obj, Keys keys) { return intOrNull(obj, keys).value_or(0); }

qint64 nonNegativeInt(const json::Value& obj, Keys keys) { return std::max<qint64>(0, integer(obj, keys)); }

std::optional<QDateTime> parseIsoDateTime(const QString& input) {
    // Date, optional time with "T" or a space, optional fraction (any length) and zone.
    static const QRegularExpression re(QStringLiteral(
        "^([+-]?\\d{4,6})-(\\d{2})-(\\d{2})(?:[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d+))?)?)?\\s*(Z|z|[+-]\\d{2}(?::?\\d{2})?)?$"));
    const QRegularExpressionMatch m = re.match(input);
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid()) return std::nullopt;
    int ms = 0;
    if (m.hasCaptured(7) && !m.capturedView(7).isEmpty()) ms = m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    if (!time.isValid()) return std::nullopt;
    const QString zone = m.captured(8);
    if (zone.isEmpty()) return QDateTime(date, time);  // local time
    QDateTime utc(date, time, QTimeZone::utc());
    if (zone.compare(QLatin1String("Z"), Qt::CaseInsensitive) != 0) {
        const QString digits = QString(zone).remove(QLatin1Char(':'));
        const int hours = digits.mid(1, 2).toInt();
        const int minutes = digits.size() > 3 ? digits.mid(3, 2).toInt() : 0;
        const int offset = (hours * 60 + minutes) * 60 * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
        utc = utc.addSecs(-offset);
    }
    return utc;
}

std::optional<QDateTime> dateTimeOf(const json::Value& v) {
    if (v.isString()) return parseIsoDateTime(v.toString().trimmed());
    if (v.isNumber()) {
        if (auto i = v.toInt64()) return chatFromEpochNumber(double(*i));
        return chatFromEpochNumber(v.toDouble().value_or(std::numeric_limits<double>::quiet_NaN()));
    }
    return std::nullopt;
}

std::optional<QDateTime> dateTime(const json::Value& obj, Keys keys) {
    for (const char* k : keys) {
        const json::Value& v = obj[k];
        if (v.isNumber()) return dateTimeOf(v);  // the first number decides
        if (auto t = dateTimeOf(v)) return t;
    }
    return std::nullopt;
}

json::Array extractList(const json::Value& value) {
    if (value.isArray()) return value.toArray();
    if (value.isObject()) {
        for (const char* k : {"conversations", "items", "results", "data"}) {
            const json::Value& v = value[k];
            if (v.isArray()) return v.toArray();
        }
    }
    return {};
}

json::Value isoOrNull(const std::optional<QDateTime>& t) {
    if (!t || !t->isValid()) return nullptr;
    return t->toString(Qt::ISODateWithMs);
}

json::Value textOrNull(const std::optional<QString>& s) { return s ? json::Value(*s) : json::Value(nullptr); }

const json::Value& bodyOf(const json::Value& envelope) {
    const json::Value& d = envelope["data"];
    return d.isNull() ? envelope : d;
}

const json::Value& objectBodyOf(const json::Value& envelope) {
    const json::Value& d = envelope["data"];
    return d.isObject() ? d : envelope;
}

const json::Object& objectOrEmpty(const json::Value& v) {
    static const json::Object empty;
    return v.isObject() ? v.toObject() : empty;
}

}  // namespace chatread
