#pragma once

// The values that describe business domains on the wire and in memory: the type token, the
// enumerations with their wire spellings, the tolerant readers and the records of the
// eligibility and application replies. Pure values, no input or output.

#include <QString>
#include <QStringList>

#include <optional>

namespace json {
class Value;
}

enum class DomainClass { selfService, fieldOps, unknown };
enum class DomainStatus { pendingKyc, pendingApproval, pendingPayment, active, suspended, closed, rejected, unknown };
enum class DomainActivationMode { direct, approval, adminOnly, unknown };
enum class DomainEligibilityOutcome {
    wouldBeActive,
    wouldBePendingKyc,
    wouldBePendingPayment,
    requiresTeamApproval,
    alreadyHeld,
    blockedAdminOnly,
    blockedNotRequestable,
    blockedQuota,
    blockedCatalogInactive,
    unknown
};
enum class DomainRequestOutcome {
    requested,
    reRequested,
    alreadyHeld,
    blockedClosed,
    blockedNotFieldOps,
    blockedNotRequestable,
    blockedCatalogInactive,
    unknown
};
enum class DomainsPhase { loading, ready, error };

// Trimmed and lower-cased, compared with the wire texts; anything else, and any value that
// is not a text, is `unknown`.
DomainStatus domainStatusFromWire(const json::Value& value);
DomainClass domainClassFromWire(const json::Value& value);
DomainActivationMode domainActivationModeFromWire(const json::Value& value);
DomainEligibilityOutcome domainEligibilityOutcomeFromWire(const json::Value& value);
DomainRequestOutcome domainRequestOutcomeFromWire(const json::Value& value);

// "DomainStatus.active" and the like, for diagnostics.
QString debugName(DomainClass v);
QString debugName(DomainStatus v);
QString debugName(DomainActivationMode v);
QString debugName(DomainEligibilityOutcome v);
QString debugName(DomainRequestOutcome v);

// An optional status: none when absent or null, else the reading (perhaps `unknown`).
std::optional<DomainStatus> optionalDomainStatus(const json::Value& value);

// The upper-cased trimmed text; none for a value that is not text or is blank.
std::optional<QString> domainTypeToken(const json::Value& value);

struct DomainRequiredPayment {
    std::optional<QString> currency;
    std::optional<QString> monthlyPriceMinor;
    std::optional<QString> yearlyPriceMinor;
    std::optional<QString> billingPeriod;
    bool operator==(const DomainRequiredPayment&) const = default;
    static std::optional<DomainRequiredPayment> tryFromJson(const json::Value& value);
};

struct DomainEligibility {
    QString domainType;
    DomainEligibilityOutcome outcome = DomainEligibilityOutcome::unknown;
    bool claimable = false;
    std::optional<DomainStatus> resultingStatus;
    std::optional<DomainStatus> currentStatus;
    std::optional<DomainRequiredPayment> requiredPayment;
    QStringList reasons;
    bool operator==(const DomainEligibility&) const = default;
    static std::optional<DomainEligibility> tryFromJson(const json::Value& value);
};

struct DomainRequestResult {
    DomainRequestOutcome outcome = DomainRequestOutcome::unknown;
    std::optional<DomainStatus> status;
    bool requested = false;
    QStringList reasons;
    bool operator==(const DomainRequestResult&) const = default;
    // None when "outcome" is absent or null.
    static std::optional<DomainRequestResult> tryFromJson(const json::Value& object);
};
