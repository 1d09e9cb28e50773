/*
 * Pins down how JSON from the server becomes inspection, expert and shipping records, and what the
 * getters derive from them. No network is involved: inspObject and inspValue turn literal JSON
 * into the input of the fromJson readers. A wrong kind of value has a different outcome from field
 * to field: it may fail the whole read, fall back to a default, leave the field empty or be turned
 * into text. The tests fix that choice per field, so a reader can't be made stricter or looser
 * without one of them failing.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "app/features/inspections/domain/expert_records.h"
#include "app/features/inspections/domain/insp_read.h"
#include "app/features/inspections/domain/shipping_records.h"
#include "insp_test_support.h"

using namespace insp;
using insp_test::inspObject;
using insp_test::inspValue;

TEST(InspRecords, RequestFromEmptyTakesEveryDefault) {
    // An empty object is a valid record and must not throw; absent text fields get defaults, and
    // absent amounts become the text "0".
    const InspectionRequest r = InspectionRequest::fromJson(json::Object());
    EXPECT_EQ(r.id, QString());
    EXPECT_EQ(r.status, QStringLiteral("NEW"));
    EXPECT_EQ(r.inspectionType, QStringLiteral("QUICK"));
    EXPECT_EQ(r.feeMinor, QStringLiteral("0"));
    EXPECT_EQ(r.shippingMinor, QStringLiteral("0"));
    EXPECT_EQ(r.currency, QStringLiteral("EGP"));
    EXPECT_TRUE(r.buyerAllowsPublish);
    // Permission defaults to true, so this second flag is what tells a default from an answer the
    // server really sent.
    EXPECT_FALSE(r.buyerAllowsPublishSent);
    // One check for the whole group: a single field that is set makes the expression true and
    // fails it.
    EXPECT_FALSE(r.expertUserId || r.counterpartyConsent || r.partiesRevealed || r.decisionDueAt || r.itemTitle ||
                 r.decisionMinutes || r.decisionMinutesMax || r.holderAllowsFilming);
}

TEST(InspRecords, RequestFieldRulesPerRecord) {
    // Text of the exact number, truncation, snake before camel, consent kept only as a string.
    const InspectionRequest r = InspectionRequest::fromJson(inspObject(
        R"({"fee_minor":15000,"feeMinor":"1","shippingMinor":2.50,"decision_minutes":12.9,"decision_minutes_max":"60",
            "inspection_type":null,"inspectionType":"REMOTE","counterparty_consent":7,"buyer_allows_publish":"no",
            "expert_user_id":"e1","parties_revealed":"yes","filming_allowed":false})"));
    // The snake_case key wins over the camelCase "1", and the number is kept as text.
    EXPECT_EQ(r.feeMinor, QStringLiteral("15000"));
    // The digits are kept as written, with the trailing zero; going through a double would give
    // 2.5.
    EXPECT_EQ(r.shippingMinor, QStringLiteral("2.50"));
    EXPECT_EQ(r.decisionMinutes, 12);
    // A number inside quotes is not accepted here and leaves the field empty instead of failing
    // the read.
    EXPECT_FALSE(r.decisionMinutesMax);
    // A null under the snake_case key counts as absent, so the camelCase key is used.
    EXPECT_EQ(r.inspectionType, QStringLiteral("REMOTE"));
    EXPECT_FALSE(r.counterpartyConsent);
    // The text "no" is not a boolean, so the default of true stays and the field does not count as
    // sent. A real false, as in the last check, is what turns it off.
    EXPECT_TRUE(r.buyerAllowsPublish);
    EXPECT_FALSE(r.buyerAllowsPublishSent);
    EXPECT_FALSE(r.partiesRevealed);
    EXPECT_EQ(r.holderAllowsFilming, false);
    EXPECT_FALSE(InspectionRequest::fromJson(inspObject(R"({"buyer_allows_publish":false})")).buyerAllowsPublish);
}

// For these fields a wrong kind is an error, not a missing value. That differs from null: a null
// inspection_type lets the camelCase key take over, while a number in item_title throws although
// itemTitle is fine. Numbers can be strict too, so "40" for expectedMinutes throws where "60" for
// decision_minutes_max is ignored.
TEST(InspRecords, StrictTextFailsTheWholeRead) {
    const char* bad[] = {
        R"({"id":5})", R"({"status":true})", R"({"inspection_type":1})", R"({"expert_user_id":{}})",
        R"({"trade_id":12})", R"({"created_at":[]})", R"({"buyerUserId":3})", R"({"item_title":2})",
    };
    // The JSON is printed on failure, since all rows share this one line.
    for (const char* b : bad) EXPECT_THROW(InspectionRequest::fromJson(inspObject(b)), InspReadError) << b;
    EXPECT_THROW(OpenInspectionRequest::fromJson(inspObject(R"({"distanceKm":"3"})")), InspReadError);
    EXPECT_THROW(ExpertOffer::fromJson(inspObject(R"({"expectedMinutes":"40"})")), InspReadError);
    EXPECT_THROW(ExpertSearchResult::fromJson(inspObject(R"({"specializations":"phones"})")), InspReadError);
    EXPECT_THROW(ExpertSearchResult::fromJson(inspObject(R"({"region":4})")), InspReadError);
    EXPECT_THROW(TrackedShipment::fromJson(inspObject(R"({"leg":3})")), InspReadError);
    EXPECT_THROW(ShipmentRequest::fromJson(inspObject(R"({"id":9})")), InspReadError);
    // A snake key that holds the wrong kind fails even when the camel key is fine.
    EXPECT_THROW(InspectionRequest::fromJson(inspObject(R"({"item_title":1,"itemTitle":"ok"})")), InspReadError);
}

TEST(InspRecords, DecisionDueAtIsLocalTimeOrNothing) {
    const auto r = InspectionRequest::fromJson(inspObject(R"({"decision_due_at":"2026-12-16T10:00:00Z"})"));
    ASSERT_TRUE(r.decisionDueAt);
    // Compares the instant in UTC, so the result does not depend on the time zone of the machine;
    // the next check covers the local form separately.
    EXPECT_EQ(r.decisionDueAt->toUTC(), QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(r.decisionDueAt->timeSpec(), Qt::LocalTime);
    // An unreadable date, or a number in its place, costs just this field. The rest of the record
    // is still read, unlike a wrong kind in created_at.
    EXPECT_FALSE(InspectionRequest::fromJson(inspObject(R"({"decision_due_at":"soon"})")).decisionDueAt);
    EXPECT_FALSE(InspectionRequest::fromJson(inspObject(R"({"decision_due_at":1700000000})")).decisionDueAt);
}

// For EXPERT_TRAVELS the consent decides first: NOT_REQUIRED allows filming, GRANTED allows it if
// filming_allowed is true, and a missing consent forbids it. With ITEM_SHIPPED the holder's answer
// has no effect, so false still gives true.
TEST(InspRecords, FilmingAllowedNeedsTheHolderOnlyOnAVisit) {
    struct Case {
        const char* json;
        bool allowed;
    } cases[] = {
        {R"({"inspection_type":"EXPERT_TRAVELS","counterparty_consent":"GRANTED","filming_allowed":false})", false},
        {R"({"inspection_type":"EXPERT_TRAVELS","counterparty_consent":"GRANTED"})", false},
        {R"({"inspection_type":"EXPERT_TRAVELS","counterparty_consent":"GRANTED","filming_allowed":true})", true},
        {R"({"inspection_type":"EXPERT_TRAVELS","counterparty_consent":"NOT_REQUIRED"})", true},
        {R"({"inspection_type":"EXPERT_TRAVELS"})", false},
        {R"({"inspection_type":"ITEM_SHIPPED","filming_allowed":false})", true},
    };
    for (const Case& c : cases) EXPECT_EQ(InspectionRequest::fromJson(inspObject(c.json)).filmingAllowed(), c.allowed) << c.json;
}

// A shipment exists when its id is not empty. It can be cancelled unless the status is DELIVERED
// or CANCELLED, and a missing status still allows it.
TEST(InspRecords, DetailShipmentGetters) {
    struct Case {
        const char* json;
        bool has;
        bool cancel;
    } cases[] = {
        {R"({"shipment_request_id":"s1","shipment_status":"ASSIGNED"})", true, true},
        {R"({"shipmentRequestId":"s1"})", true, true},
        {R"({"shipment_request_id":"s1","shipment_status":"DELIVERED"})", true, false},
        {R"({"shipment_request_id":"s1","shipment_status":"CANCELLED"})", true, false},
        {R"({"shipment_request_id":""})", false, false},
        {R"({"shipment_request_id":42,"shipment_status":"OPEN"})", true, true},
        {R"({})", false, false},
    };
    for (const Case& c : cases) {
        const InspectionDetail d = InspectionDetail::fromJson(inspObject(c.json));
        EXPECT_EQ(d.hasShipment(), c.has) << c.json;
        EXPECT_EQ(d.canCancelShipment(), c.cancel) << c.json;
    }
    // This id accepts a number and keeps it as text, while the request's own id throws on one.
    EXPECT_EQ(InspectionDetail::fromJson(inspObject(R"({"shipment_request_id":42})")).shipmentRequestId, QStringLiteral("42"));
}

// An average means nothing without inspections behind it, so 40 minutes over 0 inspections gives
// no speed at all. Both values must be real numbers, and 42.7 is cut to 42, not rounded to 43.
TEST(InspRecords, ExpertSpeedOnlyWithInspections) {
    EXPECT_FALSE(ExpertSpeed::fromJsonOrNull(inspValue(R"({"avgMinutes":40,"inspections":0})")));
    EXPECT_FALSE(ExpertSpeed::fromJsonOrNull(inspValue(R"("fast")")));
    EXPECT_FALSE(ExpertSpeed::fromJsonOrNull(inspValue(R"({"inspections":3})")));
    EXPECT_FALSE(ExpertSpeed::fromJsonOrNull(inspValue(R"({"avgMinutes":"40","inspections":3})")));
    const auto s = ExpertSpeed::fromJsonOrNull(inspValue(R"({"avgMinutes":42.7,"inspections":3})"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->avgMinutes, 42);
    EXPECT_EQ(s->inspections, 3);
}

// An offer without a price reads as "0", but a search result without one stays empty, so an
// unknown price is not shown as free.
TEST(InspRecords, OfferAndSearchDefaults) {
    const ExpertOffer o = ExpertOffer::fromJson(json::Object());
    EXPECT_EQ(o.priceMinor, QStringLiteral("0"));
    EXPECT_EQ(o.currency, QStringLiteral("EGP"));
    EXPECT_EQ(o.ratingQuality, 0);
    const ExpertSearchResult s = ExpertSearchResult::fromJson(inspObject(R"({"priceMinor":35000,"specializations":[],"acceptsShipping":1})"));
    EXPECT_EQ(s.priceMinor, QStringLiteral("35000"));
    EXPECT_FALSE(ExpertSearchResult::fromJson(json::Object()).priceMinor);
}

TEST(InspRecords, ReportDefectsAndDraft) {
    // Text is trimmed and blanks are dropped. In an object, text is preferred to title, so the
    // fourth entry gives "crack" and not "x". The number and the null text add nothing.
    const QStringList d = reportDefectsOf(inspValue(R"(["  scratch  ","",{"title":"dent"},{"text":"crack","title":"x"},7,{"text":null}])"));
    EXPECT_EQ(d, (QStringList{"scratch", "dent", "crack"}));
    EXPECT_TRUE(reportDefectsOf(inspValue(R"({"a":1})")).isEmpty());
    ExpertReportDraft draft{QStringLiteral("GOOD"), QStringLiteral("ONSITE"), QStringLiteral("d"), std::nullopt, {}, std::nullopt};
    // Compares exact bytes, so key order counts. The two empty optionals are left out, while the
    // empty defect list is written as [].
    EXPECT_EQ(json::serialize(json::Value(draft.toJson())), QByteArray(R"({"overallResult":"GOOD","mode":"ONSITE","disclaimerText":"d","defects":[]})"));
}

// myAllow answers for the side named in myRole and is true when nothing was stated. myAllowStated
// tells that default from a real answer, so a seller without a value reads as allowed but not
// stated.
TEST(InspRecords, PublishStateReadingsAndTheStatedSwitch) {
    const auto seller = ExpertPublishState::fromJson(inspObject(R"({"myRole":"SELLER"})"));
    EXPECT_TRUE(seller.myAllow());
    EXPECT_FALSE(seller.myAllowStated());
    const auto buyer = ExpertPublishState::fromJson(inspObject(R"({"myRole":"BUYER","buyerAllows":false})"));
    EXPECT_FALSE(buyer.myAllow());
    EXPECT_TRUE(ExpertPublishState::fromJson(inspObject(R"({"myRole":"BUYER","buyerAllows":true})")).myAllowStated());
    EXPECT_FALSE(ExpertPublishState::fromJson(inspObject(R"({"myRole":"SELLER","sellerAllows":"yes"})")).sellerAllows);
}

TEST(InspRecords, ProfileAndSpecializations) {
    const auto p = ExpertProfile::fromJson(inspObject(R"({"geo_lat":"30.05","geo_lng":"east"})"));
    // Coordinates may arrive as text: "30.05" is parsed, and "east" leaves the field empty without
    // an error.
    EXPECT_DOUBLE_EQ(*p.geoLat, 30.05);
    EXPECT_FALSE(p.geoLng);
    EXPECT_EQ(p.status, QStringLiteral("DRAFT"));
    EXPECT_FALSE(p.isDiscoverable());
    // Takes plain strings and objects whose code is text; {"code":3} and 4 are skipped.
    EXPECT_EQ(specializationCodesOf(inspValue(R"(["phones",{"code":"cars"},{"code":3},4])")), (QStringList{"phones", "cars"}));
    // Without a name the code is shown, so the label is not blank.
    EXPECT_EQ(ExpertSpecialization::fromJson(inspObject(R"({"code":"c1"})")).name, QStringLiteral("c1"));
}

TEST(InspRecords, ShippingRecordRules) {
    // Three loose readings in one record: "true" in quotes is not a boolean and gives false, 12.9
    // is cut to 12, and the amount becomes text.
    const ShipmentRequest r = ShipmentRequest::fromJson(inspObject(R"({"alreadyOffered":"true","waitingMinutes":12.9,"declaredValueMinor":150000})"));
    EXPECT_EQ(r.currency, QStringLiteral("EGP"));
    EXPECT_FALSE(r.alreadyOffered);
    EXPECT_EQ(r.waitingMinutes, 12);
    EXPECT_EQ(r.declaredValueMinor, QStringLiteral("150000"));
    const ShipmentOffer o = ShipmentOffer::fromJson(json::Object());
    EXPECT_EQ(o.priceMinor, QStringLiteral("0"));
    EXPECT_EQ(o.status, QStringLiteral("OFFERED"));
    // A null name falls back to the account. A carrier that is not an object gives no name and no
    // error.
    EXPECT_EQ(TrackedShipment::fromJson(inspObject(R"({"carrier":{"name":null,"account":"KX-1"}})")).carrierName, QStringLiteral("KX-1"));
    EXPECT_FALSE(TrackedShipment::fromJson(inspObject(R"({"carrier":"Bosta"})")).carrierName);
    // A party needs a role in text form; without one the whole party is dropped. Its name is
    // looser, and 12 becomes "12".
    EXPECT_FALSE(ShipmentParty::fromJsonOrNull(inspValue(R"({"role":3,"name":"x"})")));
    EXPECT_FALSE(ShipmentParty::fromJsonOrNull(inspValue(R"({"name":"x"})")));
    EXPECT_EQ(ShipmentParty::fromJsonOrNull(inspValue(R"({"role":"SELLER","name":12})"))->name, QStringLiteral("12"));
    // The object itself is enough for a record to exist, even when neither of its values can be
    // used.
    const auto at = ShipmentAtExpert::fromJsonOrNull(inspValue(R"({"decisionDueAt":"later","final":1})"));
    ASSERT_TRUE(at);
    EXPECT_FALSE(at->decisionDueAt);
    EXPECT_FALSE(at->isFinal);
    const auto photos = TrackedShipment::fromJson(inspObject(R"({"photos":{"pickup":true,"collect":"true"}})"));
    EXPECT_TRUE(photos.hasPickupPhoto);
    EXPECT_FALSE(photos.hasCollectPhoto);
}

// The status is weighed before the custody times. DELIVERED gives received even with
// backWithCarrierAt set, and REFUSED ignores handedOverAt. Under ASSIGNED the custody times choose
// between pending, on the road and awaiting the recipient. The value "t" is no date, which shows
// that a time need only be present. The last row must end in none without throwing.
TEST(InspRecords, StageInItsOrder) {
    struct Case {
        const char* json;
        ShipmentStage stage;
    } cases[] = {
        {R"({"status":"ASSIGNED"})", ShipmentStage::pickupPending},
        {R"({"status":"ASSIGNED","custody":{}})", ShipmentStage::pickupPending},
        {R"({"status":"ASSIGNED","custody":{"pickedUpAt":"t"}})", ShipmentStage::onTheRoad},
        {R"({"status":"ASSIGNED","custody":{"handedOverAt":"t"}})", ShipmentStage::awaitingRecipient},
        {R"({"status":"ASSIGNED","custody":{"pickedUpAt":null,"handedOverAt":"t"}})", ShipmentStage::awaitingRecipient},
        {R"({"status":"REFUSED","custody":{"backWithCarrierAt":"t"}})", ShipmentStage::backWithCarrier},
        {R"({"status":"REFUSED","custody":{"handedOverAt":"t"}})", ShipmentStage::refused},
        {R"({"status":"DELIVERED","custody":{"backWithCarrierAt":"t"}})", ShipmentStage::received},
        {R"({"status":"OPEN","custody":{"pickedUpAt":"t"}})", ShipmentStage::none},
        {R"({"status":"CANCELLED"})", ShipmentStage::none},
        {R"({"status":"assigned","custody":"x"})", ShipmentStage::none},
    };
    for (const Case& c : cases) EXPECT_EQ(TrackedShipment::fromJson(inspObject(c.json)).stage(), c.stage) << c.json;
}

TEST(InspRecords, PhotosFromTheirObjects) {
    EXPECT_TRUE(ShipmentPhotos::fromJson(inspValue("null")).isEmpty());
    // A photo must be an object with a url; the bare string "u" is ignored.
    const auto p = ShipmentPhotos::fromJson(inspValue(R"({"pickup":"u","collect":{"url":"https://s/c.jpg"}})"));
    EXPECT_FALSE(p.pickupUrl);
    EXPECT_EQ(p.collectUrl, QStringLiteral("https://s/c.jpg"));
}
