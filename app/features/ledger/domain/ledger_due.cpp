/*
 * Finds a due day in an Arabic message by matching whole words against fixed phrases. The text
 * goes through ledgerNorm, is split into words, and is tried against rules in a fixed order where
 * the first match wins. Relative phrases such as tomorrow or the end of the month stand on their
 * own, while a weekday or a day number counts only beside a word of promise. parseLedgerDue wraps
 * this, checks the dates and turns failures into none. The word tables are built once and never
 * change.
 */
#include "app/features/ledger/domain/ledger_due.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <QSet>
#include <QStringList>

#include "app/features/ledger/domain/ledger_words.h"

namespace {

// Slash and hyphen are not separators, so 5/6 stays one word and is not read as a number.
const QRegularExpression& ledgerDueWordRe() {
    static const QRegularExpression re(QStringLiteral("[^\\s\u060C\u061B;:!\u061F?\u00AB\u00BB()\\[\\]\".,]+"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// Values follow QDate::dayOfWeek, Monday 1 to Sunday 7, which the day arithmetic in ledgerDueParse
// relies on. Keys are compared with text from ledgerNorm, so a new entry must use the spelling it
// gives.
const QHash<QString, int>& ledgerDueWeekdays() {
    static const QHash<QString, int> m = [] {
        QHash<QString, int> h;
        const std::pair<const char16_t*, int> rows[] = {
            {u"الاثنين", 1}, {u"الاتنين", 1}, {u"اثنين", 1},  {u"اتنين", 1},   {u"الثلاثاء", 2}, {u"الثلاث", 2},
            {u"التلات", 2},  {u"التلاتاء", 2}, {u"الاربعاء", 3}, {u"الاربع", 3}, {u"الاربعا", 3},  {u"الخميس", 4},
            {u"خميس", 4},    {u"الجمعه", 5},  {u"جمعه", 5},   {u"السبت", 6},   {u"سبت", 6},      {u"الاحد", 7},
            {u"احد", 7},     {u"الحد", 7}};
        for (const auto& [w, v] : rows) h.insert(QString::fromUtf16(w), v);
        return h;
    }();
    return m;
}

const QSet<QString>& ledgerDuePromises() {
    static const QSet<QString> s = [] {
        QSet<QString> out;
        for (const char16_t* w :
             {u"ترجع",    u"ترجعها",  u"ترجعهم", u"هترجع",  u"هترجعها", u"رجعها",   u"ارجعها",  u"هرجع",    u"هرجعها",
              u"ارجع",    u"هرجعلك",  u"هرجعهالك", u"تدفع", u"تدفعها",  u"هتدفع",   u"هدفع",    u"ادفع",    u"ادفعها",
              u"هدفعها",  u"تسدد",    u"هسدد",   u"سدد",    u"سددها",   u"تسددها",  u"هبعت",    u"هبعتها",  u"هبعتلك",
              u"هحول",    u"هحولها",  u"هحولك",  u"هحولهالك", u"تحول",  u"تحولها",  u"تبعت",    u"تبعتها",  u"ابعتها",
              u"موعد",    u"ميعاد",   u"موعدها", u"ميعادها", u"لحد",    u"لغايه",   u"قبل",     u"هاتها",   u"هات",
              u"هيوصلك",  u"هتوصلك",  u"توصلك",  u"سارجعها", u"سادفع",  u"سادفعها", u"سارسل",   u"سارسلها", u"ساحول",
              u"ساحولها", u"ترد",     u"تردها",  u"هرد",    u"هردها"})
            out.insert(QString::fromUtf16(w));
        return out;
    }();
    return s;
}

// Also accepts a promise word with a leading و or ف. The size check keeps at least three letters
// after the prefix.
bool ledgerDueIsPromise(const QString& w) {
    if (ledgerDuePromises().contains(w)) return true;
    return w.size() >= 4 && (w.front() == QChar(0x0648) || w.front() == QChar(0x0641)) &&
           ledgerDuePromises().contains(w.mid(1));
}

// Drops a leading و only when a known day word remains, as in والخميس, so words that merely begin
// with that letter stay whole.
QString ledgerDueStripWa(const QString& w) {
    if (w.size() > 3 && w.front() == QChar(0x0648)) {
        const QString rest = w.mid(1);
        if (ledgerDueWeekdays().contains(rest) || rest == QStringLiteral(u"بكره")) return rest;
    }
    return w;
}

// A word of digits only, from 1 to `max`.
std::optional<int> ledgerDueNumber(const QString& w, int max) {
    if (w.isEmpty()) return std::nullopt;
    qsizetype firstNonZero = -1;
    for (qsizetype i = 0; i < w.size(); ++i) {
        if (w[i] < u'0' || w[i] > u'9') return std::nullopt;
        if (firstNonZero < 0 && w[i] != u'0') firstNonZero = i;
    }
    // Leading zeros are ignored, so 007 is 7, and zeros alone are no number. At most three digits
    // remain, which keeps toInt in range.
    if (firstNonZero < 0 || w.size() - firstNonZero > 3) return std::nullopt;
    const int v = w.mid(firstNonZero).toInt();
    if (v < 1 || v > max) return std::nullopt;
    return v;
}

int ledgerMonthDays(int year, int month) {
    if (month == 13) return 31;  // January of the next year
    return QDate(year, month, 1).daysInMonth();
}

// A day past the end of the month becomes its last day, so asking for 31 in February 2025 gives
// the 28th. Callers use 31 to mean the month's end.
QDate ledgerDueDayOfMonth(const QDate& anyDayOfMonth, int day) {
    const QDate first(anyDayOfMonth.year(), anyDayOfMonth.month(), 1);
    return QDate(first.year(), first.month(), std::min(day, ledgerMonthDays(first.year(), first.month())));
}

// Steps from the 1st, a day each month has, so 31 January leads to 1 February and December rolls
// into the next year.
QDate ledgerDueNextMonth(const QDate& today) { return QDate(today.year(), today.month(), 1).addMonths(1); }

std::optional<QDate> ledgerDueParse(QStringView text, const QDate& today) {
    if (text.isEmpty() || text.size() > kLedgerTextLimit) return std::nullopt;
    const QString norm = ledgerNorm(text);
    QStringList words;
    auto it = ledgerDueWordRe().globalMatch(norm);
    while (it.hasNext()) words.append(ledgerDueStripWa(it.next().captured(0)));
    const auto pair = [&](const char16_t* a, const char16_t* b) {
        const QString sa = QString::fromUtf16(a), sb = QString::fromUtf16(b);
        for (int i = 0; i + 1 < words.size(); ++i)
            if (words[i] == sa && words[i + 1] == sb) return true;
        return false;
    };
    const auto has = [&](const char16_t* w) { return words.contains(QString::fromUtf16(w)); };

    // Must come before the test for tomorrow: the phrase for the day after tomorrow contains that
    // same word and would otherwise give one day instead of two.
    if (pair(u"بعد", u"بكره") || pair(u"بعد", u"بكرا") || pair(u"بعد", u"غدا")) return today.addDays(2);
    if (has(u"بكره") || has(u"بكرا") || has(u"غدا")) return today.addDays(1);
    if (pair(u"اول", u"الشهر") || pair(u"بدايه", u"الشهر")) return ledgerDueNextMonth(today);
    if (pair(u"اخر", u"الشهر") || pair(u"نهايه", u"الشهر") || pair(u"اخر", u"شهر")) {
        const QDate last = ledgerDueDayOfMonth(today, 31);
        // On the last day itself the phrase means the end of the next month: 31 January 2025 gives
        // 28 February.
        if (last > today) return last;
        return ledgerDueDayOfMonth(ledgerDueNextMonth(today), 31);
    }
    // The third pair, "the week that", can also open "the week that passed", so فات anywhere in
    // the message turns this rule off and the later ones are tried.
    if ((pair(u"الاسبوع", u"الجاي") || pair(u"الاسبوع", u"القادم") || pair(u"الاسبوع", u"اللي")) && !has(u"فات"))
        return today.addDays(7);

    const QString after = QStringLiteral(u"بعد");
    for (int i = 0; i + 1 < words.size(); ++i) {
        if (words[i] != after) continue;
        const QString& next = words[i + 1];
        if (next == QStringLiteral(u"يومين")) return today.addDays(2);
        if (next == QStringLiteral(u"اسبوع") || next == QStringLiteral(u"جمعه")) return today.addDays(7);
        if (next == QStringLiteral(u"اسبوعين")) return today.addDays(14);
        if (next == QStringLiteral(u"شهر")) return ledgerDueDayOfMonth(ledgerDueNextMonth(today), today.day());
        // A number needs a day unit after it: from 10 May, بعد 3 ايام gives 13 May. Above 60, or
        // with another unit, the search goes on.
        if (const std::optional<int> n = ledgerDueNumber(next, 60); n && i + 2 < words.size()) {
            const QString& unit = words[i + 2];
            if (unit == QStringLiteral(u"ايام") || unit == QStringLiteral(u"يوم") || unit == QStringLiteral(u"يام"))
                return today.addDays(*n);
        }
    }

    // A weekday or day number may just as well speak of the past, so it needs a promise word
    // somewhere in the message, before or after it.
    bool promised = false;
    for (const QString& w : words) promised = promised || ledgerDueIsPromise(w);
    if (!promised) return std::nullopt;
    for (int i = 0; i < words.size(); ++i) {
        if (const auto wd = ledgerDueWeekdays().constFind(words[i]); wd != ledgerDueWeekdays().cend()) {
            // Days until the weekday comes round: from Saturday (6) to Monday (1) is (1 - 6 + 7) %
            // 7 = 2. Today's own weekday gives 0 and is moved a full week on.
            int ahead = (wd.value() - today.dayOfWeek() + 7) % 7;
            if (ahead == 0) ahead = 7;
            return today.addDays(ahead);
        }
        if (words[i] == QStringLiteral(u"يوم") && i + 1 < words.size()) {
            if (const std::optional<int> d = ledgerDueNumber(words[i + 1], 31)) {
                // On the 10th, يوم 15 is this month's 15th; on the 15th or later it is next
                // month's.
                if (*d > today.day()) return ledgerDueDayOfMonth(today, *d);
                return ledgerDueDayOfMonth(ledgerDueNextMonth(today), *d);
            }
        }
    }
    return std::nullopt;
}

}  // namespace

QString ledgerDayWire(const QDate& day) { return day.toString(QStringLiteral("yyyy-MM-dd")); }

// Reading a due day is optional help, so an invalid date or an exception ends as none and never
// reaches the caller.
std::optional<QString> parseLedgerDue(QStringView text, const QDate& today) {
    try {
        if (!today.isValid()) return std::nullopt;
        const std::optional<QDate> d = ledgerDueParse(text, today);
        if (!d || !d->isValid()) return std::nullopt;
        return ledgerDayWire(*d);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<QString> parseLedgerDue(QStringView text) { return parseLedgerDue(text, QDate::currentDate()); }
