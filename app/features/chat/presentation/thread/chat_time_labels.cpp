/*
 * Builds the short time and date labels of the chat in Arabic or English. Times are converted to
 * the local zone first, and ages are counted in calendar days. The caller passes in the current
 * time or day, so a label depends on its arguments and the local zone rather than on a clock read
 * here.
 */
#include "app/features/chat/presentation/thread/chat_time_labels.h"

#include <QLocale>

#include "app/core/l10n/app_localizations.h"
#include "app/core/l10n/shown_numbers.h"

namespace {
shown::Locale chatTimeLocale(bool english) { return shown::Locale(english ? QLocale(QLocale::English) : QLocale(QLocale::Arabic, QLocale::Egypt)); }
}  // namespace

// A 24-hour clock with padded parts, such as 09:05; a missing or invalid time gives an empty
// string.
QString chatClockLabel(const std::optional<QDateTime>& time) {
    if (!time || !time->isValid()) return QString();
    const QTime t = time->toLocalTime().time();
    return QStringLiteral("%1:%2").arg(t.hour(), 2, 10, QLatin1Char('0')).arg(t.minute(), 2, 10, QLatin1Char('0'));
}

QString chatTimeLabel(const std::optional<QDateTime>& time, const QDateTime& now, bool english) {
    if (!time || !time->isValid()) return QString();
    const QDateTime local = time->toLocalTime();
    // Calendar days, not 24-hour spans: a day of 23 or 25 hours still counts as one.
    const qint64 days = local.date().daysTo(now.toLocalTime().date());
    // Also takes times later than now, whose day count is negative.
    if (days < 1) return chatClockLabel(time);
    if (days == 1) return english ? QStringLiteral("Yesterday") : QStringLiteral("أمس");
    const shown::Locale locale = chatTimeLocale(english);
    // Stops at six because a date seven days back would share today's weekday name.
    if (days <= 6) return locale.toString(local.date(), QStringLiteral("dddd"));
    if (local.date().year() == now.toLocalTime().date().year()) return locale.toString(local.date(), QStringLiteral("d MMMM"));
    return locale.toString(local.date(), QStringLiteral("d/M/yyyy"));
}

QString chatDateSeparatorLabel(const QDate& day, const QDate& today, bool english) {
    if (day == today) return english ? QStringLiteral("Today") : QStringLiteral("اليوم");
    if (day.daysTo(today) == 1) return english ? QStringLiteral("Yesterday") : QStringLiteral("أمس");
    const AppLocalizations& l10n = lookupAppLocalizations(english ? QStringLiteral("en") : QStringLiteral("ar"));
    // The month is looked up by key, m3 for March, and the year is added only when it differs from
    // today's.
    QString label = QString::number(day.day()) + QLatin1Char(' ') +
                    l10n.chatMonthName(QStringLiteral("m") + QString::number(day.month()));
    if (day.year() != today.year()) label += QLatin1Char(' ') + QString::number(day.year());
    return label;
}
