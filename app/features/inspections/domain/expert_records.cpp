/*
 * Reads the service's JSON for inspections, experts, offers, reports and publishing consent into
 * plain records, and writes a report draft back to JSON. The readers take an object and fill one
 * record field by field, with a default or an empty optional where a value is missing. Several
 * keys are looked up under a snake_case and a camelCase name. Small methods then derive answers
 * from the stored status, role and consent fields, so those depend on which defaults the readers
 * chose. InspectionDetail reads the same object as InspectionRequest and keeps that record inside
 * itself.
 */
#include "app/features/inspections/domain/expert_records.h"

#include "app/features/inspections/domain/insp_read.h"

namespace insp {

namespace {
// Compares whole strings with case, so "fee_paid" does not match "FEE_PAID", and a status this
// code does not know is in no set.
bool expertStatusIn(const QString& s, std::initializer_list<const char*> set) {
    for (const char* v : set)
        if (s == QLatin1String(v)) return true;
    return false;
}

// A consent that is missing or is not a string reads as empty instead of failing the whole record.
std::optional<QString> consentOf(const json::Object& o) {
    const json::Value& v = ContractRead::firstOf(o, {"counterparty_consent", "counterpartyConsent"});
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// Keys the reply may carry that are accepted as text and not kept.
void expertAcceptText(const json::Object& o, std::initializer_list<ReadKeys> keys) {
    // The result is dropped on purpose: the call matters for the check that firstText makes on the
    // value.
    for (const ReadKeys& k : keys) (void)InspStrict::firstText(o, k);
}
}  // namespace

// Gives a speed only when there is at least one inspection behind it. An average of 25 with 8
// inspections gives {25, 8}; the same average with 0 inspections gives nothing, as does either
// number sent as text.
std::optional<ExpertSpeed> ExpertSpeed::fromJsonOrNull(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const json::Value& avg = v["avgMinutes"];
    const json::Value& count = v["inspections"];
    if (!avg.isNumber() || !count.isNumber()) return std::nullopt;
    const auto a = ContractRead::wholeOf(avg);
    const auto n = ContractRead::wholeOf(count);
    // A count that cannot be read as a double is taken as 0 and so rejected too.
    if (!a || !n || count.toDouble().value_or(0) <= 0) return std::nullopt;
    return ExpertSpeed{*a, *n};
}

// Fills gaps with working values: status NEW, type QUICK, amounts "0" and currency EGP. The other
// texts stay empty, so a reader can tell that they were not sent.
InspectionRequest InspectionRequest::fromJson(const json::Object& o) {
    InspectionRequest r;
    r.id = InspStrict::firstText(o, {"id"}).value_or(QString());
    r.status = InspStrict::firstText(o, {"status"}).value_or(QStringLiteral("NEW"));
    r.inspectionType = InspStrict::firstText(o, {"inspection_type", "inspectionType"}).value_or(QStringLiteral("QUICK"));
    // Amounts are kept as text in minor units, not turned into numbers here.
    r.feeMinor = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"fee_minor", "feeMinor"})).value_or(QStringLiteral("0"));
    r.shippingMinor =
        ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"shipping_minor", "shippingMinor"})).value_or(QStringLiteral("0"));
    r.currency = InspStrict::firstText(o, {"currency"}).value_or(QStringLiteral("EGP"));
    r.expertUserId = InspStrict::firstText(o, {"expert_user_id", "expertUserId"});
    r.counterpartyConsent = consentOf(o);
    r.partiesRevealed = ContractRead::flagOf(ContractRead::firstOf(o, {"parties_revealed", "partiesRevealed"}));
    const json::Value& due = ContractRead::firstOf(o, {"decision_due_at", "decisionDueAt"});
    // Anything but a string leaves the deadline empty.
    if (due.isString()) r.decisionDueAt = ContractRead::localDateTimeOf(due);
    r.itemTitle = InspStrict::firstText(o, {"item_title", "itemTitle"});
    r.tradeId = InspStrict::firstText(o, {"trade_id", "tradeId"});
    r.expertName = InspStrict::firstText(o, {"expert_name", "expertName"});
    // The keys from here to the publishing flag are looked up in snake_case alone, so a camelCase
    // form would be taken as missing.
    r.decisionMinutes = ContractRead::wholeOf(ContractRead::firstOf(o, {"decision_minutes"}));
    r.decisionMinutesMax = ContractRead::wholeOf(ContractRead::firstOf(o, {"decision_minutes_max"}));
    r.holderAllowsFilming = ContractRead::flagOf(ContractRead::firstOf(o, {"filming_allowed"}));
    // One key fills two fields. The first is a plain yes or no for use in decisions, the second
    // keeps what was really sent, so that an absent answer is not mistaken for a stated yes.
    r.buyerAllowsPublish = ContractRead::isNotFalseOf(ContractRead::firstOf(o, {"buyer_allows_publish"}));
    r.buyerAllowsPublishSent = ContractRead::flagOf(ContractRead::firstOf(o, {"buyer_allows_publish"}));
    expertAcceptText(o, {{"trade_id", "tradeId"}, {"created_at", "createdAt"}, {"buyer_user_id", "buyerUserId"}});
    return r;
}

// Closed means that nothing more is to come, whatever the result. It is not the same set as
// isDecided: FEE_WITHHELD and CANCELLED are closed without counting as decided.
bool InspectionRequest::isClosed() const {
    return expertStatusIn(status, {"BUYER_ACCEPTED_DEAL_DONE", "BUYER_REJECTED_RETURNED", "FEE_PAID", "FEE_WITHHELD", "CANCELLED"});
}

// REPORT_APPROVED is decided but not yet closed. A new status must be weighed for both lists,
// because a status in neither counts as open and undecided.
bool InspectionRequest::isDecided() const {
    return expertStatusIn(status, {"BUYER_ACCEPTED_DEAL_DONE", "BUYER_REJECTED_RETURNED", "REPORT_APPROVED", "FEE_PAID"});
}

// Consent matters only when the expert travels to the item. Then filming is allowed if no consent
// is required, or if the holder said yes in so many words; an absent answer counts as no.
bool InspectionRequest::filmingAllowed() const {
    if (inspectionType != QLatin1String(kExpertTravels)) return true;
    if (counterpartyConsent == QStringLiteral("NOT_REQUIRED")) return true;
    return holderAllowsFilming == std::optional<bool>(true);
}

// The object is read twice, first as a request and then for the fields that only the detail has.
// The consent is stored in both records from the same key.
InspectionDetail InspectionDetail::fromJson(const json::Object& o) {
    InspectionDetail d;
    d.request = InspectionRequest::fromJson(o);
    // The two times stay as text, while the request's deadline is turned into a local date and
    // time.
    d.inspectionStartedAt = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"inspection_started_at", "inspectionStartedAt"}));
    d.reportDeliveredAt = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"report_delivered_at", "reportDeliveredAt"}));
    d.expectedMinutes = ContractRead::wholeOf(ContractRead::firstOf(o, {"expected_minutes", "expectedMinutes"}));
    d.requesterRole = InspStrict::firstText(o, {"requester_role", "requesterRole"});
    d.counterpartyConsent = consentOf(o);
    d.shipmentRequestId = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"shipment_request_id", "shipmentRequestId"}));
    d.shipmentStatus = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"shipment_status", "shipmentStatus"}));
    d.shipmentChosenOfferId = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"shipment_chosen_offer_id", "shipmentChosenOfferId"}));
    d.shipmentCode = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"shipment_code", "shipmentCode"}));
    d.shipmentCarrierName = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"shipment_carrier_name", "shipmentCarrierName"}));
    d.shipmentCarrierAccount =
        ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"shipment_carrier_account", "shipmentCarrierAccount"}));
    d.buyerAccount = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"buyer_account", "buyerAccount"}));
    expertAcceptText(o, {{"shipment_leg", "shipmentLeg"}});
    return d;
}

// A shipment can be cancelled in any state but DELIVERED and CANCELLED. One with no status yet is
// neither of these, so it can be cancelled.
bool InspectionDetail::canCancelShipment() const {
    if (!hasShipment()) return false;
    return shipmentStatus != QStringLiteral("DELIVERED") && shipmentStatus != QStringLiteral("CANCELLED");
}

OpenInspectionRequest OpenInspectionRequest::fromJson(const json::Object& o) {
    OpenInspectionRequest r;
    r.id = InspStrict::firstText(o, {"id"}).value_or(QString());
    // A missing type stays empty here, whereas InspectionRequest fills in QUICK.
    r.inspectionType = InspStrict::firstText(o, {"inspectionType"}).value_or(QString());
    r.sellerCity = InspStrict::firstText(o, {"sellerCity"});
    r.distanceKm = InspStrict::real(o, u"distanceKm");
    r.alreadyOffered = ContractRead::isTrueOf(ContractRead::firstOf(o, {"alreadyOffered"}));
    r.itemTitle = InspStrict::firstText(o, {"itemTitle"});
    expertAcceptText(o, {{"currency"}});
    return r;
}

ExpertOffer ExpertOffer::fromJson(const json::Object& o) {
    ExpertOffer r;
    r.id = InspStrict::firstText(o, {"id"}).value_or(QString());
    r.displayName = InspStrict::firstText(o, {"displayName"}).value_or(QString());
    // An offer without a price reads as "0". A search result below leaves the price empty instead,
    // so it can be shown as not stated.
    r.priceMinor = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"priceMinor"})).value_or(QStringLiteral("0"));
    r.city = InspStrict::firstText(o, {"city"});
    r.expectedMinutes = InspStrict::fittingWhole(o, u"expectedMinutes");
    r.currency = InspStrict::firstText(o, {"currency"}).value_or(QStringLiteral("EGP"));
    // No rating and a rating of 0 look the same after this.
    r.ratingQuality = InspStrict::real(o, u"ratingQuality").value_or(0);
    r.inspectionSpeed = ExpertSpeed::fromJsonOrNull(o.value(u"inspectionSpeed"));
    return r;
}

ExpertSearchResult ExpertSearchResult::fromJson(const json::Object& o) {
    ExpertSearchResult r;
    r.expertUserId = InspStrict::firstText(o, {"expertUserId"}).value_or(QString());
    r.displayName = InspStrict::firstText(o, {"displayName"}).value_or(QString());
    r.city = InspStrict::firstText(o, {"city"});
    r.experience = InspStrict::firstText(o, {"experience"});
    r.distanceKm = InspStrict::real(o, u"distanceKm");
    r.priceMinor = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"priceMinor"}));
    r.priceCurrency = InspStrict::firstText(o, {"priceCurrency"});
    r.expectedMinutes = InspStrict::fittingWhole(o, u"expectedMinutes");
    r.inspectionSpeed = ExpertSpeed::fromJsonOrNull(o.value(u"inspectionSpeed"));
    expertAcceptText(o, {{"region"}});
    // The list is checked but not kept: null or an array passes, and any other kind fails the
    // record with the key's name in the error.
    const json::Value& chosen = o.value(u"specializations");
    if (!chosen.isNull() && !chosen.isArray()) throw InspReadError(QStringLiteral("specializations"));
    return r;
}

VisitConsentRequest VisitConsentRequest::fromJson(const json::Object& o) {
    VisitConsentRequest r;
    // Read with anyTextOrNullOf, while the ids of the records above go through firstText.
    r.id = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"id"})).value_or(QString());
    r.expertName = InspStrict::firstText(o, {"expertName"});
    expertAcceptText(o, {{"inspectionType"}, {"tradeId"}, {"requesterRole"}});
    return r;
}

// Accepts defects as plain strings or as objects and keeps their order. For example, [" scratch ",
// "", {"title": "Dent"}, 5] gives "scratch" and "Dent": strings are trimmed and blank ones
// dropped, objects give their text or else their title, and other kinds are skipped. Anything but
// an array gives an empty list.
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
            // The null tests come before the dereference, because the reader's result is empty for
            // a null value. Texts from objects are not trimmed.
            if (!text.isNull()) out.push_back(*ContractRead::anyTextOrNullOf(text));
            else if (!title.isNull()) out.push_back(*ContractRead::anyTextOrNullOf(title));
        }
    }
    return out;
}

InspectionReport InspectionReport::fromJson(const json::Object& o) {
    InspectionReport r;
    r.overallResult = InspStrict::firstText(o, {"overall_result", "overallResult"}).value_or(QString());
    r.disclaimerText = InspStrict::firstText(o, {"disclaimer_text", "disclaimerText"}).value_or(QString());
    r.whatInspected = InspStrict::firstText(o, {"what_inspected", "whatInspected"});
    r.recommendation = InspStrict::firstText(o, {"recommendation"});
    r.defects = reportDefectsOf(o.value(u"defects"));
    r.chatConversationId = InspStrict::firstText(o, {"chat_conversation_id", "chatConversationId"});
    expertAcceptText(o, {{"confidence"}, {"mode"}});
    return r;
}

// Writes camelCase keys. The result, mode and disclaimer are sent even when empty, while the two
// optional texts are left out when not set.
json::Object ExpertReportDraft::toJson() const {
    json::Object o;
    o.insert(QStringLiteral("overallResult"), overallResult);
    o.insert(QStringLiteral("mode"), mode);
    o.insert(QStringLiteral("disclaimerText"), disclaimerText);
    if (whatInspected) o.insert(QStringLiteral("whatInspected"), *whatInspected);
    json::Array list;
    for (const QString& d : defects) list.push_back(d);
    // Sent even with no defects, as an empty array, so the key is present in the body either way.
    o.insert(QStringLiteral("defects"), json::Value(std::move(list)));
    if (recommendation) o.insert(QStringLiteral("recommendation"), *recommendation);
    return o;
}

ExpertPublishState ExpertPublishState::fromJson(const json::Object& o) {
    ExpertPublishState s;
    s.requestId = InspStrict::firstText(o, {"requestId"}).value_or(QString());
    s.myRole = InspStrict::firstText(o, {"myRole"}).value_or(QString());
    // As in InspectionRequest, one key gives both the effective answer and the one actually sent.
    // The seller's flag has just the second form, and its default is applied in myAllow.
    s.buyerAllows = ContractRead::isNotFalseOf(ContractRead::firstOf(o, {"buyerAllows"}));
    s.buyerAllowsSent = ContractRead::flagOf(ContractRead::firstOf(o, {"buyerAllows"}));
    s.sellerAllows = ContractRead::flagOf(ContractRead::firstOf(o, {"sellerAllows"}));
    s.decidingRole = InspStrict::firstText(o, {"decidingRole"});
    s.published = ContractRead::isTrueOf(ContractRead::firstOf(o, {"published"}));
    return s;
}

// The effective answer of the person viewing. A seller who has not answered counts as allowing;
// any role other than SELLER, even an empty one, gets the buyer's answer.
bool ExpertPublishState::myAllow() const {
    if (myRole == u"SELLER") return sellerAllows.value_or(true);
    return buyerAllows;
}

// True only for a yes that was really sent. For a seller with no answer myAllow is true and this
// is false, which separates a default from a choice.
bool ExpertPublishState::myAllowStated() const {
    if (myRole == u"SELLER") return sellerAllows == std::optional<bool>(true);
    return buyerAllowsSent == std::optional<bool>(true);
}

namespace {
std::optional<double> expertLooseDouble(const json::Object& o, ReadKeys keys) {
    const json::Value& v = ContractRead::firstOf(o, keys);
    if (v.isNumber()) return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok) return d;
    }
    return std::nullopt;
}
}  // namespace

// A profile without a status counts as DRAFT. The two service flags are on only when the reply
// says so.
ExpertProfile ExpertProfile::fromJson(const json::Object& o) {
    ExpertProfile p;
    p.displayName = InspStrict::firstText(o, {"display_name", "displayName"}).value_or(QString());
    p.city = InspStrict::firstText(o, {"city"});
    p.region = InspStrict::firstText(o, {"region"});
    p.freeExperienceText = InspStrict::firstText(o, {"free_experience_text", "freeExperienceText"});
    p.availability = InspStrict::firstText(o, {"availability"});
    p.acceptsShipping = ContractRead::isTrueOf(ContractRead::firstOf(o, {"accepts_shipping", "acceptsShipping"}));
    p.goesOnsite = ContractRead::isTrueOf(ContractRead::firstOf(o, {"goes_onsite", "goesOnsite"}));
    p.status = InspStrict::firstText(o, {"status"}).value_or(QStringLiteral("DRAFT"));
    p.geoLat = expertLooseDouble(o, {"geo_lat", "geoLat"});
    p.geoLng = expertLooseDouble(o, {"geo_lng", "geoLng"});
    p.inspectionSpeed = ExpertSpeed::fromJsonOrNull(ContractRead::firstOf(o, {"inspection_speed", "inspectionSpeed"}));
    return p;
}

ExpertSpecialization ExpertSpecialization::fromJson(const json::Object& o) {
    ExpertSpecialization s;
    s.code = InspStrict::firstText(o, {"code"}).value_or(QString());
    // The code stands in for a missing name, so {"code": "PHONES"} gives PHONES for both fields.
    s.name = InspStrict::firstText(o, {"name_ar", "code"}).value_or(QString());
    return s;
}

ExpertInspectionType ExpertInspectionType::fromJson(const json::Object& o) {
    ExpertInspectionType t;
    t.type = InspStrict::firstText(o, {"type"}).value_or(QString());
    // A type without a price reads as "0", the same rule as for an offer.
    t.priceMinor = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"price_minor", "priceMinor"})).value_or(QStringLiteral("0"));
    t.expectedMinutes = ContractRead::wholeOf(ContractRead::firstOf(o, {"expected_minutes", "expectedMinutes"}));
    expertAcceptText(o, {{"currency"}});
    return t;
}

// Reads a list that may mix plain codes and objects: ["A", {"code": "B"}, {"code": 3}] gives A and
// B. Entries without a text code are skipped without an error, and codes are neither trimmed nor
// checked for duplicates.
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
