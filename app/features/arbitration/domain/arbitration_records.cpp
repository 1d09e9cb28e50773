#include "app/features/arbitration/domain/arbitration_records.h"

#include "app/core/contracts/contract_read.h"

#include <QRegularExpression>

#include <algorithm>

namespace arbitration {

ArbitrationReadError::ArbitrationReadError(const QString& key)
    : std::runtime_error("arbitration record: \"" + key.toStdString() + "\" has the wrong kind") {}

std::optional<QString> arbValueText(const json::Value& v) {
    switch (v.type()) {
    case json::Value::Type::Null: return std::nullopt;
    case json::Value::Type::String: return v.toString();
    case json::Value::Type::Number: return QString::fromLatin1(v.numberText());
    case json::Value::Type::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return QString::fromUtf8(json::serialize(v));
    }
}

std::optional<QString> arbStrictText(const json::Object& o, const char* key) {
    const json::Value* v = o.find(key);
    if (!v || v->isNull()) return std::nullopt;
    if (!v->isString()) throw ArbitrationReadError(QString::fromLatin1(key));
    return v->toString();
}

std::optional<QDateTime> arbDateTime(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    // Qt reads milliseconds; servers may send micro- or nanoseconds.
    static const QRegularExpression longFraction(QStringLiteral("(\\.\\d{3})\\d+"));
    QString t = text->trimmed();
    t.replace(longFraction, QStringLiteral("\\1"));
    QDateTime at = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!at.isValid()) return std::nullopt;
    if (at.timeSpec() != Qt::LocalTime) at = at.toUTC();
    return at;
}

std::optional<qint64> arbIntegerText(const QString& text) {
    static const QRegularExpression decimal(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    if (!decimal.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return n;
}

namespace {

const json::Value& arbAt(const json::Object& o, const char* key) {
    static const json::Value none;
    const json::Value* v = o.find(key);
    return v ? *v : none;
}

QString arbTextOr(const json::Object& o, const char* key) { return arbValueText(arbAt(o, key)).value_or(QString()); }

}  // namespace

ArbitrationCase ArbitrationCase::fromJson(const json::Object& j) {
    ArbitrationCase c;
    c.id = arbTextOr(j, "id");
    c.disputeId = arbTextOr(j, "dispute_id");
    c.categoryLabel = arbStrictText(j, "category_label");
    const json::Value& sensitive = arbAt(j, "category_sensitive");
    c.categorySensitive = sensitive.isBool() && sensitive.toBool();
    c.openedAt = arbDateTime(arbValueText(arbAt(j, "opened_at")));
    c.amountMinor = arbValueText(arbAt(j, "amount_minor"));
    c.tradeDescription = arbStrictText(j, "trade_description");
    c.recommendationStatus = arbStrictText(j, "recommendation_status");
    // Not kept, but their kind is part of the reply's promise.
    for (const char* key : {"dispute_status", "dispute_type", "arbitrator_state"}) arbStrictText(j, key);
    return c;
}

ArbitrationCaseFile ArbitrationCaseFile::fromData(const json::Value& data) {
    const json::Object& o = data.isObject() ? data.toObject() : json::Object();
    ArbitrationCaseFile f;
    const json::Value& summary = arbAt(o, "summary");
    f.summary = ArbitrationCase::fromJson(summary.isObject() ? summary.toObject() : json::Object());
    const json::Value& file = arbAt(o, "file");
    if (file.isObject()) f.file = DisputeFile::fromDto(DisputeFileDto::fromJson(file.toObject()));
    return f;
}

ArbitratorRecommendation ArbitratorRecommendation::fromJson(const json::Object& j) {
    ArbitratorRecommendation r;
    r.status = arbTextOr(j, "status");
    r.summary = arbTextOr(j, "summary");
    r.opinion = arbTextOr(j, "opinion");
    r.agreedPoints = arbStrictText(j, "agreed_points");
    r.disputedPoints = arbStrictText(j, "disputed_points");
    r.shippingReturnRuling = arbStrictText(j, "shipping_return_ruling");
    const json::Value& split = arbAt(j, "money_distribution_recommendation");
    if (split.isObject()) {
        const json::Value& p = split["buyerPercent"];
        // A JSON integer as it is; otherwise only a decimal integer text (50.5 and 60.0 are none).
        if (p.isInteger()) r.buyerPercent = p.toInt64();
        else r.buyerPercent = arbIntegerText(arbValueText(p).value_or(QString()));
    }
    return r;
}

ArbitrationCategory ArbitrationCategory::fromJson(const json::Object& j) {
    ArbitrationCategory c;
    c.code = arbTextOr(j, "code");
    c.label = arbValueText(arbAt(j, "label_ar")).value_or(c.code);
    return c;
}

json::Object respondBody(bool accept) {
    return json::Object{{QStringLiteral("decision"), json::Value(accept ? "accept" : "decline")}};
}

namespace {

void arbPutTrimmed(json::Object& o, const char* key, const QString& text) {
    const QString t = text.trimmed();
    if (!t.isEmpty()) o.insert(QString::fromLatin1(key), json::Value(t));
}

}  // namespace

json::Object recommendationBody(const RecommendationInput& in) {
    json::Object o;
    o.insert(QStringLiteral("summary"), json::Value(in.summary.trimmed()));
    o.insert(QStringLiteral("opinion"), json::Value(in.opinion.trimmed()));
    arbPutTrimmed(o, "agreedPoints", in.agreedPoints);
    arbPutTrimmed(o, "disputedPoints", in.disputedPoints);
    arbPutTrimmed(o, "shippingReturnRuling", in.shippingReturnRuling);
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

std::vector<json::Object> arbObjectsOf(const json::Value& data) { return ContractRead::objectsOf(data); }

}  // namespace arbitration
