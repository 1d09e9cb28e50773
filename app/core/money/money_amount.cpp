/*
 * Converts amounts between text, JSON values and counts of minor units. The parsers built on
 * fromDigits check every character with allDigits first, and refused text comes back as an empty
 * optional. tryParseMinorUnits hands strings and JSON integers to parseDecimalInteger, and
 * plainMinorUnitsOf puts a stricter check in front of it. poundsToMinor stands apart: it cleans
 * and checks typed text itself and counts in 64 bits.
 */
#include "app/core/money/money_amount.h"

#include <algorithm>
#include <string>

#include "app/core/json/json_value.h"

namespace {

// QChar::isDigit would also accept other scripts' digits, for which subtracting '0' gives a wrong
// value.
bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Digits only (already checked). cpp_int's own string reader takes a leading "0" as
// octal and "0x" as hexadecimal, so it only ever sees digits without leading zeros;
// up to 18 digits are summed in 64 bits, which is the common case.
MinorUnits fromDigits(QStringView digits) {
    // Stops before the last digit, so "000" becomes "0" and not an empty text.
    qsizetype start = 0;
    while (start + 1 < digits.size() && digits.at(start) == QLatin1Char('0')) ++start;
    digits = digits.mid(start);
    if (digits.size() <= 18) {
        quint64 v = 0;
        for (QChar c : digits) v = v * 10 + (c.unicode() - '0');
        return MinorUnits(v);
    }
    std::string s;
    s.reserve(std::size_t(digits.size()));
    for (QChar c : digits) s.push_back(char(c.unicode()));
    return MinorUnits(s);
}

bool allDigits(QStringView s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!isAsciiDigit(c)) return false;
    return true;
}

// White space as a typed text may carry it: Unicode spaces plus the byte-order mark.
bool isBlank(QChar c) { return c.isSpace() || c.unicode() == 0xFEFF; }

}  // namespace

QString formatMinorUnits(const MinorUnits& amount) {
    const bool negative = amount.sign() < 0;
    // The sign comes off before padding; otherwise the zeros would land in front of the minus.
    std::string digits = negative ? MinorUnits(-amount).str() : amount.str();
    // Guarantees one whole digit before the two fraction digits: 5 becomes "005" and prints as
    // 0.05.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    const std::size_t wholeLen = digits.size() - 2;

    QString out;
    out.reserve(qsizetype(digits.size() + wholeLen / 3 + 2));
    if (negative) out.append(QLatin1Char('-'));
    for (std::size_t i = 0; i < wholeLen; ++i) {
        // A comma goes in when the whole digits left are a multiple of three: for "1234" that is
        // at i = 1, with three left.
        if (i > 0 && (wholeLen - i) % 3 == 0) out.append(QLatin1Char(','));
        out.append(QLatin1Char(digits[i]));
    }
    out.append(QLatin1Char('.'));
    out.append(QLatin1Char(digits[wholeLen]));
    out.append(QLatin1Char(digits[wholeLen + 1]));
    return out;
}

std::optional<MinorUnits> parseDecimalInteger(QStringView text) {
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+'))) {
        negative = text.front() == QLatin1Char('-');
        text = text.mid(1);
    }
    // Only one sign was taken off, so "-", "--5" and "+ 5" all fail here.
    if (!allDigits(text)) return std::nullopt;
    MinorUnits v = fromDigits(text);
    if (negative) v = -v;
    return v;
}

std::optional<MinorUnits> tryParseMinorUnits(const json::Value& value) {
    if (value.isString()) return parseDecimalInteger(value.toString());
    if (value.isNumber() && value.isInteger()) return parseDecimalInteger(QString::fromLatin1(value.numberText()));
    return std::nullopt;
}

std::optional<MinorUnits> plainMinorUnitsOf(const json::Value& value) {
    // Checked first because parseDecimalInteger trims, which would let " 5" through.
    if (value.isString() && value.toString().trimmed() != value.toString()) return std::nullopt;
    return tryParseMinorUnits(value);
}

// A grouping comma becomes a point too, so "1,234" turns into "1.234", which
// parseMajorToMinorUnits refuses for its three fraction digits.
QString normalizeAmountInput(QStringView text) {
    QString out;
    out.reserve(text.size());
    // Mapping works per UTF-16 unit: every mapped character is in the BMP and both
    // halves of a surrogate pair are copied unchanged, which keeps the code point.
    for (QChar c : text) {
        if (isBlank(c)) continue;
        const char16_t u = c.unicode();
        if (u >= 0x0660 && u <= 0x0669)
            out.append(QChar(char16_t(u'0' + (u - 0x0660))));
        else if (u >= 0x06F0 && u <= 0x06F9)
            out.append(QChar(char16_t(u'0' + (u - 0x06F0))));
        else if (u == 0x066B || u == u',')
            out.append(QLatin1Char('.'));
        else
            out.append(c);
    }
    return out;
}

std::optional<MinorUnits> parseMajorToMinorUnits(QStringView text) {
    text = text.trimmed();
    // Splits at the first point; a second one falls into the fraction and fails the digit check.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QStringView whole = dot < 0 ? text : text.left(dot);
    const QStringView fraction = dot < 0 ? QStringView() : text.mid(dot + 1);
    if (!allDigits(whole)) return std::nullopt;
    if (dot >= 0 && (fraction.size() < 1 || fraction.size() > 2 || !allDigits(fraction))) return std::nullopt;

    int cents = 0;
    // The first fraction digit counts tens: "12.5" adds 50 and "12.05" adds 5.
    if (fraction.size() >= 1) cents += (fraction.at(0).unicode() - '0') * 10;
    if (fraction.size() == 2) cents += fraction.at(1).unicode() - '0';
    MinorUnits v = fromDigits(whole);
    v *= 100;
    v += cents;
    return v;
}

std::pair<QString, QString> splitMoneyParts(const QString& formatted) {
    const qsizetype dot = formatted.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return {formatted, QString()};
    // The point stays with the second part, so joining both gives the input back.
    return {formatted.left(dot), formatted.mid(dot)};
}

std::optional<qint64> poundsToMinor(const QString& typed, int maxWholeDigits) {
    QString t = typed.trimmed();
    // Commas are dropped here, not read as a decimal point: "12,5" becomes "125", or 12500 minor
    // units.
    t.remove(QLatin1Char(','));
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    // Counts characters of any kind; the loop below refuses those that are not ASCII digits, a
    // second point included.
    const qsizetype whole = point < 0 ? t.size() : point;
    // Sixteen whole digits and two of piastres still fit a qint64.
    if (whole < 1 || whole > std::min(maxWholeDigits, 16)) return std::nullopt;
    const qsizetype fraction = point < 0 ? 0 : t.size() - point - 1;
    if (point >= 0 && (fraction < 1 || fraction > 2)) return std::nullopt;
    qint64 minor = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (i == point) continue;
        const char16_t u = t.at(i).unicode();
        if (u < '0' || u > '9') return std::nullopt;
        minor = minor * 10 + (u - '0');
    }
    // The digits were run together without the point, so the scale depends on the fraction's
    // length: "12.5" gives 125 * 10, "12" gives 12 * 100, and "12.55" is already 1255.
    return fraction == 1 ? minor * 10 : point < 0 ? minor * 100 : minor;
}
