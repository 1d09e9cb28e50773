/*
 * Reads the server's JSON into list entries and task details. Only the reservation id is required:
 * without it a list entry is nothing and a detail throws, while other missing or mistyped values
 * leave a default or an empty optional. Both records use the same small readers for id, holder,
 * status and address. Coordinates are checked while they are read, so a location made here has
 * both or neither.
 */
#include "app/features/agents/field/field_agent_records.h"

#include <cmath>

#include "app/features/agents/domain/agents_records.h"
#include "app/features/wallet/data/earnings_repository.h"

namespace {

// A number as is, a text trimmed and read as a number; anything else, or text that is no
// number, is nothing (a broken coordinate only costs the map button).
std::optional<double> fieldAgentReal(const json::Value& v) {
    if (v.isNumber()) return v.toDouble();
    if (!v.isString()) return std::nullopt;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    return d;
}

// The first of the keys whose value is present and not null; a null value when none is.
const json::Value& fieldAgentFirstPresent(const json::Object& o, std::initializer_list<const char*> keys) {
    // Static because the function returns a reference, which must not point at a local. The other
    // results point into `o` and last only as long as it does.
    static const json::Value none;
    // The order of the keys is their priority, and null counts as missing: {"latitude": null,
    // "lat": 24.7} gives 24.7. A value of the wrong type still wins, so {"address_label": 5,
    // "address": "Main St"} ends up without an address.
    for (const char* k : keys)
        if (const json::Value* v = o.find(k); v && !v->isNull()) return *v;
    return none;
}

std::optional<QString> fieldAgentAddressOf(const json::Object& o) {
    return agents::trimmedOrNull(fieldAgentFirstPresent(o, {"address_label", "address", "label"}));
}

std::optional<QString> fieldAgentIdOf(const json::Object& o) {
    // Here an unusable value does pass the turn to the next key: {"reservation_id": "", "id":
    // "A1"} gives "A1". A numeric id is not accepted, and the text is kept untrimmed, exactly as
    // received.
    for (const char* k : {"reservation_id", "id"}) {
        const json::Value& v = o.value(QString::fromLatin1(k));
        if (v.isString() && !v.toString().isEmpty()) return v.toString();
    }
    return std::nullopt;
}

FreeLineHolderType fieldAgentHolderOf(const json::Object& o) {
    const json::Value& v = o.value(u"holder_type");
    // A missing or non-text holder becomes an empty text, which maps to unknown.
    return freeLineHolderTypeFromWire(v.isString() ? v.toString() : QString());
}

QString fieldAgentStatusOf(const json::Object& o) {
    const json::Value& v = o.value(u"status");
    return v.isString() ? v.toString().trimmed() : QString();
}

}  // namespace

FreeLineHolderType freeLineHolderTypeFromWire(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t == QStringLiteral("nearest_agent")) return FreeLineHolderType::nearestAgent;
    if (t == QStringLiteral("representative_delivery")) return FreeLineHolderType::representativeDelivery;
    return FreeLineHolderType::unknown;
}

bool freeLineCoordinatesValid(std::optional<double> latitude, std::optional<double> longitude) {
    // Has to come first, since the lines below dereference both values.
    if (!latitude || !longitude) return false;
    if (!std::isfinite(*latitude) || !std::isfinite(*longitude)) return false;
    return *latitude >= -90 && *latitude <= 90 && *longitude >= -180 && *longitude <= 180;
}

QString freeLineFieldAgentAckIdempotencyKey(const QString& reservationId) {
    // Made from the id alone, with no time or random part: "RES-7301" always gives
    // "free-line-field-agent-delivery-ack-RES-7301".
    return QStringLiteral("free-line-field-agent-delivery-ack-") + reservationId;
}

FreeLineDeliveryState FreeLineDeliveryState::fromJson(const json::Value& v) {
    FreeLineDeliveryState s;
    // Without the block all three flags stay false, so the task counts as not yet handed over and
    // can be acknowledged.
    if (!v.isObject()) return s;
    const json::Object& o = v.toObject();
    const auto flag = [&o](const char* key) {
        const json::Value& f = o.value(QString::fromLatin1(key));
        if (f.isBool()) return f.toBool();
        // " TRUE " counts as true; the text "1" and the number 1 do not.
        return f.isString() && f.toString().trimmed().toLower() == QStringLiteral("true");
    };
    s.fieldAgentAcknowledged = flag("field_agent_acknowledged");
    s.customerReceived = flag("customer_received");
    s.lineActivationReady = flag("line_activation_ready");
    return s;
}

std::optional<FreeLineDeliveryLocation> FreeLineDeliveryLocation::tryFromJson(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const json::Object& o = v.toObject();
    FreeLineDeliveryLocation l;
    l.latitude = fieldAgentReal(fieldAgentFirstPresent(o, {"latitude", "lat"}));
    l.longitude = fieldAgentReal(fieldAgentFirstPresent(o, {"longitude", "lng", "lon"}));
    // Half a place, or one off the globe, is no place to drive to.
    if (!freeLineCoordinatesValid(l.latitude, l.longitude)) {
        // Latitude 95 with longitude 46 loses both, but the address below is still read, so the
        // page can have a label while canOpenDeliveryMap() is false.
        l.latitude.reset();
        l.longitude.reset();
    }
    l.addressLabel = fieldAgentAddressOf(o);
    // Any object gives a location, even one with all three fields empty, so callers have to look
    // at the fields and not only at its presence.
    return l;
}

std::optional<FreeLineDeliveryLocationPreview> FreeLineDeliveryLocationPreview::tryFromJson(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    return FreeLineDeliveryLocationPreview{fieldAgentAddressOf(v.toObject())};
}

QString FreeLineFieldAgentTask::shortReference() const { return custodyShortReference(reservationId); }

std::optional<FreeLineFieldAgentTask> FreeLineFieldAgentTask::tryFromJson(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const json::Object& o = v.toObject();
    auto id = fieldAgentIdOf(o);
    if (!id) return std::nullopt;
    FreeLineFieldAgentTask t;
    t.reservationId = *id;
    t.holderType = fieldAgentHolderOf(o);
    t.deliveryState = FreeLineDeliveryState::fromJson(o.value(u"delivery_state"));
    t.status = fieldAgentStatusOf(o);
    const json::Value& available = o.value(u"delivery_location_available");
    // Stricter than the delivery flags: only a real boolean counts, and the text "true" leaves
    // this false.
    t.deliveryLocationAvailable = available.isBool() && available.toBool();
    t.locationPreview = FreeLineDeliveryLocationPreview::tryFromJson(o.value(u"delivery_location_preview"));
    // Kept as the server's text; nothing here checks that it is a date.
    t.expiresAt = agents::trimmedOrNull(o.value(u"expires_at"));
    return t;
}

QString FreeLineFieldAgentTaskDetail::shortReference() const { return custodyShortReference(reservationId); }

FreeLineFieldAgentTaskDetail FreeLineFieldAgentTaskDetail::fromJson(const json::Object& o) {
    auto id = fieldAgentIdOf(o);
    // A list can skip one entry, but here the reply is the whole answer, so it fails. The detail
    // controller keeps this code in its state, and messageForError() shows it as a temporary
    // error.
    if (!id) throw FreeLineFieldAgentException(QStringLiteral("malformed_response"));
    FreeLineFieldAgentTaskDetail d;
    d.reservationId = *id;
    d.holderType = fieldAgentHolderOf(o);
    d.status = fieldAgentStatusOf(o);
    d.deliveryState = FreeLineDeliveryState::fromJson(o.value(u"delivery_state"));
    d.deliveryLocation = FreeLineDeliveryLocation::tryFromJson(o.value(u"delivery_location"));
    d.createdAt = agents::trimmedOrNull(o.value(u"created_at"));
    d.expiresAt = agents::trimmedOrNull(o.value(u"expires_at"));
    return d;
}
