/*
 * Reads the server's domain catalogue, eligibility and membership JSON into typed bundles, and
 * offers them through three repositories: one over HTTP, one that refuses every call and one built
 * on samples. HTTP replies pass through getData or postData, which map failures to a code and
 * unwrap the envelope, and then through the readers. List readers drop entries they cannot read,
 * whereas an unreadable claim or request result is an error. The samples are rebuilt on demand by
 * mine(), which lays recorded payments and applications over a fixed list, so later fetches
 * reflect earlier calls.
 */
#include "app/features/workspaces/data/domains_repository.h"

#include <QDateTime>

#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/http_client.h"
#include "app/core/network/http_types.h"
#include "app/core/network/reply_envelope.h"
#include "app/core/samples/sample_world.h"
#include "app/core/contracts/contract_read.h"

namespace {

// Returns a reference, so the fallback has to be static to outlive the call. A found array belongs
// to the data passed in, which the caller must keep alive while iterating.
const json::Array& domainsListOf(const json::Value& data) {
    static const json::Array empty;
    const json::Value& v = ContractRead::firstOf(data, {"domains", "items"});
    return v.isArray() ? v.toArray() : empty;
}

}  // namespace

// Gives nothing for an entry that should not be shown as well as for one that cannot be read, so
// the list reader needs no filter of its own.
std::optional<DomainCatalogEntry> DomainCatalogEntry::tryFromJson(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    auto type = domainTypeToken(ContractRead::firstOf(v, {"domainType", "domain_type"}));
    if (!type) return std::nullopt;
    const json::Value& visible = ContractRead::firstOf(v, {"isVisible", "is_visible"});
    // Only an explicit false hides the entry; a missing or non-boolean flag leaves it visible.
    if (visible.isBool() && !visible.toBool()) return std::nullopt;
    const json::Value& status = v["status"];
    // Trimming and lower-casing let " Active " through, while "draft" drops the entry. A missing
    // or non-text status does not hide it.
    if (status.isString() && status.toString().trimmed().toLower() != QStringLiteral("active")) return std::nullopt;
    DomainCatalogEntry e;
    e.domainType = *type;
    e.domainClass = domainClassFromWire(ContractRead::firstOf(v, {"domainClass", "domain_class"}));
    e.activationMode = domainActivationModeFromWire(ContractRead::firstOf(v, {"activationMode", "activation_mode"}));
    e.requiresKyc = ContractRead::isTrueOf(ContractRead::firstOf(v, {"requiresKyc", "requires_kyc"}));
    e.displayName = ContractRead::firstTrimmedOf(v, {"displayName", "display_name"});
    e.description = ContractRead::trimmedOf(v["description"]);
    e.extraRequirements = ContractRead::firstTrimmedOf(v, {"extraRequirementsText", "extra_requirements_text"});
    return e;
}

// Looks the type up in upper case, so "agent" finds AGENT, and gives null for an unknown type. The
// pointer refers into the bundle and must not be used after the bundle is gone or byType has
// changed.
const DomainEligibility* DomainEligibilityBundle::forType(const QString& type) const {
    auto it = byType.constFind(type.toUpper());
    return it == byType.constEnd() ? nullptr : &*it;
}

std::optional<UserDomain> UserDomain::tryFromJson(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    auto id = ContractRead::trimmedOf(v["id"]);
    auto type = domainTypeToken(ContractRead::firstOf(v, {"domainType", "domain_type"}));
    // Id and type are the two fields a membership cannot do without; the others may be missing
    // without losing it.
    if (!id || !type) return std::nullopt;
    UserDomain d;
    d.id = *id;
    d.domainType = *type;
    d.domainClass = domainClassFromWire(ContractRead::firstOf(v, {"domainClass", "domain_class"}));
    d.status = domainStatusFromWire(v["status"]);
    d.billing = ContractRead::trimmedOf(v["billing"]);
    d.activatedAt = ContractRead::firstTrimmedOf(v, {"activatedAt", "activated_at"});
    d.rejectReason = ContractRead::firstTrimmedOf(v, {"rejectReason", "reject_reason"});
    return d;
}

// A field-ops membership that is still pending, unpaid or refused does not count.
bool UserDomainsBundle::hasActiveFieldOps() const {
    for (const UserDomain& d : domains)
        if (d.domainClass == DomainClass::fieldOps && d.status == DomainStatus::active) return true;
    return false;
}

// Only a missing outcome makes the result unreadable; claimDomain then reports it as malformed.
std::optional<DomainClaimResult> DomainClaimResult::tryFromJson(const json::Value& v) {
    if (v["outcome"].isNull()) return std::nullopt;
    DomainClaimResult r;
    r.outcome = domainEligibilityOutcomeFromWire(v["outcome"]);
    r.claimed = ContractRead::isTrueOf(v["claimed"]);
    r.resultingStatus = optionalDomainStatus(ContractRead::firstOf(v, {"resultingStatus", "resulting_status"}));
    r.reasons = ContractRead::trimmedTextsOf(v["reasons"]);
    // An absent or unreadable membership leaves this field empty and the rest of the result
    // stands.
    r.domain = UserDomain::tryFromJson(v["domain"]);
    return r;
}

// Keeps the server's order and skips unreadable entries, so one bad entry does not cost the whole
// catalogue.
DomainCatalogBundle readDomainCatalog(const json::Value& data) {
    DomainCatalogBundle b;
    for (const json::Value& e : domainsListOf(data))
        if (auto entry = DomainCatalogEntry::tryFromJson(e)) b.entries.push_back(std::move(*entry));
    return b;
}

// Stored by type instead of in list order, which is what forType relies on.
DomainEligibilityBundle readDomainEligibility(const json::Value& data) {
    DomainEligibilityBundle b;
    for (const json::Value& e : domainsListOf(data))
        if (auto el = DomainEligibility::tryFromJson(e)) b.byType.insert(el->domainType, std::move(*el));
    return b;
}

// Unlike the eligibility reader this keeps a list, so the server's order survives and two
// memberships of one type would both stay.
UserDomainsBundle readUserDomains(const json::Value& data) {
    UserDomainsBundle b;
    for (const json::Value& e : domainsListOf(data))
        if (auto d = UserDomain::tryFromJson(e)) b.domains.push_back(std::move(*d));
    return b;
}

// --- HTTP ---

QString HttpDomainsRepository::mapError(const HttpFailure& f) {
    using K = HttpFailure::Kind;
    // Transport failures are settled by their kind first, before the status is looked at.
    switch (f.kind()) {
    case K::ConnectTimeout:
    case K::SendTimeout:
    case K::ReceiveTimeout:
    case K::ConnectionError: return domains_code::network;
    default: break;
    }
    const int status = f.status();
    // A zero status is treated like a server error: 0 and 503 both give network, whereas 404 gives
    // notAuthorized and 409 falls through to temporary.
    if (status == 0 || status >= 500) return domains_code::network;
    if (status == 401) return domains_code::session;
    if (status == 403 || status == 404) return domains_code::notAuthorized;
    return domains_code::temporary;
}

namespace {
// Accepts a body only if success is the boolean true and data is an object; the text "true" or an
// array as data is malformed. The returned value does not depend on the reply's lifetime.
json::Value domainsRequireData(const json::Value& body) {
    if (!body.isObject() || !body["success"].isBool() || !body["success"].toBool() || !body["data"].isObject())
        throw DomainsException(domains_code::malformed);
    return body["data"];
}
}  // namespace

// Client and path are taken by value so that they live in the coroutine frame and stay valid while
// the request is pending.
QCoro::Task<json::Value> HttpDomainsRepository::getData(std::shared_ptr<HttpClient> client, QString path) {
    // Declared outside the try because it is read after it; the catch thus covers just the
    // request, and the envelope check reports its own malformed code.
    HttpResponse reply;
    try {
        auto t = client->get(path);
        reply = co_await std::move(t);
    } catch (const HttpFailure& e) {
        throw DomainsException(mapError(e));
    }
    co_return domainsRequireData(reply.body);
}

// Shared by claim and request, whose bodies are the same single field. The type is sent as the
// caller wrote it.
QCoro::Task<json::Value> HttpDomainsRepository::postData(std::shared_ptr<HttpClient> client, QString path, QString domainType) {
    HttpResponse reply;
    try {
        json::Value body(json::Object{{QStringLiteral("domainType"), json::Value(domainType)}});
        auto t = client->post(path, body);
        reply = co_await std::move(t);
    } catch (const HttpFailure& e) {
        throw DomainsException(mapError(e));
    }
    co_return domainsRequireData(reply.body);
}

QCoro::Task<DomainCatalogBundle> HttpDomainsRepository::fetchCatalog() {
    auto t = getData(client_, QStringLiteral("/api/v1/domain-catalog"));
    // Held in a local because the reader walks the array inside it by reference.
    const json::Value data = co_await std::move(t);
    co_return readDomainCatalog(data);
}

QCoro::Task<DomainEligibilityBundle> HttpDomainsRepository::fetchRequestable() {
    auto t = getData(client_, QStringLiteral("/api/v1/user-domains/requestable"));
    const json::Value data = co_await std::move(t);
    co_return readDomainEligibility(data);
}

QCoro::Task<UserDomainsBundle> HttpDomainsRepository::fetchMyDomains() {
    auto t = getData(client_, QStringLiteral("/api/v1/user-domains"));
    const json::Value data = co_await std::move(t);
    co_return readUserDomains(data);
}

QCoro::Task<DomainClaimResult> HttpDomainsRepository::claimDomain(QString domainType) {
    auto t = postData(client_, QStringLiteral("/api/v1/user-domains/claim"), domainType);
    const json::Value data = co_await std::move(t);
    auto r = DomainClaimResult::tryFromJson(data);
    // The request itself succeeded here, but without an outcome there is nothing to tell the
    // caller, so it counts as malformed and not as a refusal.
    if (!r) throw DomainsException(domains_code::malformed);
    co_return *r;
}

// Follows the same path as claimDomain, with its own address and result type.
QCoro::Task<DomainRequestResult> HttpDomainsRepository::requestDomain(QString domainType) {
    auto t = postData(client_, QStringLiteral("/api/v1/user-domain-requests/request"), domainType);
    const json::Value data = co_await std::move(t);
    auto r = DomainRequestResult::tryFromJson(data);
    if (!r) throw DomainsException(domains_code::malformed);
    co_return *r;
}

// --- Production ---

QCoro::Task<DomainCatalogBundle> UnavailableDomainsRepository::fetchCatalog() {
    // Inside a coroutine the exception is kept in the task and reaches the caller at co_await,
    // just as the HTTP repository's failures do.
    throw DomainsException(domains_code::notAuthorized);
    // Never reached, yet needed: it makes the function a coroutine. Without it the throw would
    // happen at the call itself, before there is a task to await.
    co_return {};
}
QCoro::Task<DomainEligibilityBundle> UnavailableDomainsRepository::fetchRequestable() {
    throw DomainsException(domains_code::notAuthorized);
    co_return {};
}
QCoro::Task<UserDomainsBundle> UnavailableDomainsRepository::fetchMyDomains() {
    throw DomainsException(domains_code::notAuthorized);
    co_return {};
}
QCoro::Task<DomainClaimResult> UnavailableDomainsRepository::claimDomain(QString) {
    throw DomainsException(domains_code::notAuthorized);
    // Here too the unreachable co_return is what delays the exception until the task is awaited.
    co_return {};
}
QCoro::Task<DomainRequestResult> UnavailableDomainsRepository::requestDomain(QString) {
    throw DomainsException(domains_code::notAuthorized);
    co_return {};
}

// --- Development samples ---

namespace {

// The initializer is positional, so its order must follow the fields of DomainCatalogEntry.
DomainCatalogEntry domainsSampleEntry(const char* type, DomainClass cls, DomainActivationMode mode, bool kyc,
                                      const QString& name, const QString& description,
                                      std::optional<QString> extra = std::nullopt) {
    return DomainCatalogEntry{QString::fromLatin1(type), cls, mode, kyc, name, description, std::move(extra)};
}

// Leaves the activation date and the reject reason unset; callers add them where the status calls
// for them.
UserDomain domainsSampleMember(const char* id, const char* type, DomainClass cls, DomainStatus status, const char* billing) {
    UserDomain d;
    d.id = QString::fromLatin1(id);
    d.domainType = QString::fromLatin1(type);
    d.domainClass = cls;
    d.status = status;
    d.billing = QString::fromLatin1(billing);
    return d;
}

}  // namespace

// The texts go through tr2 on each call because the bundle is not cached. Its six types are the
// same six that offeredSample answers for, so a type added here needs an entry there too.
DomainCatalogBundle MockDomainsRepository::catalogSample() {
    using C = DomainClass;
    using M = DomainActivationMode;
    DomainCatalogBundle b;
    // FREELANCER is the one entry that requires KYC, in step with the pendingKyc result it gets in
    // offeredSample and claimSample.
    b.entries = {
        domainsSampleEntry("MERCHANT", C::selfService, M::direct, false, tr2(QStringLiteral("تاجر"), QStringLiteral("Merchant")),
                           tr2(QStringLiteral("افتح متجرك واستقبل المدفوعات عبر CorvelPay."),
                               QStringLiteral("Open your store and receive payments through CorvelPay."))),
        domainsSampleEntry("FREELANCER", C::selfService, M::direct, true, tr2(QStringLiteral("مستقل"), QStringLiteral("Freelancer")),
                           tr2(QStringLiteral("قدّم خدماتك المهنية عبر عقود موثّقة."),
                               QStringLiteral("Offer your professional services through verified contracts."))),
        domainsSampleEntry("AGENT", C::fieldOps, M::approval, false, tr2(QStringLiteral("وكيل"), QStringLiteral("Agent")),
                           tr2(QStringLiteral("كن نقطة خدمة معتمدة (يتطلب موافقة فريق CorvelPay)."),
                               QStringLiteral("Become an approved service point (CorvelPay team approval required).")),
                           tr2(QStringLiteral("يتطلب موقعاً ثابتاً ومقابلة."), QStringLiteral("A fixed location and an interview are required."))),
        domainsSampleEntry("SUPERVISOR", C::fieldOps, M::adminOnly, false, tr2(QStringLiteral("مشرف"), QStringLiteral("Supervisor")),
                           tr2(QStringLiteral("دور إداري يُسنده فريق CorvelPay فقط."),
                               QStringLiteral("An administrative role assigned only by the CorvelPay team."))),
        // Beyond the free allowance: joining it waits for the monthly payment.
        domainsSampleEntry("COMPANY", C::selfService, M::direct, false, tr2(QStringLiteral("شركة"), QStringLiteral("Company")),
                           tr2(QStringLiteral("أدر فريقك وصفقات شركتك ورواتبها من مكان واحد."),
                               QStringLiteral("Run your team, company deals and payroll in one place."))),
        domainsSampleEntry("FIELD_MARKETER", C::fieldOps, M::approval, false,
                           tr2(QStringLiteral("مسوّق ميداني"), QStringLiteral("Field Marketer")),
                           tr2(QStringLiteral("عرّف المتاجر القريبة منك بـ CorvelPay واكسب عن كل متجر ينضم."),
                               QStringLiteral("Introduce nearby stores to CorvelPay and earn for every store that joins."))),
    };
    return b;
}

namespace {

// The current status is set by eligibilityFor alone; the plain offers leave it empty.
DomainEligibility domainsSampleEligibility(const QString& type, DomainEligibilityOutcome o, bool claimable,
                                           std::optional<DomainStatus> resulting, std::optional<DomainStatus> current) {
    DomainEligibility el;
    el.domainType = type;
    el.outcome = o;
    el.claimable = claimable;
    el.resultingStatus = resulting;
    el.currentStatus = current;
    return el;
}

// Refused and ended memberships are no longer held.
bool domainsSampleHeld(const UserDomain& d) { return d.status != DomainStatus::rejected && d.status != DomainStatus::closed; }

// Returns a pointer into the bundle, or null when there is no match. The bundle must therefore be
// a named object that outlives the pointer, not a temporary.
const UserDomain* domainsSampleFind(const UserDomainsBundle& mine, const QString& type) {
    for (const UserDomain& d : mine.domains)
        if (d.domainType == type) return &d;
    return nullptr;
}

}  // namespace

// The offers as they stand for someone who holds nothing. The claimable ones carry the status a
// claim would lead to; the others carry none.
DomainEligibilityBundle MockDomainsRepository::offeredSample() {
    using O = DomainEligibilityOutcome;
    using S = DomainStatus;
    DomainEligibilityBundle b;
    for (const DomainEligibility& el :
         {domainsSampleEligibility(QStringLiteral("MERCHANT"), O::wouldBeActive, true, S::active, std::nullopt),
          domainsSampleEligibility(QStringLiteral("FREELANCER"), O::wouldBePendingKyc, true, S::pendingKyc, std::nullopt),
          domainsSampleEligibility(QStringLiteral("AGENT"), O::requiresTeamApproval, false, std::nullopt, std::nullopt),
          domainsSampleEligibility(QStringLiteral("SUPERVISOR"), O::blockedAdminOnly, false, std::nullopt, std::nullopt),
          domainsSampleEligibility(QStringLiteral("COMPANY"), O::wouldBePendingPayment, true, S::pendingPayment, std::nullopt),
          domainsSampleEligibility(QStringLiteral("FIELD_MARKETER"), O::requiresTeamApproval, false, std::nullopt, std::nullopt)})
        b.byType.insert(el.domainType, el);
    return b;
}

// Starts from the plain offers and corrects them by what is held. With the untouched samples five
// of the six become alreadyHeld, and the refused FIELD_MARKETER asks for team approval again while
// still showing its rejected status.
DomainEligibilityBundle MockDomainsRepository::eligibilityFor(const UserDomainsBundle& mine) {
    DomainEligibilityBundle b = offeredSample();
    // Edits the values in place; the types, and with them the keys, stay as they were.
    for (DomainEligibility& el : b.byType) {
        const UserDomain* d = domainsSampleFind(mine, el.domainType);
        // A type that was never joined keeps its plain offer.
        if (!d) continue;
        // Both branches build a complete replacement before assigning it, so passing the old
        // entry's own type is fine. A refused or closed membership outside field ops matches
        // neither branch and keeps its plain offer.
        if (domainsSampleHeld(*d))
            el = domainsSampleEligibility(el.domainType, DomainEligibilityOutcome::alreadyHeld, false, std::nullopt, d->status);
        else if (d->domainClass == DomainClass::fieldOps)
            el = domainsSampleEligibility(el.domainType, DomainEligibilityOutcome::requiresTeamApproval, false, std::nullopt, d->status);
    }
    return b;
}

// Rebuilt on every call and never modified by the mock; mine() lays the run's changes over the
// copy it gets. The day shift moves the activation dates together, so their spacing stays the
// same.
UserDomainsBundle MockDomainsRepository::myDomainsSample(qint64 shiftDays) {
    using C = DomainClass;
    using S = DomainStatus;
    // Marks the membership as self-service, which a field-ops one has to override afterwards.
    const auto active = [shiftDays](const char* id, const char* type, const char* billing, const char* activatedAt) {
        UserDomain d = domainsSampleMember(id, type, C::selfService, S::active, billing);
        d.activatedAt = sampleShiftedDate(QString::fromLatin1(activatedAt), shiftDays);
        return d;
    };
    // Every workspace the switcher offers is an active membership here; the pending, unpaid and
    // refused examples are on domains without a workspace, so no screen offers what is not held.
    UserDomain delivery = active("mock-domain-delivery", "DELIVERY_REP", "not_billable", "2026-07-01T11:20:00Z");
    // Overrides the class set by the helper. This is the one active field-ops membership in the
    // samples, so hasActiveFieldOps depends on it.
    delivery.domainClass = C::fieldOps;
    UserDomain fieldMarketer = domainsSampleMember("mock-domain-field-marketer", "FIELD_MARKETER", C::fieldOps, S::rejected, "not_billable");
    fieldMarketer.rejectReason = tr2(QStringLiteral("لم تكتمل بيانات التقديم."), QStringLiteral("The application information was incomplete."));
    UserDomainsBundle b;
    // SUPERVISOR is the one membership waiting for payment and FIELD_MARKETER the one refused, so
    // the payment and repeat-application paths of the samples rest on these two.
    b.domains = {active("mock-domain-merchant", "MERCHANT", "free", "2026-01-12T09:30:00Z"),
                 active("mock-domain-ccash", "CORVEL_CASH", "free", "2026-03-02T14:05:00Z"),
                 active("mock-domain-company", "COMPANY", "monthly", "2026-03-15T12:00:00Z"),
                 active("mock-domain-expert", "EXPERT", "free", "2026-04-20T10:00:00Z"),
                 active("mock-domain-arbitrator", "ARBITRATOR", "not_billable", "2026-05-04T08:15:00Z"),
                 active("mock-domain-freelancer", "FREELANCER", "free", "2026-05-20T09:45:00Z"),
                 active("mock-domain-marketer", "MARKETER", "free", "2026-06-11T16:40:00Z"),
                 delivery,
                 domainsSampleMember("mock-domain-agent", "AGENT", C::fieldOps, S::pendingApproval, "not_billable"),
                 domainsSampleMember("mock-domain-supervisor", "SUPERVISOR", C::fieldOps, S::pendingPayment, "monthly"),
                 fieldMarketer};
    return b;
}

// Answers from the type alone and records nothing; claimDomain checks for a held membership before
// it comes here.
DomainClaimResult MockDomainsRepository::claimSample(const QString& domainType) {
    const QString type = domainType.toUpper();
    DomainClaimResult r;
    // Sets the result and its membership together, so that resultingStatus and the membership's
    // status cannot differ.
    const auto claimed = [&](DomainEligibilityOutcome o, DomainStatus s, const QString& id) {
        r.outcome = o;
        r.claimed = true;
        r.resultingStatus = s;
        // The helper takes plain character pointers, so the id and type are left empty here and
        // filled in below from the Qt strings.
        r.domain = domainsSampleMember("", "", DomainClass::selfService, s, "free");
        r.domain->id = id;
        r.domain->domainType = type;
    };
    if (type == QStringLiteral("FREELANCER")) {
        claimed(DomainEligibilityOutcome::wouldBePendingKyc, DomainStatus::pendingKyc, QStringLiteral("mock-claim-freelancer"));
    } else if (type == QStringLiteral("COMPANY")) {
        claimed(DomainEligibilityOutcome::wouldBePendingPayment, DomainStatus::pendingPayment, QStringLiteral("mock-claim-COMPANY"));
        // Has to come after the call above, which sets the billing to free.
        r.domain->billing = QStringLiteral("monthly");
    } else if (type == QStringLiteral("EXPERT") || type == QStringLiteral("MARKETER") || type == QStringLiteral("MERCHANT")) {
        claimed(DomainEligibilityOutcome::wouldBeActive, DomainStatus::active, QStringLiteral("mock-claim-") + type);
    } else {
        // Any other type, AGENT for example, is refused with a reason and gets neither a resulting
        // status nor a membership.
        r.outcome = DomainEligibilityOutcome::blockedNotRequestable;
        r.reasons = {QStringLiteral("not_self_service")};
    }
    return r;
}

// Answers from the type alone, like claimSample; requestDomain does the recording and tells a
// first application from a repeated one.
DomainRequestResult MockDomainsRepository::requestSample(const QString& domainType) {
    const QString type = domainType.toUpper();
    DomainRequestResult r;
    // These four types are the ones that can be applied for. MERCHANT, for example, falls to the
    // refusal below.
    if (type == QStringLiteral("AGENT") || type == QStringLiteral("DELIVERY_REP") || type == QStringLiteral("FIELD_MARKETER") ||
        type == QStringLiteral("ARBITRATOR")) {
        r.outcome = DomainRequestOutcome::requested;
        r.status = DomainStatus::pendingApproval;
        r.requested = true;
    } else {
        r.outcome = DomainRequestOutcome::blockedNotFieldOps;
        r.reasons = {QStringLiteral("not_field_ops")};
    }
    return r;
}

// The single source for what the sample user holds: fetching, eligibility, claims, requests and
// the sample payment all read it. It returns a fresh copy, so changing the result does not change
// the repository.
UserDomainsBundle MockDomainsRepository::mine() const {
    UserDomainsBundle b = myDomainsSample(shiftDays_);
    for (UserDomain& d : b.domains) {
        // A recorded payment takes effect only on a membership that waits for one; for any other
        // status the record is ignored.
        if (d.status == DomainStatus::pendingPayment && paid_.contains(d.domainType)) {
            d.status = DomainStatus::active;
            d.activatedAt = paid_.value(d.domainType);
        }
        // A new application turns the refusal into a pending approval, and the old reason goes
        // with it because it no longer applies.
        if (d.status == DomainStatus::rejected && applied_.contains(d.domainType)) {
            d.status = DomainStatus::pendingApproval;
            d.rejectReason.reset();
        }
    }
    // Adds a membership for an applied type that the fixed samples lack. Types already in the list
    // were handled above, and the check keeps them from appearing twice.
    for (const QString& type : applied_)
        if (!domainsSampleFind(b, type)) {
            UserDomain d = domainsSampleMember("", "", DomainClass::fieldOps, DomainStatus::pendingApproval, "not_billable");
            // The id is derived from the type, so it stays the same each time the list is rebuilt:
            // a type ABC would give mock-domain-applied-abc.
            d.id = QStringLiteral("mock-domain-applied-") + type.toLower();
            d.domainType = type;
            b.domains.push_back(std::move(d));
        }
    return b;
}

// Does not look at the membership's status; the sample payment checks that beforehand, and mine()
// applies the record only where payment is due.
void MockDomainsRepository::markPaid(const QString& domainType, const QDateTime& at) {
    const QString type = domainType.toUpper();
    // The first payment time wins, so a repeated call cannot move the activation date. It is
    // stored as UTC text in the form the samples use, such as 2026-07-01T11:20:00Z.
    if (!paid_.contains(type)) paid_.insert(type, at.toUTC().toString(Qt::ISODate));
}

QCoro::Task<DomainCatalogBundle> MockDomainsRepository::fetchCatalog() { co_return catalogSample(); }
// Worked out from the current memberships, so a payment or an application shows in the next fetch.
QCoro::Task<DomainEligibilityBundle> MockDomainsRepository::fetchRequestable() { co_return eligibilityFor(mine()); }
QCoro::Task<UserDomainsBundle> MockDomainsRepository::fetchMyDomains() { co_return mine(); }

// What is held already is not joined again, as the server answers; the rest as offered.
QCoro::Task<DomainClaimResult> MockDomainsRepository::claimDomain(QString domainType) {
    // Kept in a named variable because the pointer found on the next line refers into it.
    const UserDomainsBundle held = mine();
    // Pending and unpaid memberships count as held too; only a refused or closed one lets the
    // claim go on.
    if (const UserDomain* d = domainsSampleFind(held, domainType.toUpper()); d && domainsSampleHeld(*d)) {
        DomainClaimResult r;
        r.outcome = DomainEligibilityOutcome::alreadyHeld;
        r.reasons = {QStringLiteral("already_held")};
        co_return r;
    }
    co_return claimSample(domainType);
}

// Looks at what is held, lets requestSample decide by type, and records an accepted application so
// that mine() shows it from then on.
QCoro::Task<DomainRequestResult> MockDomainsRepository::requestDomain(QString domainType) {
    const QString type = domainType.toUpper();
    const UserDomainsBundle held = mine();
    const UserDomain* d = domainsSampleFind(held, type);
    // This also catches a repeated application: once FIELD_MARKETER has been requested it is
    // pending approval, and a second request gets alreadyHeld with that status.
    if (d && domainsSampleHeld(*d)) {
        DomainRequestResult r;
        r.outcome = DomainRequestOutcome::alreadyHeld;
        r.status = d->status;
        r.reasons = {QStringLiteral("already_held")};
        co_return r;
    }
    DomainRequestResult r = requestSample(type);
    // A membership found at this point can only be a refused or closed one, since held ones have
    // returned above. The first request for the refused FIELD_MARKETER therefore answers
    // reRequested.
    if (d && r.requested) r.outcome = DomainRequestOutcome::reRequested;
    // Refused requests are not recorded. The type is stored in upper case, the form mine()
    // compares with.
    if (r.requested) applied_.insert(type);
    co_return r;
}

// Production gets the repository that refuses every call, staging the HTTP one, and development
// falls out of the switch to the samples.
const di::Provider<std::shared_ptr<DomainsRepository>> domainsRepositoryProvider{
    "domainsRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<DomainsRepository> {
        switch (ref.watch(appConfigProvider).env()) {
        case AppEnv::prod: return std::make_shared<UnavailableDomainsRepository>();
        case AppEnv::staging: return std::make_shared<HttpDomainsRepository>(ref.watch(dioProvider));
        case AppEnv::dev: break;
        }
        const std::shared_ptr<SampleWorld> world = ref.watch(sampleWorldProvider);
        // Moves the sample dates forward by the days the sample world counts since they were
        // written; without a world they stay as written.
        return std::make_shared<MockDomainsRepository>(world ? world->daysSince(MockDomainsRepository::samplesWritten()) : 0);
    }};
