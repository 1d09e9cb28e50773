#pragma once

#include <QString>
#include <QStringView>

#include <boost/multiprecision/cpp_int.hpp>

#include <optional>
#include <utility>

namespace json {
class Value;
}

// An amount of money: a signed count of minor units (100 piastres to the pound), of
// any size. Money never passes through floating point.
using MinorUnits = boost::multiprecision::cpp_int;

// "1,234.56" / "-0.01": ASCII digits, "," between thousands, two fraction digits, in
// both languages.
QString formatMinorUnits(const MinorUnits& amount);

// A signed whole number in ASCII decimal digits (optional "+" or "-", surrounding
// blanks allowed). Hexadecimal, octal-looking or other digit forms are refused.
std::optional<MinorUnits> parseDecimalInteger(QStringView text);

// An amount from a reply: an integer text or a JSON integer; nothing for a real
// number (12.5 or 12.0), a boolean, null or any other text.
std::optional<MinorUnits> tryParseMinorUnits(const json::Value& value);
// The same without blanks around a text: only an optional sign and digits.
std::optional<MinorUnits> plainMinorUnitsOf(const json::Value& value);

// Typed text made readable by parseMajorToMinorUnits: blanks removed, Arabic-Indic and
// Extended Arabic-Indic digits to ASCII, the Arabic decimal separator and "," to ".".
QString normalizeAmountInput(QStringView text);

// "12.5" -> 1250. A whole number, optionally "." and one or two digits; anything
// else (a sign, grouping, "0.004", ".5", "5.") gives nothing: an amount that is not a
// whole number of minor units is refused, never rounded.
std::optional<MinorUnits> parseMajorToMinorUnits(QStringView text);

// Typed pounds -> piastres, as the workspaces' amount fields read them: trimmed, every ","
// removed, then 1..maxWholeDigits ASCII digits and optionally "." with one or two digits
// ("12.5" -> 1250, "0" -> 0); anything else gives nothing. Never fails.
std::optional<qint64> poundsToMinor(const QString& typed, int maxWholeDigits = 12);

// "1,234.56" -> ("1,234", ".56"); a text without "." -> (text, "").
std::pair<QString, QString> splitMoneyParts(const QString& formatted);
