#pragma once

// A user's applications to run a place as an agent, the areas they can choose and whether
// an area takes new agents, read from the server's replies with the agents readers.

#include <QString>

#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/features/agents/domain/agents_records.h"

class AgentApplicationException : public AgentsCodedError {
public:
    explicit AgentApplicationException(QString code) : AgentsCodedError("AgentApplicationException", std::move(code)) {}
};

class AgentAreaAvailabilityException : public AgentsCodedError {
public:
    explicit AgentAreaAvailabilityException(QString code) : AgentsCodedError("AgentAreaAvailabilityException", std::move(code)) {}
};

class GeoAreaException : public AgentsCodedError {
public:
    explicit GeoAreaException(QString code) : AgentsCodedError("GeoAreaException", std::move(code)) {}
};

// The photo was not added (the picker failed); a cancelled pick is no failure.
class AgentPhotoPickException : public std::exception {
public:
    QString toString() const { return QStringLiteral("AgentPhotoPickException()"); }
    const char* what() const noexcept override { return "AgentPhotoPickException()"; }
};

enum class AgentAppStatus {
    draft,
    submitted,
    underReview,
    needsMoreInfo,
    needsVisit,
    visitScheduled,
    visited,
    accepted,
    rejected,
    activated,
    suspended,
    closed,
    unknown,
};

enum class AgentOwnershipType { owned, rented, unknown };

enum class AreaAvailabilityStatus { open, closed, unknown };

enum class GeoAreaLevel { governorate, center, city, village, district, unknown };

enum class AgentApplicationPhotoSlot { exterior, interior };

namespace agent_app {
// The wire word trimmed and lower-cased; anything else `unknown`.
AgentAppStatus statusFromJson(const json::Value& v);
AgentOwnershipType ownershipFromJson(const json::Value& v);
AreaAvailabilityStatus availabilityFromJson(const json::Value& v);
GeoAreaLevel levelFromJson(const json::Value& v);
// A boolean as is; a text that reads "true" once trimmed and lower-cased; anything else false.
bool flagFromJson(const json::Value& v);
}  // namespace agent_app

struct AgentPlaceProfile {
    std::optional<QString> placeName;
    std::optional<QString> placeType;
    std::optional<QString> activity;
    std::optional<QString> contactPhone;
    std::optional<QString> address;
    std::optional<double> geoLat;
    std::optional<double> geoLng;
    std::optional<QString> ownerName;
    std::optional<QString> description;
    AgentOwnershipType ownership = AgentOwnershipType::unknown;
    std::optional<QString> notes;
    qint64 photoCount = 0;

    // `profile` not an object counts as an empty one; some fields fall back to `application`.
    static AgentPlaceProfile fromJson(const json::Value& profile, const json::Value& application);
};

struct AgentApplication {
    AgentAppStatus status = AgentAppStatus::unknown;
    AgentPlaceProfile placeProfile;
    std::optional<QString> rejectReason;

    static std::optional<AgentApplication> tryFromJson(const json::Value& v);
};

struct AgentApplicationsBundle {
    std::vector<AgentApplication> applications;
    bool isEmpty() const { return applications.empty(); }
    // The first application that is neither rejected nor closed: it keeps a new one out.
    const AgentApplication* blocking() const;
    static AgentApplicationsBundle fromJson(const json::Value& data);
};

struct AgentApplicationPhoto {
    QString path;
    QString name;
    // The name is the file's own name, whichever separator the path uses.
    static AgentApplicationPhoto atPath(const QString& path);
    bool operator==(const AgentApplicationPhoto&) const = default;
};

struct NewAgentApplication {
    QString placeName;
    QString placeType;
    QString activity;
    QString contactPhone;
    QString address;
    double geoLat = 0;
    double geoLng = 0;
    std::map<QString, QString> hours;
    std::optional<QString> administrativeLocationId;
    QString ownerName;
    QString description;
    std::optional<AgentOwnershipType> ownership;
    QString notes;
    std::vector<AgentApplicationPhoto> photos;

    // Only the photos' count goes out; the files stay on the device.
    json::Value toJson() const;
};

struct AgentAreaAvailability {
    AreaAvailabilityStatus status = AreaAvailabilityStatus::unknown;
    std::optional<QString> reason;
    bool canJoinWaitlist = false;
    bool onWaitlist = false;

    static AgentAreaAvailability fromJson(const json::Value& data);
};

struct WaitlistJoinResult {
    bool joined = false;
    std::optional<QString> status;

    static std::optional<WaitlistJoinResult> tryFromJson(const json::Value& data);
};

struct GeoArea {
    QString id;
    GeoAreaLevel level = GeoAreaLevel::unknown;
    std::optional<QString> code;
    std::optional<QString> name;
    std::optional<QString> nameAr;
    std::optional<QString> parentId;
    std::optional<QString> countryCode;

    // Arabic first for a code starting "ar" (any case), else the Latin name; each falls back
    // to the other, then the code, then the id.
    QString displayNameFor(const QString& languageCode) const;
    static std::optional<GeoArea> tryFromJson(const json::Value& v);
    bool operator==(const GeoArea&) const = default;
};

struct GeoAreasBundle {
    std::vector<GeoArea> areas;
    bool isEmpty() const { return areas.empty(); }
    static GeoAreasBundle fromJson(const json::Value& data);
};
