/*
 * Pins how JSON replies become application, availability, waitlist and area records, and how a new
 * application becomes a request body. The word readers are lenient: blanks and case are ignored
 * and unknown words map to an unknown value. Several keys are accepted in camel and in snake case.
 * A list entry that has no id is dropped without losing the rest, while a coordinate that is no
 * number makes the read throw. Small tables of input and expected result cover the word readers;
 * the request body is compared as exact text.
 */
#include <gtest/gtest.h>

#include "app/core/json/json_value.h"
#include "app/features/agents/applications/agent_application_records.h"
#include "app/features/agents/domain/agents_records.h"

namespace {

// Bare words and numbers are parsed as whole documents too, which the tables below rely on.
json::Value agentAppJson(const char* text) { return json::parse(QByteArray(text)).value; }

}  // namespace

TEST(AgentApplicationRecordsTest, WordReaders) {
    struct StatusCase {
        const char* json;
        AgentAppStatus want;
    } statuses[] = {{R"(" Under_Review ")", AgentAppStatus::underReview}, {R"("needs_more_info")", AgentAppStatus::needsMoreInfo},
                    {R"("VISIT_SCHEDULED")", AgentAppStatus::visitScheduled}, {R"("closed")", AgentAppStatus::closed},
                    {R"("pending")", AgentAppStatus::unknown},           {"3", AgentAppStatus::unknown},
                    {"null", AgentAppStatus::unknown}};
    // Blanks and case don't matter, so Under_Review with spaces is read; a word outside the list,
    // a number or null gives unknown. The text after << names the failing row.
    for (const auto& c : statuses) EXPECT_EQ(agent_app::statusFromJson(agentAppJson(c.json)), c.want) << c.json;

    struct OwnershipCase {
        const char* json;
        AgentOwnershipType want;
    } owners[] = {{R"("Rent")", AgentOwnershipType::rented}, {R"(" own ")", AgentOwnershipType::owned}, {R"("OWNED")", AgentOwnershipType::owned},
                  {R"("leased")", AgentOwnershipType::unknown}, {"true", AgentOwnershipType::unknown}};
    // Short and long forms of owning are both read; leased isn't taken for rented, and a non-text
    // value gives unknown.
    for (const auto& c : owners) EXPECT_EQ(agent_app::ownershipFromJson(agentAppJson(c.json)), c.want) << c.json;

    struct FlagCase {
        const char* json;
        bool want;
    } flags[] = {{"true", true}, {"false", false}, {R"(" TRUE ")", true}, {R"("yes")", false}, {"1", false}, {"null", false}};
    // True as a JSON value or as a word counts; yes and the number 1 are false.
    for (const auto& c : flags) EXPECT_EQ(agent_app::flagFromJson(agentAppJson(c.json)), c.want) << c.json;

    EXPECT_EQ(agent_app::levelFromJson(agentAppJson(R"(" District ")")), GeoAreaLevel::district);
    EXPECT_EQ(agent_app::levelFromJson(agentAppJson(R"("region")")), GeoAreaLevel::unknown);
    EXPECT_EQ(agent_app::availabilityFromJson(agentAppJson(R"("CLOSED")")), AreaAvailabilityStatus::closed);
    EXPECT_EQ(agent_app::availabilityFromJson(agentAppJson(R"("full")")), AreaAvailabilityStatus::unknown);
}

TEST(AgentApplicationRecordsTest, ApplicationsAndTheirProfiles) {
    // Five entries, three records: the first has no id and the last isn't an object. The
    // coordinates of a1 arrive once as text under a snake case key and once as a number under a
    // camel case one.
    const AgentApplicationsBundle b = AgentApplicationsBundle::fromJson(agentAppJson(R"({"applications":[
        {"status":"under_review"},
        {"id":"a1","status":" Under_Review ","owner_name":" Hany ","photo_count":"9","ownership":"rent",
         "place_profile":{"place_name":" Kiosk ","geo_lat":"30.5","geoLng":31.25,"photo_count":"3","ownership":null,"notes":" "},
         "notes":"from the application","regionId":"r","agent_place_id":"p"},
        {"id":"a2","status":"rejected","rejectReason":" Too far ","placeProfile":"not an object","photoCount":2},
        {"id":"a3","status":"frozen","placeProfile":{"ownerName":"Own","owner_name":"other","ownership":"Own"},"place_profile":{"place_name":"ignored"}},
        "garbage"]})"));
    ASSERT_EQ(b.applications.size(), 3u);
    const AgentApplication& a1 = b.applications[0];
    EXPECT_EQ(a1.status, AgentAppStatus::underReview);
    EXPECT_EQ(a1.placeProfile.placeName, QStringLiteral("Kiosk"));
    EXPECT_EQ(a1.placeProfile.geoLat, 30.5);
    EXPECT_EQ(a1.placeProfile.geoLng, 31.25);
    // The profile's own count wins; missing text fields fall back to the application.
    EXPECT_EQ(a1.placeProfile.photoCount, 3);
    EXPECT_EQ(a1.placeProfile.ownerName, QStringLiteral("Hany"));
    // Notes of blanks alone count as missing, so the application's own take their place.
    EXPECT_EQ(a1.placeProfile.notes, QStringLiteral("from the application"));
    // The profile's ownership is null, so the word rent beside it is used.
    EXPECT_EQ(a1.placeProfile.ownership, AgentOwnershipType::rented);

    // A profile that is not an object is treated as absent: there is no place name, and the count
    // of 2 comes from the application.
    const AgentApplication& a2 = b.applications[1];
    EXPECT_EQ(a2.rejectReason, QStringLiteral("Too far"));
    EXPECT_EQ(a2.placeProfile.placeName, std::nullopt);
    EXPECT_EQ(a2.placeProfile.photoCount, 2);

    // With both spellings present the camel case profile is used whole; the other isn't merged in,
    // so its place name doesn't appear. A status that isn't known keeps the record.
    const AgentApplication& a3 = b.applications[2];
    EXPECT_EQ(a3.status, AgentAppStatus::unknown);
    EXPECT_EQ(a3.placeProfile.ownerName, QStringLiteral("Own"));
    EXPECT_EQ(a3.placeProfile.ownership, AgentOwnershipType::owned);
    EXPECT_EQ(a3.placeProfile.placeName, std::nullopt);
    EXPECT_EQ(a3.placeProfile.photoCount, 0);

    // `items` stands in only when `applications` is missing or null; anything else is empty.
    EXPECT_EQ(AgentApplicationsBundle::fromJson(agentAppJson(R"({"applications":null,"items":[{"id":"x"}]})")).applications.size(), 1u);
    // The object under applications is of the wrong type but not null, so items isn't consulted.
    EXPECT_TRUE(AgentApplicationsBundle::fromJson(agentAppJson(R"({"applications":{},"items":[{"id":"x"}]})")).isEmpty());
    EXPECT_TRUE(AgentApplicationsBundle::fromJson(agentAppJson("[]")).isEmpty());
    // A coordinate text that is no number breaks the reply.
    EXPECT_THROW(AgentApplication::tryFromJson(agentAppJson(R"({"id":"a","placeProfile":{"geoLat":"north"}})")), AgentsFormatError);
}

TEST(AgentApplicationRecordsTest, BlockingIsTheFirstStillOpen) {
    const auto bundleOf = [](std::initializer_list<AgentAppStatus> statuses) {
        AgentApplicationsBundle b;
        for (AgentAppStatus s : statuses) b.applications.push_back(AgentApplication{s, {}, std::nullopt});
        return b;
    };
    using S = AgentAppStatus;
    const AgentApplicationsBundle mixed = bundleOf({S::rejected, S::closed, S::accepted, S::submitted});
    ASSERT_TRUE(mixed.blocking());
    // The result points into the bundle's own vector, so the bundle must outlive it. Accepted
    // counts as open, and its index 2 comes before submitted at 3.
    EXPECT_EQ(mixed.blocking(), &mixed.applications[2]);
    EXPECT_FALSE(bundleOf({S::rejected, S::closed, S::rejected}).blocking());
    EXPECT_FALSE(bundleOf({}).blocking());
    const AgentApplicationsBundle strange = bundleOf({S::closed, S::unknown});
    // An unknown status counts as still open, while closed doesn't.
    EXPECT_EQ(strange.blocking(), &strange.applications[1]);
}

TEST(AgentApplicationRecordsTest, SubmissionBody) {
    NewAgentApplication a;
    a.placeName = QStringLiteral(" Grocery ");
    a.placeType = QStringLiteral("grocery");
    a.activity = QStringLiteral("  ");
    a.address = QStringLiteral(" 5 Nile St ");
    a.geoLat = 30.0444;
    a.geoLng = 31.2357;
    // Exact text, so key order counts too. The blank activity and the unset optional fields are
    // left out, but hours is written even when empty; texts are trimmed.
    EXPECT_EQ(json::serialize(a.toJson()).toStdString(),
              std::string(R"({"placeProfile":{"place_name":"Grocery","place_type":"grocery","address":"5 Nile St","geo_lat":30.0444,"geo_lng":31.2357,"hours":{}}})"));

    a.activity = QStringLiteral(" retail ");
    a.contactPhone = QStringLiteral(" 0100 ");
    a.hours = {{QStringLiteral("عام"), QStringLiteral("9 - 5")}};
    a.administrativeLocationId = QStringLiteral(" eg-cai-nasr-1 ");
    a.ownerName = QStringLiteral(" Hany ");
    a.description = QStringLiteral("corner");
    a.ownership = AgentOwnershipType::rented;
    a.notes = QStringLiteral(" call first ");
    a.photos = {AgentApplicationPhoto::atPath(QStringLiteral("/p/a.jpg")), AgentApplicationPhoto::atPath(QStringLiteral("/p/b.jpg"))};
    // The place's own fields sit inside placeProfile; the area id, owner, description, ownership,
    // notes and photo count stand beside it. Photos appear as a number alone: two paths give
    // photo_count 2.
    EXPECT_EQ(json::serialize(a.toJson()).toStdString(),
              std::string(R"({"placeProfile":{"place_name":"Grocery","place_type":"grocery","activity":"retail","contact_phone":"0100",)"
                         R"("address":"5 Nile St","geo_lat":30.0444,"geo_lng":31.2357,"hours":{"عام":"9 - 5"}},)"
                         R"("administrativeLocationId":"eg-cai-nasr-1","owner_name":"Hany","description":"corner","ownership":"rented",)"
                         R"("notes":"call first","photo_count":2})"));
    // An unknown ownership and an empty area id stay out.
    a.ownership = AgentOwnershipType::unknown;
    a.administrativeLocationId = QStringLiteral(" ");
    const json::Value body = a.toJson();
    EXPECT_FALSE(body.toObject().contains(u"ownership"));
    EXPECT_FALSE(body.toObject().contains(u"administrativeLocationId"));
}

TEST(AgentApplicationRecordsTest, AvailabilityWaitlistAndAreas) {
    AgentAreaAvailability a = AgentAreaAvailability::fromJson(agentAppJson(R"({"status":" Closed ","reason":" area_full ","canJoinWaitlist":" TRUE ","on_waitlist":true})"));
    EXPECT_EQ(a.status, AreaAvailabilityStatus::closed);
    EXPECT_EQ(a.reason, QStringLiteral("area_full"));
    EXPECT_TRUE(a.canJoinWaitlist);
    EXPECT_TRUE(a.onWaitlist);
    // The number 1 isn't read as true, in line with the flag cases above.
    a = AgentAreaAvailability::fromJson(agentAppJson(R"({"status":"open","can_join_waitlist":1})"));
    EXPECT_EQ(a.status, AreaAvailabilityStatus::open);
    EXPECT_FALSE(a.canJoinWaitlist);

    struct JoinCase {
        const char* json;
        // No value means that the whole reply is refused.
        std::optional<bool> joined;
    } joins[] = {{R"({"joined":true,"status":" waiting "})", true}, {R"({"success":true})", true}, {R"({"joined":null,"success":false})", false},
                 {R"({"joined":"true"})", std::nullopt}, {R"({})", std::nullopt}};
    // A null joined gives way to success. The text true is refused here, stricter than the flag
    // reader, and so is an empty object.
    for (const auto& c : joins) {
        const auto r = WaitlistJoinResult::tryFromJson(agentAppJson(c.json));
        EXPECT_EQ(r ? std::optional<bool>(r->joined) : std::nullopt, c.joined) << c.json;
    }
    EXPECT_EQ(WaitlistJoinResult::tryFromJson(agentAppJson(R"({"joined":true,"status":" waiting "})"))->status, QStringLiteral("waiting"));

    const GeoAreasBundle areas = GeoAreasBundle::fromJson(agentAppJson(R"({"areas":[{"id":" g1 ","level":"Governorate","code":"CAI",
        "name":"Cairo","name_ar":"القاهرة","parent_id":"eg","countryCode":"EG"},{"name":"no id"},{"id":"  "}]})"));
    // The entry without an id and the one with a blank id are dropped.
    ASSERT_EQ(areas.areas.size(), 1u);
    const GeoArea& g = areas.areas[0];
    EXPECT_EQ(g.id, QStringLiteral("g1"));
    EXPECT_EQ(g.level, GeoAreaLevel::governorate);
    EXPECT_EQ(g.parentId, QStringLiteral("eg"));
    EXPECT_EQ(g.countryCode, QStringLiteral("EG"));

    // Arabic is picked by the language part alone, so AR-eg works like ar. If the wanted name is
    // missing the other is used, then the code, then the id: with CAI as the only text it shows
    // CAI, and with nothing it shows g1.
    struct NameCase {
        std::optional<QString> name, nameAr, code;
        const char* language;
        QString want;
    } names[] = {
        {QStringLiteral("Cairo"), QStringLiteral("القاهرة"), std::nullopt, "AR-eg", QStringLiteral("القاهرة")},
        {QStringLiteral("Cairo"), QStringLiteral("القاهرة"), std::nullopt, "en", QStringLiteral("Cairo")},
        {std::nullopt, QStringLiteral("القاهرة"), std::nullopt, "en", QStringLiteral("القاهرة")},
        {QStringLiteral("Cairo"), std::nullopt, std::nullopt, "ar", QStringLiteral("Cairo")},
        {std::nullopt, std::nullopt, QStringLiteral("CAI"), "ar", QStringLiteral("CAI")},
        {std::nullopt, std::nullopt, std::nullopt, "en", QStringLiteral("g1")},
    };
    for (const auto& c : names) {
        GeoArea area;
        area.id = QStringLiteral("g1");
        area.name = c.name;
        area.nameAr = c.nameAr;
        area.code = c.code;
        EXPECT_EQ(area.displayNameFor(QString::fromLatin1(c.language)), c.want) << c.language;
    }
}

TEST(AgentApplicationRecordsTest, PhotoNamesAndErrorTexts) {
    EXPECT_EQ(AgentApplicationPhoto::atPath(QStringLiteral("shop.jpg")).name, QStringLiteral("shop.jpg"));
    // Backslashes separate as well as slashes, so a Windows path yields its last part whatever
    // platform the test runs on.
    EXPECT_EQ(AgentApplicationPhoto::atPath(QStringLiteral("C:\\photos\\shop.jpg")).name, QStringLiteral("shop.jpg"));
    // A desktop path names its file too, not the whole path.
    EXPECT_EQ(AgentApplicationPhoto::atPath(QStringLiteral("/home/u/.cache/private/x/shop.jpg")).name, QStringLiteral("shop.jpg"));

    // The form is the type name with the code in parentheses; the photo exception carries no code
    // and leaves them empty.
    EXPECT_EQ(AgentApplicationException(QStringLiteral("agent_app_open_exists")).toString(), QStringLiteral("AgentApplicationException(agent_app_open_exists)"));
    EXPECT_EQ(AgentAreaAvailabilityException(QStringLiteral("x")).toString(), QStringLiteral("AgentAreaAvailabilityException(x)"));
    EXPECT_EQ(GeoAreaException(QStringLiteral("y")).toString(), QStringLiteral("GeoAreaException(y)"));
    EXPECT_EQ(AgentPhotoPickException().toString(), QStringLiteral("AgentPhotoPickException()"));
}
