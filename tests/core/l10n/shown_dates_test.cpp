#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/l10n/shown_dates.h"

namespace {

struct DatesLanguage {
    explicit DatesLanguage(const QString& code) : before(RuntimeLocalizations::localeCode()) { RuntimeLocalizations::use(code); }
    ~DatesLanguage() { RuntimeLocalizations::use(before); }
    QString before;
};

// Each kind of date in each language, from one moment (5 March 2026, 15:07 local) and the
// time passed since it.
struct DateCase {
    const char* language;
    const char* day;             // in its own year
    const char* dayOtherYear;    // seen from the next year
    const char* dayAndTime;
    const char* morning;         // 00:05 the same day
    const char* ago[7];          // 0 s, 59 s, 1 min, 59 min, 2 h, 2 days, 10 days
};

const DateCase cases[] = {
    {"en", "5 March", "5 March 2026", "5 March · 3:07 PM", "5 March · 12:05 AM",
     {"Now", "Now", "1m ago", "59m ago", "2h ago", "2d ago", "5 March"}},
    {"ar", "5 مارس", "5 مارس 2026", "5 مارس · 3:07 م", "5 مارس · 12:05 ص",
     {"الآن", "الآن", "منذ 1 دقيقة", "منذ 59 دقيقة", "منذ ساعتين", "منذ يومين", "5 مارس"}},
};

}  // namespace

TEST(ShownDates, EachKindHasOneFormPerLanguage) {
    const QDateTime at(QDate(2026, 3, 5), QTime(15, 7, 30));  // local
    const qint64 passed[] = {0, 59, 60, 59 * 60 + 59, 2 * 3600 + 10, 2 * 86400 + 5, 10 * 86400};
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.language);
        DatesLanguage language(QString::fromLatin1(c.language));
        EXPECT_EQ(shown::day(at.date(), QDate(2026, 12, 31)), QString::fromUtf8(c.day));
        EXPECT_EQ(shown::day(at.date(), QDate(2027, 1, 1)), QString::fromUtf8(c.dayOtherYear));
        EXPECT_EQ(shown::dayAndTime(at, at), QString::fromUtf8(c.dayAndTime));
        EXPECT_EQ(shown::dayAndTime(at.toUTC(), at), QString::fromUtf8(c.dayAndTime)) << "an instant in UTC reads at the local clock";
        EXPECT_EQ(shown::dayAndTime(QDateTime(at.date(), QTime(0, 5)), at), QString::fromUtf8(c.morning));
        for (int i = 0; i < 7; ++i) EXPECT_EQ(shown::ago(at, at.addSecs(passed[i])), QString::fromUtf8(c.ago[i])) << passed[i] << " s";
        // A time ahead of the clock (a server a little fast) reads as now, not as a negative count.
        EXPECT_EQ(shown::ago(at.addSecs(300), at), QString::fromUtf8(c.ago[0]));
        EXPECT_TRUE(shown::agoWithinWeek(at, at.addDays(7)).isEmpty());
    }
}

TEST(ShownDates, NothingToShowGivesNoText) {
    EXPECT_TRUE(shown::day(QDate()).isEmpty());
    EXPECT_TRUE(shown::dayAndTime(QDateTime()).isEmpty());
    EXPECT_TRUE(shown::ago(QDateTime(), QDateTime::currentDateTime()).isEmpty());
}
