/*
 * Pins how loosely typed JSON becomes agents records, and how a new review is written back. The
 * small readers come first, since their rules show again in the records: blank text is no value, a
 * bad count is 0, and a bad decimal text throws. A record without its ids is dropped quietly and
 * the list goes on without it, whereas a malformed distance or coordinate throws. Tables of JSON
 * text and expected value carry most cases.
 */
#include <gtest/gtest.h>

#include "app/core/json/json_value.h"
#include "app/features/agents/domain/agents_records.h"

namespace {

// Takes the value out of the parse result without looking at anything else in it, so the text
// passed in has to be valid JSON.
json::Value agentsJson(const QString& text) { return json::parse(text.toUtf8()).value; }
json::Value agentsJson(const char* text) { return agentsJson(QString::fromUtf8(text)); }

}  // namespace

TEST(AgentsReadersTest, TextNumberAndWholeNumberReaders) {
    // Outer spaces go, and blank text counts as missing. Other JSON types are not turned into
    // text: the number 3 gives nothing.
    struct TextCase {
        const char* json;
        std::optional<QString> want;
    } texts[] = {{R"("  x ")", QStringLiteral("x")}, {R"("   ")", std::nullopt}, {"3", std::nullopt}, {"true", std::nullopt},
                 {"[]", std::nullopt},         {"{}", std::nullopt},          {"null", std::nullopt}};
    for (const auto& c : texts) EXPECT_EQ(agents::trimmedOrNull(agentsJson(c.json)), c.want) << c.json;

    // Takes numbers and text that holds a number, spaces around it allowed. Other types give no
    // value.
    struct DoubleCase {
        const char* json;
        std::optional<double> want;
    } doubles[] = {{"1.5", 1.5}, {"2", 2.0}, {R"(" 1.5 ")", 1.5}, {"true", std::nullopt}, {"null", std::nullopt}, {"[1]", std::nullopt}};
    for (const auto& c : doubles) EXPECT_EQ(agents::asDouble(agentsJson(c.json)), c.want) << c.json;
    // Text that is no number is a broken reply, not a missing value.
    for (const char* bad : {R"("abc")", R"("")", R"("1.5km")"}) EXPECT_THROW(agents::asDouble(agentsJson(bad)), AgentsFormatError) << bad;

    // Numbers lose their fraction toward zero, so -3.9 gives -3 and not -4. Text must be a whole
    // number: "3.9" gives 0 although the number 3.9 gives 3. 1e300 does not fit in 64 bits and
    // gives 0 as well.
    struct IntCase {
        const char* json;
        qint64 want;
    } ints[] = {{"12", 12}, {"3.9", 3}, {"-3.9", -3}, {R"(" 12 ")", 12}, {R"("twelve")", 0}, {R"("3.9")", 0}, {"false", 0}, {"null", 0}, {"1e300", 0}};
    for (const auto& c : ints) EXPECT_EQ(agents::asInt(agentsJson(c.json)), c.want) << c.json;
}

TEST(AgentsReadersTest, CommentCleaning) {
    const QString ellipsis(QChar(0x2026));
    // Runs of whitespace and control characters shrink to one space. The limit is 500 UTF-16
    // units, with the ellipsis added on top: 600 becomes 500 plus one, and exactly 500 stays
    // whole. An emoji takes two units, so after 499 letters the cut would fall inside it, and 499
    // remain. The literal is split before "b" because the hex escape would otherwise take that
    // letter in.
    struct Case {
        QString text;
        std::optional<QString> want;
    } cases[] = {
        {QStringLiteral("  good \n\t service  "), QStringLiteral("good service")},
        {QStringLiteral("a\x01\x7f" "b"), QStringLiteral("a b")},
        {QStringLiteral(" \n\t "), std::nullopt},
        {QString(600, QLatin1Char('x')), QString(500, QLatin1Char('x')) + ellipsis},
        {QString(500, QLatin1Char('y')), QString(500, QLatin1Char('y'))},
        // A cut through an emoji keeps the whole character out.
        {QString(499, QLatin1Char('z')) + QString::fromUtf8("😀😀"), QString(499, QLatin1Char('z')) + ellipsis},
    };
    // The message shows the first 20 characters, as some cases are hundreds long.
    for (const auto& c : cases) EXPECT_EQ(agents::sanitizeComment(json::Value(c.text)), c.want) << c.text.left(20).toStdString();
    // A number is not read as a comment.
    EXPECT_EQ(agents::sanitizeComment(json::Value(5)), std::nullopt);
}

TEST(AgentsRecordsTest, PlaceFieldsAndAliases) {
    auto p = AgentPlace::tryFromJson(agentsJson(R"({"place_id":"  p1 ","place_name":" Shop ","address":"","distance_km":" 1.5 ",
        "hours":"9 AM - 11 PM","rating_avg":4.5,"rating_count":"12","lines_available":3.9,"services":["LINE_SALES"," ",3,null," SUPPORT "]})"));
    // ASSERT and not EXPECT, because the lines below dereference the result.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->placeId, QStringLiteral("p1"));
    EXPECT_EQ(p->placeName, QStringLiteral("Shop"));
    // An empty address reads as missing, not as empty text.
    EXPECT_EQ(p->address, std::nullopt);
    EXPECT_EQ(p->distanceKm, 1.5);
    EXPECT_EQ(p->ratingAvg, 4.5);
    EXPECT_EQ(p->ratingCount, 12);
    EXPECT_EQ(p->linesAvailable, 3);
    // Entries that are blank or not text are skipped one by one; the rest are trimmed and keep
    // their order.
    EXPECT_EQ(p->services, (QStringList{QStringLiteral("LINE_SALES"), QStringLiteral("SUPPORT")}));
    // The camel key wins; a null camel value falls to the snake key.
    p = AgentPlace::tryFromJson(agentsJson(R"({"placeId":"a","place_id":"b","distanceKm":null,"distance_km":2,"services":"LINE_SALES","rating_count":"x"})"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->placeId, QStringLiteral("a"));
    EXPECT_EQ(p->distanceKm, 2.0);
    // A bare string is not taken as a list of one.
    EXPECT_TRUE(p->services.isEmpty());
    // A count that cannot be read becomes 0 and does not fail the place, unlike a distance.
    EXPECT_EQ(p->ratingCount, 0);

    // No id, a blank id, or something that is not an object: no place comes back, and nothing is
    // thrown.
    for (const char* dropped : {R"({"placeName":"x"})", R"({"placeId":"  "})", R"("p1")", "[]"})
        EXPECT_FALSE(AgentPlace::tryFromJson(agentsJson(dropped))) << dropped;
    // A malformed coordinate fails the place like a malformed distance.
    EXPECT_THROW(AgentPlace::tryFromJson(agentsJson(R"({"placeId":"a","geo_lat":"north"})")), AgentsFormatError);
    EXPECT_THROW(AgentPlace::tryFromJson(agentsJson(R"({"placeId":"a","distanceKm":"near"})")), AgentsFormatError);
}

TEST(AgentsRecordsTest, NearbyListIsReadAndOrderedByDistance) {
    // Places sort by distance, and one without a distance goes last. `items` is read when `agents`
    // is null or absent. An object under `agents` still counts as present, so the fourth case
    // gives an empty list and i3 is not reached.
    struct Case {
        const char* data;
        QStringList ids;
    } cases[] = {
        {R"({"agents":[{"placeId":"far","distanceKm":2.9},{"placeId":"none"},{"placeId":"near","distanceKm":0.6}]})",
         {QStringLiteral("near"), QStringLiteral("far"), QStringLiteral("none")}},
        {R"({"items":[{"placeId":"i1"},3,{"name":"no id"}]})", {QStringLiteral("i1")}},
        {R"({"agents":null,"items":[{"placeId":"i2"}]})", {QStringLiteral("i2")}},
        {R"({"agents":{"placeId":"x"},"items":[{"placeId":"i3"}]})", {}},
        {R"({})", {}},
    };
    for (const auto& c : cases) {
        const NearbyAgentsBundle b = NearbyAgentsBundle::fromJson(agentsJson(c.data));
        QStringList ids;
        for (const auto& p : b.agents) ids << p.placeId;
        EXPECT_EQ(ids, c.ids) << c.data;
        EXPECT_EQ(b.isEmpty(), c.ids.isEmpty());
    }
}

TEST(AgentsRecordsTest, ReviewsAndNewReviewBody) {
    // Ratings are held within 0 to 5: 9 becomes 5 and -2 becomes 0. A review needs both its own id
    // and a place id, under either spelling, or it is dropped.
    struct Case {
        const char* json;
        std::optional<int> rating;
    } cases[] = {{R"({"id":"r","placeId":"p","rating":9})", 5}, {R"({"id":"r","place_id":"p","rating":-2})", 0},
                 {R"({"id":"r","placeId":"p","rating":"4","status":"PUBLISHED"})", 4}, {R"({"placeId":"p","rating":4})", std::nullopt},
                 {R"({"id":"r","rating":4})", std::nullopt}, {R"({"id":" ","placeId":"p"})", std::nullopt}};
    for (const auto& c : cases) {
        auto r = AgentReview::tryFromJson(agentsJson(c.json));
        // A dropped review maps to nullopt, so one comparison covers both the rating and the drop.
        EXPECT_EQ(r ? std::optional<int>(r->rating) : std::nullopt, c.rating) << c.json;
    }
    const auto list = AgentReviewsBundle::fromJson(agentsJson(R"({"reviews":[{"id":"b","placeId":"p","rating":2,"comment":" late \n again "},
        {"id":"x"},{"id":"a","placeId":"p","rating":5}]})"));
    // The entry with just an id is left out, and the other two keep the order of the reply.
    ASSERT_EQ(list.reviews.size(), 2u);
    EXPECT_EQ(list.reviews[0].rating, 2);
    EXPECT_EQ(list.reviews[0].comment, QStringLiteral("late again"));
    EXPECT_EQ(list.reviews[1].rating, 5);
    EXPECT_TRUE(AgentReviewsBundle::fromJson(agentsJson(R"({"reviews":{}})")).isEmpty());

    // A comment that is blank after trimming leaves the key out altogether. The bytes are
    // compared, so the order of the keys counts too.
    EXPECT_EQ(json::serialize(NewAgentReview{4, QStringLiteral("   ")}.toJson()), QByteArray(R"({"rating":4})"));
    EXPECT_EQ(json::serialize(NewAgentReview{5, std::nullopt}.toJson()), QByteArray(R"({"rating":5})"));
    EXPECT_EQ(json::serialize(NewAgentReview{3, QStringLiteral(" ok ")}.toJson()), QByteArray(R"({"rating":3,"comment":"ok"})"));
    EXPECT_EQ(AgentsException(QStringLiteral("agents_not_found")).toString(), QStringLiteral("AgentsException(agents_not_found)"));
}
