/*
 * Feeds literal JSON to the freelance records' readers and compares the fields that come out, then
 * goes the other way and compares the serialized text of request bodies built from drafts and
 * edits. No network is involved and the tests share no state, so they can run in any order.
 * Together they pin which spelling of a key wins, which kinds of value are converted, and which
 * ones stop the read with FreelanceReadError.
 */
#include <gtest/gtest.h>

#include "app/features/freelance/data/freelance_repository.h"
#include "app/features/freelance/domain/freelance_records.h"
#include "freelance_test_support.h"

using freelance_test::freelanceObject;
using freelance_test::freelanceValue;

TEST(FreelanceReaders, QuotesReadSnakeFirstAndKeepAmountsAsText) {
    // A snake key wins when it holds a value, but null counts as missing: the first row takes
    // 150000 over "9", the second passes over the null and takes the camel "150000". The flag is
    // true for a JSON true alone, so "true" and 1 both read as false.
    struct Case {
        const char* json;
        const char* id;
        std::optional<QString> amount;
        const char* currency;
        bool negotiable;
        std::optional<QString> contract;
    } cases[] = {
        {R"({"id":7,"amount_minor":150000,"amountMinor":"9","contract_id":"t1","contractId":"t2"})", "7", QString("150000"), "EGP", false, QString("t1")},
        {R"({"id":"q1","amount_minor":null,"amountMinor":"150000","contractId":"t2","currency":"USD"})", "q1", QString("150000"), "USD", false, QString("t2")},
        {R"({"negotiable":"true"})", "", std::nullopt, "EGP", false, std::nullopt},
        {R"({"negotiable":1})", "", std::nullopt, "EGP", false, std::nullopt},
        {R"({"negotiable":true,"amountMinor":12.5})", "", QString("12.5"), "EGP", true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const FreelancerQuote q = FreelancerQuote::fromJson(freelanceObject(c.json));
        EXPECT_EQ(q.id, QString::fromLatin1(c.id));
        EXPECT_EQ(q.amountMinor, c.amount);
        EXPECT_EQ(q.currency, QString::fromLatin1(c.currency));
        EXPECT_EQ(q.negotiable, c.negotiable);
        EXPECT_EQ(q.contractId, c.contract);
    }
    // Strict text fields refuse another kind; the failure is no feature code.
    EXPECT_THROW(FreelancerQuote::fromJson(freelanceObject(R"({"title":5})")), FreelanceReadError);
    // A boolean is refused here too, although a number is accepted for the id, which is turned
    // into text.
    EXPECT_THROW(FreelancerQuote::fromJson(freelanceObject(R"({"status":true})")), FreelanceReadError);
}

TEST(FreelanceReaders, MilestonesReadCamelFirstAndSkipNonObjects) {
    // Of the five entries three are objects, so three milestones result; the empty object counts
    // and has no title. Inside an entry the camel key wins ("100" over "999"), while the list's
    // own key is looked up snake first.
    const QuoteDetail d = QuoteDetail::fromJson(freelanceObject(R"({"id":"q","description":"D","proposed_milestones":[
        {"amountMinor":"100","amount_minor":"999","name":"N","dueAt":"2025-03-01T10:00:00Z"},
        "text", 3,
        {"label":"L","amount_minor":250,"due_at":20250301},
        {}
    ],"proposedMilestones":[{"title":"ignored"}]})"));
    // Stops the test here on a wrong size, because the indexing below would otherwise run past the
    // end.
    ASSERT_EQ(d.milestones.size(), 3u);
    EXPECT_EQ(d.milestones[0].title, QString("N"));
    EXPECT_EQ(d.milestones[0].amountMinor, QString("100"));
    EXPECT_EQ(d.milestones[1].title, QString("L"));
    EXPECT_EQ(d.milestones[1].amountMinor, QString("250"));
    // A number is accepted for this date and kept as its digits, unlike the strict text fields of
    // a quote.
    EXPECT_EQ(d.milestones[1].dueAt, QString("20250301"));
    EXPECT_FALSE(d.milestones[2].title);
    EXPECT_EQ(d.description, QString("D"));
    // The camel list is read only when the snake one is missing; a non-list gives none.
    EXPECT_EQ(QuoteDetail::fromJson(freelanceObject(R"({"proposedMilestones":[{"title":"x"}]})")).milestones.size(), 1u);
    // A snake value of the wrong kind still blocks the camel list, so its one object is not picked
    // up.
    EXPECT_TRUE(QuoteDetail::fromJson(freelanceObject(R"({"proposed_milestones":"x","proposedMilestones":[{}]})")).milestones.empty());
}

TEST(FreelanceReaders, ServicesCutDaysAndRefuseOtherKinds) {
    const FreelancerService s = FreelancerService::fromJson(freelanceObject(R"({"id":3,"est_duration_days":2.7,"estDurationDays":9,"priceMinor":15000})"));
    EXPECT_EQ(s.id, QString("3"));
    EXPECT_EQ(s.estDurationDays, 2);
    EXPECT_EQ(s.priceMinor, QString("15000"));
    EXPECT_EQ(s.currency, QString("EGP"));
    // The fraction is cut toward zero: -1.5 gives -1, where rounding down would give -2.
    EXPECT_EQ(FreelancerService::fromJson(freelanceObject(R"({"estDurationDays":-1.5})")).estDurationDays, -1);
    // A missing count stays without a value, which keeps it distinct from zero days.
    EXPECT_FALSE(FreelancerService::fromJson(freelanceObject(R"({})")).estDurationDays);
    EXPECT_THROW(FreelancerService::fromJson(freelanceObject(R"({"est_duration_days":"3"})")), FreelanceReadError);
}

TEST(FreelanceReaders, PortfolioListsAndFlags) {
    // List entries are turned into text and null is dropped, so [1,null,"x"] becomes "1" and "x".
    // A bare text where a list belongs gives an empty list, not a list of one.
    const FreelancerPortfolio p = FreelancerPortfolio::fromJson(
        freelanceObject(R"({"skills":[1,null,"x"],"languages":"ar","remote_ok":false,"remoteOk":true,"onsite_ok":"true","servedCities":["Giza"]})"));
    EXPECT_EQ(p.skills, (QStringList{"1", "x"}));
    EXPECT_TRUE(p.languages.isEmpty());
    // The camel true prevails here over the snake false.
    EXPECT_TRUE(p.remoteOk);
    EXPECT_FALSE(p.onsiteOk);
    EXPECT_EQ(p.servedCities, QStringList{"Giza"});
    EXPECT_FALSE(p.bio);
}

TEST(FreelanceReaders, DeliverablesUseLenientWholeNumbers) {
    // These counts also accept text: "3" gives 3 and 2.9 gives 2. A null milestone stays without a
    // value, but unreadable text such as "abc" becomes 0, so the two cases remain distinguishable.
    // The revision count has no empty state and falls back to 0.
    struct Case {
        const char* json;
        std::optional<qint64> milestone;
        qint64 revisions;
        const char* kind;
    } cases[] = {
        {R"({"milestone_num":2.0,"revision_count":"3"})", 2, 3, "NOTE"},
        {R"({"milestone_num":null,"revision_count":"x","kind":"LINK"})", std::nullopt, 0, "LINK"},
        {R"({"milestone_num":"abc"})", 0, 0, "NOTE"},
        {R"({"milestone_num":"4","revision_count":2.9,"kind":7})", 4, 2, "7"},
        // Camel keys are not read here.
        {R"({"milestoneNum":5,"revisionCount":5})", std::nullopt, 0, "NOTE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const Deliverable d = Deliverable::fromJson(freelanceObject(c.json));
        EXPECT_EQ(d.milestoneNum, c.milestone);
        EXPECT_EQ(d.revisionCount, c.revisions);
        EXPECT_EQ(d.kind, QString::fromLatin1(c.kind));
        EXPECT_EQ(d.submittedBy, QString());
    }
    // Leniency ends at the numbers and the kind: a numeric ref still fails the read.
    EXPECT_THROW(Deliverable::fromJson(freelanceObject(R"({"ref":5})")), FreelanceReadError);
}

TEST(FreelanceReaders, RowsTakeTheListWhereverItStands) {
    // Five shapes that must give the same two rows: a bare list, a list under the named key, one
    // under "items", "items" nested in the named key, and "items" used because the named key is
    // null. Entries that are not objects are skipped.
    const char* same[] = {
        R"([{"id":"a"},"skip",{"id":"b"}])",
        R"({"quotes":[{"id":"a"},{"id":"b"}]})",
        R"({"items":[{"id":"a"},{"id":"b"}]})",
        R"({"quotes":{"items":[{"id":"a"},7,{"id":"b"}]}})",
        R"({"quotes":null,"items":[{"id":"a"},{"id":"b"}]})",
    };
    for (const char* text : same) {
        SCOPED_TRACE(text);
        const auto rows = freelance::rowsOf(freelanceValue(text), "quotes");
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1].value(u"id").toString(), QString("b"));
    }
    // A reply without a usable list gives no rows instead of an error, also when the list stands
    // under another name.
    for (const char* none : {R"({"quotes":"x"})", R"("x")", "null", R"({"services":[{}]})"})
        EXPECT_TRUE(freelance::rowsOf(freelanceValue(none), "quotes").empty()) << none;
    EXPECT_EQ(freelance::createdIdOf(freelanceValue(R"({"id":"n1"})")), QString("n1"));
    // A created id must be non-empty text; the number 5 is refused here, although the record
    // readers accept numeric ids.
    for (const char* none : {R"({"id":""})", R"({"id":5})", R"([])", "null"}) EXPECT_FALSE(freelance::createdIdOf(freelanceValue(none))) << none;
}

TEST(FreelanceBodies, KeyOrderAndOmittedNulls) {
    // Comparing serialized text pins the order of the keys as well as their values.
    const auto text = [](const json::Object& o) { return QString::fromUtf8(json::serialize(json::Value(o))); };
    EXPECT_EQ(text(quoteDraftBody({"KX-7Q4M2B", "Logo", 1, std::nullopt, false})),
              R"({"clientPublicAccountId":"KX-7Q4M2B","title":"Logo","amountMinor":1,"negotiable":false})");
    EXPECT_EQ(text(quoteDraftBody({"KX-7Q4M2B", "Logo", 100050, QString("D"), true})),
              R"({"clientPublicAccountId":"KX-7Q4M2B","title":"Logo","description":"D","amountMinor":100050,"negotiable":true})");
    // The last draft field decides the status: false sends DRAFT, true sends ACTIVE.
    EXPECT_EQ(text(serviceDraftBody({"Logo", std::nullopt, std::nullopt, std::nullopt, false})), R"({"name":"Logo","status":"DRAFT"})");
    // A price of 0 is a present value and is sent; leaving out depends on absence, not on zero.
    EXPECT_EQ(text(serviceDraftBody({"Logo", QString("D"), 0, 3, true})),
              R"({"name":"Logo","description":"D","priceMinor":0,"estDurationDays":3,"status":"ACTIVE"})");
    ServiceEdit priceOnly;
    priceOnly.priceMinor = 15000;
    EXPECT_EQ(text(serviceEditBody(priceOnly)), R"({"priceMinor":15000})");
    EXPECT_TRUE(ServiceEdit{}.isEmpty());
    EXPECT_FALSE(priceOnly.isEmpty());
    FreelancerPortfolio p;
    p.skills = {"a"};
    // Unlike the drafts, the portfolio body writes an absent bio as null and empty lists as [], so
    // the whole record is sent.
    EXPECT_EQ(text(portfolioBody(p)), R"({"bio":null,"skills":["a"],"languages":[],"remoteOk":false,"onsiteOk":false,"servedCities":[]})");
    EXPECT_EQ(text(deliverableBody("NOTE", std::nullopt, QString("n"), std::nullopt)), R"({"kind":"NOTE","note":"n"})");
    // The arguments come as kind, milestone, note, ref, but the body is written as kind, ref,
    // note, milestoneNum.
    EXPECT_EQ(text(deliverableBody("LINK", 3, QString("n"), QString("https://x"))), R"({"kind":"LINK","ref":"https://x","note":"n","milestoneNum":3})");
}
