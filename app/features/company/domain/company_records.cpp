#include "app/features/company/domain/company_records.h"
#include "app/core/contracts/contract_read.h"

#include <array>
#include <utility>

CompanyException::CompanyException(QString code, std::optional<MoneyOutcome> outcome)
    : std::runtime_error(("CompanyException(" + code + ")").toStdString()), code_(std::move(code)), outcome_(outcome) {}

namespace {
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

std::optional<CompanyRole> companyRoleFromWire(QStringView wire) {
    for (const auto& [role, w] : kRoles)
        if (wire == QLatin1StringView(w)) return role;
    return std::nullopt;
}

namespace company_read {

std::optional<QString> textForm(const json::Value& v) {
    if (v.isNull()) return std::nullopt;
    return ContractRead::anyTextOf(v);
}

const json::Value* firstOf(const json::Object& o, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (const json::Value* v = o.find(k); v && !v->isNull()) return v;
    return nullptr;
}

std::optional<QString> textFormOf(const json::Object& o, std::initializer_list<const char*> keys) {
    const json::Value* v = firstOf(o, keys);
    return v ? textForm(*v) : std::nullopt;
}

std::optional<QString> strictOf(const json::Object& o, std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        const json::Value* v = o.find(k);
        if (!v || v->isNull()) continue;
        if (!v->isString()) throw CompanyReadError(QString::fromLatin1(k));
        return v->toString();
    }
    return std::nullopt;
}

std::vector<json::Object> rows(const json::Value& payload, const char* listKey) {
    const json::Value* at = &payload;
    const auto descend = [&](const char* key) {
        if (!at->isObject()) return;
        const json::Value* inner = at->toObject().find(key);
        if (inner && !inner->isNull()) at = inner;
    };
    if (listKey) descend(listKey);
    descend("items");
    descend("rows");
    return ContractRead::objectsOf(*at);
}

}  // namespace company_read

using namespace company_read;

CompanyMembership CompanyMembership::fromJson(const json::Object& o) {
    CompanyMembership m;
    m.id = textFormOf(o, {"id"}).value_or(QString());
    m.companyName = strictOf(o, {"company_name", "companyName"});
    m.accountState = strictOf(o, {"account_state", "accountState"});
    m.myRole = strictOf(o, {"my_role", "myRole"});
    return m;
}

CompanyBalances CompanyBalances::fromJson(const json::Object& o) {
    CompanyBalances b;
    b.operational = _s(o, {"operational", "operationalBalance", "operational_balance"});
    b.escrowAllocation = _s(o, {"escrowAllocation", "escrow_allocation"});
    b.feeAccount = _s(o, {"feeAccount", "fee_account"});
    b.settlementHolding = _s(o, {"settlementHolding", "settlement_holding"});
    b.dailyLimitMinor = _s(o, {"dailyLimitMinor", "daily_limit_minor"});
    b.todaySpentMinor = _s(o, {"todaySpentMinor", "today_spent_minor"});
    b.currency = strictOf(o, {"currency"}).value_or(QStringLiteral("EGP"));
    return b;
}

CompanyMember CompanyMember::fromJson(const json::Object& o) {
    CompanyMember m;
    m.id = textFormOf(o, {"id", "memberId", "member_id"}).value_or(QString());
    m.name = strictOf(o, {"name", "displayName", "display_name", "public_account_id"});
    m.phone = strictOf(o, {"phone", "msisdn", "member_phone"});
    m.role = strictOf(o, {"role", "roleName", "role_name"});
    const auto isFalse = [&](const char* key) {
        const json::Value* v = o.find(key);
        return v && v->isBool() && !v->toBool();
    };
    m.active = !(isFalse("isActive") || isFalse("is_active"));
    return m;
}

CompanyInvite CompanyInvite::fromJson(const json::Object& o) {
    return CompanyInvite{strictOf(o, {"token", "inviteToken", "invite_token"}), strictOf(o, {"expiresAt", "expires_at"})};
}

std::optional<QString> CompanyProfile::_s(const json::Value& v) {
    std::optional<QString> t = textForm(v);
    if (!t) return std::nullopt;
    QString trimmed = t->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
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
    p.kycDocsStatus = _s(o[u"kyc_docs_status"]).value_or(QStringLiteral("PENDING"));
    p.kycRejectReason = _s(o[u"kyc_reject_reason"]);
    return p;
}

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
    return CompanyPaper{textForm(o[u"id"]).value_or(QStringLiteral("null")),
                        textForm(o[u"doc_type"]).value_or(QStringLiteral("null"))};
}

CompanySetup CompanySetup::fromJson(const json::Object& o) {
    CompanySetup s;
    if (o[u"profile"].isObject()) s.profile = CompanyProfile::fromJson(o[u"profile"].toObject());
    if (o[u"documents"].isArray())
        for (const json::Value& e : o[u"documents"].toArray())
            if (e.isObject()) s.papers.push_back(CompanyPaper::fromJson(e.toObject()));
    if (o[u"requiredDocs"].isArray())
        for (const json::Value& e : o[u"requiredDocs"].toArray())
            if (auto t = textForm(e)) s.requiredDocs << *t;
    return s;
}

CompanyDeal CompanyDeal::fromJson(const json::Object& o) {
    CompanyDeal d;
    d.id = textFormOf(o, {"id"}).value_or(QString());
    d.title = textFormOf(o, {"title", "description"}).value_or(QString());
    d.amountMinor = textFormOf(o, {"amount_minor"}).value_or(QStringLiteral("0"));
    d.status = textFormOf(o, {"status"}).value_or(QString());
    d.shareToken = strictOf(o, {"share_token"});
    d.hasSeller = o[u"has_seller"].isBool() && o[u"has_seller"].toBool();
    d.sellerName = strictOf(o, {"seller_name"});
    d.sellerAccount = strictOf(o, {"seller_account"});
    d.openedByName = strictOf(o, {"opened_by_name"});
    d.approvalStatus = strictOf(o, {"approval_status"});
    return d;
}

CompanyDeals CompanyDeals::fromJson(const json::Object& o) {
    CompanyDeals d;
    if (o[u"deals"].isArray())
        for (const json::Value& e : o[u"deals"].toArray())
            if (e.isObject()) d.deals.push_back(CompanyDeal::fromJson(e.toObject()));
    d.heldInDealsMinor = textFormOf(o, {"heldInDealsMinor"}).value_or(QStringLiteral("0"));
    return d;
}
