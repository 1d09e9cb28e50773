/*
 * Pins how a reel record is read from JSON, written back and turned into a share text. One helper
 * completes a minimal valid record with a single extra fragment, so each case isolates one
 * reading; another turns a refusal into its message. Together the cases separate fields that fall
 * back on odd input from fields whose wrong type refuses the record, which matters because one
 * refused reel also fails the page that holds it.
 */
#include <gtest/gtest.h>

#include "app/features/reels/domain/feed_reel.h"

namespace {

// Adds the joining comma only when there is something to join, so "" gives a record with just the
// id and the video url. The parse check does not stop the test, since a fatal gtest assertion
// cannot be used in a function that returns a value.
FeedReel feedReelRead(const char* extra) {
    const QByteArray text = QByteArray(R"({"id":"r1","videoUrl":"https://v/1.mp4")") + (extra[0] ? "," : "") + extra + "}";
    auto parsed = json::parse(text);
    EXPECT_TRUE(parsed.ok()) << text.constData();
    return FeedReel::fromJson(parsed.value.toObject());
}

// Gives "read" when nothing was thrown, so a comparison against "read" asks only whether the
// record was refused, whatever the message.
std::string feedReelError(const char* text) {
    try {
        FeedReel::fromJson(json::parse(text).value.toObject());
    } catch (const ReelFormatError& e) {
        return e.what();
    }
    return "read";
}

}  // namespace

TEST(FeedReelRecord, FieldReadings) {
    struct Case {
        const char* extra;
        std::function<bool(const FeedReel&)> holds;
        const char* what;
    };
    // Similar fields differ in strictness. A comment count may be text, so " 12 " and "12.9" both
    // give 12 and "many" gives 0, while a view count sent as text gives 0 and 12.7 is cut to 12.
    // In lists, unusable entries are skipped: the tags " a ", "", 3 and "b" leave a and b. An
    // unknown source such as lower-case "guidance" ends as merchant.
    const Case cases[] = {
        {R"("authorUserId":"u1")", [](const FeedReel& r) { return r.source == ReelSource::user; }, "author alone is user"},
        {R"("authorUserId":"u1","sellerId":"s")", [](const FeedReel& r) { return r.source == ReelSource::merchant; }, "seller wins"},
        {R"("source":"GUIDANCE")", [](const FeedReel& r) { return r.source == ReelSource::guidance; }, "exact source"},
        {R"("source":"guidance")", [](const FeedReel& r) { return r.source == ReelSource::merchant; }, "case matters"},
        {R"("feedType":"promoted")", [](const FeedReel& r) { return r.feedType == FeedType::promoted; }, "promoted"},
        {R"("feedType":"PROMOTED")", [](const FeedReel& r) { return r.feedType == FeedType::organic; }, "upper case is organic"},
        {R"("commentCount":" 12 ")", [](const FeedReel& r) { return r.commentCount == 12; }, "comment text"},
        {R"("commentCount":"12.9")", [](const FeedReel& r) { return r.commentCount == 12; }, "comment text truncated"},
        {R"("commentCount":"many")", [](const FeedReel& r) { return r.commentCount == 0; }, "comment words"},
        {R"("viewCount":"12")", [](const FeedReel& r) { return r.viewCount == 0; }, "view text"},
        {R"("viewCount":12.7)", [](const FeedReel& r) { return r.viewCount == 12; }, "view truncated"},
        {R"("tags":[" a ","",3,"b"])", [](const FeedReel& r) { return r.tags == QStringList{"a", "b"}; }, "tags"},
        {R"("myReactions":["LIKE",1])", [](const FeedReel& r) { return r.myReactions == QStringList{"LIKE"} && r.isLikedByMe(); }, "mine"},
        {R"("reactionCounts":{"LIKE":2.7,"WOW":"3"})", [](const FeedReel& r) { return r.reactionCounts.size() == 1 && r.likeCount() == 2; }, "counts"},
        {R"("overlayPos":"top")", [](const FeedReel& r) { return r.overlayPos == ReelOverlayPos::bottom; }, "overlay case"},
        {R"("overlayPos":"CENTER")", [](const FeedReel& r) { return r.overlayPos == ReelOverlayPos::center; }, "overlay centre"},
        {R"("reelType":"product")", [](const FeedReel& r) { return !r.reelType; }, "type case"},
        {R"("ctaType":7)", [](const FeedReel& r) { return r.ctaType == ReelCta::none; }, "cta non-text"},
        {R"("durationSeconds":"48")", [](const FeedReel& r) { return !r.durationSeconds; }, "duration text"},
        {R"("bookmarked":"true")", [](const FeedReel& r) { return !r.bookmarked; }, "only literal true"},
        {R"("streamUrl":"http://s/1.m3u8")", [](const FeedReel& r) { return r.playbackUrl() == "https://v/1.mp4"; }, "plain stream"},
        {R"("streamUrl":"https://s/1.m3u8")", [](const FeedReel& r) { return r.playbackUrl() == "https://s/1.m3u8"; }, "https stream"},
        {R"("seriesPos":null,"replyCount":null)", [](const FeedReel& r) { return !r.seriesPos && r.replyCount == 0; }, "nulls"},
    };
    // The description is printed on failure, as the line number would be the same for every case.
    for (const auto& c : cases) EXPECT_TRUE(c.holds(feedReelRead(c.extra))) << c.what;
}

TEST(FeedReelRecord, RefusesWhatCannotBeRead) {
    // A blank url is refused like a missing one, so spaces do not count as a value.
    EXPECT_EQ(feedReelError(R"({"id":"r","videoUrl":"   "})"), "FeedReel.videoUrl must be a non-empty url");
    EXPECT_NE(feedReelError(R"({"id":"r"})"), "read");
    EXPECT_NE(feedReelError(R"({"videoUrl":"https://v"})"), "read");
    // A mistyped optional text fails the record (and so the page), not a fallback.
    EXPECT_EQ(feedReelError(R"({"id":"r","videoUrl":"https://v","title":5})"), "FeedReel.title must be a text");
    // Unlike the comment count, a reply count sent as text is refused, even when it holds a plain
    // number.
    EXPECT_EQ(feedReelError(R"({"id":"r","videoUrl":"https://v","replyCount":"2"})"), "FeedReel.replyCount must be a number");

    // The first reel is valid and only the second has a mistyped title, so the throw shows that
    // good reels are not kept from a bad page. The next check refuses an empty page because its
    // total is missing.
    const auto page = json::parse(R"({"reels":[{"id":"a","videoUrl":"https://v"},{"id":"b","videoUrl":"https://v","title":1}],"total":2,"hasMore":false})");
    EXPECT_THROW(FeedData::fromJson(page.value.toObject()), ReelFormatError);
    EXPECT_THROW(FeedData::fromJson(json::parse(R"({"reels":[],"hasMore":false})").value.toObject()), ReelFormatError);
}

// Optional values that were not given are left out of the written form, and neighbouring keys must
// keep their order. Reading the written form again has to give an equal record.
TEST(FeedReelRecord, WritesItsReplyFormInOrder) {
    const FeedReel bare = feedReelRead("");
    const json::Object o = bare.toJson();
    const QStringList keys = o.keys();
    EXPECT_EQ(keys.first(), "id");
    for (const char* absent : {"ctaType", "postKind", "tags", "overlayPos", "replyCount", "authorUserId", "streamUrl"})
        EXPECT_FALSE(o.contains(QString::fromLatin1(absent))) << absent;
    EXPECT_TRUE(o.value(u"reelType").isNull());
    EXPECT_EQ(keys.indexOf("videoUrl"), keys.indexOf("title") + 1);
    EXPECT_EQ(keys.last(), "isRepost");

    // The overlay position is given as "TOP" because bottom is the fallback, so losing the field
    // would show up in the comparison after the round trip.
    const FeedReel full = feedReelRead(R"("overlayText":"hi","overlayPos":"TOP","replyCount":2,"ctaType":"DEAL_TEMPLATE")");
    const QStringList fullKeys = full.toJson().keys();
    EXPECT_EQ(fullKeys.indexOf("overlayPos"), fullKeys.indexOf("overlayText") + 1);
    EXPECT_EQ(FeedReel::fromJson(full.toJson()), full);
    EXPECT_EQ(enumText(ReelCta::dealTemplate), "ReelCta.dealTemplate");
}

// The argument is the maker's own domain. Blank text without a link gives no message, a link is
// trimmed, and text and link are joined by an empty line.
TEST(FeedReelRecord, ShareMessage) {
    EXPECT_FALSE(feedReelRead(R"("shareText":"   ")").shareMessage("corvelpay.com"));
    EXPECT_EQ(*feedReelRead(R"("publicShareUrl":" https://zenvar.com/r/1 ")").shareMessage("corvelpay.com"), "https://zenvar.com/r/1");
    EXPECT_EQ(*feedReelRead(R"("shareText":"Look","publicShareUrl":"https://zenvar.com/r/1")").shareMessage("corvelpay.com"),
              "Look\n\nhttps://zenvar.com/r/1");
    // The maker's own bare domain under "/r/" is not offered; its subdomains are.
    EXPECT_FALSE(feedReelRead(R"("publicShareUrl":"https://corvelpay.com/r/1")").shareMessage("corvelpay.com"));
    EXPECT_TRUE(feedReelRead(R"("publicShareUrl":"https://www.corvelpay.com/r/1")").shareMessage("corvelpay.com"));
    // A plain http link is not shared, even on a domain that is accepted over https above.
    EXPECT_FALSE(feedReelRead(R"("publicShareUrl":"http://zenvar.com/r/1")").shareMessage("corvelpay.com"));
}
