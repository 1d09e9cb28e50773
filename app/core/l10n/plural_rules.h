#pragma once

#include <QString>

// The CLDR plural categories of a number shown with `fractionDigits` digits after the point
// (the "v" operand: "1.0" is not "one" in English). Arabic: zero, one, two, few (n % 100 in
// 3..10), many (n % 100 in 11..99), other (fractions, 100, 101, ...); English: one for a
// plain 1, other for the rest.
enum class PluralCategory { zero, one, two, few, many, other };

PluralCategory pluralCategory(qint64 n, int fractionDigits, bool english);
inline PluralCategory pluralCategory(qint64 n, bool english) { return pluralCategory(n, 0, english); }
