/*
 * Turns the arbitrator service's JSON replies into records and builds the JSON bodies sent to it.
 * Replies come in through fromJson and fromData, where a strict text member of the wrong kind
 * throws by way of refuseArbitrationValue, so the caller gets no half-read record. Requests go out
 * through the body functions, which trim free text and leave blank optional texts out. Nothing
 * here keeps state.
 */
#include "app/features/arbitration/domain/arbitration_records.h"

#include "app/core/contracts/contract_read.h"

#include <algorithm>

namespace arbitration {

ArbitrationReadError::ArbitrationReadError(const QString& key)
    : std::runtime_error("arbitration record: \"" + key.toStdString() + "\" has the wrong kind") {}

// StrictRead takes this function as its template argument. It is declared noreturn, so it must
// leave by throwing; returning would be undefined behaviour.
void refuseArbitrationValue(QStringView key) { throw ArbitrationReadError(key.toString()); }

ArbitrationCase ArbitrationCase::fromJson(const json::Object& j) {
    ArbitrationCase c;
    c.id = ContractRead::anyTextOf(j.value(u"id"));
    c.disputeId = ContractRead::anyTextOf(j.value(u"dispute_id"));
    c.categoryLabel = ArbitrationStrict::text(j, u"category_label");
    // Only a JSON true marks the case sensitive; null, 1 or the text "true" reads as false and
    // does not fail the record.
    const json::Value& sensitive = j.value(u"category_sensitive");
    c.categorySensitive = sensitive.isBool() && sensitive.toBool();
    c.openedAt = ContractRead::dateTimeOf(j.value(u"opened_at"));
    c.amountMinor = ContractRead::anyTextOrNullOf(j.value(u"amount_minor"));
    c.tradeDescription = ArbitrationStrict::text(j, u"trade_description");
    c.recommendationStatus = ArbitrationStrict::text(j, u"recommendation_status");
    // Not kept, but their kind is part of the reply's promise.
    for (const char* key : {"dispute_status", "dispute_type", "arbitrator_state"}) ArbitrationStrict::text(j, QString::fromLatin1(key));
    return c;
}

ArbitrationCaseFile ArbitrationCaseFile::fromData(const json::Value& data) {
    // Data that is not an object is read as an empty one, and so is the summary below. The
    // conditional makes a temporary, which the const reference keeps alive until the function
    // ends.
    const json::Object& o = data.isObject() ? data.toObject() : json::Object();
    ArbitrationCaseFile f;
    const json::Value& summary = o.value(u"summary");
    f.summary = ArbitrationCase::fromJson(summary.isObject() ? summary.toObject() : json::Object());
    const json::Value& file = o.value(u"file");
    // Without a file object the field stays unset, as for a case that is not accepted yet.
    if (file.isObject()) f.file = DisputeFile::fromDto(DisputeFileDto::fromJson(file.toObject()));
    return f;
}

ArbitratorRecommendation ArbitratorRecommendation::fromJson(const json::Object& j) {
    ArbitratorRecommendation r;
    r.status = ContractRead::anyTextOf(j.value(u"status"));
    r.summary = ContractRead::anyTextOf(j.value(u"summary"));
    r.opinion = ContractRead::anyTextOf(j.value(u"opinion"));
    r.agreedPoints = ArbitrationStrict::text(j, u"agreed_points");
    r.disputedPoints = ArbitrationStrict::text(j, u"disputed_points");
    r.shippingReturnRuling = ArbitrationStrict::text(j, u"shipping_return_ruling");
    const json::Value& split = j.value(u"money_distribution_recommendation");
    // A distribution that is not an object leaves buyerPercent unset. The inner key is camelCase,
    // unlike the snake_case keys around it, and is spelled as recommendationBody sends it.
    if (split.isObject()) {
        const json::Value& p = split["buyerPercent"];
        // A JSON integer or a decimal integer text (50.5 and 60.0 are none).
        r.buyerPercent = ContractRead::integerDigitsOf(p);
    }
    return r;
}

ArbitrationCategory ArbitrationCategory::fromJson(const json::Object& j) {
    ArbitrationCategory c;
    c.code = ContractRead::anyTextOf(j.value(u"code"));
    // The code is the fallback handed to this read, so it has to be read first.
    c.label = ContractRead::anyTextOf(j.value(u"label_ar"), c.code);
    return c;
}

json::Object respondBody(bool accept) {
    return json::Object{{QStringLiteral("decision"), json::Value(accept ? "accept" : "decline")}};
}

namespace {

// Text that is blank after trimming adds no key: "  law " is sent as "law", "   " not at all.
void arbPutTrimmed(json::Object& o, const char* key, const QString& text) {
    const QString t = text.trimmed();
    if (!t.isEmpty()) o.insert(QString::fromLatin1(key), json::Value(t));
}

}  // namespace

json::Object recommendationBody(const RecommendationInput& in) {
    json::Object o;
    // Summary and opinion are sent even when blank, unlike the three texts after them.
    o.insert(QStringLiteral("summary"), json::Value(in.summary.trimmed()));
    o.insert(QStringLiteral("opinion"), json::Value(in.opinion.trimmed()));
    arbPutTrimmed(o, "agreedPoints", in.agreedPoints);
    arbPutTrimmed(o, "disputedPoints", in.disputedPoints);
    arbPutTrimmed(o, "shippingReturnRuling", in.shippingReturnRuling);
    // Both shares come from one number, so they add up to 100: 70 gives 70 and 30, while 130 is
    // clamped and gives 100 and 0.
    const int p = std::clamp(in.buyerPercent, 0, 100);
    o.insert(QStringLiteral("moneyDistributionRecommendation"),
             json::Object{{QStringLiteral("buyerPercent"), json::Value(p)}, {QStringLiteral("sellerPercent"), json::Value(100 - p)}});
    return o;
}

json::Object applicationBody(const ArbitratorApplicationInput& in) {
    json::Object o;
    o.insert(QStringLiteral("neutralityConsent"), json::Value(in.neutralityConsent));
    o.insert(QStringLiteral("confidentialityConsent"), json::Value(in.confidentialityConsent));
    o.insert(QStringLiteral("acceptsVideo"), json::Value(in.acceptsVideo));
    // With no category chosen the key is left out instead of sending an empty array.
    if (!in.categories.isEmpty()) {
        json::Array codes;
        for (const QString& c : in.categories) codes.push_back(json::Value(c));
        o.insert(QStringLiteral("arbitratableActivities"), json::Value(std::move(codes)));
    }
    arbPutTrimmed(o, "city", in.city);
    arbPutTrimmed(o, "legalBackground", in.legalBackground);
    arbPutTrimmed(o, "commercialBackground", in.commercialBackground);
    arbPutTrimmed(o, "technicalBackground", in.technicalBackground);
    arbPutTrimmed(o, "bio", in.bio);
    arbPutTrimmed(o, "availability", in.availability);
    arbPutTrimmed(o, "language", in.language);
    return o;
}

json::Object ratingBody(int rating, const QString& comment) {
    json::Object o;
    o.insert(QStringLiteral("rating"), json::Value(rating));
    arbPutTrimmed(o, "comment", comment);
    return o;
}

}  // namespace arbitration
