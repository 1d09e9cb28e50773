/*
 * Turns the server's JSON into application, availability, waitlist and area records, and a new
 * application into the JSON to send. Reading is lenient: words it does not know become `unknown`,
 * many members are accepted in camel or snake case, and list entries without an id are dropped one
 * by one. The small lookup helpers at the top decide what counts as missing, and the `fromJson`
 * and `tryFromJson` readers build on them. A `tryFromJson` gives nothing when the record would be
 * unusable, while a `fromJson` falls back to defaults.
 */
#include "app/features/agents/applications/agent_application_records.h"

#include <QFileInfo>
#include <QLocale>

#include "app/features/agents/domain/agents_records.h"

namespace {

// A value that is not a string gives an empty word, which matches none of the known words, so the
// readers below need no type check of their own.
QString agentAppWord(const json::Value& v) { return v.isString() ? v.toString().trimmed().toLower() : QString(); }

// The member unless it is missing or null.
const json::Value* agentAppPresent(const json::Object& o, const char* key) {
    // Null counts as missing, so a null member does not stop a fallback. The pointer leads into
    // `o` and must not outlive it.
    const json::Value* v = o.find(key);
    return v && !v->isNull() ? v : nullptr;
}

// The camel member, else the snake one (missing or null passes on).
const json::Value& agentAppEither(const json::Object& o, const char* camel, const char* snake) {
    // Only presence is checked, not type: with "canJoinWaitlist": "x" and "can_join_waitlist":
    // true the first one wins, and the flag reads false.
    if (const json::Value* v = agentAppPresent(o, camel)) return *v;
    return o.value(QString::fromLatin1(snake));
}

// The list under `primary`, or under `items` when that is missing or null; null otherwise.
const json::Value* agentAppList(const json::Value& data, const char* primary) {
    if (!data.isObject()) return nullptr;
    const json::Object& o = data.toObject();
    // `items` is tried only when the primary member is absent or null. With "applications": {} and
    // a filled "items" the result is null, as the object is found first and is not an array.
    const json::Value* list = agentAppPresent(o, primary);
    if (!list) list = o.find("items");
    return list && list->isArray() ? list : nullptr;
}

}  // namespace

namespace agent_app {

AgentAppStatus statusFromJson(const json::Value& v) {
    // A new status needs a row here as well as an enum value; without the row its word reads as
    // `unknown`, which `blocking()` counts as an open application.
    static const std::pair<const char*, AgentAppStatus> words[] = {
        {"draft", AgentAppStatus::draft},
        {"submitted", AgentAppStatus::submitted},
        {"under_review", AgentAppStatus::underReview},
        {"needs_more_info", AgentAppStatus::needsMoreInfo},
        {"needs_visit", AgentAppStatus::needsVisit},
        {"visit_scheduled", AgentAppStatus::visitScheduled},
        {"visited", AgentAppStatus::visited},
        {"accepted", AgentAppStatus::accepted},
        {"rejected", AgentAppStatus::rejected},
        {"activated", AgentAppStatus::activated},
        {"suspended", AgentAppStatus::suspended},
        {"closed", AgentAppStatus::closed},
    };
    const QString w = agentAppWord(v);
    for (const auto& [word, status] : words)
        if (w == QLatin1String(word)) return status;
    return AgentAppStatus::unknown;
}

AgentOwnershipType ownershipFromJson(const json::Value& v) {
    const QString w = agentAppWord(v);
    // Both spellings are accepted on reading, while `toJson` writes only "owned" and "rented".
    if (w == u"owned" || w == u"own") return AgentOwnershipType::owned;
    if (w == u"rented" || w == u"rent") return AgentOwnershipType::rented;
    return AgentOwnershipType::unknown;
}

AreaAvailabilityStatus availabilityFromJson(const json::Value& v) {
    const QString w = agentAppWord(v);
    if (w == u"open") return AreaAvailabilityStatus::open;
    if (w == u"closed") return AreaAvailabilityStatus::closed;
    return AreaAvailabilityStatus::unknown;
}

GeoAreaLevel levelFromJson(const json::Value& v) {
    const QString w = agentAppWord(v);
    if (w == u"governorate") return GeoAreaLevel::governorate;
    if (w == u"center") return GeoAreaLevel::center;
    if (w == u"city") return GeoAreaLevel::city;
    if (w == u"village") return GeoAreaLevel::village;
    if (w == u"district") return GeoAreaLevel::district;
    return GeoAreaLevel::unknown;
}

bool flagFromJson(const json::Value& v) {
    if (v.isBool()) return v.toBool();
    // Numbers do not count as flags: 1 is no string, so its word is empty and the result is false.
    // " TRUE " gives true.
    return agentAppWord(v) == u"true";
}

}  // namespace agent_app

using namespace agents;

AgentPlaceProfile AgentPlaceProfile::fromJson(const json::Value& profile, const json::Value& application) {
    // Stands in for whichever input is not an object, so every lookup below runs unchanged and
    // finds nothing. It is static because `p` and `a` may refer to it.
    static const json::Object empty;
    const json::Object& p = profile.isObject() ? profile.toObject() : empty;
    const json::Object& a = application.isObject() ? application.toObject() : empty;
    AgentPlaceProfile out;
    out.placeName = alias(p, "placeName", "place_name");
    out.placeType = alias(p, "placeType", "place_type");
    out.activity = trimmedOrNull(p.value(u"activity"));
    out.contactPhone = alias(p, "contactPhone", "contact_phone");
    out.address = trimmedOrNull(p.value(u"address"));
    out.geoLat = asDouble(agentAppEither(p, "geoLat", "geo_lat"));
    out.geoLng = asDouble(agentAppEither(p, "geoLng", "geo_lng"));
    out.ownerName = alias(p, "ownerName", "owner_name");
    // Owner name, description, notes, ownership and photo count may also sit on the application
    // itself, which is where `toJson` puts them; the remaining fields are read from the profile
    // alone.
    if (!out.ownerName) out.ownerName = alias(a, "ownerName", "owner_name");
    out.description = trimmedOrNull(p.value(u"description"));
    if (!out.description) out.description = trimmedOrNull(a.value(u"description"));
    out.notes = trimmedOrNull(p.value(u"notes"));
    if (!out.notes) out.notes = trimmedOrNull(a.value(u"notes"));
    // The application's value is used only if the profile has none. A profile word that is not
    // recognised gives `unknown` even when the application says "owned".
    const json::Value* ownership = agentAppPresent(p, "ownership");
    out.ownership = agent_app::ownershipFromJson(ownership ? *ownership : a.value(u"ownership"));
    // The first count present wins, profile before application and camel before snake. A profile
    // count of 0 is therefore kept even if the application says 3.
    const json::Value* count = agentAppPresent(p, "photoCount");
    if (!count) count = agentAppPresent(p, "photo_count");
    if (!count) count = agentAppPresent(a, "photoCount");
    if (!count) count = agentAppPresent(a, "photo_count");
    out.photoCount = count ? asInt(*count) : 0;
    return out;
}

std::optional<AgentApplication> AgentApplication::tryFromJson(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const json::Object& o = v.toObject();
    // The id is required but not kept in the record. An unreadable status or profile, in contrast,
    // does not drop the application.
    if (!trimmedOrNull(o.value(u"id"))) return std::nullopt;
    AgentApplication app;
    app.status = agent_app::statusFromJson(o.value(u"status"));
    // The whole application goes along as the second argument, for the fields the profile may
    // lack.
    app.placeProfile = AgentPlaceProfile::fromJson(agentAppEither(o, "placeProfile", "place_profile"), v);
    app.rejectReason = alias(o, "rejectReason", "reject_reason");
    // regionId and agentPlaceId are part of the record but nothing here shows them.
    return app;
}

// List order decides: for rejected, submitted, visited it returns the submitted one. `unknown`
// blocks too. The pointer leads into `applications`, so it is valid only while the bundle lives
// and the list is unchanged; null means nothing blocks.
const AgentApplication* AgentApplicationsBundle::blocking() const {
    for (const AgentApplication& a : applications)
        if (a.status != AgentAppStatus::rejected && a.status != AgentAppStatus::closed) return &a;
    return nullptr;
}

// Missing or malformed data gives an empty bundle, the same as a true empty list, so a caller
// cannot tell them apart here. Entries keep the server's order, on which `blocking()` relies.
AgentApplicationsBundle AgentApplicationsBundle::fromJson(const json::Value& data) {
    AgentApplicationsBundle b;
    if (const json::Value* list = agentAppList(data, "applications"))
        for (const json::Value& item : list->toArray())
            if (auto a = AgentApplication::tryFromJson(item)) b.applications.push_back(std::move(*a));
    return b;
}

AgentApplicationPhoto AgentApplicationPhoto::atPath(const QString& path) {
    // A picked path may come with either separator; the name is the file's own.
    const QString name = QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    // `path` is kept exactly as picked; only the name is taken from the converted copy.
    // "C:\pics\shop.jpg" is named "shop.jpg", while "shots/" has no file part and so is named by
    // its whole path.
    return {path, name.isEmpty() ? path : name};
}

json::Value NewAgentApplication::toJson() const {
    // Leaves the key out when the text is blank, so an optional field is either sent with content
    // or not at all.
    const auto putText = [](json::Object& o, const char* key, const QString& text) {
        const QString t = text.trimmed();
        if (!t.isEmpty()) o.insert(QString::fromLatin1(key), json::Value(t));
    };
    // Place name, place type and address are written even when empty, unlike the texts that go
    // through `putText`.
    json::Object profile{{QStringLiteral("place_name"), json::Value(placeName.trimmed())},
                         {QStringLiteral("place_type"), json::Value(placeType.trimmed())}};
    putText(profile, "activity", activity);
    putText(profile, "contact_phone", contactPhone);
    profile.insert(QStringLiteral("address"), json::Value(address.trimmed()));
    // The shortest text that reads back as the pinned number (30.0444, not 30.044400000000000001).
    const auto coordinate = [](double d) { return json::Value(json::Number{QByteArray::number(d, 'g', QLocale::FloatingPointShortest), false}); };
    profile.insert(QStringLiteral("geo_lat"), coordinate(geoLat));
    profile.insert(QStringLiteral("geo_lng"), coordinate(geoLng));
    // Sent even with no hours, as an empty object. Labels and texts go out as they are, without
    // trimming.
    json::Object hoursObject;
    for (const auto& [label, text] : hours) hoursObject.insert(label, json::Value(text));
    profile.insert(QStringLiteral("hours"), json::Value(std::move(hoursObject)));

    // Moves `profile` away, so every member of it has to be inserted before this step.
    json::Object o{{QStringLiteral("placeProfile"), json::Value(std::move(profile))}};
    if (administrativeLocationId) putText(o, "administrativeLocationId", *administrativeLocationId);
    putText(o, "owner_name", ownerName);
    putText(o, "description", description);
    // An unset choice and `unknown` both leave the key out.
    if (ownership == AgentOwnershipType::owned) o.insert(QStringLiteral("ownership"), json::Value("owned"));
    if (ownership == AgentOwnershipType::rented) o.insert(QStringLiteral("ownership"), json::Value("rented"));
    putText(o, "notes", notes);
    // With no photos the key is left out, which `AgentPlaceProfile::fromJson` reads back as 0.
    if (!photos.empty()) o.insert(QStringLiteral("photo_count"), json::Value(qint64(photos.size())));
    return json::Value(std::move(o));
}

AgentAreaAvailability AgentAreaAvailability::fromJson(const json::Value& data) {
    AgentAreaAvailability a;
    // Anything but an object gives the defaults: status `unknown`, no reason and both flags false.
    if (!data.isObject()) return a;
    const json::Object& o = data.toObject();
    a.status = agent_app::availabilityFromJson(o.value(u"status"));
    a.reason = trimmedOrNull(o.value(u"reason"));
    a.canJoinWaitlist = agent_app::flagFromJson(agentAppEither(o, "canJoinWaitlist", "can_join_waitlist"));
    a.onWaitlist = agent_app::flagFromJson(agentAppEither(o, "onWaitlist", "on_waitlist"));
    return a;
}

std::optional<WaitlistJoinResult> WaitlistJoinResult::tryFromJson(const json::Value& data) {
    if (!data.isObject()) return std::nullopt;
    const json::Object& o = data.toObject();
    const json::Value& joined = agentAppEither(o, "joined", "success");
    // Stricter than `flagFromJson`: the text "true" is refused. A plain false is still a valid
    // result with `joined` false, whereas nullopt means the reply could not be read. "success" is
    // not consulted when "joined" is present with a wrong type.
    if (!joined.isBool()) return std::nullopt;
    return WaitlistJoinResult{joined.toBool(), trimmedOrNull(o.value(u"status"))};
}

QString GeoArea::displayNameFor(const QString& languageCode) const {
    // A prefix test, so "ar", "AR" and "ar-EG" all choose Arabic. An area with only the name
    // "Giza" still shows "Giza" for them, through `second`.
    const bool arabic = languageCode.toLower().startsWith(QLatin1String("ar"));
    const std::optional<QString>& first = arabic ? nameAr : name;
    const std::optional<QString>& second = arabic ? name : nameAr;
    if (first) return *first;
    if (second) return *second;
    if (code) return *code;
    return id;
}

std::optional<GeoArea> GeoArea::tryFromJson(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const json::Object& o = v.toObject();
    auto id = trimmedOrNull(o.value(u"id"));
    // The id is the one member an area cannot lack, being the last resort of `displayNameFor`. An
    // unknown level or missing names do not drop the area.
    if (!id) return std::nullopt;
    GeoArea a;
    a.id = *id;
    a.level = agent_app::levelFromJson(o.value(u"level"));
    a.code = trimmedOrNull(o.value(u"code"));
    a.name = trimmedOrNull(o.value(u"name"));
    a.nameAr = alias(o, "nameAr", "name_ar");
    a.parentId = alias(o, "parentId", "parent_id");
    a.countryCode = alias(o, "countryCode", "country_code");
    return a;
}

// Follows the same rules as the applications list: "areas" or else "items", bad entries skipped,
// order kept, and an empty bundle when there is no list.
GeoAreasBundle GeoAreasBundle::fromJson(const json::Value& data) {
    GeoAreasBundle b;
    if (const json::Value* list = agentAppList(data, "areas"))
        for (const json::Value& item : list->toArray())
            if (auto a = GeoArea::tryFromJson(item)) b.areas.push_back(std::move(*a));
    return b;
}
