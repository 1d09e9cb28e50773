/*
 * Holds the decisions behind the store settings as functions without state. A profile is turned
 * into form values by valuesOf, and changes later compares the edited values with that same
 * profile to find the fields to send. The away functions work from a time passed in by the caller
 * and never read the clock. The opening hours functions work on a week of seven optional days
 * indexed from Sunday, where a day without a value is closed.
 */
#include "app/features/merchant/ops/domain/settings_rules.h"

#include <QLocale>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/l10n/shown_dates.h"

namespace settings_form {

// Absent texts become empty ones, and changes() treats absent and empty alike, so a form that was
// filled and not edited yields no text changes.
Values valuesOf(const StoreProfile& p) {
    Values v;
    v.name = p.businessName;
    v.description = p.description.value_or(QString());
    v.category = p.category.value_or(QString());
    v.governorate = p.governorate.value_or(QString());
    v.city = p.city.value_or(QString());
    v.address = p.address.value_or(QString());
    v.mapsUrl = p.googleMapsUrl.value_or(QString());
    v.returnDays = p.returnWindowDays ? QString::number(*p.returnWindowDays) : QString();
    v.hasPhysicalStore = p.hasPhysicalStore;
    v.acceptReturns = p.acceptReturns;
    v.isFindable = p.isFindable;
    return v;
}

std::optional<qint64> wholeDays(const QString& trimmed) {
    // Eighteen digits at most keeps the sum below 10^18, which fits in qint64, so the loop cannot
    // overflow.
    if (trimmed.isEmpty() || trimmed.size() > 18) return std::nullopt;
    qint64 n = 0;
    for (const QChar ch : trimmed) {
        // Three digit ranges are accepted, and they may be mixed within one number: "1٤" is read
        // as 1, then 1 * 10 + 4 = 14. A sign, a point or an inner space leaves digit at -1 and
        // rejects the whole text.
        int digit = -1;
        if (ch >= u'0' && ch <= u'9') digit = ch.unicode() - u'0';
        else if (ch >= u'\u0660' && ch <= u'\u0669') digit = ch.unicode() - u'\u0660';
        else if (ch >= u'\u06F0' && ch <= u'\u06F9') digit = ch.unicode() - u'\u06F0';
        if (digit < 0) return std::nullopt;
        n = n * 10 + digit;
    }
    return n;
}

QString returnDaysError() {
    return tr2(QStringLiteral("اكتب مهلة الإرجاع عددًا صحيحًا من الأيّام، أو امسحها."),
               QStringLiteral("Write the return window as a whole number of days, or clear it."));
}

Changes changes(const StoreProfile& p, const Values& v) {
    Changes out;
    const QString name = v.name.trimmed();
    // An emptied name is left out of the changes without an error, so the stored name stays in
    // place.
    if (!name.isEmpty() && name != p.businessName.trimmed()) out.fields.insert(QStringLiteral("businessName"), name);
    // The rows hold references into v and p, not copies, so they must not outlive this call. A row
    // pairs the wire key with the typed text and the earlier value.
    const struct {
        const char* key;
        const QString& typed;
        const std::optional<QString>& was;
    } texts[] = {
        {"description", v.description, p.description}, {"category", v.category, p.category},
        {"governorate", v.governorate, p.governorate},  {"city", v.city, p.city},
        {"address", v.address, p.address},              {"googleMapsUrl", v.mapsUrl, p.googleMapsUrl},
    };
    for (const auto& t : texts) {
        const QString now = t.typed.trimmed();
        if (now == t.was.value_or(QString()).trimmed()) continue;
        // Both branches are wrapped in json::Value because the two sides of the conditional need a
        // common type.
        out.fields.insert(QString::fromLatin1(t.key), now.isEmpty() ? json::Value(nullptr) : json::Value(now));
    }
    const QString days = v.returnDays.trimmed();
    const QString daysWas = p.returnWindowDays ? QString::number(*p.returnWindowDays) : QString();
    // The window is compared as text, then parsed. With 14 stored, "14" adds nothing, an empty
    // field sends null, "30" sends the number 30, and "two" sets the error.
    if (days != daysWas) {
        if (days.isEmpty()) {
            out.fields.insert(QStringLiteral("returnWindowDays"), nullptr);
        } else if (const std::optional<qint64> n = wholeDays(days)) {
            out.fields.insert(QStringLiteral("returnWindowDays"), *n);
        } else {
            // Fields gathered before and after this point stay in the result, so a caller has to
            // look at error before using them.
            out.error = returnDaysError();
        }
    }
    if (v.hasPhysicalStore != p.hasPhysicalStore) out.fields.insert(QStringLiteral("hasPhysicalStore"), v.hasPhysicalStore);
    if (v.acceptReturns != p.acceptReturns) out.fields.insert(QStringLiteral("acceptReturns"), v.acceptReturns);
    if (v.isFindable != p.isFindable) out.fields.insert(QStringLiteral("isFindable"), v.isFindable);
    return out;
}

}  // namespace settings_form

namespace away_period {

// The comparison is strict: at the exact end moment the store is no longer away, and a profile
// without an end is never away.
bool isAway(const StoreProfile& profile, const QDateTime& now) { return profile.awayUntil && *profile.awayUntil > now; }

QDateTime endOf(const QDate& day, const QTimeZone& zone) { return QDateTime(day, QTime(23, 59, 0), zone); }

QDate firstDay(const QDateTime& now) { return now.date(); }
QDate initialDay(const QDateTime& now) { return now.date().addDays(3); }
// Adding 59 makes 60 days to choose from, counting today. From 7 March the first choice is 10
// March and the last day is 5 May.
QDate lastDay(const QDateTime& now) { return now.date().addDays(59); }

QString dateText(const QDate& day) {
    return shown::day(day);
}

}  // namespace away_period

namespace opening_hours {

DayHours openDay() { return DayHours{QStringLiteral("10:00"), QStringLiteral("22:00")}; }

OpeningHours defaultWeek() {
    OpeningHours week;
    for (int i = 0; i < 7; ++i)
        if (i != 5) week[std::size_t(i)] = openDay();
    return week;
}

// The separator is not checked and a part that is not a number counts as 0. "09:05" gives 9:05,
// while "9:30" gives 00:00, because its first two characters are "9:" and only "0" is left at the
// minute's place. An hour such as 25 also falls back to 00:00.
QTime timeOf(const QString& hhmm) {
    const int hour = hhmm.mid(0, 2).toInt();
    const int minute = hhmm.mid(3, 2).toInt();
    const QTime t(hour, minute);
    return t.isValid() ? t : QTime(0, 0);
}

QString textOf(const QTime& time) {
    return QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

bool canSave(const OpeningHours& hours) {
    // Closing earlier than opening is allowed, so hours that run past midnight, such as 12:00 to
    // 02:00, can be saved. Closed days are skipped.
    for (const std::optional<DayHours>& d : hours)
        if (d && d->open == d->close) return false;
    return true;
}

QString dayName(int index) {
    static const char16_t* en[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
    static const char16_t* ar[] = {u"الأحد", u"الإثنين", u"الثلاثاء", u"الأربعاء", u"الخميس", u"الجمعة", u"السبت"};
    // The check must come before the arrays are read; an index outside 0 to 6 gives an empty name.
    if (index < 0 || index > 6) return QString();
    return tr2(QString::fromUtf16(ar[index]), QString::fromUtf16(en[index]));
}

QString dayLine(int index, const std::optional<DayHours>& day) {
    const QString hours = day ? day->open + QStringLiteral(" – ") + day->close : tr2(QStringLiteral("مغلق"), QStringLiteral("Closed"));
    return dayName(index) + QStringLiteral(": ") + hours;
}

}  // namespace opening_hours
