/*
 * Parses notification records from JSON and folds lists of them into groups. The parsing test
 * covers how odd or absent fields are normalised and how top-level fields are copied into the data
 * object. Grouping relies on that object, because its keys decide which records belong together.
 */
#include <gtest/gtest.h>

#include "app/features/notifications/domain/notification_records.h"

namespace {
AppNotification recordOf(const char* text) { return AppNotification::fromJson(json::parse(text).value.toObject()); }
}  // namespace

TEST(AppNotificationTest, ReadsTheRecordAndCompletesItsData) {
    const AppNotification n = recordOf(
        R"({"id":7,"event_type":"NEW_LOGIN","title":"  ","body":" b ","is_read":"true","created_at":"nope","deep_link":"corvel://kyc"})");
    EXPECT_EQ(n.id, QStringLiteral("7"));
    // A blank title counts as no title, while the body is only trimmed.
    EXPECT_FALSE(n.title);
    EXPECT_EQ(n.body, QStringLiteral("b"));
    EXPECT_FALSE(n.isRead);  // only the JSON value true
    // A date that cannot be parsed becomes the epoch, so sorting still has a value to work with.
    EXPECT_EQ(n.createdAt.toMSecsSinceEpoch(), 0);
    EXPECT_EQ(n.data.value(u"event").toString(), QStringLiteral("NEW_LOGIN"));
    EXPECT_EQ(n.data.value(u"deep_link").toString(), QStringLiteral("corvel://kyc"));

    // An event already in data wins, and the top-level event_type only fills a gap.
    const AppNotification kept = recordOf(R"({"id":"a","event_type":"NEW_LOGIN","data":{"event":"OTHER"},"is_read":true})");
    EXPECT_EQ(kept.data.value(u"event").toString(), QStringLiteral("OTHER"));
    EXPECT_TRUE(kept.isRead);
}

TEST(GroupNotificationsTest, FoldsRelatedNotificationsNewestFirst) {
    // l1 and l2 share a comment and fold together although their reels differ, while d1 and d2
    // stay apart because their trades differ. Groups are ordered by their newest item: l2 at
    // 12:00, d1 at 11:00, d2 at 09:00. The 10:00 record l1 moves up with l2.
    const std::vector<AppNotification> list = {
        recordOf(R"({"id":"l1","event_type":"REEL_COMMENT_LIKED","data":{"commentId":"k","reelId":"r1"},"created_at":"2026-01-01T10:00:00Z"})"),
        recordOf(R"({"id":"l2","event_type":"REEL_COMMENT_LIKED","data":{"commentId":"k","reelId":"r2"},"created_at":"2026-01-01T12:00:00Z"})"),
        recordOf(R"({"id":"d1","data":{"templateKey":"trade.dispute_opened","tradeId":"A"},"created_at":"2026-01-01T11:00:00Z"})"),
        recordOf(R"({"id":"d2","data":{"templateKey":"trade.dispute_opened","tradeId":"B"},"created_at":"2026-01-01T09:00:00Z"})"),
        recordOf(R"({"id":"solo","event_type":"PROMO","created_at":"bad"})"),
    };
    const std::vector<AppNotificationGroup> groups = groupNotifications(list);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].latest().id, QStringLiteral("l2"));
    ASSERT_EQ(groups[0].items.size(), 2u);
    EXPECT_EQ(groups[0].items[1].id, QStringLiteral("l1"));
    EXPECT_EQ(groups[1].latest().id, QStringLiteral("d1"));
    EXPECT_EQ(groups[2].latest().id, QStringLiteral("d2"));
    EXPECT_EQ(groups[3].latest().id, QStringLiteral("solo"));  // the epoch sorts last
    // Without a key a record is never merged, so it forms a group of its own.
    EXPECT_FALSE(notificationAggregationKey(list[4]));
    EXPECT_EQ(groups[0].unreadIds(), (QStringList{QStringLiteral("l2"), QStringLiteral("l1")}));
}
