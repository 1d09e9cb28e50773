/*
 * Resolves a locale name to one of two text tables and renders their month names and day
 * countdowns. lookupAppLocalizations cuts the name down to its language part and returns a shared
 * object that lives until the program's static destruction, so callers may keep the reference.
 * Both tables find month names through one key parser, whose 0 for a bad key lands on an empty
 * first entry.
 */
#include "app/core/l10n/app_localizations.h"
#include "app/core/l10n/counted_words.h"

#include <QStringList>

#include <array>
#include <stdexcept>

namespace {
// Index 1..12 from "m1".."m12"; 0 for anything else.
int monthIndex(QStringView key) {
    // The length is tested first: it makes front() and at(1) valid and leaves at most two digits,
    // so n stays below 100.
    if (key.size() < 2 || key.size() > 3 || key.front() != QLatin1Char('m')) return 0;
    int n = 0;
    for (QChar c : key.mid(1)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
        n = n * 10 + (c.unicode() - '0');
    }
    // "m01" is not a key.
    if (key.at(1) == QLatin1Char('0')) return 0;
    // "m12" gives 1, then 1 * 10 + 2 = 12; "m13" passes the digit test and is turned down here.
    return n >= 1 && n <= 12 ? n : 0;
}
}  // namespace

namespace AppLanguage {

const QStringList& codes() {
    static const QStringList list{QStringLiteral("ar"), QStringLiteral("en")};
    return list;
}

// Compares exactly, so "EN" and "en_US" are not supported; pass a full locale name through
// languageOf first.
bool isSupported(QStringView code) { return code == QLatin1String(kArabic) || code == QLatin1String(kEnglish); }

QString nativeName(QStringView code) {
    return code == QLatin1String(kEnglish) ? QStringLiteral("English") : QStringLiteral("العربية");
}

QString languageOf(QStringView locale) {
    // Without a separator end reaches the size and the whole name is kept; an empty name gives "".
    qsizetype end = 0;
    while (end < locale.size() && locale.at(end) != QLatin1Char('_') && locale.at(end) != QLatin1Char('-')) ++end;
    return locale.left(end).toString().toLower();
}

}  // namespace AppLanguage

QString AppLocalizationsAr::tradeCountdownDays(int days, const QString& clock) const {
    // The fixed false keeps the words Arabic whatever the runtime language is; two days show the
    // dual without a digit.
    return countedWords(days, CountedNoun::day, false) + QStringLiteral(" · ") + clock;
}

QString AppLocalizationsAr::chatMonthName(QStringView key) const {
    // Entry 0 must stay empty and January at 1, because monthIndex is used as the index unchecked.
    static const std::array<QString, 13> names{
        QString(),           QStringLiteral("يناير"), QStringLiteral("فبراير"), QStringLiteral("مارس"),
        QStringLiteral("أبريل"), QStringLiteral("مايو"),  QStringLiteral("يونيو"),  QStringLiteral("يوليو"),
        QStringLiteral("أغسطس"), QStringLiteral("سبتمبر"), QStringLiteral("أكتوبر"), QStringLiteral("نوفمبر"),
        QStringLiteral("ديسمبر")};
    return names[monthIndex(key)];
}

QString AppLocalizationsEn::tradeCountdownDays(int days, const QString& clock) const {
    return QString::number(days) + (days == 1 ? QStringLiteral(" day · ") : QStringLiteral(" days · ")) + clock;
}

QString AppLocalizationsEn::chatMonthName(QStringView key) const {
    static const std::array<QString, 13> names{
        QString(),           QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"), QStringLiteral("May"),     QStringLiteral("June"),     QStringLiteral("July"),
        QStringLiteral("August"), QStringLiteral("September"), QStringLiteral("October"), QStringLiteral("November"),
        QStringLiteral("December")};
    return names[monthIndex(key)];
}

const AppLocalizations& lookupAppLocalizations(QStringView locale) {
    static const AppLocalizationsAr ar;
    static const AppLocalizationsEn en;
    const QString lang = AppLanguage::languageOf(locale);
    if (lang == QLatin1String(AppLanguage::kArabic)) return ar;
    if (lang == QLatin1String(AppLanguage::kEnglish)) return en;
    throw std::invalid_argument("AppLocalizations has no texts for the locale \"" + locale.toString().toStdString() +
                                "\"; the supported languages are ar and en.");
}
