/*
 * Checks how JSON becomes field agent records, with no network or widgets involved. Literals go
 * through fieldJson into the static readers, and the tests look at the fields that come out. Two
 * failure styles are kept apart: the tryFromJson readers answer with an empty optional, while the
 * detail's fromJson throws FreeLineFieldAgentException. Apart from the id, an unreadable field
 * does not reject its record; it falls back to empty, false or unknown. The tests share no state,
 * so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/core/json/json_value.h"
#include "app/features/agents/field/field_agent_records.h"

namespace {

// Takes only the value out of the parse result, so a mistyped literal is not reported here. Keep
// the literals well formed, or a case may test something other than what it shows.
json::Value fieldJson(const char* text) { return json::parse(QByteArray(text)).value; }

std::optional<FreeLineDeliveryLocation> fieldLocation(const char* text) { return FreeLineDeliveryLocation::tryFromJson(fieldJson(text)); }

}  // namespace

// The limits themselves count as valid: 90 and 180 pass, 90.0001 and 180.01 do not. NaN has its
// own row because every ordered comparison with it is false, so a check that only rejects values
// outside the range would let it through.
TEST(FieldAgentCoordinatesTest, ValidOnlyBothPresentFiniteAndOnTheGlobe) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::optional<double> lat, lng;
        bool valid;
    } cases[] = {
        {0, 0, true},        {90, 180, true},      {-90, -180, true},    {30.0444, 31.2357, true}, {90.0001, 0, false},
        {-90.5, 0, false},   {0, 180.01, false},   {0, -181, false},     {nan, 0, false},          {0, inf, false},
        {-inf, 0, false},    {std::nullopt, 0, false}, {0, std::nullopt, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(freeLineCoordinatesValid(c.lat, c.lng), c.valid) << c.lat.value_or(-999) << "," << c.lng.value_or(-999);
}

// Each row gives the JSON and the three optionals expected from it. In the first row " 30.5 " is
// trimmed and read as a number, and the longitude comes from "lon" because "longitude" and "lng"
// are missing.
TEST(FieldAgentCoordinatesTest, LocationKeepsAValidPairOrNone) {
    struct Case {
        const char* json;
        std::optional<double> lat, lng;
        std::optional<QString> address;
    } cases[] = {
        // Fallback keys, numeric text and a trimmed label.
        {R"({"lat":" 30.5 ","lon":31,"label":"  Giza  "})", 30.5, 31.0, QStringLiteral("Giza")},
        {R"({"latitude":1,"lng":2,"address":"A"})", 1.0, 2.0, QStringLiteral("A")},
        // A later key only when the earlier is missing or null; a bad earlier value is not passed over.
        {R"({"latitude":null,"lat":5,"longitude":6})", 5.0, 6.0, std::nullopt},
        {R"({"latitude":"north","lat":5,"longitude":6})", std::nullopt, std::nullopt, std::nullopt},
        // Off the globe, or half a pair: both go.
        {R"({"latitude":95,"longitude":31})", std::nullopt, std::nullopt, std::nullopt},
        {R"({"latitude":30,"address_label":"X"})", std::nullopt, std::nullopt, QStringLiteral("X")},
        {R"({"latitude":true,"longitude":[1]})", std::nullopt, std::nullopt, std::nullopt},
        {R"({"latitude":0,"longitude":0})", 0.0, 0.0, std::nullopt},
        // An empty first address wins over a later one.
        {R"({"address_label":"  ","address":"B"})", std::nullopt, std::nullopt, std::nullopt},
        {R"({"address_label":null,"address":7,"label":"C"})", std::nullopt, std::nullopt, std::nullopt},
        {R"({"address_label":null,"label":"C"})", std::nullopt, std::nullopt, QStringLiteral("C")},
    };
    for (const auto& c : cases) {
        const auto l = fieldLocation(c.json);
        ASSERT_TRUE(l) << c.json;
        EXPECT_EQ(l->latitude, c.lat) << c.json;
        EXPECT_EQ(l->longitude, c.lng) << c.json;
        EXPECT_EQ(l->addressLabel, c.address) << c.json;
        // Testing c.lat alone is enough, since every row expects either both coordinates or
        // neither.
        EXPECT_EQ(l->hasValidCoordinates(), bool(c.lat)) << c.json;
    }
    // Only a JSON object gives a location. An object with nothing usable in it still gives one,
    // with all fields empty, so callers have to tell "no location" from "empty location".
    for (const char* notObject : {"null", "[]", R"("Cairo")", "3"}) EXPECT_FALSE(fieldLocation(notObject)) << notObject;
}

TEST(FieldAgentRecordsTest, HolderTypeAndDeliveryFlags) {
    // The holder type is trimmed and compared without regard to case. A missing, unfamiliar or
    // non-text value becomes unknown and the task is still accepted.
    struct HolderCase {
        const char* json;
        FreeLineHolderType want;
    } holders[] = {{R"({"reservation_id":"r","holder_type":"  NEAREST_Agent "})", FreeLineHolderType::nearestAgent},
                   {R"({"reservation_id":"r","holder_type":"representative_delivery"})", FreeLineHolderType::representativeDelivery},
                   {R"({"reservation_id":"r","holder_type":"courier"})", FreeLineHolderType::unknown},
                   {R"({"reservation_id":"r","holder_type":1})", FreeLineHolderType::unknown},
                   {R"({"reservation_id":"r"})", FreeLineHolderType::unknown}};
    // The optional is dereferenced unchecked, so every row above must carry a usable
    // reservation_id.
    for (const auto& c : holders) EXPECT_EQ(FreeLineFieldAgentTask::tryFromJson(fieldJson(c.json))->holderType, c.want) << c.json;

    // The expected flags are positional: agent acknowledged, customer received, activation ready.
    // Only a JSON true or the text "true", trimmed and in any case, sets a flag. In the first row
    // " TRUE " counts and the number 1 does not, which gives {true, false, true}.
    struct StateCase {
        const char* json;
        FreeLineDeliveryState want;
    } states[] = {
        {R"({"field_agent_acknowledged":" TRUE ","customer_received":1,"line_activation_ready":true})", {true, false, true}},
        {R"({"field_agent_acknowledged":"yes","customer_received":"true","line_activation_ready":null})", {false, true, false}},
        {R"([true,true,true])", {}},
        {R"("true")", {}},
    };
    for (const auto& c : states) EXPECT_EQ(FreeLineDeliveryState::fromJson(fieldJson(c.json)), c.want) << c.json;
}

TEST(FieldAgentRecordsTest, ListEntryReader) {
    // Both id keys are present here to show that reservation_id wins over id.
    const auto t = FreeLineFieldAgentTask::tryFromJson(fieldJson(
        R"({"id":"ignored","reservation_id":" RES-0001-ABCDEF ","status":"  out_for_delivery ","delivery_location_available":true,
            "delivery_location_preview":{"address":" Downtown ","has_coordinates":true},"expires_at":" 2026-12-20T10:00:00Z ","created_at":"x"})"));
    ASSERT_TRUE(t);
    // The id is kept as sent; only its short form trims.
    EXPECT_EQ(t->reservationId, QStringLiteral(" RES-0001-ABCDEF "));
    // The short form trims first, then keeps the first four and last six characters:
    // "RES-0001-ABCDEF" becomes "RES-", an ellipsis and "ABCDEF".
    EXPECT_EQ(t->shortReference(), QStringLiteral("RES-…ABCDEF"));
    EXPECT_EQ(t->status, QStringLiteral("out_for_delivery"));
    EXPECT_TRUE(t->deliveryLocationAvailable);
    ASSERT_TRUE(t->locationPreview);
    EXPECT_EQ(t->locationPreview->addressLabel, QStringLiteral("Downtown"));
    EXPECT_EQ(t->expiresAt, QStringLiteral("2026-12-20T10:00:00Z"));

    // The sparse counterpart: the id comes from the fallback key and is short enough to be shown
    // whole. Unlike the delivery flags, delivery_location_available does not accept the text
    // "true". An empty preview object still yields a preview, only without an address, and a blank
    // expiry counts as absent.
    const auto bare = FreeLineFieldAgentTask::tryFromJson(
        fieldJson(R"({"id":"short","status":5,"delivery_location_available":"true","delivery_location_preview":{},"expires_at":"  "})"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->reservationId, QStringLiteral("short"));
    EXPECT_EQ(bare->shortReference(), QStringLiteral("short"));
    EXPECT_TRUE(bare->status.isEmpty());
    EXPECT_FALSE(bare->deliveryLocationAvailable);
    ASSERT_TRUE(bare->locationPreview);
    EXPECT_FALSE(bare->locationPreview->addressLabel);
    EXPECT_FALSE(bare->expiresAt);

    // Numeric ids are not turned into text, so the last entry is skipped just like one with empty
    // ids.
    for (const char* skipped : {R"("r1")", "null", R"({})", R"({"reservation_id":"","id":""})", R"({"reservation_id":7,"id":8})"})
        EXPECT_FALSE(FreeLineFieldAgentTask::tryFromJson(fieldJson(skipped))) << skipped;
}

TEST(FieldAgentRecordsTest, DetailReaderAndTheMapButton) {
    const FreeLineFieldAgentTaskDetail d = FreeLineFieldAgentTaskDetail::fromJson(fieldJson(
        R"({"reservation_id":"r-1","holder_type":"nearest_agent","status":" ready ","delivery_state":{"customer_received":true},
            "delivery_location":{"latitude":30.1,"longitude":31.2},"created_at":" 2026-12-01T08:00:00Z ","expires_at":"",
            "ack_action":{"method":"DELETE","path":"/elsewhere"}})")
                                                                    .toObject());
    EXPECT_EQ(d.reservationId, QStringLiteral("r-1"));
    EXPECT_EQ(d.status, QStringLiteral("ready"));
    EXPECT_TRUE(d.deliveryState.customerReceived);
    EXPECT_EQ(d.createdAt, QStringLiteral("2026-12-01T08:00:00Z"));
    EXPECT_FALSE(d.expiresAt);
    EXPECT_TRUE(d.canOpenDeliveryMap());

    // The map button needs a valid coordinate pair; an address alone is not enough. The last row
    // guards against treating zero as "not set": "0" and "0" read as a real position.
    struct MapCase {
        const char* location;
        bool canOpen;
    } maps[] = {{R"("delivery_location":{"address":"Only words"})", false}, {R"("delivery_location":{"lat":91,"lng":0})", false},
                {R"("delivery_location":"Cairo")", false},                 {R"("x":1)", false},
                {R"("delivery_location":{"lat":"0","lng":"0"})", true}};
    for (const auto& c : maps) {
        // Splices the row's member in after the id, so each document has a usable id and only the
        // location varies.
        const QByteArray text = QByteArray(R"({"id":"r",)") + c.location + "}";
        EXPECT_EQ(FreeLineFieldAgentTaskDetail::fromJson(json::parse(text).value.toObject()).canOpenDeliveryMap(), c.canOpen) << c.location;
    }

    // A detail without an id cannot be skipped the way a list entry can, so the reader throws.
    // ADD_FAILURE catches the case where it returns normally.
    for (const char* noId : {R"({})", R"({"reservation_id":"","id":null})", R"({"id":12})"}) {
        try {
            FreeLineFieldAgentTaskDetail::fromJson(fieldJson(noId).toObject());
            ADD_FAILURE() << noId;
        } catch (const FreeLineFieldAgentException& e) {
            EXPECT_EQ(e.code(), QStringLiteral("malformed_response"));
            EXPECT_STREQ(e.what(), "FreeLineFieldAgentException(malformed_response)");
        }
    }
}

// The key is the fixed prefix plus the id exactly as given, slash and space included. Nothing
// random or time-based goes in, so a repeated acknowledgement carries the same key.
TEST(FieldAgentRecordsTest, AcknowledgementKeyIsFixedPerReservation) {
    EXPECT_EQ(freeLineFieldAgentAckIdempotencyKey(QStringLiteral("res/1 x")), QStringLiteral("free-line-field-agent-delivery-ack-res/1 x"));
    EXPECT_EQ(freeLineFieldAgentAckIdempotencyKey(QStringLiteral("a")), freeLineFieldAgentAckIdempotencyKey(QStringLiteral("a")));
    EXPECT_NE(freeLineFieldAgentAckIdempotencyKey(QStringLiteral("a")), freeLineFieldAgentAckIdempotencyKey(QStringLiteral("b")));
}
