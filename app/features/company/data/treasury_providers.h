#pragma once

// The treasury's values on the company chain: each waits for the current company and, without
// one, stays empty and sends nothing.

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider.h"
#include "app/features/company/data/treasury_repository.h"

namespace di {
class ProviderContainer;
}

extern const di::Provider<std::shared_ptr<CompanyTreasuryRepository>> companyTreasuryRepositoryProvider;

// The treasury screens' clock: the approvals' moment, the report period and the settlement key's time.
extern const di::Provider<std::function<QDateTime()>> companyTreasuryClockProvider;

extern const di::FutureProvider<std::vector<DualApprovalRequest>> companyApprovalsProvider;
// At most 50 entries, in the server's order.
extern const di::FutureProvider<std::vector<CompanyAuditEntry>> companyAuditProvider;
// None without a current company.
extern const di::FutureProvider<std::optional<DetailedBalances>> companyDetailedBalancesProvider;
// A company's keys by its id; fetched again each time the key sheet opens.
extern const di::FutureProviderFamily<std::vector<ApiKeyInfo>, QString> companyApiKeysProvider;

// What follows the treasury after money moved elsewhere (a deal paid, a top-up credited).
void invalidateCompanyTreasuryFollowers(di::ProviderContainer& c);
