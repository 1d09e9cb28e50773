/*
 * Sorts a number into its plural category by a chain of early returns, in which the exact values
 * come before the remainder tests.
 */
#include "app/core/l10n/plural_rules.h"

PluralCategory pluralCategory(qint64 n, int fractionDigits, bool english) {
    if (fractionDigits > 0) return PluralCategory::other;
    if (english) return n == 1 ? PluralCategory::one : PluralCategory::other;
    if (n < 0) n = -n;
    if (n == 0) return PluralCategory::zero;
    if (n == 1) return PluralCategory::one;
    if (n == 2) return PluralCategory::two;
    // 103 leaves 3 (few) and 111 leaves 11 (many), while 100 to 102 leave 0 to 2 and fall through
    // to other.
    const qint64 r = n % 100;
    if (r >= 3 && r <= 10) return PluralCategory::few;
    if (r >= 11 && r <= 99) return PluralCategory::many;
    return PluralCategory::other;
}
