#include "app/features/activation/domain/free_plan_line.h"

#include <cmath>
#include <initializer_list>

#include "app/features/activation/presentation/journey/free_plan_number_display.h"

namespace {

// The first key whose value is not null; a null value when none is.
const json::Value& freeLineFirstPresent(const json::Object& o, std::initializer_list<const char*> keys) {
    static const json::Value none;
    for (const char* key : keys) {
        const json::Value* v = o.find(key);
        if (v && !v->isNull()) return *v;
    }
    return none;
}

std::optional<QString> freeLineText(const json::Value& v) {
    if (v.isString() && !v.toString().isEmpty()) return v.toString();
    return std::nullopt;
}

std::optional<qint64> freeLineTolerantInt(const json::Value& v) {
    if (v.isNumber()) return v.isInteger() ? v.toInt64() : std::nullopt;
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok, 10);
        if (ok) return n;
    }
    return std::nullopt;
}

std::optional<double> freeLineDegrees(const json::Value& v) {
    if (v.isNumber()) return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok) return d;
    }
    return std::nullopt;
}

bool freeLineSignalsWalletProvisioning(const json::Value& v) {
    return v.isString() && v.toString().contains(QLatin1String("wallet_provisioning_pending"), Qt::CaseInsensitive);
}

}  // namespace

FreePlanLineState freePlanLineStateFromWire(const std::optional<QString>& wire) {
    if (!wire) return FreePlanLineState::unknown;
    const QString w = wire->trimmed().toUpper();
    const std::pair<FreePlanLineState, std::vector<const char*>> table[] = {
        {FreePlanLineState::reserved, {"RESERVED", "HELD"}},
        {FreePlanLineState::kycRequired, {"KYC_REQUIRED", "KYC_PENDING"}},
        {FreePlanLineState::waitingAgentActivation, {"WAITING_AGENT_ACTIVATION", "AGENT_PENDING", "DELIVERY_PENDING"}},
        {FreePlanLineState::waitingCustomerReceived, {"WAITING_CUSTOMER_RECEIVED", "AWAITING_CUSTOMER_RECEIPT"}},
        {FreePlanLineState::lineActivationReady, {"LINE_ACTIVATION_READY", "READY_FOR_ACTIVATION"}},
        {FreePlanLineState::walletProvisioningPending, {"WALLET_PROVISIONING_PENDING", "WALLET_PENDING", "ACTIVATION_RECORDED"}},
    };
    for (const auto& [state, names] : table)
        for (const char* name : names)
            if (w == QLatin1String(name)) return state;
    return FreePlanLineState::unknown;
}

std::optional<FreePlanNumberOption> FreePlanNumberOption::tryFromJson(const json::Value& json) {
    if (!json.isObject()) return std::nullopt;
    const auto& o = json.toObject();
    auto id = freeLineText(freeLineFirstPresent(o, {"id", "inventory_id"}));
    auto number = freeLineText(freeLineFirstPresent(o, {"msisdn", "number"}));
    if (!id || !number) return std::nullopt;
    return FreePlanNumberOption{*id, *number};
}

std::optional<QString> FreePlanReservation::displayNumber() const {
    if (!msisdn) return std::nullopt;
    return freePlanNumberDisplay(*msisdn);
}

FreePlanReservation FreePlanReservation::fromJson(const json::Object& o) {
    auto id = freeLineText(freeLineFirstPresent(o, {"id", "reservation_id"}));
    if (!id) throw FreePlanLineException(QStringLiteral("malformed_response"));
    FreePlanReservation r;
    r.id = *id;
    r.inventoryId = freeLineText(o.value(u"inventory_id"));
    r.msisdn = freeLineText(freeLineFirstPresent(o, {"msisdn", "number"}));
    r.path = freeLineText(o.value(u"path"));
    r.agentPublicAccountId = freeLineText(o.value(u"agent_public_account_id"));
    const json::Value& state = freeLineFirstPresent(o, {"state", "status"});
    r.state = freePlanLineStateFromWire(state.isString() ? std::optional<QString>(state.toString()) : std::nullopt);
    if (r.state == FreePlanLineState::unknown &&
        (freeLineSignalsWalletProvisioning(o.value(u"next_page_key")) || freeLineSignalsWalletProvisioning(o.value(u"safe_message_key"))))
        r.state = FreePlanLineState::walletProvisioningPending;
    return r;
}

FreePlanLineStatus FreePlanLineStatus::fromJson(const json::Object& o) {
    FreePlanLineStatus s;
    const json::Value& state = freeLineFirstPresent(o, {"journey_state", "state", "status"});
    s.journeyState = freePlanLineStateFromWire(state.isString() ? std::optional<QString>(state.toString()) : std::nullopt);
    const json::Value& reservation = o.value(u"reservation");
    if (reservation.isObject()) {
        try {
            s.reservation = FreePlanReservation::fromJson(reservation.toObject());
        } catch (const FreePlanLineException&) {
        }
    }
    return s;
}

std::optional<FreePlanHolderMapLocation> FreePlanHolderMapLocation::tryFromJson(const json::Value& json) {
    if (!json.isObject()) return std::nullopt;
    const auto& o = json.toObject();
    const auto lat = freeLineDegrees(freeLineFirstPresent(o, {"latitude", "lat"}));
    const auto lng = freeLineDegrees(freeLineFirstPresent(o, {"longitude", "lng", "lon"}));
    if (!lat || !lng || !std::isfinite(*lat) || !std::isfinite(*lng)) return std::nullopt;
    if (*lat < -90 || *lat > 90 || *lng < -180 || *lng > 180) return std::nullopt;
    return FreePlanHolderMapLocation{*lat, *lng};
}

std::optional<FreePlanFulfillmentHolder> FreePlanFulfillmentHolder::tryFromJson(const json::Value& json) {
    if (!json.isObject()) return std::nullopt;
    const auto& o = json.toObject();
    auto id = freeLineText(freeLineFirstPresent(o, {"id", "holder_id", "agent_id", "representative_id"}));
    auto name = freeLineText(freeLineFirstPresent(o, {"name", "display_name", "title"}));
    if (!id || !name) return std::nullopt;
    FreePlanFulfillmentHolder h;
    h.holderId = *id;
    h.name = *name;
    h.address = freeLineText(freeLineFirstPresent(o, {"address", "address_text", "location"}));
    h.areaLabel = freeLineText(o.value(u"area_label"));
    h.distanceLabel = freeLineText(o.value(u"distance_label"));
    const json::Value& fee = o.value(u"delivery_fee");
    if (fee.isObject()) {
        h.deliveryFeeMinor = freeLineTolerantInt(fee[u"amount_minor"]);
        h.deliveryFeeCurrency = freeLineText(fee[u"currency"]);
    }
    h.availableCount = freeLineTolerantInt(o.value(u"available_count"));
    h.mapLocation = FreePlanHolderMapLocation::tryFromJson(o.value(u"map_location"));
    return h;
}

FreePlanLocationDraft FreePlanLocationDraft::fromJson(const json::Object& o) {
    auto id = freeLineText(freeLineFirstPresent(o, {"location_draft_id", "draft_id", "id"}));
    if (!id) throw FreePlanLineException(QStringLiteral("malformed_response"));
    return {*id};
}

FreePlanLocationConfirmation FreePlanLocationConfirmation::fromJson(const json::Object& o) {
    FreePlanLocationConfirmation c;
    const json::Value& confirmed = o.value(u"confirmed");
    const json::Value& status = o.value(u"status");
    if (confirmed.isBool()) c.confirmed = confirmed.toBool();
    else if (status.isString()) c.confirmed = status.toString().trimmed().toLower() == QStringLiteral("confirmed");
    else c.confirmed = true;
    c.locationDraftId = freeLineText(freeLineFirstPresent(o, {"location_draft_id", "draft_id", "id"}));
    return c;
}

namespace {
bool freeLinePresent(const std::optional<QString>& t) { return t && !t->isEmpty(); }
QString freeLineHolderKey(FreePlanFulfillmentPath path) {
    return path == FreePlanFulfillmentPath::nearestAgent ? QStringLiteral("agent_id") : QStringLiteral("representative_id");
}
}  // namespace

std::vector<std::pair<QString, QString>> freePlanNumbersQuery(const std::optional<QString>& holderId,
                                                              const std::optional<QString>& locationDraftId, FreePlanFulfillmentPath path) {
    std::vector<std::pair<QString, QString>> q{{QStringLiteral("path"), freePlanFulfillmentPathWire(path)}};
    if (path == FreePlanFulfillmentPath::esim) return q;
    if (freeLinePresent(locationDraftId)) q.emplace_back(QStringLiteral("location_draft_id"), *locationDraftId);
    if (freeLinePresent(holderId)) q.emplace_back(freeLineHolderKey(path), *holderId);
    return q;
}

json::Object freePlanReservationRequestBody(const std::optional<QString>& holderId, const QString& idempotencyKey, const QString& inventoryId,
                                            const std::optional<QString>& locationDraftId, FreePlanFulfillmentPath path) {
    json::Object o{{QStringLiteral("inventory_id"), inventoryId},
                   {QStringLiteral("path"), freePlanFulfillmentPathWire(path)},
                   {QStringLiteral("idempotency_key"), idempotencyKey}};
    if (freeLinePresent(locationDraftId)) o.insert(QStringLiteral("location_draft_id"), *locationDraftId);
    if (path != FreePlanFulfillmentPath::esim && freeLinePresent(holderId)) o.insert(freeLineHolderKey(path), *holderId);
    return o;
}

json::Object freePlanLocationRequestBody(const std::optional<QString>& addressText, std::optional<double> latitude,
                                         std::optional<double> longitude, bool fromGps) {
    if (fromGps) {
        json::Object o{{QStringLiteral("source"), QStringLiteral("gps")}};
        if (latitude) o.insert(QStringLiteral("latitude"), *latitude);
        if (longitude) o.insert(QStringLiteral("longitude"), *longitude);
        return o;
    }
    json::Object o{{QStringLiteral("source"), QStringLiteral("manual_address")}};
    const QString text = addressText ? addressText->trimmed() : QString();
    if (!text.isEmpty()) {
        o.insert(QStringLiteral("manual_address"), text);
        o.insert(QStringLiteral("address_text"), text);
    }
    return o;
}

json::Object freePlanCustomerReceivedRequestBody(const QString& idempotencyKey, const QString& reservationId) {
    return json::Object{{QStringLiteral("reservation_id"), reservationId}, {QStringLiteral("idempotency_key"), idempotencyKey}};
}
