#pragma once

// Every company value reaches the company through one chain: the memberships, the first of
// them as the current company, then the company-scoped values. Without a membership those
// make no request and stay empty; the user never chooses a company.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/future_chain.h"
#include "app/core/di/provider.h"
#include "app/core/di/provider_container.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/dio_client.h"
#include "app/features/company/data/company_repository.h"
#include "app/features/company/data/company_setup_repository.h"

extern const di::Provider<std::shared_ptr<CompanyRepository>> companyRepositoryProvider;

extern const di::FutureProvider<std::vector<CompanyMembership>> myCompaniesProvider;

extern const di::FutureProvider<std::optional<CompanyMembership>> currentCompanyProvider;

// A company-scoped task: `onCompanyId` with the current company's id, or `empty` without one.
template <class R, class F>
QCoro::Task<R> companyIdScoped(di::Ref& ref, R empty, F onCompanyId) {
    const auto& current = ref.watch(currentCompanyProvider);
    if (auto pending = di::pendingOn<R>(ref, current)) return std::move(*pending);
    const auto& company = *current.valueOrNull();
    if (!company) return di::readyTask<R>(std::move(empty));
    return onCompanyId(company->id);
}

// The same over the company repository.
template <class R, class F>
QCoro::Task<R> companyScoped(di::Ref& ref, R empty, F onCompany) {
    return companyIdScoped(ref, std::move(empty),
                           [&ref, &onCompany](const QString& id) { return onCompany(ref.watch(companyRepositoryProvider), id); });
}

QCoro::Task<std::optional<CompanyDeals>> companyDealsOf(std::shared_ptr<CompanySetupRepository> repository, QString companyId);
QCoro::Task<std::optional<CompanyBalances>> companyBalancesOf(std::shared_ptr<CompanyRepository> repository, QString companyId);

extern const di::FutureProvider<std::optional<CompanyBalances>> companyBalancesProvider;

extern const di::FutureProvider<std::vector<CompanyMember>> companyMembersProvider;

extern const di::Provider<std::shared_ptr<CompanySetupRepository>> companySetupRepositoryProvider;

// The signed-in user's company file; it does not depend on the current company.
extern const di::FutureProvider<CompanySetup> companySetupProvider;

extern const di::FutureProvider<std::optional<CompanyDeals>> companyDealsProvider;

// Company values that follow the treasury but are built elsewhere (the detailed balances, the
// dual approvals): their invalidations, run after a deal payment or a credited top-up. None by default.
extern const di::Provider<std::function<void(di::ProviderContainer&)>> companyTreasuryFollowersProvider;

// After money moved for the company: its deals, its balances and their followers load again.
inline void refreshCompanyMoneyViews(di::ProviderContainer& c) {
    c.invalidate(companyDealsProvider);
    c.invalidate(companyBalancesProvider);
    if (const auto& followers = c.read(companyTreasuryFollowersProvider)) followers(c);
}
