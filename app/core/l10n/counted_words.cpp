/*
 * Joins a number with the noun form its plural category asks for. The overloads all lead to the
 * one that takes CountedForms and a language flag: a CountedNoun is first swapped for its table,
 * and the overloads without a flag ask RuntimeLocalizations on each call, so a text already built
 * does not follow a later language change.
 */
#include "app/core/l10n/counted_words.h"

#include "app/core/l10n/plural_rules.h"
#include "app/core/l10n/runtime_localizations.h"

namespace {
// The initialisers are positional and must follow the field order of CountedForms. The tables are
// static, so the returned reference stays valid.
const CountedForms& countedForms(CountedNoun noun) {
    static const CountedForms day{u"يوم", u"يومان", u"أيام", u"يومًا", u"يوم", "day", "days"};
    static const CountedForms hour{u"ساعة", u"ساعتان", u"ساعات", u"ساعة", u"ساعة", "hour", "hours"};
    static const CountedForms minute{u"دقيقة", u"دقيقتان", u"دقائق", u"دقيقة", u"دقيقة", "minute", "minutes"};
    static const CountedForms week{u"أسبوع", u"أسبوعان", u"أسابيع", u"أسبوعًا", u"أسبوع", "week", "weeks"};
    static const CountedForms month{u"شهر", u"شهران", u"أشهر", u"شهرًا", u"شهر", "month", "months"};
    switch (noun) {
        case CountedNoun::day: return day;
        case CountedNoun::hour: return hour;
        case CountedNoun::minute: return minute;
        case CountedNoun::week: return week;
        case CountedNoun::month: return month;
    }
    // Reached only by a value outside the enumerators, which then reads as days.
    return day;
}

const char16_t* dualAfterPreposition(CountedNoun noun) {
    switch (noun) {
        case CountedNoun::day: return u"يومين";
        case CountedNoun::hour: return u"ساعتين";
        case CountedNoun::minute: return u"دقيقتين";
        case CountedNoun::week: return u"أسبوعين";
        case CountedNoun::month: return u"شهرين";
    }
    return u"يومين";
}
}  // namespace

QString countedWords(qint64 n, CountedNoun noun, bool english) { return countedWords(n, countedForms(noun), english); }

// Only the Arabic dual is handled here: 2 days give "يومين" without a digit, while in English they
// go on to countedWords and give "2 days".
QString countedWordsAfterPreposition(qint64 n, CountedNoun noun, bool english) {
    if (!english && pluralCategory(n, false) == PluralCategory::two) return QString::fromUtf16(dualAfterPreposition(noun));
    return countedWords(n, noun, english);
}

QString countedWords(qint64 n, const CountedForms& f, bool english) {
    const QString number = QString::number(n) + QLatin1Char(' ');
    // English returns before any Arabic form is read: 1 gives "1 day", 5 gives "5 days".
    if (english) return number + QString::fromLatin1(pluralCategory(n, true) == PluralCategory::one ? f.englishOne : f.englishMany);
    // The starting value keeps word valid should no case below match.
    const char16_t* word = f.hundred;
    // The dual is a number of its own: "يومان", never "2 يومان".
    if (pluralCategory(n, false) == PluralCategory::two) return QString::fromUtf16(f.two);
    switch (pluralCategory(n, false)) {
        case PluralCategory::one: word = f.one; break;
        case PluralCategory::two: word = f.two; break;
        case PluralCategory::zero:  // "0 أيام"
        case PluralCategory::few: word = f.few; break;
        case PluralCategory::many: word = f.many; break;
        case PluralCategory::other: word = f.hundred; break;
    }
    return number + QString::fromUtf16(word);
}

QString countedWords(qint64 n, CountedNoun noun) { return countedWords(n, noun, RuntimeLocalizations::isEnglish()); }

QString countedWords(qint64 n, const CountedForms& forms) { return countedWords(n, forms, RuntimeLocalizations::isEnglish()); }
