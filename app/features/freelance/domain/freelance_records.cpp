#include "app/features/freelance/domain/freelance_records.h"

#include "app/core/contracts/contract_read.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/http_types.h"

namespace freelance_read {

FreelanceReadError::FreelanceReadError(const char* key)
    : std::runtime_error(std::string("unexpected kind of value under ") + key) {}

const json::Value& first(const json::Object& o, std::initializer_list<const char*> keys) {
    return ContractRead::firstOf(o, keys);
}

std::optional<QString> asText(const json::Value& v) {
    if (v.isNull()) return std::nullopt;
    return ContractRead::anyTextOf(v);
}

std::optional<QString> strictText(const json::Value& v, const char* key) {
    if (v.isNull()) return std::nullopt;
    if (!v.isString()) throw FreelanceReadError(key);
    return v.toString();
}

// A number beyond 64 bits is refused like any other unreadable value.
std::optional<qint64> strictWhole(const json::Value& v, const char* key) {
    if (v.isNull()) return std::nullopt;
    const std::optional<qint64> n = ContractRead::wholeOf(v);
    if (!n) throw FreelanceReadError(key);
    return n;
}

qint64 lenientWhole(const json::Value& v) { return ContractRead::intOrNullOf(v).value_or(0); }

std::vector<json::Object> objectsIn(const json::Value& v) { return ContractRead::objectsOf(v); }

}  // namespace freelance_read

using namespace freelance_read;

FreelancerQuote FreelancerQuote::fromJson(const json::Object& o) {
    FreelancerQuote q;
    q.id = asText(o.value(u"id")).value_or(QString());
    q.title = strictText(o.value(u"title"), "title");
    q.amountMinor = asText(first(o, {"amount_minor", "amountMinor"}));
    q.currency = strictText(o.value(u"currency"), "currency").value_or(QStringLiteral("EGP"));
    q.status = strictText(o.value(u"status"), "status");
    q.validityEndsAt = strictText(first(o, {"validity_ends_at", "validityEndsAt"}), "validity_ends_at");
    q.negotiable = o.value(u"negotiable").isBool() && o.value(u"negotiable").toBool();
    q.contractId = strictText(first(o, {"contract_id", "contractId"}), "contract_id");
    return q;
}

QuoteMilestone QuoteMilestone::fromJson(const json::Object& o) {
    QuoteMilestone m;
    m.title = strictText(first(o, {"title", "name", "label"}), "title");
    // Milestones come camelCase first.
    m.amountMinor = asText(first(o, {"amountMinor", "amount_minor"}));
    m.dueAt = asText(first(o, {"dueAt", "due_at"}));
    return m;
}

QuoteDetail QuoteDetail::fromJson(const json::Object& o) {
    QuoteDetail d;
    d.quote = FreelancerQuote::fromJson(o);
    d.description = strictText(o.value(u"description"), "description");
    for (const json::Object& m : objectsIn(first(o, {"proposed_milestones", "proposedMilestones"})))
        d.milestones.push_back(QuoteMilestone::fromJson(m));
    return d;
}

QuoteEligibility QuoteEligibility::fromJson(const json::Object& o) {
    QuoteEligibility e;
    e.eligible = o.value(u"eligible").isBool() && o.value(u"eligible").toBool();
    e.reason = strictText(o.value(u"reason"), "reason");
    return e;
}

FreelancerService FreelancerService::fromJson(const json::Object& o) {
    FreelancerService s;
    s.id = asText(o.value(u"id")).value_or(QString());
    s.name = strictText(o.value(u"name"), "name");
    s.description = strictText(o.value(u"description"), "description");
    s.priceMinor = asText(first(o, {"price_minor", "priceMinor"}));
    s.currency = strictText(o.value(u"currency"), "currency").value_or(QStringLiteral("EGP"));
    s.estDurationDays = strictWhole(first(o, {"est_duration_days", "estDurationDays"}), "est_duration_days");
    s.status = strictText(o.value(u"status"), "status");
    return s;
}

QStringList FreelancerPortfolio::listOf(const json::Value& v) {
    QStringList out;
    if (!v.isArray()) return out;
    for (const json::Value& e : v.toArray())
        if (std::optional<QString> t = asText(e)) out << *t;
    return out;
}

FreelancerPortfolio FreelancerPortfolio::fromJson(const json::Object& o) {
    const auto isTrue = [&](const char* key) { return o.value(QString::fromLatin1(key)).isBool() && o.value(QString::fromLatin1(key)).toBool(); };
    FreelancerPortfolio p;
    p.bio = strictText(o.value(u"bio"), "bio");
    p.skills = listOf(o.value(u"skills"));
    p.languages = listOf(o.value(u"languages"));
    p.remoteOk = isTrue("remote_ok") || isTrue("remoteOk");
    p.onsiteOk = isTrue("onsite_ok") || isTrue("onsiteOk");
    p.servedCities = listOf(first(o, {"served_cities", "servedCities"}));
    return p;
}

Deliverable Deliverable::fromJson(const json::Object& o) {
    Deliverable d;
    d.id = asText(o.value(u"id")).value_or(QString());
    d.kind = asText(o.value(u"kind")).value_or(QStringLiteral("NOTE"));
    d.submittedBy = asText(o.value(u"submitted_by")).value_or(QString());
    d.ref = strictText(o.value(u"ref"), "ref");
    d.note = strictText(o.value(u"note"), "note");
    if (const json::Value& m = o.value(u"milestone_num"); !m.isNull()) d.milestoneNum = lenientWhole(m);
    d.createdAt = strictText(o.value(u"created_at"), "created_at");
    d.revisionCount = lenientWhole(o.value(u"revision_count"));
    d.openRevisionCount = lenientWhole(o.value(u"open_revision_count"));
    return d;
}

json::Object quoteDraftBody(const QuoteDraft& d) {
    json::Object b;
    b.insert(QStringLiteral("clientPublicAccountId"), d.clientPublicAccountId);
    b.insert(QStringLiteral("title"), d.title);
    if (d.description) b.insert(QStringLiteral("description"), *d.description);
    b.insert(QStringLiteral("amountMinor"), json::Value(d.amountMinor));
    b.insert(QStringLiteral("negotiable"), d.negotiable);
    return b;
}

json::Object serviceDraftBody(const ServiceDraft& d) {
    json::Object b;
    b.insert(QStringLiteral("name"), d.name);
    if (d.description) b.insert(QStringLiteral("description"), *d.description);
    if (d.priceMinor) b.insert(QStringLiteral("priceMinor"), json::Value(*d.priceMinor));
    if (d.estDurationDays) b.insert(QStringLiteral("estDurationDays"), json::Value(*d.estDurationDays));
    b.insert(QStringLiteral("status"), d.active ? QStringLiteral("ACTIVE") : QStringLiteral("DRAFT"));
    return b;
}

json::Object serviceEditBody(const ServiceEdit& e) {
    json::Object b;
    if (e.name) b.insert(QStringLiteral("name"), *e.name);
    if (e.description) b.insert(QStringLiteral("description"), *e.description);
    if (e.priceMinor) b.insert(QStringLiteral("priceMinor"), json::Value(*e.priceMinor));
    if (e.estDurationDays) b.insert(QStringLiteral("estDurationDays"), json::Value(*e.estDurationDays));
    if (e.status) b.insert(QStringLiteral("status"), *e.status);
    return b;
}

namespace {

json::Value freelanceTextList(const QStringList& list) {
    json::Array a;
    for (const QString& s : list) a.push_back(s);
    return json::Value(std::move(a));
}

}  // namespace

json::Object portfolioBody(const FreelancerPortfolio& p) {
    json::Object b;
    b.insert(QStringLiteral("bio"), p.bio ? json::Value(*p.bio) : json::Value());
    b.insert(QStringLiteral("skills"), freelanceTextList(p.skills));
    b.insert(QStringLiteral("languages"), freelanceTextList(p.languages));
    b.insert(QStringLiteral("remoteOk"), p.remoteOk);
    b.insert(QStringLiteral("onsiteOk"), p.onsiteOk);
    b.insert(QStringLiteral("servedCities"), freelanceTextList(p.servedCities));
    return b;
}

FreelancerException::FreelancerException(QString code)
    : code_(std::move(code)), what_(("FreelancerException(" + code_ + ")").toStdString()) {}

FreelanceDealException::FreelanceDealException(QString code)
    : code_(std::move(code)), what_(("FreelanceDealException(" + code_ + ")").toStdString()) {}

FreelancerException freelancerExceptionFrom(const HttpFailure& failure) {
    if (failure.response()) {
        const json::Value& code = failure.response()->body["error"]["code"];
        if (code.isString() && !code.toString().isEmpty()) return FreelancerException(code.toString());
    }
    return FreelancerException(failure.status() == 404 ? QStringLiteral("not_found") : QStringLiteral("unavailable"));
}

FreelanceDealException freelanceDealExceptionFrom(const HttpFailure& failure) {
    if (failure.response()) {
        const json::Value& body = failure.response()->body;
        if (body["error"]["code"].isString()) return FreelanceDealException(body["error"]["code"].toString());
        if (body["code"].isString()) return FreelanceDealException(body["code"].toString());
    }
    return FreelanceDealException(failure.status() == 404 ? QStringLiteral("not_found") : QStringLiteral("network"));
}
