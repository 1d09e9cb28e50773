/*
 * Reads the corporate service's JSON into plain records, and writes the company profile back out.
 * Two kinds of reading are mixed on purpose: ContractRead turns a value into text whatever its
 * kind, while CompanyStrict throws through refuseCompanyValue on a kind it does not accept, which
 * abandons the whole record. Defaults are filled in at reading time, so the state tests on the
 * records work on stored texts alone.
 */
#include "app/features/company/domain/company_records.h"
#include "app/core/contracts/contract_read.h"

#include <array>
#include <utility>

// The bases are built before the members, so the message copies the code before it is moved into
// code_.
CompanyException::CompanyException(QString code, std::optional<MoneyOutcome> outcome)
    : std::runtime_error(("CompanyException(" + code + ")").toStdString()), code_(std::move(code)), outcome_(outcome) {}

// CompanyStrict takes this function as its template argument and relies on it never returning; it
// has to keep throwing.
void refuseCompanyValue(QStringView key) { throw CompanyReadError(key.toString()); }

namespace {
// One table serves both directions, so a new role needs a single row here; without it the role is
// written as a null text and its wire name is not recognised.
constexpr std::array<std::pair<CompanyRole, const char*>, 4> kRoles{{
    {CompanyRole::owner, "COMPANY_OWNER"},
    {CompanyRole::finance, "COMPANY_FINANCE"},
    {CompanyRole::operations, "COMPANY_OPERATIONS"},
    {CompanyRole::viewer, "COMPANY_VIEWER"},
}};
}  // namespace

QString companyRoleWire(CompanyRole r) {
    for (const auto& [role, wire] : kRoles)
        if (role == r) return QString::fromLatin1(wire);
    return {};
}

// The match is exact and case-sensitive: "company_owner" gives none, as does any role this table
// does not know, and the caller must handle that.
std::optional<CompanyRole> companyRoleFromWire(QStringView wire) {
    for (const auto& [role, w] : kRoles)
        if (wire == QLatin1StringView(w)) return role;
    return std::nullopt;
}

CompanyMembership CompanyMembership::fromJson(const json::Object& o) {
    CompanyMembership m;
    m.id = ContractRead::anyTextOrNullOf(o.value(u"id")).value_or(QString());
    m.companyName = CompanyStrict::firstText(o, {"company_name", "companyName"});
    m.accountState = CompanyStrict::firstText(o, {"account_state", "accountState"});
    m.myRole = CompanyStrict::firstText(o, {"my_role", "myRole"});
    return m;
}

CompanyBalances CompanyBalances::fromJson(const json::Object& o) {
    CompanyBalances b;
    // Balances accept any kind of value as text, and an absent one stays none, so an unknown
    // balance is not mistaken for zero. Only the currency below is read strictly.
    b.operational = _s(o, {"operational", "operationalBalance", "operational_balance"});
    b.escrowAllocation = _s(o, {"escrowAllocation", "escrow_allocation"});
    b.feeAccount = _s(o, {"feeAccount", "fee_account"});
    b.settlementHolding = _s(o, {"settlementHolding", "settlement_holding"});
    b.dailyLimitMinor = _s(o, {"dailyLimitMinor", "daily_limit_minor"});
    b.todaySpentMinor = _s(o, {"todaySpentMinor", "today_spent_minor"});
    b.currency = CompanyStrict::text(o, u"currency").value_or(QStringLiteral("EGP"));
    return b;
}

CompanyMember CompanyMember::fromJson(const json::Object& o) {
    CompanyMember m;
    m.id = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"id", "memberId", "member_id"})).value_or(QString());
    m.name = CompanyStrict::firstText(o, {"name", "displayName", "display_name", "public_account_id"});
    m.phone = CompanyStrict::firstText(o, {"phone", "msisdn", "member_phone"});
    m.role = CompanyStrict::firstText(o, {"role", "roleName", "role_name"});
    // Only a real boolean false counts. A missing member, a null, the text "false" or the number 0
    // all leave the person active.
    const auto isFalse = [&](const char* key) {
        const json::Value* v = o.find(key);
        return v && v->isBool() && !v->toBool();
    };
    // Either spelling can deactivate: isActive true with is_active false gives an inactive member.
    m.active = !(isFalse("isActive") || isFalse("is_active"));
    return m;
}

CompanyInvite CompanyInvite::fromJson(const json::Object& o) {
    return CompanyInvite{CompanyStrict::firstText(o, {"token", "inviteToken", "invite_token"}), CompanyStrict::firstText(o, {"expiresAt", "expires_at"})};
}

// Trimming happens here, so a field holding only spaces becomes none and toJson later sends null
// for it.
std::optional<QString> CompanyProfile::_s(const json::Value& v) {
    return ContractRead::trimmedTextOf(v);
}

CompanyProfile CompanyProfile::fromJson(const json::Object& o) {
    CompanyProfile p;
    p.companyName = _s(o[u"company_name"]).value_or(QString());
    p.tradeName = _s(o[u"trade_name"]);
    p.legalForm = _s(o[u"legal_form"]);
    p.commercialReg = _s(o[u"commercial_reg"]);
    p.taxId = _s(o[u"tax_id"]);
    p.signatoryTitle = _s(o[u"signatory_title"]);
    p.industry = _s(o[u"industry"]);
    p.employeeCount = _s(o[u"employee_count"]);
    p.contactEmail = _s(o[u"contact_email"]);
    p.contactPhone = _s(o[u"contact_phone"]);
    p.businessAddress = _s(o[u"business_address"]);
    // A profile without a status counts as PENDING, which editable() accepts, so it stays open for
    // editing.
    p.kycDocsStatus = _s(o[u"kyc_docs_status"]).value_or(QStringLiteral("PENDING"));
    p.kycRejectReason = _s(o[u"kyc_reject_reason"]);
    return p;
}

// Status and reject reason are read but not written, so saving a profile cannot carry a change to
// them. Absent fields go out as explicit nulls instead of being dropped, except the contact email,
// which goes out as an empty text.
json::Object CompanyProfile::toJson() const {
    const auto orNull = [](const std::optional<QString>& v) { return v ? json::Value(*v) : json::Value(); };
    json::Object o;
    o.appendUnchecked(QStringLiteral("companyName"), companyName);
    o.appendUnchecked(QStringLiteral("tradeName"), orNull(tradeName));
    o.appendUnchecked(QStringLiteral("legalForm"), orNull(legalForm));
    o.appendUnchecked(QStringLiteral("commercialReg"), orNull(commercialReg));
    o.appendUnchecked(QStringLiteral("taxId"), orNull(taxId));
    o.appendUnchecked(QStringLiteral("signatoryTitle"), orNull(signatoryTitle));
    o.appendUnchecked(QStringLiteral("industry"), orNull(industry));
    o.appendUnchecked(QStringLiteral("employeeCount"), orNull(employeeCount));
    o.appendUnchecked(QStringLiteral("contactEmail"), contactEmail.value_or(QString()));
    o.appendUnchecked(QStringLiteral("contactPhone"), orNull(contactPhone));
    o.appendUnchecked(QStringLiteral("businessAddress"), orNull(businessAddress));
    return o;
}

CompanyPaper CompanyPaper::fromJson(const json::Object& o) {
    // A missing id or type becomes the literal text "null", so an isEmpty() test does not detect
    // it.
    return CompanyPaper{ContractRead::anyTextOrNullOf(o[u"id"]).value_or(QStringLiteral("null")),
                        ContractRead::anyTextOrNullOf(o[u"doc_type"]).value_or(QStringLiteral("null"))};
}

CompanySetup CompanySetup::fromJson(const json::Object& o) {
    CompanySetup s;
    // The profile stays none unless the reply holds an object, which keeps "no profile yet" apart
    // from a profile with empty fields.
    if (o[u"profile"].isObject()) s.profile = CompanyProfile::fromJson(o[u"profile"].toObject());
    s.papers = ContractRead::listOf(o[u"documents"], &CompanyPaper::fromJson);
    if (o[u"requiredDocs"].isArray())
        for (const json::Value& e : o[u"requiredDocs"].toArray())
            if (auto t = ContractRead::anyTextOrNullOf(e)) s.requiredDocs << *t;
    return s;
}

CompanyDeal CompanyDeal::fromJson(const json::Object& o) {
    CompanyDeal d;
    d.id = ContractRead::anyTextOrNullOf(o.value(u"id")).value_or(QString());
    d.title = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"title", "description"})).value_or(QString());
    // A missing amount reads as "0", so it cannot be told from a real zero afterwards.
    d.amountMinor = ContractRead::anyTextOrNullOf(o.value(u"amount_minor")).value_or(QStringLiteral("0"));
    d.status = ContractRead::anyTextOrNullOf(o.value(u"status")).value_or(QString());
    d.shareToken = CompanyStrict::text(o, u"share_token");
    d.hasSeller = o[u"has_seller"].isBool() && o[u"has_seller"].toBool();
    d.sellerName = CompanyStrict::text(o, u"seller_name");
    d.sellerAccount = CompanyStrict::text(o, u"seller_account");
    d.openedByName = CompanyStrict::text(o, u"opened_by_name");
    // Absence matters here: a deal in AwaitingFunding with no approval status is payable(), while
    // "PENDING" makes it await a second signature instead.
    d.approvalStatus = CompanyStrict::text(o, u"approval_status");
    return d;
}

CompanyDeals CompanyDeals::fromJson(const json::Object& o) {
    CompanyDeals d;
    d.deals = ContractRead::listOf(o[u"deals"], &CompanyDeal::fromJson);
    // The held total is taken from the reply as it stands and is not summed from the deals above.
    d.heldInDealsMinor = ContractRead::anyTextOrNullOf(o.value(u"heldInDealsMinor")).value_or(QStringLiteral("0"));
    return d;
}
