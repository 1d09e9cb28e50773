#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <cstdlib>

#include <sys/stat.h>

#include "host/local_time_zone.h"
#include "tests/host/saved_environment.h"

namespace {

// Puts TZ back as it was, and glibc's zone with it: members go in reverse order, so TZ is
// restored before the zone is read again.
class SavedTz {
    struct ZoneReread {
        ~ZoneReread() { ::tzset(); }
    };
    ZoneReread reread_;
    SavedEnvironment tz_{"TZ"};
};

bool haveLocaltimeFile() {
    struct stat st {};
    return ::stat("/etc/localtime", &st) == 0;
}

}  // namespace

TEST(LocalTimeZone, UnsetNamesTheSystemFileAndKeepsTheZone) {
    if (!haveLocaltimeFile()) GTEST_SKIP() << "no /etc/localtime here";
    SavedTz saved;
    ::unsetenv("TZ");
    // A summer and a winter instant: a zone with daylight time differs in one of them.
    const QDateTime summer = QDateTime::fromSecsSinceEpoch(1782000000, Qt::UTC);
    const QDateTime winter = QDateTime::fromSecsSinceEpoch(1767000000, Qt::UTC);
    const int summerBefore = summer.toLocalTime().offsetFromUtc();
    const int winterBefore = winter.toLocalTime().offsetFromUtc();
    const QByteArray zoneBefore = QTimeZone::systemTimeZoneId();

    host::readLocalTimeZoneOnce();

    ASSERT_NE(std::getenv("TZ"), nullptr);
    EXPECT_STREQ(std::getenv("TZ"), ":/etc/localtime");
    EXPECT_EQ(summer.toLocalTime().offsetFromUtc(), summerBefore);
    EXPECT_EQ(winter.toLocalTime().offsetFromUtc(), winterBefore);
    EXPECT_EQ(QTimeZone::systemTimeZoneId(), zoneBefore);
    // Local fields back to an instant (the mktime side) agree too.
    const QDateTime local = summer.toLocalTime();
    EXPECT_EQ(QDateTime(local.date(), local.time()).toSecsSinceEpoch(), summer.toSecsSinceEpoch());
}

TEST(LocalTimeZone, AChosenZoneStays) {
    SavedTz saved;
    for (const char* chosen : {"Africa/Cairo", "UTC0", ""}) {
        ::setenv("TZ", chosen, 1);
        host::readLocalTimeZoneOnce();
        ASSERT_NE(std::getenv("TZ"), nullptr);
        EXPECT_STREQ(std::getenv("TZ"), chosen);
    }
}
