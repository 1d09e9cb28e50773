/*
 * Turns JSON replies into the feature's records, drafts and edits into request bodies, and HTTP
 * failures into coded exceptions. Each fromJson picks its keys and then reads strictly, where a
 * wrong kind of value throws FreelanceReadError, or leniently, where the value is converted or a
 * default used. A throw from a nested reader passes through the outer one, so one bad milestone
 * title fails the whole quote detail. The body builders go the other way and use camelCase keys.
 */
#include "app/features/freelance/domain/freelance_records.h"

#include "app/core/contracts/contract_read.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/http_types.h"

FreelanceReadError::FreelanceReadError(const char* key)
    : std::runtime_error(std::string("unexpected kind of value under ") + key) {}

namespace {

// Called by the strict readers when a value has the wrong kind, and it must not return, since
// there is no value to go on with. The UTF-8 bytes are temporary but outlive the constructor call,
// which copies them into its message.
[[noreturn]] void refuseFreelance(QStringView key) { throw FreelanceReadError(key.toUtf8().constData()); }
using Strict = StrictRead<&refuseFreelance>;

}  // namespace

FreelancerQuote FreelancerQuote::fromJson(const json::Object& o) {
    FreelancerQuote q;
    // A missing id becomes an empty text instead of failing the read, so callers may meet a record
    // with an empty id.
    q.id = ContractRead::anyTextOrNullOf(o.value(u"id")).value_or(QString());
    q.title = Strict::text(o, u"title");
    q.amountMinor = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"amount_minor", "amountMinor"}));
    q.currency = Strict::text(o, u"currency").value_or(QStringLiteral("EGP"));
    q.status = Strict::text(o, u"status");
    // The key passed last is only the name used in the error: a number under "validityEndsAt" is
    // reported as "validity_ends_at".
    q.validityEndsAt = Strict::textOf(ContractRead::firstOf(o, {"validity_ends_at", "validityEndsAt"}), u"validity_ends_at");
    // Only a JSON true counts. A missing key, the text "true" or the number 1 all give false
    // without an error.
    q.negotiable = o.value(u"negotiable").isBool() && o.value(u"negotiable").toBool();
    q.contractId = Strict::textOf(ContractRead::firstOf(o, {"contract_id", "contractId"}), u"contract_id");
    return q;
}

QuoteMilestone QuoteMilestone::fromJson(const json::Object& o) {
    QuoteMilestone m;
    // The title may come under any of three keys, tried in this order.
    m.title = Strict::textOf(ContractRead::firstOf(o, {"title", "name", "label"}), u"title");
    // Milestones come camelCase first.
    m.amountMinor = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"amountMinor", "amount_minor"}));
    // Read leniently, unlike the quote's validity date: a number here is kept as text and does not
    // throw.
    m.dueAt = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"dueAt", "due_at"}));
    return m;
}

QuoteDetail QuoteDetail::fromJson(const json::Object& o) {
    QuoteDetail d;
    // The quote's fields sit at the same level as the description and milestones, so the same
    // object is read again for them.
    d.quote = FreelancerQuote::fromJson(o);
    d.description = Strict::text(o, u"description");
    for (const json::Object& m : ContractRead::objectsOf(ContractRead::firstOf(o, {"proposed_milestones", "proposedMilestones"})))
        d.milestones.push_back(QuoteMilestone::fromJson(m));
    return d;
}

QuoteEligibility QuoteEligibility::fromJson(const json::Object& o) {
    QuoteEligibility e;
    // Anything but a clear true means not eligible, so an incomplete reply never lets the user go
    // ahead.
    e.eligible = o.value(u"eligible").isBool() && o.value(u"eligible").toBool();
    e.reason = Strict::text(o, u"reason");
    return e;
}

FreelancerService FreelancerService::fromJson(const json::Object& o) {
    FreelancerService s;
    s.id = ContractRead::anyTextOrNullOf(o.value(u"id")).value_or(QString());
    s.name = Strict::text(o, u"name");
    s.description = Strict::text(o, u"description");
    s.priceMinor = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"price_minor", "priceMinor"}));
    s.currency = Strict::text(o, u"currency").value_or(QStringLiteral("EGP"));
    // The fraction is cut, not rounded: 5.9 gives 5.
    s.estDurationDays = Strict::wholeOf(ContractRead::firstOf(o, {"est_duration_days", "estDurationDays"}), u"est_duration_days");
    s.status = Strict::text(o, u"status");
    return s;
}

// For example, ["Logos", null, 3] gives "Logos" and "3", and a plain text instead of a list gives
// an empty list.
QStringList FreelancerPortfolio::listOf(const json::Value& v) {
    QStringList out;
    if (!v.isArray()) return out;
    for (const json::Value& e : v.toArray())
        if (std::optional<QString> t = ContractRead::anyTextOrNullOf(e)) out << *t;
    return out;
}

FreelancerPortfolio FreelancerPortfolio::fromJson(const json::Object& o) {
    const auto isTrue = [&](const char* key) { return o.value(QString::fromLatin1(key)).isBool() && o.value(QString::fromLatin1(key)).toBool(); };
    FreelancerPortfolio p;
    p.bio = Strict::text(o, u"bio");
    p.skills = listOf(o.value(u"skills"));
    p.languages = listOf(o.value(u"languages"));
    // Either spelling being true is enough, so remote_ok false with remoteOk true gives true. This
    // differs from the firstOf fields, where one key is chosen before its value is read.
    p.remoteOk = isTrue("remote_ok") || isTrue("remoteOk");
    p.onsiteOk = isTrue("onsite_ok") || isTrue("onsiteOk");
    p.servedCities = listOf(ContractRead::firstOf(o, {"served_cities", "servedCities"}));
    return p;
}

Deliverable Deliverable::fromJson(const json::Object& o) {
    Deliverable d;
    d.id = ContractRead::anyTextOrNullOf(o.value(u"id")).value_or(QString());
    d.kind = ContractRead::anyTextOrNullOf(o.value(u"kind")).value_or(QStringLiteral("NOTE"));
    d.submittedBy = ContractRead::anyTextOrNullOf(o.value(u"submitted_by")).value_or(QString());
    d.ref = Strict::text(o, u"ref");
    d.note = Strict::text(o, u"note");
    // The null check keeps "no milestone" apart from milestone 0: without it, a missing number
    // would be read leniently as 0.
    if (const json::Value& m = o.value(u"milestone_num"); !m.isNull()) d.milestoneNum = ContractRead::integerOf(m);
    d.createdAt = Strict::text(o, u"created_at");
    d.revisionCount = ContractRead::integerOf(o.value(u"revision_count"));
    d.openRevisionCount = ContractRead::integerOf(o.value(u"open_revision_count"));
    return d;
}

json::Object quoteDraftBody(const QuoteDraft& d) {
    json::Object b;
    b.insert(QStringLiteral("clientPublicAccountId"), d.clientPublicAccountId);
    b.insert(QStringLiteral("title"), d.title);
    // Only a null description is left out; an empty text is still sent.
    if (d.description) b.insert(QStringLiteral("description"), *d.description);
    // Written as a JSON number, while the amounts in replies are held as text.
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
    // The draft has just a yes or no, so a new service can start as ACTIVE or DRAFT but not in any
    // other state.
    b.insert(QStringLiteral("status"), d.active ? QStringLiteral("ACTIVE") : QStringLiteral("DRAFT"));
    return b;
}

// An absent key stands for an unchanged field, so setting only the price gives a body with
// "priceMinor" alone, and an empty edit gives an empty object.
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

// An empty list becomes an empty JSON array, not null.
json::Value freelanceTextList(const QStringList& list) {
    json::Array a;
    for (const QString& s : list) a.push_back(s);
    return json::Value(std::move(a));
}

}  // namespace

// Unlike the other bodies, this one always writes every key, with a null bio sent as JSON null.
// The caller must therefore pass the complete profile, not just the changed parts.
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

// The message is built from code_, not from the parameter, which has been moved from by then. This
// relies on code_ being declared before what_. Storing the text lets what() return a pointer that
// stays valid as long as the exception.
FreelancerException::FreelancerException(QString code)
    : code_(std::move(code)), what_(("FreelancerException(" + code_ + ")").toStdString()) {}

FreelanceDealException::FreelanceDealException(QString code)
    : code_(std::move(code)), what_(("FreelanceDealException(" + code_ + ")").toStdString()) {}

FreelancerException freelancerExceptionFrom(const HttpFailure& failure) {
    if (failure.response()) {
        const json::Value& code = failure.response()->body["error"]["code"];
        // An empty code is passed over so that the status decides: a 404 with an empty code gives
        // "not_found".
        if (code.isString() && !code.toString().isEmpty()) return FreelancerException(code.toString());
    }
    return FreelancerException(failure.status() == 404 ? QStringLiteral("not_found") : QStringLiteral("unavailable"));
}

// For example, a 404 whose body is {"code": "CLOSED"} gives "CLOSED" here, while
// freelancerExceptionFrom would give "not_found", as it does not look at the top level.
FreelanceDealException freelanceDealExceptionFrom(const HttpFailure& failure) {
    if (failure.response()) {
        const json::Value& body = failure.response()->body;
        // Comes first, so a nested code wins over one at the top level, and an empty nested code
        // is returned as it is.
        if (body["error"]["code"].isString()) return FreelanceDealException(body["error"]["code"].toString());
        if (body["code"].isString()) return FreelanceDealException(body["code"].toString());
    }
    return FreelanceDealException(failure.status() == 404 ? QStringLiteral("not_found") : QStringLiteral("network"));
}
