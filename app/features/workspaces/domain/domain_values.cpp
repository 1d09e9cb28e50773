/*
 * Turns the JSON values of the domains API into typed values and gives each enum a printable name.
 * Texts are matched against one table per enum, and anything unrecognised becomes that enum's
 * unknown value instead of an error, so a new server word does not break a whole reply. The
 * tryFromJson readers build on these conversions: they return nullopt when the part they cannot do
 * without is absent, and otherwise fill what they can.
 */
#include "app/features/workspaces/domain/domain_values.h"

#include "app/core/json/json_value.h"
#include "app/core/money/money_amount.h"
#include "app/core/contracts/contract_read.h"

namespace {

// Works for any enum that has an unknown member. N is deduced from the table, so adding a row
// needs no change here. With the status table, " Active " becomes "active" and gives
// DomainStatus::active, while "paused" matches no row and gives unknown.
template <class E, std::size_t N>
E domainEnumFromWire(const json::Value& value, const std::pair<const char*, E> (&table)[N]) {
    // Numbers, booleans, objects and null are not converted to text first; they are unknown at
    // once.
    if (!value.isString()) return E::unknown;
    // Only the incoming text is lowered, so a table row containing a capital letter could never
    // match.
    const QString t = value.toString().trimmed().toLower();
    for (const auto& [wire, v] : table)
        if (t == QLatin1String(wire)) return v;
    return E::unknown;
}

// The unknown member has no row on purpose of the lookup: it is what remains when no row matches.
// Rows are searched by text, so their order need not follow the enum.
const std::pair<const char*, DomainStatus> kDomainStatusWire[] = {
    {"pending_kyc", DomainStatus::pendingKyc},   {"pending_approval", DomainStatus::pendingApproval},
    {"pending_payment", DomainStatus::pendingPayment}, {"active", DomainStatus::active},
    {"suspended", DomainStatus::suspended},      {"closed", DomainStatus::closed},
    {"rejected", DomainStatus::rejected},
};
const std::pair<const char*, DomainClass> kDomainClassWire[] = {
    {"self_service", DomainClass::selfService},
    {"field_ops", DomainClass::fieldOps},
};
const std::pair<const char*, DomainActivationMode> kDomainModeWire[] = {
    {"direct", DomainActivationMode::direct},
    {"approval", DomainActivationMode::approval},
    {"admin_only", DomainActivationMode::adminOnly},
};
// "already_held" and two of the "blocked_" words also occur in the request table below, but map to
// a different enum there. An outcome must be read with the function for its own endpoint.
const std::pair<const char*, DomainEligibilityOutcome> kDomainEligibilityWire[] = {
    {"would_be_active", DomainEligibilityOutcome::wouldBeActive},
    {"would_be_pending_kyc", DomainEligibilityOutcome::wouldBePendingKyc},
    {"would_be_pending_payment", DomainEligibilityOutcome::wouldBePendingPayment},
    {"requires_team_approval", DomainEligibilityOutcome::requiresTeamApproval},
    {"already_held", DomainEligibilityOutcome::alreadyHeld},
    {"blocked_admin_only", DomainEligibilityOutcome::blockedAdminOnly},
    {"blocked_not_requestable", DomainEligibilityOutcome::blockedNotRequestable},
    {"blocked_quota", DomainEligibilityOutcome::blockedQuota},
    {"blocked_catalog_inactive", DomainEligibilityOutcome::blockedCatalogInactive},
};
const std::pair<const char*, DomainRequestOutcome> kDomainRequestWire[] = {
    {"requested", DomainRequestOutcome::requested},
    {"re_requested", DomainRequestOutcome::reRequested},
    {"already_held", DomainRequestOutcome::alreadyHeld},
    {"blocked_closed", DomainRequestOutcome::blockedClosed},
    {"blocked_not_field_ops", DomainRequestOutcome::blockedNotFieldOps},
    {"blocked_not_requestable", DomainRequestOutcome::blockedNotRequestable},
    {"blocked_catalog_inactive", DomainRequestOutcome::blockedCatalogInactive},
};

// The index is used without a range check, so each caller's array must have one name per
// enumerator, in the enum's declaration order. For DomainClass, index 1 gives
// "DomainClass.fieldOps".
QString domainDebugName(const char* type, const char* const* names, int index) {
    return QString::fromLatin1(type) + QLatin1Char('.') + QString::fromLatin1(names[index]);
}

}  // namespace

DomainStatus domainStatusFromWire(const json::Value& v) { return domainEnumFromWire(v, kDomainStatusWire); }
DomainClass domainClassFromWire(const json::Value& v) { return domainEnumFromWire(v, kDomainClassWire); }
DomainActivationMode domainActivationModeFromWire(const json::Value& v) { return domainEnumFromWire(v, kDomainModeWire); }
DomainEligibilityOutcome domainEligibilityOutcomeFromWire(const json::Value& v) {
    return domainEnumFromWire(v, kDomainEligibilityWire);
}
DomainRequestOutcome domainRequestOutcomeFromWire(const json::Value& v) { return domainEnumFromWire(v, kDomainRequestWire); }

// These arrays, unlike the wire tables, are positional. Inserting or reordering an enumerator
// without the same change here shifts the names or reads past the end.
QString debugName(DomainClass v) {
    static const char* const n[] = {"selfService", "fieldOps", "unknown"};
    return domainDebugName("DomainClass", n, int(v));
}
QString debugName(DomainStatus v) {
    static const char* const n[] = {"pendingKyc", "pendingApproval", "pendingPayment", "active",
                                    "suspended",  "closed",          "rejected",       "unknown"};
    return domainDebugName("DomainStatus", n, int(v));
}
QString debugName(DomainActivationMode v) {
    static const char* const n[] = {"direct", "approval", "adminOnly", "unknown"};
    return domainDebugName("DomainActivationMode", n, int(v));
}
QString debugName(DomainEligibilityOutcome v) {
    static const char* const n[] = {"wouldBeActive", "wouldBePendingKyc",     "wouldBePendingPayment",
                                    "requiresTeamApproval", "alreadyHeld",    "blockedAdminOnly",
                                    "blockedNotRequestable", "blockedQuota",  "blockedCatalogInactive",
                                    "unknown"};
    return domainDebugName("DomainEligibilityOutcome", n, int(v));
}
QString debugName(DomainRequestOutcome v) {
    static const char* const n[] = {"requested",          "reRequested",           "alreadyHeld",
                                    "blockedClosed",      "blockedNotFieldOps",    "blockedNotRequestable",
                                    "blockedCatalogInactive", "unknown"};
    return domainDebugName("DomainRequestOutcome", n, int(v));
}

// Keeps two cases apart: null gives nullopt, meaning no status was stated, while a text that
// matches no row gives DomainStatus::unknown, meaning one was stated but not understood.
std::optional<DomainStatus> optionalDomainStatus(const json::Value& value) {
    if (value.isNull()) return std::nullopt;
    return domainStatusFromWire(value);
}

// Brings a type to the upper-case form used as its identity, so "merchant" and "MERCHANT" name the
// same domain.
std::optional<QString> domainTypeToken(const json::Value& value) {
    auto t = ContractRead::trimmedOf(value);
    if (!t) return std::nullopt;
    return t->toUpper();
}

// Any object is accepted, even if none of its fields can be read; each field is optional by
// itself. Only a value that is not an object means no payment.
std::optional<DomainRequiredPayment> DomainRequiredPayment::tryFromJson(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    // The amount is parsed as whole minor units and kept as text, so it never passes through a
    // floating-point number. A price that fails to parse is nullopt, not zero, and does not
    // discard the other fields.
    const auto minorText = [](const json::Value& m) -> std::optional<QString> {
        if (auto n = tryParseMinorUnits(m)) return QString::fromStdString(n->str());
        return std::nullopt;
    };
    DomainRequiredPayment p;
    p.currency = ContractRead::trimmedOf(v["currency"]);
    // Fields with a compound name are looked up under both the camelCase and the snake_case
    // spelling, with the camelCase one listed first.
    p.monthlyPriceMinor = minorText(ContractRead::firstOf(v, {"monthlyPriceMinor", "monthly_price_minor"}));
    p.yearlyPriceMinor = minorText(ContractRead::firstOf(v, {"yearlyPriceMinor", "yearly_price_minor"}));
    p.billingPeriod = ContractRead::firstTrimmedOf(v, {"billingPeriod", "billing_period"});
    return p;
}

// The domain type is the one field an entry cannot do without, since nothing else says which
// domain it is about.
std::optional<DomainEligibility> DomainEligibility::tryFromJson(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    auto type = domainTypeToken(ContractRead::firstOf(v, {"domainType", "domain_type"}));
    if (!type) return std::nullopt;
    DomainEligibility e;
    e.domainType = *type;
    // An unrecognised outcome leaves the entry in place with the value unknown, so whoever uses it
    // has to handle that case.
    e.outcome = domainEligibilityOutcomeFromWire(v["outcome"]);
    e.claimable = ContractRead::isTrueOf(v["claimable"]);
    e.resultingStatus = optionalDomainStatus(ContractRead::firstOf(v, {"resultingStatus", "resulting_status"}));
    e.currentStatus = optionalDomainStatus(ContractRead::firstOf(v, {"currentStatus", "current_status"}));
    // Stays nullopt when neither spelling holds an object, which is how an entry without a payment
    // looks.
    e.requiredPayment = DomainRequiredPayment::tryFromJson(ContractRead::firstOf(v, {"requiredPayment", "required_payment"}));
    e.reasons = ContractRead::trimmedTextsOf(v["reasons"]);
    return e;
}

// Presence of an outcome decides whether this is a result at all. A null one gives nullopt, while
// an unfamiliar word still gives a result, with outcome unknown and its reasons kept for display.
std::optional<DomainRequestResult> DomainRequestResult::tryFromJson(const json::Value& v) {
    if (v["outcome"].isNull()) return std::nullopt;
    DomainRequestResult r;
    r.outcome = domainRequestOutcomeFromWire(v["outcome"]);
    r.status = optionalDomainStatus(v["status"]);
    r.requested = ContractRead::isTrueOf(v["requested"]);
    r.reasons = ContractRead::trimmedTextsOf(v["reasons"]);
    return r;
}
