/*
 * Pins how the merchant records turn loosely typed JSON into values, calling the static readers
 * directly with no network. Literals go through a parsing helper, then a record's reader, and the
 * fields are compared one by one. Three outcomes are kept apart throughout: a value is converted,
 * a bad value is dropped or defaulted, or a wrong kind throws MerchantReadError. Which one applies
 * depends on the field, so loosening or tightening a reader should show up here.
 */
#include <gtest/gtest.h>

#include "app/core/json/json_value.h"
#include "app/features/merchant/domain/merchant_read.h"
#include "app/features/merchant/domain/merchant_records.h"

namespace {

// A literal that does not parse fails the test with its own text in the message. EXPECT does not
// stop the helper, so the caller still gets whatever toObject gives for the failed result.
json::Object recordsObject(const char* text) {
    const json::ParseResult r = json::parse(QByteArray(text));
    EXPECT_TRUE(r.ok()) << text;
    return r.value.toObject();
}

}  // namespace

TEST(MerchantRecords, ProductReadsEachKindStrictlyButPriceTolerantly) {
    // An empty object is valid input: a product is active unless told otherwise, and an absent
    // quantity stays unset instead of becoming 0.
    const MerchantProduct bare = MerchantProduct::fromJson(json::Object());
    EXPECT_TRUE(bare.isActive);
    EXPECT_FALSE(bare.isPinned);
    EXPECT_EQ(bare.priceMinor, 0);
    EXPECT_FALSE(bare.availableQty);

    struct Case {
        const char* json;
        qint64 price;
        bool active, pinned;
    };
    // Price accepts trimmed whole-number text and cuts fractions off numbers: " 1250 " gives 1250
    // and 12.9 gives 12, while the text "12.50" gives 0. The flags accept real booleans alone, so
    // "false" leaves isActive at its default true and 1 leaves isPinned false.
    const Case cases[] = {
        {R"({"priceMinor":" 1250 "})", 1250, true, false},
        {R"({"priceMinor":"12.50"})", 0, true, false},
        {R"({"priceMinor":12.9})", 12, true, false},
        {R"({"priceMinor":"-40"})", -40, true, false},
        {R"({"priceMinor":true})", 0, true, false},
        {R"({"isActive":"false","isPinned":1})", 0, true, false},
        {R"({"isActive":false,"isPinned":true})", 0, false, true},
    };
    for (const Case& c : cases) {
        const MerchantProduct p = MerchantProduct::fromJson(recordsObject(c.json));
        EXPECT_EQ(p.priceMinor, c.price) << c.json;
        EXPECT_EQ(p.isActive, c.active) << c.json;
        EXPECT_EQ(p.isPinned, c.pinned) << c.json;
    }

    // The empty string and the 5 are dropped from the gallery, and the empty cover adds nothing to
    // allImages, so both lists hold just "a". The quantity 3.7 is cut to 3.
    const MerchantProduct g = MerchantProduct::fromJson(recordsObject(R"({"galleryUrls":["","a",5],"coverImageUrl":"","availableQty":3.7})"));
    EXPECT_EQ(g.galleryUrls, QStringList{QStringLiteral("a")});
    EXPECT_EQ(g.allImages(), QStringList{QStringLiteral("a")});
    EXPECT_EQ(g.availableQty, 3);

    // A wrong kind is a reading error of ours, never a MerchantDataException.
    for (const char* bad : {R"({"galleryUrls":5})", R"({"title":7})", R"({"availableQty":"3"})", R"({"saleCount":"4"})",
                            R"({"requiresDeliveryProof":"yes"})"}) {
        EXPECT_THROW(MerchantProduct::fromJson(recordsObject(bad)), MerchantReadError) << bad;
    }
}

TEST(MerchantRecords, DraftBodiesForCreateAndUpdate) {
    MerchantProductDraft d;
    d.title = QStringLiteral("Lamp");
    d.priceMinor = 125000;
    d.description = QStringLiteral("   ");
    d.galleryUrls = {QStringLiteral(" b "), QStringLiteral("  ")};
    d.availableQty = 3;
    d.deliveryMethod = QStringLiteral("SHIPPING");
    // On create, a blank description and an unset cover are left out. Gallery entries that are
    // only spaces go too, but " b " is sent with its spaces, so blankness is tested without
    // trimming the value.
    const json::Object create = d.toJson(false);
    EXPECT_FALSE(create.contains(u"description"));
    EXPECT_FALSE(create.contains(u"coverImageUrl"));
    EXPECT_EQ(json::serialize(create.value(u"galleryUrls")), QByteArray(R"([" b "])"));
    EXPECT_TRUE(create.value(u"deliveryDays").isNull());
    // An update has to be able to clear a field, so the unset cover is sent as an explicit null.
    // The contains check comes first because reading the value alone would not show that the key
    // is there.
    const json::Object update = d.toJson(true);
    EXPECT_EQ(update.value(u"description").toString(), QString());
    ASSERT_TRUE(update.contains(u"coverImageUrl"));
    EXPECT_TRUE(update.value(u"coverImageUrl").isNull());
    EXPECT_EQ(update.value(u"termsAr").toString(), QString());
}

TEST(MerchantRecords, OpeningHoursAndProfile) {
    // Opening hours need an array of exactly seven entries: six nulls or an object give no hours
    // at all, while seven nulls give a known week with every day closed.
    EXPECT_FALSE(parseOpeningHours(json::parse("[null,null,null,null,null,null]").value));
    EXPECT_FALSE(parseOpeningHours(json::parse("{}").value));
    const auto closed = parseOpeningHours(json::parse("[null,null,null,null,null,null,null]").value);
    ASSERT_TRUE(closed);
    for (const auto& d : *closed) EXPECT_FALSE(d);
    // A day with a missing or non-text time becomes closed on its own; it does not spoil the rest
    // of the week.
    const auto week = parseOpeningHours(
        json::parse(R"([{"open":"10:00","close":"22:00"},{"open":"10:00"},{"open":1,"close":"2"},null,null,null,null])").value);
    ASSERT_TRUE(week);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((*week)[0], (DayHours{QStringLiteral("10:00"), QStringLiteral("22:00")}));
    EXPECT_FALSE((*week)[1]);
    EXPECT_FALSE((*week)[2]);

    // Text is no boolean here either, and an unreadable date counts as not away instead of
    // throwing, unlike the numeric city below.
    const StoreProfile p = StoreProfile::fromJson(recordsObject(R"({"hasPhysicalStore":"true","awayUntil":"not a date"})"));
    EXPECT_TRUE(p.isFindable);
    EXPECT_FALSE(p.hasPhysicalStore);
    EXPECT_FALSE(p.awayUntil);
    const StoreProfile away = StoreProfile::fromJson(recordsObject(R"({"isFindable":false,"awayUntil":"2026-07-02T10:00:00Z"})"));
    EXPECT_FALSE(away.isFindable);
    ASSERT_TRUE(away.awayUntil);
    EXPECT_EQ(away.awayUntil->toUTC(), QDateTime(QDate(2026, 7, 2), QTime(10, 0), Qt::UTC));
    // QDateTime equality compares instants, so the conversion to local time needs its own check.
    EXPECT_EQ(away.awayUntil->timeSpec(), Qt::LocalTime);
    EXPECT_THROW(StoreProfile::fromJson(recordsObject(R"({"city":5})")), MerchantReadError);
}

TEST(MerchantRecords, ShowroomReading) {
    const PublicShowroom empty = PublicShowroom::fromJson(json::Object());
    EXPECT_EQ(empty.businessName, QString());
    EXPECT_EQ(empty.merchantLevel, QStringLiteral("NEW"));
    EXPECT_EQ(empty.completedTrades, 0);
    EXPECT_FALSE(empty.isVerified);
    EXPECT_FALSE(empty.awayUntil);

    // The list ends as p9, p1, p9: the pinned product goes in front and the 7 is dropped. The
    // photo whose url is a number is dropped along with its score, so the one left reports 0. A
    // day of 2.0 is accepted as 2.
    const PublicShowroom s = PublicShowroom::fromJson(recordsObject(R"({
        "seller": {"businessName": "Store", "completedTrades": 21, "avgRating": 4, "sellerId": "u1"},
        "openNow": "true", "nextOpen": {"day": 2.0, "at": "10:00"},
        "pinned": {"id": "p9", "title": "Pinned"},
        "templates": [{"id": "p1"}, 7, {"id": "p9"}],
        "buyerPhotos": [{"url": 5, "score": 5}, {"url": "https://x/p.jpg"}],
        "response": {"bucket": "HOUR"}})"));
    EXPECT_FALSE(s.openNow);
    ASSERT_TRUE(s.nextOpen);
    EXPECT_EQ(s.nextOpen->day, 2);
    ASSERT_EQ(s.templates.size(), 3u);  // the pinned one first, kept where listed too
    EXPECT_EQ(s.templates[0].id, QStringLiteral("p9"));
    EXPECT_EQ(s.templates[2].id, QStringLiteral("p9"));
    ASSERT_EQ(s.buyerPhotos.size(), 1u);
    EXPECT_EQ(s.buyerPhotos[0].score, 0);
    EXPECT_EQ(s.avgRating, 4.0);
    EXPECT_EQ(s.responseBucket, QStringLiteral("HOUR"));

    // Containers of the wrong shape, and a day given as text, are treated as absent and do not
    // throw.
    const PublicShowroom shapes =
        PublicShowroom::fromJson(recordsObject(R"({"pinned":[{"id":"x"}],"templates":{"id":"y"},"nextOpen":{"day":"2","at":"10:00"}})"));
    EXPECT_TRUE(shapes.templates.empty());
    EXPECT_FALSE(shapes.nextOpen);

    // Away against a pinned "now": a past date is not away, whatever the note says.
    const QDateTime now(QDate(2026, 7, 2), QTime(12, 0), Qt::UTC);
    const PublicShowroom past = PublicShowroom::fromJson(recordsObject(R"({"away":{"until":"2026-07-01T12:00:00Z","note":"back soon"}})"));
    EXPECT_FALSE(past.isAway(now.toLocalTime()));
    // 12:00 at +02:00 is 10:00 UTC on 3 July, 22 hours after the pinned now, so the offset must be
    // honoured.
    const PublicShowroom future = PublicShowroom::fromJson(recordsObject(R"({"away":{"until":"2026-07-03T12:00:00+02:00"}})"));
    EXPECT_TRUE(future.isAway(now.toLocalTime()));

    for (const char* bad : {R"({"seller":{"completedTrades":"3"}})", R"({"away":{"until":5}})", R"({"trustBar":{"disputeRate":"4"}})"})
        EXPECT_THROW(PublicShowroom::fromJson(recordsObject(bad)), MerchantReadError) << bad;
}

TEST(MerchantRecords, ToleratedRecords) {
    // These records are looser than the product: the number 12 becomes the id "12" and the text
    // "3" counts as 3, where a product's saleCount of "4" throws.
    const BizQuestionsDto q = BizQuestionsDto::fromJson(recordsObject(R"({"pending":[{"id":12,"question":"q"},"x"],"answered":"3"})"));
    ASSERT_EQ(q.pending.size(), 1u);
    EXPECT_EQ(q.pending[0].id, QStringLiteral("12"));
    EXPECT_EQ(q.answered, 3);

    const BizVisitsDto v = BizVisitsDto::fromJson(recordsObject(R"({"views":"12","daily":{"views":1},"top_products":[{"title":"t","buy_clicks":2}]})"));
    EXPECT_EQ(v.views, 12);
    EXPECT_TRUE(v.daily.empty());
    ASSERT_EQ(v.topProducts.size(), 1u);
    EXPECT_EQ(v.topProducts[0].buyClicks, 2);

    // Without an id there is no candidate at all, whereas a plain http photo or a numeric title
    // only loses that field.
    EXPECT_FALSE(ProductClipCandidate::tryParse(json::parse(R"({"id":""})").value));
    const auto plain = ProductClipCandidate::tryParse(json::parse(R"({"id":"p","photoUrl":"http://x/a.jpg","title":3})").value);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->photoUrl);
    EXPECT_EQ(plain->title, QString());

    // C goes because its image is not base64, and the recommended A moves to the front, turning B,
    // A, D into A, B, D. With no English name given, the style stands in for it.
    const ClipStylePreviews p = ClipStylePreviews::fromJson(recordsObject(
        R"({"previews":[{"style":"B","image":"AA=="},{"style":"A","image":"AA==","nameAr":"أ"},{"style":"C","image":"%%"},{"style":"D","image":"AA=="}],"recommended":"A"})"));
    ASSERT_EQ(p.previews.size(), 3u);
    EXPECT_EQ(p.previews[0].style, QStringLiteral("A"));
    EXPECT_EQ(p.previews[1].style, QStringLiteral("B"));
    EXPECT_EQ(p.previews[0].nameEn, QStringLiteral("A"));
    EXPECT_THROW(ClipStylePreviews::fromJson(recordsObject(R"({"previews":[{"style":"B","image":"AA==","variant":"1"}]})")),
                 MerchantReadError);

    // A campaign with no status counts as live.
    const MerchantCampaign c = MerchantCampaign::fromJson(recordsObject(R"({"budgetMinor":"50000"})"));
    EXPECT_EQ(c.budgetMinor, 50000);
    EXPECT_TRUE(c.isLive());
    EXPECT_FALSE(MerchantCampaign::fromJson(recordsObject(R"({"status":"CANCELLED"})")).isLive());

}
