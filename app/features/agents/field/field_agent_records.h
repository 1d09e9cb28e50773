#pragma once

// A field agent's free-line hand-overs as the task list and the task page read them from
// the server: who hands the line over, the three hand-over steps and the place.

#include <QString>

#include <optional>
#include <stdexcept>
#include <string>

#include "app/core/json/json_value.h"
#include "app/features/agents/domain/agents_records.h"

// The one failure of the field-agent service; `code` is one of the field_agent_* codes,
// "session_required" or "malformed_response".
class FreeLineFieldAgentException : public AgentsCodedError {
public:
    explicit FreeLineFieldAgentException(QString code) : AgentsCodedError("FreeLineFieldAgentException", std::move(code)) {}
};

enum class FreeLineHolderType { nearestAgent, representativeDelivery, unknown };

// Trimmed and lower-cased; anything but the two wire words is unknown.
FreeLineHolderType freeLineHolderTypeFromWire(const QString& text);

// Both present, finite and on the globe (bounds included; 0, 0 is a place like any other).
bool freeLineCoordinatesValid(std::optional<double> latitude, std::optional<double> longitude);

// The same key on every attempt for one reservation, so a repeated press records one hand-over.
QString freeLineFieldAgentAckIdempotencyKey(const QString& reservationId);

struct FreeLineDeliveryState {
    bool fieldAgentAcknowledged = false;
    bool customerReceived = false;
    bool lineActivationReady = false;

    // A boolean as itself, the text "true" in any case; anything else false.
    static FreeLineDeliveryState fromJson(const json::Value& v);
    bool operator==(const FreeLineDeliveryState&) const = default;
};

struct FreeLineDeliveryLocation {
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<QString> addressLabel;

    bool hasValidCoordinates() const { return freeLineCoordinatesValid(latitude, longitude); }
    // Nothing when the value is no object; a pair that is not a valid place is dropped whole.
    static std::optional<FreeLineDeliveryLocation> tryFromJson(const json::Value& v);
};

struct FreeLineDeliveryLocationPreview {
    std::optional<QString> addressLabel;
    static std::optional<FreeLineDeliveryLocationPreview> tryFromJson(const json::Value& v);
};

// One entry of the task list.
struct FreeLineFieldAgentTask {
    QString reservationId;
    FreeLineHolderType holderType = FreeLineHolderType::unknown;
    FreeLineDeliveryState deliveryState;
    QString status;
    bool deliveryLocationAvailable = false;
    std::optional<FreeLineDeliveryLocationPreview> locationPreview;
    std::optional<QString> expiresAt;

    QString shortReference() const;
    // Nothing (the entry is skipped) for a value that is no object or has no text id.
    static std::optional<FreeLineFieldAgentTask> tryFromJson(const json::Value& v);
};

// One task as the task page and the acknowledgement give it.
struct FreeLineFieldAgentTaskDetail {
    QString reservationId;
    FreeLineHolderType holderType = FreeLineHolderType::unknown;
    QString status;
    FreeLineDeliveryState deliveryState;
    std::optional<FreeLineDeliveryLocation> deliveryLocation;
    std::optional<QString> createdAt;
    std::optional<QString> expiresAt;

    QString shortReference() const;
    bool canOpenDeliveryMap() const { return deliveryLocation && deliveryLocation->hasValidCoordinates(); }
    // Throws malformed_response when the id is not a non-empty text.
    static FreeLineFieldAgentTaskDetail fromJson(const json::Object& o);
};
