#pragma once

// What the store settings decide, apart from widgets: the changed fields of the form, the
// end of an away period, and the opening hours being edited.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include <optional>

#include "app/core/json/json_value.h"
#include "app/features/merchant/domain/merchant_records.h"

namespace settings_form {

// What the form holds: the eight texts as typed and the three switches.
struct Values {
    QString name, description, category, governorate, city, address, mapsUrl, returnDays;
    bool hasPhysicalStore = false;
    bool acceptReturns = false;
    bool isFindable = true;
};

// The form filled from a profile.
Values valuesOf(const StoreProfile& profile);

// A whole number of days, Western or Arabic-Indic digits; none for anything else.
std::optional<qint64> wholeDays(const QString& trimmed);

struct Changes {
    json::Object fields;           // only what changed, in the form's order
    std::optional<QString> error;  // a return window that is not a whole number: nothing is sent
};
// The changed keys against the profile the form was filled from. Texts compare trimmed; a
// cleared text sends null; the name is never cleared; the return window counts even while
// returns are off.
Changes changes(const StoreProfile& profile, const Values& values);
QString returnDaysError();

}  // namespace settings_form

namespace away_period {

// The showroom is away while its end lies ahead.
bool isAway(const StoreProfile& profile, const QDateTime& now);
// The last minute of the chosen day in `zone` (the screen passes the system's).
QDateTime endOf(const QDate& day, const QTimeZone& zone);
// The date picker's bounds: today to 59 days ahead, 3 days ahead chosen at first.
QDate firstDay(const QDateTime& now);
QDate initialDay(const QDateTime& now);
QDate lastDay(const QDateTime& now);
// The medium date of the active language, with Western digits.
QString dateText(const QDate& day);

}  // namespace away_period

namespace opening_hours {

// Sunday to Thursday and Saturday 10:00 to 22:00, Friday closed.
OpeningHours defaultWeek();
DayHours openDay();
// "HH:mm" read by position: characters 1-2 the hour, 4-5 the minute.
QTime timeOf(const QString& hhmm);
QString textOf(const QTime& time);
// Save is off while an open day opens and closes at the same time.
bool canSave(const OpeningHours& hours);
QString dayName(int index);
// "Sunday: 10:00 – 22:00" or "Friday: Closed".
QString dayLine(int index, const std::optional<DayHours>& day);

}  // namespace opening_hours
