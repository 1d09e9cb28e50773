#include "app/core/widgets/calendar_style.h"

#include <QCalendarWidget>
#include <QTextCharFormat>
#include <QTimeEdit>

#include "app/core/l10n/qt_translations.h"
#include "app/core/l10n/runtime_localizations.h"

void styleCalendar(QCalendarWidget* calendar) {
    if (!calendar) return;
    calendar->setLocale(qt_translations::uiLocale(RuntimeLocalizations::localeCode()));
    calendar->setFirstDayOfWeek(Qt::Saturday);
    // Qt marks Saturday and Sunday by default: the working days' format, the weekend's colour.
    const QTextCharFormat workday = calendar->weekdayTextFormat(Qt::Monday);
    const QTextCharFormat weekend = calendar->weekdayTextFormat(Qt::Saturday);
    for (Qt::DayOfWeek d : {Qt::Sunday, Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday})
        calendar->setWeekdayTextFormat(d, workday);
    calendar->setWeekdayTextFormat(Qt::Friday, weekend);
    calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
}

QTimeEdit* createClockTimeEdit(QTime initial, QWidget* parent) {
    auto* time = new QTimeEdit(QTime(initial.hour(), initial.minute()), parent);
    // The direction and locale come before the format: a field that is right-to-left when its
    // format is set lays the sections out reversed, so 13:51 read "51:13".
    time->setLayoutDirection(Qt::LeftToRight);
    time->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    time->setDisplayFormat(QStringLiteral("HH:mm"));
    return time;
}
