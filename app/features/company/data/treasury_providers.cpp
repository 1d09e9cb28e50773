/*
 * Builds the treasury's providers on top of one HTTP repository made from dioProvider. The
 * approvals, audit and balances providers go through companyIdScoped, which gets an empty value to
 * fall back on and a fetch to run with the company's id. Money moved elsewhere reaches them
 * through the invalidating function at the end.
 */
#include "app/features/company/data/treasury_providers.h"

#include "app/core/network/network_providers.h"
#include "app/features/company/data/company_providers.h"

namespace {
// Wraps the balances in an optional, so the fetch has the same type as the empty value given when
// there is no company. The repository is taken by value, which keeps it alive in the coroutine
// frame until the reply arrives.
QCoro::Task<std::optional<DetailedBalances>> treasuryDetailOf(std::shared_ptr<CompanyTreasuryRepository> repository, QString companyId) {
    auto task = repository->fetchDetailedBalances(std::move(companyId));
    co_return co_await std::move(task);
}
}  // namespace

const di::Provider<std::shared_ptr<CompanyTreasuryRepository>> companyTreasuryRepositoryProvider{
    "companyTreasuryRepositoryProvider",
    [](di::Ref& ref) -> std::shared_ptr<CompanyTreasuryRepository> { return std::make_shared<ApiCompanyTreasuryRepository>(ref.watch(dioProvider)); }};

// Hands out a function rather than a moment, so the time is read at each call and does not freeze
// when the provider is first built.
const di::Provider<std::function<QDateTime()>> companyTreasuryClockProvider{
    "companyTreasuryClockProvider", [](di::Ref&) -> std::function<QDateTime()> { return [] { return QDateTime::currentDateTime(); }; }};

const di::FutureProvider<std::vector<DualApprovalRequest>> companyApprovalsProvider{
    "companyApprovalsProvider",
    [](di::Ref& ref) {
        return companyIdScoped(ref, std::vector<DualApprovalRequest>(),
                               [&ref](const QString& id) { return ref.watch(companyTreasuryRepositoryProvider)->fetchApprovals(id); });
    },
    true};

const di::FutureProvider<std::vector<CompanyAuditEntry>> companyAuditProvider{
    "companyAuditProvider",
    [](di::Ref& ref) {
        return companyIdScoped(ref, std::vector<CompanyAuditEntry>(),
                               [&ref](const QString& id) { return ref.watch(companyTreasuryRepositoryProvider)->fetchAudit(id); });
    },
    true};

const di::FutureProvider<std::optional<DetailedBalances>> companyDetailedBalancesProvider{
    "companyDetailedBalancesProvider",
    [](di::Ref& ref) {
        return companyIdScoped(ref, std::optional<DetailedBalances>(),
                               [&ref](const QString& id) { return treasuryDetailOf(ref.watch(companyTreasuryRepositoryProvider), id); });
    },
    true};

const di::FutureProviderFamily<std::vector<ApiKeyInfo>, QString> companyApiKeysProvider{
    "companyApiKeysProvider",
    [](di::Ref& ref, const QString& companyId) { return ref.watch(companyTreasuryRepositoryProvider)->listApiKeys(companyId); }, true};

// Drops the balances and the approvals only; the audit log and the key lists keep what they hold.
void invalidateCompanyTreasuryFollowers(di::ProviderContainer& c) {
    c.invalidate(companyDetailedBalancesProvider);
    c.invalidate(companyApprovalsProvider);
}
