#include "app/core/contracts/contract_read.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <limits>

namespace {

// Decimal digits with an optional sign into 64 bits; nothing on overflow.
std::optional<qint64> digitsToInt64(QStringView digits, bool negative) {
    // Accumulate as a negative number: its range is one larger.
    qint64 acc = 0;
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    for (QChar c : digits) {
        const int d = c.unicode() - u'0';
        if (acc < kMin / 10) return std::nullopt;
        acc *= 10;
        if (acc < kMin + d) return std::nullopt;
        acc -= d;
    }
    if (negative) return acc;
    if (acc == kMin) return std::nullopt;
    return -acc;
}

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

std::optional<qint64> parseIntegerText(QStringView text) {
    QStringView t = text.trimmed();
    bool negative = false;
    if (!t.isEmpty() && (t.front() == u'+' || t.front() == u'-')) {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    if (t.isEmpty()) return std::nullopt;
    for (QChar c : t)
        if (!isAsciiDigit(c)) return std::nullopt;
    return digitsToInt64(t, negative);
}

// Exponents are saturated here: far beyond any text's length, and far from the ends
// of 64 bits, so adding a digit count to one cannot overflow.
constexpr qint64 kExponentCap = qint64(1) << 53;

// Truncates a JSON real ("12.9", "-1.5e3") toward zero on its decimal digits, so no
// precision is lost on the way through a double.
std::optional<qint64> truncateRealText(const QByteArray& text) {
    const QString s = QString::fromLatin1(text);
    QStringView t(s);
    bool negative = false;
    if (!t.isEmpty() && t.front() == u'-') {
        negative = true;
        t = t.mid(1);
    }
    qsizetype e = t.indexOf(u'e', 0, Qt::CaseInsensitive);
    QStringView mantissa = e < 0 ? t : t.left(e);
    qint64 exponent = 0;
    if (e >= 0) {
        QStringView ex = t.mid(e + 1);
        bool expNegative = false;
        if (!ex.isEmpty() && (ex.front() == u'+' || ex.front() == u'-')) {
            expNegative = ex.front() == u'-';
            ex = ex.mid(1);
        }
        if (ex.isEmpty()) return std::nullopt;
        for (QChar c : ex) {
            if (!isAsciiDigit(c)) return std::nullopt;
            exponent = std::min<qint64>(exponent * 10 + (c.unicode() - u'0'), kExponentCap);
        }
        if (expNegative) exponent = -exponent;
    }
    const qsizetype dot = mantissa.indexOf(u'.');
    const QStringView whole = dot < 0 ? mantissa : mantissa.left(dot);
    const QStringView fraction = dot < 0 ? QStringView() : mantissa.mid(dot + 1);
    QString digits = whole.toString() + fraction.toString();
    if (digits.isEmpty()) return std::nullopt;
    for (QChar c : digits)
        if (!isAsciiDigit(c)) return std::nullopt;

    if (std::all_of(digits.begin(), digits.end(), [](QChar c) { return c == u'0'; })) return 0;
    const qint64 point = qint64(whole.size()) + exponent;  // digits before the decimal point
    if (point <= 0) return 0;
    qsizetype lead = 0;
    while (lead < digits.size() && lead < point && digits[lead] == u'0') ++lead;
    if (point - lead > 19) return std::nullopt;  // more than 64 bits can hold
    QString intDigits = digits.left(qsizetype(std::min<qint64>(point, digits.size()))).mid(lead);
    if (point > digits.size()) intDigits.append(QString(qsizetype(point - digits.size()), u'0'));
    if (intDigits.isEmpty()) return 0;
    return digitsToInt64(intDigits, negative);
}

// [+-] then digits with an optional point, or a point and digits; an optional exponent.
bool isDecimalRealText(QStringView t) {
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
    qsizetype digits = 0;
    while (i < n && isAsciiDigit(t[i])) ++i, ++digits;
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && isAsciiDigit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
        qsizetype expDigits = 0;
        while (i < n && isAsciiDigit(t[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == n;
}

// True when a decimal real text that a double cannot hold is tiny rather than huge.
bool isUnderflow(std::string_view t) {
    const auto e = t.find_first_of("eE");
    qint64 exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view ex = t.substr(e + 1);
        bool negativeExp = false;
        if (!ex.empty() && (ex.front() == '+' || ex.front() == '-')) {
            negativeExp = ex.front() == '-';
            ex.remove_prefix(1);
        }
        for (char c : ex) {
            if (c < '0' || c > '9') break;
            exponent = std::min<qint64>(exponent * 10 + (c - '0'), kExponentCap);
        }
        if (negativeExp) exponent = -exponent;
    }
    const std::string_view mantissa = t.substr(0, e);
    // Position of the first significant digit relative to the decimal point.
    qint64 magnitude = 0;
    bool afterPoint = false, seen = false;
    for (char c : mantissa) {
        if (c == '.') { afterPoint = true; continue; }
        if (c < '0' || c > '9') continue;
        if (!seen && c == '0') { if (afterPoint) --magnitude; continue; }
        seen = true;
        if (!afterPoint) ++magnitude;
    }
    if (!seen) return true;  // zero, whatever the exponent
    return magnitude + exponent <= 0;
}

// A decimal real text into a finite double (locale-independent); an underflow is 0.
std::optional<double> finiteReal(std::string_view t) {
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    double d = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), d);
    if (r.ec == std::errc::result_out_of_range) {
        if (!isUnderflow(t)) return std::nullopt;
        d = 0.0;
    } else if (r.ec != std::errc() || r.ptr != t.data() + t.size()) {
        return std::nullopt;
    }
    if (!std::isfinite(d)) return std::nullopt;
    return negative ? -d : d;
}

// Date, then an optional time after "T" or a blank, then an optional "Z" or offset.
const QRegularExpression& isoPattern() {
    static const QRegularExpression re(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    return re;
}

// The fields of an ISO text, as the pattern above captures them.
struct IsoFields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    bool zoned = false;    // "Z" or an offset
    int offsetHours = 0, offsetMinutes = 0;
    bool negativeOffset = false;
};

std::optional<QDateTime> fromIsoFields(const IsoFields& f) {
    const QDate date(f.year, f.month, f.day);
    if (!date.isValid()) return std::nullopt;
    const QTime time(f.hour, f.minute, f.second, f.msec);
    if (!time.isValid()) return std::nullopt;
    if (!f.zoned) return QDateTime(date, time, Qt::LocalTime);
    if (f.offsetMinutes > 59) return std::nullopt;
    const int offsetSeconds = (f.offsetHours * 3600 + f.offsetMinutes * 60) * (f.negativeOffset ? -1 : 1);
    QDateTime utc(date, time, Qt::UTC);
    if (offsetSeconds == 0) return utc;  // "Z", the common case
    return utc.addSecs(-offsetSeconds);
}

// The common form, "2024-03-05T10:20:30.250+02:00" ("T" or a blank, fraction, "Z" and
// offset optional), read without the pattern; false sends any other text to the pattern,
// which reads this form the same way.
bool readCommonIso(QStringView t, IsoFields& f) {
    const qsizetype n = t.size();
    auto digits = [&](qsizetype at, int count, int& out) {
        if (at + count > n) return false;
        int v = 0;
        for (int i = 0; i < count; ++i) {
            const char16_t c = t[at + i].unicode();
            if (c < u'0' || c > u'9') return false;
            v = v * 10 + (c - u'0');
        }
        out = v;
        return true;
    };
    if (n < 10 || !digits(0, 4, f.year) || t[4] != u'-' || !digits(5, 2, f.month) || t[7] != u'-' ||
        !digits(8, 2, f.day))
        return false;
    if (n == 10) return true;
    if ((t[10] != u'T' && t[10] != u' ') || n < 19 || !digits(11, 2, f.hour) || t[13] != u':' ||
        !digits(14, 2, f.minute) || t[16] != u':' || !digits(17, 2, f.second))
        return false;
    qsizetype i = 19;
    if (i < n && (t[i] == u'.' || t[i] == u',')) {
        const qsizetype start = ++i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9') ++i;
        if (i == start) return false;
        int ms = 0;
        for (qsizetype k = 0; k < 3; ++k) ms = ms * 10 + (start + k < i ? t[start + k].unicode() - u'0' : 0);
        f.msec = ms;
    }
    if (i == n) return true;
    f.zoned = true;
    if ((t[i] == u'Z' || t[i] == u'z') && i + 1 == n) return true;
    if ((t[i] == u'+' || t[i] == u'-') && i + 6 == n && digits(i + 1, 2, f.offsetHours) && t[i + 3] == u':' &&
        digits(i + 4, 2, f.offsetMinutes)) {
        f.negativeOffset = t[i] == u'-';
        return true;
    }
    return false;
}

std::optional<QDateTime> parseIso(QStringView text) {
    IsoFields f;
    if (readCommonIso(text, f)) return fromIsoFields(f);
    f = IsoFields();
    const QRegularExpressionMatch m = isoPattern().match(text);
    if (!m.hasMatch()) return std::nullopt;
    auto num = [&](int group) { return m.capturedView(group).toInt(); };
    f.year = num(1);
    f.month = num(2);
    f.day = num(3);
    if (m.hasCaptured(7)) f.msec = m.capturedView(7).left(3).toString().leftJustified(3, u'0').toInt();
    f.hour = m.hasCaptured(4) ? num(4) : 0;
    f.minute = m.hasCaptured(5) ? num(5) : 0;
    f.second = m.hasCaptured(6) ? num(6) : 0;
    f.zoned = m.hasCaptured(8);
    if (m.hasCaptured(9)) {
        f.offsetHours = num(10);
        f.offsetMinutes = m.hasCaptured(11) ? num(11) : 0;
        f.negativeOffset = m.capturedView(9) == u"-";
    }
    return fromIsoFields(f);
}

}  // namespace

std::optional<QString> ContractRead::strOrNull(const json::Object& json, QStringView key) { return strOrNullOf(json.value(key)); }

std::optional<QString> ContractRead::strOrNullOf(const json::Value& v) {
    switch (v.type()) {
    case json::Value::Type::String: return v.toString();
    case json::Value::Type::Number: return QString::fromLatin1(v.numberText());
    case json::Value::Type::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return std::nullopt;
    }
}

QString ContractRead::str(const json::Object& json, QStringView key) { return strOrNull(json, key).value_or(QString()); }

std::optional<qint64> ContractRead::intOrNull(const json::Object& json, QStringView key) { return intOrNullOf(json.value(key)); }

std::optional<qint64> ContractRead::intOrNullOf(const json::Value& v) {
    if (v.isNumber()) return v.isInteger() ? v.toInt64() : truncateRealText(v.numberText());
    if (v.isString()) return parseIntegerText(v.toString());
    return std::nullopt;
}

std::optional<QString> ContractRead::trimmedOf(const json::Value& v) {
    if (!v.isString()) return std::nullopt;
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

std::optional<QString> ContractRead::firstTrimmedOf(const json::Value& obj, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (std::optional<QString> t = trimmedOf(obj[k])) return t;
    return std::nullopt;
}

std::optional<QString> ContractRead::firstTrimmedOf(const json::Object& obj, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (const json::Value* v = obj.find(k))
            if (std::optional<QString> t = trimmedOf(*v)) return t;
    return std::nullopt;
}

QStringList ContractRead::trimmedTextsOf(const json::Value& v) {
    QStringList out;
    if (!v.isArray()) return out;
    for (const json::Value& e : v.toArray())
        if (std::optional<QString> t = trimmedOf(e)) out.append(*t);
    return out;
}

QString ContractRead::anyTextOf(const json::Value& v, const QString& fallback) {
    if (v.isNull()) return fallback;
    if (v.isArray() || v.isObject()) return QString::fromUtf8(json::serialize(v));
    return strOrNullOf(v).value_or(fallback);
}

std::vector<json::Object> ContractRead::objectsOf(const json::Value& v) {
    std::vector<json::Object> out;
    if (!v.isArray()) return out;
    out.reserve(v.toArray().size());
    for (const json::Value& e : v.toArray())
        if (e.isObject()) out.push_back(e.toObject());
    return out;
}

std::optional<QString> ContractRead::textOnlyOf(const json::Value& v) {
    if (!v.isString()) return std::nullopt;
    return v.toString();
}

std::optional<QString> ContractRead::filledTextOf(const json::Value& v) {
    if (!v.isString() || v.toString().isEmpty()) return std::nullopt;
    return v.toString();
}

std::optional<QString> ContractRead::trimmedTextOf(const json::Value& v) {
    if (v.isNull()) return std::nullopt;
    const QString t = anyTextOf(v).trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

std::optional<QDateTime> ContractRead::localDateTimeOf(const json::Value& v) {
    if (!v.isString()) return std::nullopt;
    const QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (!t.isValid()) return std::nullopt;
    return t.toLocalTime();
}

std::optional<QDate> ContractRead::calendarDayOf(const json::Value& v) {
    if (!v.isString() || v.toString().size() != 10) return std::nullopt;
    const QStringList parts = v.toString().split(QLatin1Char('-'));
    if (parts.size() != 3) return std::nullopt;
    bool okY = false, okM = false, okD = false;
    const int y = parts[0].toInt(&okY, 10);
    const int m = parts[1].toInt(&okM, 10);
    const int d = parts[2].toInt(&okD, 10);
    if (!okY || !okM || !okD) return std::nullopt;
    const QDate date = QDate(y, 1, 1).addMonths(m - 1).addDays(d - 1);
    if (!date.isValid()) return std::nullopt;
    return date;
}

std::optional<qint64> ContractRead::integerDigitsOf(const json::Value& v) {
    const QString text = strOf(v);
    if (text.isEmpty() || text.trimmed() != text) return std::nullopt;
    return parseIntegerText(text);
}

std::optional<qint64> ContractRead::clampedWholeOf(const json::Value& v) {
    if (!v.isNumber()) return std::nullopt;
    if (auto exact = v.toInt64()) return exact;
    const double d = v.toDouble().value_or(0);
    if (!std::isfinite(d)) return std::nullopt;
    const double t = std::trunc(d);
    if (t >= 9.2e18) return std::numeric_limits<qint64>::max();
    if (t <= -9.2e18) return std::numeric_limits<qint64>::min();
    return qint64(t);
}

qint64 ContractRead::wholeOrTextOf(const json::Value& v) {
    if (v.isNumber()) return wholeOf(v).value_or(0);
    bool ok = false;
    const qint64 n = anyTextOf(v).toLongLong(&ok, 10);
    return ok ? n : 0;
}

double ContractRead::realOrTextOf(const json::Value& v) {
    if (v.isNumber()) return v.toDouble().value_or(0.0);
    bool ok = false;
    const double n = anyTextOf(v).toDouble(&ok);
    return ok && std::isfinite(n) ? n : 0.0;
}

QString ContractRead::datePartOf(const QString& text) {
    const qsizetype t = text.indexOf(u'T');
    return t < 0 ? text : text.left(t);
}

const json::Array& ContractRead::listIn(const json::Value& v, std::initializer_list<const char*> keys) {
    static const json::Array empty;
    if (v.isArray()) return v.toArray();
    if (!v.isObject()) return empty;
    for (const char* k : keys)
        if (const json::Value* list = v.toObject().find(k); list && list->isArray()) return list->toArray();
    return empty;
}

std::vector<json::Object> ContractRead::rowsOf(const json::Value& v, std::initializer_list<const char*> keys) {
    const json::Array& list = listIn(v, keys);
    std::vector<json::Object> out;
    out.reserve(list.size());
    for (const json::Value& e : list)
        if (e.isObject()) out.push_back(e.toObject());
    return out;
}

const json::Value& ContractRead::innermostOf(const json::Value& v, std::initializer_list<const char*> keys) {
    const json::Value* at = &v;
    for (const char* k : keys) {
        if (!at->isObject()) continue;
        const json::Value* inner = at->toObject().find(k);
        if (inner && !inner->isNull()) at = inner;
    }
    return *at;
}

const json::Object& ContractRead::dataObjectOf(const json::Value& body) {
    const json::Value& data = body.isObject() ? body.toObject().value(u"data") : body;
    const json::Value& taken = (body.isObject() && !data.isNull()) ? data : body;
    return objectOrEmptyOf(taken);
}

const json::Object& ContractRead::objectOrEmptyOf(const json::Value& v) {
    static const json::Object empty;
    return v.isObject() ? v.toObject() : empty;
}

const json::Value& ContractRead::objectDataOf(const json::Value& body) {
    const json::Value& data = body["data"];
    return data.isObject() ? data : body;
}

namespace {

// The widest instant a reply's date-time may name: 8.64e15 ms either side of the epoch.
constexpr qint64 kMaxEpochMs = 8'640'000'000'000'000LL;

// A real cut toward zero and held to 64 bits; nothing when it is not finite.
std::optional<qint64> heldReal(double d) {
    if (!std::isfinite(d)) return std::nullopt;
    const double t = std::trunc(d);
    // 2^63 is exact as a double; below it every truncated double converts without loss.
    constexpr double kTwo63 = 9223372036854775808.0;
    if (t >= kTwo63) return std::numeric_limits<qint64>::max();
    if (t <= -kTwo63) return std::numeric_limits<qint64>::min();
    return qint64(t);
}

std::optional<qint64> heldWholeText(const QString& text, bool& refused) {
    if (const std::optional<qint64> n = ContractRead::integerTextOf(text)) return n;
    // A decimal, or an integer too long for 64 bits, read as a real.
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok) {
        const QString lower = text.toLower();
        if (lower == u"nan" || lower == u"infinity" || lower == u"-infinity") refused = true;
        return std::nullopt;
    }
    const std::optional<qint64> n = heldReal(d);
    if (!n) refused = true;
    return n;
}

}  // namespace

const json::Value& ContractRead::firstOf(const json::Value& obj, std::initializer_list<const char*> keys) {
    static const json::Value none;
    for (const char* k : keys) {
        const json::Value& v = obj[k];
        if (!v.isNull()) return v;
    }
    return none;
}

const json::Value& ContractRead::firstOf(const json::Object& obj, std::initializer_list<const char*> keys) {
    static const json::Value none;
    for (const char* k : keys)
        if (const json::Value* v = obj.find(k); v && !v->isNull()) return *v;
    return none;
}

std::optional<bool> ContractRead::decidedOf(const json::Value& v) {
    if (v.isBool()) return v.toBool();
    if (v.isNumber()) return v.toDouble().value_or(0) != 0;
    if (v.isString()) {
        const QString t = v.toString().trimmed().toLower();
        if (t == u"true" || t == u"1" || t == u"yes") return true;
        if (t == u"false" || t == u"0" || t == u"no") return false;
    }
    return std::nullopt;
}

std::optional<qint64> ContractRead::heldWholeOf(const json::Value& v, bool& refused) {
    if (v.isNumber()) {
        if (auto i = v.toInt64()) return *i;
        const std::optional<qint64> n = heldReal(v.toDouble().value_or(std::numeric_limits<double>::quiet_NaN()));
        if (!n) refused = true;
        return n;
    }
    if (v.isString()) return heldWholeText(v.toString().trimmed(), refused);
    return std::nullopt;
}

std::optional<qint64> ContractRead::integerTextOf(QStringView input) {
    static const QRegularExpression intRe(QStringLiteral("^([+-]?)(?:0[xX]([0-9a-fA-F]+)|([0-9]+))$"));
    const QRegularExpressionMatch m = intRe.match(input.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const bool negative = m.capturedView(1) == u"-";
    if (m.capturedView(2).isEmpty()) return digitsToInt64(m.capturedView(3), negative);
    bool ok = false;
    const qint64 v = m.captured(2).toLongLong(&ok, 16);
    if (!ok) return std::nullopt;
    return negative ? -v : v;
}

namespace {

// The form this program and most servers write ("2024-03-05T10:20:30.250Z", with or without
// the milliseconds), read without the pattern below: it is most of every cached message's
// reading. False when the text is in any other form, which the pattern then reads.
bool canonicalUtcInstant(const QString& s, std::optional<QDateTime>& out) {
    const qsizetype n = s.size();
    if ((n != 20 && n != 24) || s[n - 1] != u'Z' || s[4] != u'-' || s[7] != u'-' || s[10] != u'T' || s[13] != u':' ||
        s[16] != u':' || (n == 24 && s[19] != u'.'))
        return false;
    const auto digits = [&](qsizetype from, qsizetype count, int& value) {
        value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9') return false;
            value = value * 10 + int(c - u'0');
        }
        return true;
    };
    int y, mo, d, h, mi, sec, ms = 0;
    if (!digits(0, 4, y) || !digits(5, 2, mo) || !digits(8, 2, d) || !digits(11, 2, h) || !digits(14, 2, mi) ||
        !digits(17, 2, sec) || (n == 24 && !digits(20, 3, ms)))
        return false;
    const QDate date(y, mo, d);
    const QTime time(h, mi, sec, ms);
    if (!date.isValid() || !time.isValid()) out = std::nullopt;
    else out = QDateTime(date, time, QTimeZone::utc());
    return true;
}

}  // namespace

std::optional<QDateTime> ContractRead::isoInstantOf(const QString& input) {
    if (std::optional<QDateTime> fast; canonicalUtcInstant(input, fast)) return fast;
    static const QRegularExpression re(QStringLiteral(
        "^([+-]?\\d{4,6})-(\\d{2})-(\\d{2})(?:[T ](\\d{2}):?(\\d{2})(?::?(\\d{2})(?:[.,](\\d+))?)?)?\\s*(Z|z|[+-]\\d{2}(?::?\\d{2})?)?$"));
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

std::optional<QDateTime> ContractRead::instantOf(const json::Value& v, bool& refused) {
    if (v.isString()) return isoInstantOf(v.toString().trimmed());
    if (!v.isNumber()) return std::nullopt;
    const double d = v.toInt64() ? double(*v.toInt64()) : v.toDouble().value_or(std::numeric_limits<double>::quiet_NaN());
    if (!std::isfinite(d)) {
        refused = true;
        return std::nullopt;
    }
    const double t = std::trunc(d);
    const double ms = t <= 1e12 ? t * 1000.0 : t;
    if (std::fabs(ms) > double(kMaxEpochMs)) {
        refused = true;
        return std::nullopt;
    }
    return QDateTime::fromMSecsSinceEpoch(qint64(ms), QTimeZone::utc());
}

std::optional<qint64> ContractRead::wholeOf(const json::Value& v) {
    if (!v.isNumber()) return std::nullopt;
    return v.isInteger() ? v.toInt64() : truncateRealText(v.numberText());
}

qint64 ContractRead::integer(const json::Object& json, QStringView key) { return intOrNull(json, key).value_or(0); }

std::optional<bool> ContractRead::boolOrNull(const json::Object& json, QStringView key) { return boolOrNullOf(json.value(key)); }

std::optional<bool> ContractRead::boolOrNullOf(const json::Value& v) {
    if (v.isBool()) return v.toBool();
    if (v.isString()) {
        if (v.toString() == u"true") return true;
        if (v.toString() == u"false") return false;
    }
    return std::nullopt;
}

bool ContractRead::boolean(const json::Object& json, QStringView key) { return boolOrNull(json, key).value_or(false); }

std::optional<double> ContractRead::numberOrNull(const json::Object& json, QStringView key) {
    const json::Value& v = json.value(key);
    if (v.isNumber()) {
        const QByteArray t = v.numberText();
        return finiteReal(std::string_view(t.constData(), size_t(t.size())));
    }
    if (v.isString()) {
        const QStringView t = QStringView(v.toString()).trimmed();
        if (!isDecimalRealText(t)) return std::nullopt;
        const QByteArray latin1 = t.toLatin1();
        return finiteReal(std::string_view(latin1.constData(), size_t(latin1.size())));
    }
    return std::nullopt;
}

std::optional<QDateTime> ContractRead::dateTime(const json::Object& json, QStringView key) { return dateTimeOf(json.value(key)); }

std::optional<QDateTime> ContractRead::dateTimeOf(const json::Value& v) {
    if (!v.isString()) return std::nullopt;
    return parseIso(v.toString());
}

QStringList ContractRead::strings(const json::Object& json, QStringView key) { return stringsOf(json.value(key)); }

QStringList ContractRead::stringsOf(const json::Value& v) {
    QStringList out;
    if (!v.isArray()) return out;
    out.reserve(qsizetype(v.toArray().size()));
    for (const json::Value& e : v.toArray()) {
        switch (e.type()) {
        case json::Value::Type::Null: break;
        case json::Value::Type::String: out << e.toString(); break;
        case json::Value::Type::Number: out << QString::fromLatin1(e.numberText()); break;
        case json::Value::Type::Bool: out << (e.toBool() ? QStringLiteral("true") : QStringLiteral("false")); break;
        // A nested list or object becomes its JSON text.
        default: out << QString::fromUtf8(json::serialize(e)); break;
        }
    }
    return out;
}

std::optional<json::Object> ContractRead::map(const json::Object& json) {
    const json::Value& v = json.value(u"amendment_proposed_changes");
    if (!v.isObject()) return std::nullopt;
    return v.toObject();
}

json::Array ContractRead::raws(const json::Object& json) {
    const json::Value& v = json.value(u"attachments");
    if (!v.isArray()) return {};
    return v.toArray();
}
