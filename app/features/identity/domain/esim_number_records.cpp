/*
 * Turns JSON into available numbers and reservations, and works out how long a reservation holds.
 * The two parsers differ in strictness: an unusable stock entry yields nothing, so one bad entry
 * need not spoil a list, while an unusable reservation throws. Optional fields that are missing or
 * of the wrong type become empty and do not fail the parse.
 */
#include "app/features/identity/domain/esim_number_records.h"

#include "app/features/activation/presentation/journey/free_plan_number_display.h"

namespace {

// Treats an empty string like a missing one, which is what makes it fit for required ids and for
// defaults.
std::optional<QString> esimNonEmpty(const json::Value& v) {
    if (v.isString() && !v.toString().isEmpty()) return v.toString();
    return std::nullopt;
}

// Unlike `esimNonEmpty`, keeps an empty string as a value; only a non-string becomes nothing.
std::optional<QString> esimText(const json::Value& v) {
    if (v.isString()) return v.toString();
    return std::nullopt;
}

std::optional<QDateTime> esimTryDate(const json::Value& v) {
    if (!v.isString() || v.toString().isEmpty()) return std::nullopt;
    // The form with milliseconds is tried first and the plain ISO form second. Text that fits
    // neither gives nothing, never an invalid `QDateTime`.
    QDateTime d = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (!d.isValid()) d = QDateTime::fromString(v.toString(), Qt::ISODate);
    if (!d.isValid()) return std::nullopt;
    return d;
}

}  // namespace

QString esimNumberDisplay(const QString& msisdn) { return freePlanNumberDisplay(msisdn); }

std::optional<AvailableEsimNumber> AvailableEsimNumber::tryFromJson(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const auto id = esimNonEmpty(v["id"]);
    const auto msisdn = esimNonEmpty(v["msisdn"]);
    if (!id || !msisdn) return std::nullopt;
    AvailableEsimNumber n;
    n.id = *id;
    n.msisdn = *msisdn;
    // An absent or empty type falls back to the same "ESIM" as the member's default.
    n.numberType = esimNonEmpty(v["number_type"]).value_or(QStringLiteral("ESIM"));
    n.provider = esimNonEmpty(v["provider"]);
    n.region = esimNonEmpty(v["region"]);
    n.tier = esimNonEmpty(v["tier"]);
    n.priceMinor = tryParseMinorUnits(v["price_minor"]);
    return n;
}

std::optional<qint64> EsimNumberReservation::holdMinutes() const {
    // From 10:00:00 to 10:15:59 is 959 seconds, so 15 minutes. A hold of 45 seconds rounds down to
    // 0 and gives nothing, as does an expiry before the start.
    const std::optional<QDateTime> start = confirmedAt ? confirmedAt : createdAt;
    if (!start || !expiresAt) return std::nullopt;
    const qint64 minutes = start->secsTo(*expiresAt) / 60;  // a partial minute is dropped
    if (start->msecsTo(*expiresAt) <= 0 || minutes <= 0) return std::nullopt;
    return minutes;
}

EsimNumberReservation EsimNumberReservation::fromJson(const json::Value& v) {
    const auto id = esimNonEmpty(v["id"]);
    const auto inventory = esimNonEmpty(v["inventory_id"]);
    const auto msisdn = esimNonEmpty(v["msisdn"]);
    // One check covers all three ids, so the code does not say which was missing.
    if (!v.isObject() || !id || !inventory || !msisdn) throw EsimNumberException(QStringLiteral("malformed_response"));
    EsimNumberReservation r;
    r.id = *id;
    r.inventoryId = *inventory;
    r.msisdn = *msisdn;
    r.path = esimText(v["path"]);
    r.status = esimText(v["status"]);
    r.deliveryType = esimText(v["delivery_type"]);
    r.expiresAt = esimTryDate(v["expires_at"]);
    r.confirmedAt = esimTryDate(v["confirmed_at"]);
    r.createdAt = esimTryDate(v["created_at"]);
    return r;
}
