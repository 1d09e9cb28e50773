#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <cstdlib>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "host/local_time_zone.h"

namespace {

// Puts TZ back as it was, whatever the test did to it.
class SavedTz {
public:
    SavedTz() {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
    }
    ~SavedTz() {
        if (saved_) ::setenv("TZ", saved_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> saved_;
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
