/*
 * Words dates and elapsed times in the runtime language, read afresh on each call. ago tries the
 * short elapsed form first and falls back to day; an invalid date to show gives an empty text
 * throughout.
 */
#include "app/core/l10n/shown_dates.h"

#include "app/core/l10n/app_localizations.h"
#include "app/core/l10n/counted_words.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/l10n/shown_numbers.h"
#include "app/core/money/display_formats.h"

namespace shown {

QString day(const QDate& d, const QDate& today) {
    if (!d.isValid()) return {};
    // Month names are looked up by key, "m3" for March.
    QString out = QString::number(d.day()) + QLatin1Char(' ') +
                  RuntimeLocalizations::current().chatMonthName(QStringLiteral("m%1").arg(d.month()));
    if (d.year() != today.year()) out += QLatin1Char(' ') + QString::number(d.year());
    return out;
}

QString dayInFull(const QDate& d) {
    if (!d.isValid()) return {};
    // Passing a day of the following year as today makes the years differ, so day writes the year:
    // 9 January 2027 is compared with 2028.
    return dayName(d.dayOfWeek()) + (RuntimeLocalizations::isEnglish() ? QStringLiteral(", ") : QStringLiteral("، ")) + day(d, QDate(d.year() + 1, 1, 1));
}

QString dayAndTime(const QDateTime& at) { return dayAndTime(at, QDateTime::currentDateTime()); }

QString dayAndTime(const QDateTime& at, const QDateTime& now) { return at.isValid() ? displayDateTime(at, now) : QString(); }

QString agoWithinWeek(const QDateTime& at, const QDateTime& now) {
    if (!at.isValid() || !now.isValid()) return {};
    const bool english = RuntimeLocalizations::isEnglish();
    const qint64 secs = at.secsTo(now);
    // A future time gives negative seconds and so lands here too.
    if (secs < 60) return english ? QStringLiteral("Now") : QStringLiteral("الآن");
    // Each division drops the remainder: 119 seconds are 1 minute, and 47 hours are 1 day.
    const qint64 minutes = secs / 60;
    const auto since = [english](qint64 n, CountedNoun noun, const char* unit) {
        return english ? QString::number(n) + QLatin1String(unit) + QStringLiteral(" ago")
                       : QStringLiteral("منذ ") + countedWordsAfterPreposition(n, noun, false);
    };
    if (minutes < 60) return since(minutes, CountedNoun::minute, "m");
    const qint64 hours = minutes / 60;
    if (hours < 24) return since(hours, CountedNoun::hour, "h");
    const qint64 days = hours / 24;
    if (days < 7) return since(days, CountedNoun::day, "d");
    return {};
}

QString ago(const QDateTime& at, const QDateTime& now) {
    const QString recent = agoWithinWeek(at, now);
    // An empty recent text with a valid time means a week or more has passed, or now is invalid.
    // Both times are turned to local time first, since near midnight the calendar day depends on
    // the zone.
    return recent.isEmpty() && at.isValid() ? day(at.toLocalTime().date(), now.toLocalTime().date()) : recent;
}

}  // namespace shown
