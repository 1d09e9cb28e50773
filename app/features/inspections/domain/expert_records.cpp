#include "app/features/inspections/domain/expert_records.h"

#include "app/features/inspections/domain/insp_read.h"

namespace insp {

namespace {
bool expertStatusIn(const QString& s, std::initializer_list<const char*> set) {
    for (const char* v : set)
        if (s == QLatin1String(v)) return true;
    return false;
}

std::optional<QString> consentOf(const json::Object& o) {
    const json::Value& v = pick(o, {"counterparty_consent", "counterpartyConsent"});
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// Keys the reply may carry that are accepted as text and not kept.
void expertAcceptText(const json::Object& o, std::initializer_list<ReadKeys> keys) {
    for (const ReadKeys& k : keys) (void)strictText(o, k);
}
}  // namespace

std::optional<ExpertSpeed> ExpertSpeed::fromJsonOrNull(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const json::Value& avg = v["avgMinutes"];
    const json::Value& count = v["inspections"];
    if (!avg.isNumber() || !count.isNumber()) return std::nullopt;
    const auto a = truncatedNumber(avg);
    const auto n = truncatedNumber(count);
    if (!a || !n || count.toDouble().value_or(0) <= 0) return std::nullopt;
    return ExpertSpeed{*a, *n};
}

InspectionRequest InspectionRequest::fromJson(const json::Object& o) {
    InspectionRequest r;
    r.id = strictText(o, {"id"}, QString());
    r.status = strictText(o, {"status"}, QStringLiteral("NEW"));
    r.inspectionType = strictText(o, {"inspection_type", "inspectionType"}, QStringLiteral("QUICK"));
    r.feeMinor = valueText(o, {"fee_minor", "feeMinor"}, QStringLiteral("0"));
    r.shippingMinor = valueText(o, {"shipping_minor", "shippingMinor"}, QStringLiteral("0"));
    r.currency = strictText(o, {"currency"}, QStringLiteral("EGP"));
    r.expertUserId = strictText(o, {"expert_user_id", "expertUserId"});
    r.counterpartyConsent = consentOf(o);
    r.partiesRevealed = boolOrNull(o, {"parties_revealed", "partiesRevealed"});
    const json::Value& due = pick(o, {"decision_due_at", "decisionDueAt"});
    if (due.isString()) r.decisionDueAt = localDateTime(due.toString());
    r.itemTitle = strictText(o, {"item_title", "itemTitle"});
    r.tradeId = strictText(o, {"trade_id", "tradeId"});
    r.expertName = strictText(o, {"expert_name", "expertName"});
    r.decisionMinutes = intFromNumber(o, {"decision_minutes"});
    r.decisionMinutesMax = intFromNumber(o, {"decision_minutes_max"});
    r.holderAllowsFilming = boolOrNull(o, {"filming_allowed"});
    r.buyerAllowsPublish = trueUnlessFalse(o, {"buyer_allows_publish"});
    r.buyerAllowsPublishSent = boolOrNull(o, {"buyer_allows_publish"});
    expertAcceptText(o, {{"trade_id", "tradeId"}, {"created_at", "createdAt"}, {"buyer_user_id", "buyerUserId"}});
    return r;
}

bool InspectionRequest::isClosed() const {
    return expertStatusIn(status, {"BUYER_ACCEPTED_DEAL_DONE", "BUYER_REJECTED_RETURNED", "FEE_PAID", "FEE_WITHHELD", "CANCELLED"});
}

bool InspectionRequest::isDecided() const {
    return expertStatusIn(status, {"BUYER_ACCEPTED_DEAL_DONE", "BUYER_REJECTED_RETURNED", "REPORT_APPROVED", "FEE_PAID"});
}

bool InspectionRequest::filmingAllowed() const {
    if (inspectionType != QLatin1String(kExpertTravels)) return true;
    if (counterpartyConsent == QStringLiteral("NOT_REQUIRED")) return true;
    return holderAllowsFilming == std::optional<bool>(true);
}

InspectionDetail InspectionDetail::fromJson(const json::Object& o) {
    InspectionDetail d;
    d.request = InspectionRequest::fromJson(o);
    d.inspectionStartedAt = valueText(o, {"inspection_started_at", "inspectionStartedAt"});
    d.reportDeliveredAt = valueText(o, {"report_delivered_at", "reportDeliveredAt"});
    d.expectedMinutes = intFromNumber(o, {"expected_minutes", "expectedMinutes"});
    d.requesterRole = strictText(o, {"requester_role", "requesterRole"});
    d.counterpartyConsent = consentOf(o);
    d.shipmentRequestId = valueText(o, {"shipment_request_id", "shipmentRequestId"});
    d.shipmentStatus = valueText(o, {"shipment_status", "shipmentStatus"});
    d.shipmentChosenOfferId = valueText(o, {"shipment_chosen_offer_id", "shipmentChosenOfferId"});
    d.shipmentCode = valueText(o, {"shipment_code", "shipmentCode"});
    d.shipmentCarrierName = valueText(o, {"shipment_carrier_name", "shipmentCarrierName"});
    d.shipmentCarrierAccount = valueText(o, {"shipment_carrier_account", "shipmentCarrierAccount"});
    d.buyerAccount = valueText(o, {"buyer_account", "buyerAccount"});
    expertAcceptText(o, {{"shipment_leg", "shipmentLeg"}});
    return d;
}

bool InspectionDetail::canCancelShipment() const {
    if (!hasShipment()) return false;
    return shipmentStatus != QStringLiteral("DELIVERED") && shipmentStatus != QStringLiteral("CANCELLED");
}

OpenInspectionRequest OpenInspectionRequest::fromJson(const json::Object& o) {
    OpenInspectionRequest r;
    r.id = strictText(o, {"id"}, QString());
    r.inspectionType = strictText(o, {"inspectionType"}, QString());
    r.sellerCity = strictText(o, {"sellerCity"});
    r.distanceKm = strictDecimal(o, {"distanceKm"});
    r.alreadyOffered = trueOnlyIfTrue(o, {"alreadyOffered"});
    r.itemTitle = strictText(o, {"itemTitle"});
    expertAcceptText(o, {{"currency"}});
    return r;
}

ExpertOffer ExpertOffer::fromJson(const json::Object& o) {
    ExpertOffer r;
    r.id = strictText(o, {"id"}, QString());
    r.displayName = strictText(o, {"displayName"}, QString());
    r.priceMinor = valueText(o, {"priceMinor"}, QStringLiteral("0"));
    r.city = strictText(o, {"city"});
    r.expectedMinutes = strictInt(o, {"expectedMinutes"});
    r.currency = strictText(o, {"currency"}, QStringLiteral("EGP"));
    r.ratingQuality = strictDecimal(o, {"ratingQuality"}).value_or(0);
    r.inspectionSpeed = ExpertSpeed::fromJsonOrNull(o.value(u"inspectionSpeed"));
    return r;
}

ExpertSearchResult ExpertSearchResult::fromJson(const json::Object& o) {
    ExpertSearchResult r;
    r.expertUserId = strictText(o, {"expertUserId"}, QString());
    r.displayName = strictText(o, {"displayName"}, QString());
    r.city = strictText(o, {"city"});
    r.experience = strictText(o, {"experience"});
    r.distanceKm = strictDecimal(o, {"distanceKm"});
    r.priceMinor = valueText(o, {"priceMinor"});
    r.priceCurrency = strictText(o, {"priceCurrency"});
    r.expectedMinutes = strictInt(o, {"expectedMinutes"});
    r.inspectionSpeed = ExpertSpeed::fromJsonOrNull(o.value(u"inspectionSpeed"));
    expertAcceptText(o, {{"region"}});
    const json::Value& chosen = o.value(u"specializations");
    if (!chosen.isNull() && !chosen.isArray()) throw InspReadError(QStringLiteral("specializations"));
    return r;
}

VisitConsentRequest VisitConsentRequest::fromJson(const json::Object& o) {
    VisitConsentRequest r;
    r.id = valueText(o, {"id"}, QString());
    r.expertName = strictText(o, {"expertName"});
    expertAcceptText(o, {{"inspectionType"}, {"tradeId"}, {"requesterRole"}});
    return r;
}

QStringList reportDefectsOf(const json::Value& v) {
    QStringList out;
    if (!v.isArray()) return out;
    for (const json::Value& e : v.toArray()) {
        if (e.isString()) {
            const QString t = e.toString().trimmed();
            if (!t.isEmpty()) out.push_back(t);
        } else if (e.isObject()) {
            const json::Value& text = e["text"];
            const json::Value& title = e["title"];
            if (!text.isNull()) out.push_back(*valueText(text));
            else if (!title.isNull()) out.push_back(*valueText(title));
        }
    }
    return out;
}

InspectionReport InspectionReport::fromJson(const json::Object& o) {
    InspectionReport r;
    r.overallResult = strictText(o, {"overall_result", "overallResult"}, QString());
    r.disclaimerText = strictText(o, {"disclaimer_text", "disclaimerText"}, QString());
    r.whatInspected = strictText(o, {"what_inspected", "whatInspected"});
    r.recommendation = strictText(o, {"recommendation"});
    r.defects = reportDefectsOf(o.value(u"defects"));
    r.chatConversationId = strictText(o, {"chat_conversation_id", "chatConversationId"});
    expertAcceptText(o, {{"confidence"}, {"mode"}});
    return r;
}

json::Object ExpertReportDraft::toJson() const {
    json::Object o;
    o.insert(QStringLiteral("overallResult"), overallResult);
    o.insert(QStringLiteral("mode"), mode);
    o.insert(QStringLiteral("disclaimerText"), disclaimerText);
    if (whatInspected) o.insert(QStringLiteral("whatInspected"), *whatInspected);
    json::Array list;
    for (const QString& d : defects) list.push_back(d);
    o.insert(QStringLiteral("defects"), json::Value(std::move(list)));
    if (recommendation) o.insert(QStringLiteral("recommendation"), *recommendation);
    return o;
}

ExpertPublishState ExpertPublishState::fromJson(const json::Object& o) {
    ExpertPublishState s;
    s.requestId = strictText(o, {"requestId"}, QString());
    s.myRole = strictText(o, {"myRole"}, QString());
    s.buyerAllows = trueUnlessFalse(o, {"buyerAllows"});
    s.buyerAllowsSent = boolOrNull(o, {"buyerAllows"});
    s.sellerAllows = boolOrNull(o, {"sellerAllows"});
    s.decidingRole = strictText(o, {"decidingRole"});
    s.published = trueOnlyIfTrue(o, {"published"});
    return s;
}

bool ExpertPublishState::myAllow() const {
    if (myRole == u"SELLER") return sellerAllows.value_or(true);
    return buyerAllows;
}

bool ExpertPublishState::myAllowStated() const {
    if (myRole == u"SELLER") return sellerAllows == std::optional<bool>(true);
    return buyerAllowsSent == std::optional<bool>(true);
}

namespace {
std::optional<double> expertLooseDouble(const json::Object& o, ReadKeys keys) {
    const json::Value& v = pick(o, keys);
    if (v.isNumber()) return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok) return d;
    }
    return std::nullopt;
}
}  // namespace

ExpertProfile ExpertProfile::fromJson(const json::Object& o) {
    ExpertProfile p;
    p.displayName = strictText(o, {"display_name", "displayName"}, QString());
    p.city = strictText(o, {"city"});
    p.region = strictText(o, {"region"});
    p.freeExperienceText = strictText(o, {"free_experience_text", "freeExperienceText"});
    p.availability = strictText(o, {"availability"});
    p.acceptsShipping = trueOnlyIfTrue(o, {"accepts_shipping", "acceptsShipping"});
    p.goesOnsite = trueOnlyIfTrue(o, {"goes_onsite", "goesOnsite"});
    p.status = strictText(o, {"status"}, QStringLiteral("DRAFT"));
    p.geoLat = expertLooseDouble(o, {"geo_lat", "geoLat"});
    p.geoLng = expertLooseDouble(o, {"geo_lng", "geoLng"});
    p.inspectionSpeed = ExpertSpeed::fromJsonOrNull(pick(o, {"inspection_speed", "inspectionSpeed"}));
    return p;
}

ExpertSpecialization ExpertSpecialization::fromJson(const json::Object& o) {
    ExpertSpecialization s;
    s.code = strictText(o, {"code"}, QString());
    s.name = strictText(o, {"name_ar", "code"}, QString());
    return s;
}

ExpertInspectionType ExpertInspectionType::fromJson(const json::Object& o) {
    ExpertInspectionType t;
    t.type = strictText(o, {"type"}, QString());
    t.priceMinor = valueText(o, {"price_minor", "priceMinor"}, QStringLiteral("0"));
    t.expectedMinutes = intFromNumber(o, {"expected_minutes", "expectedMinutes"});
    expertAcceptText(o, {{"currency"}});
    return t;
}

QStringList specializationCodesOf(const json::Value& data) {
    QStringList out;
    if (!data.isArray()) return out;
    for (const json::Value& e : data.toArray()) {
        if (e.isString()) out.push_back(e.toString());
        else if (e.isObject() && e["code"].isString()) out.push_back(e["code"].toString());
    }
    return out;
}

}  // namespace insp
