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

inline const di::Provider<std::shared_ptr<CompanyRepository>> companyRepositoryProvider{
    "companyRepositoryProvider",
    [](di::Ref& ref) -> std::shared_ptr<CompanyRepository> { return std::make_shared<ApiCompanyRepository>(ref.watch(dioProvider)); }};

inline const di::FutureProvider<std::vector<CompanyMembership>> myCompaniesProvider{
    "myCompaniesProvider", [](di::Ref& ref) { return ref.watch(companyRepositoryProvider)->fetchMine(); }, true};

inline const di::FutureProvider<std::optional<CompanyMembership>> currentCompanyProvider{
    "currentCompanyProvider",
    [](di::Ref& ref) -> QCoro::Task<std::optional<CompanyMembership>> {
        using R = std::optional<CompanyMembership>;
        const auto& mine = ref.watch(myCompaniesProvider);
        if (auto pending = di::pendingOn<R>(ref, mine)) return std::move(*pending);
        const auto& list = *mine.valueOrNull();
        return di::readyTask<R>(list.empty() ? R() : R(list.front()));
    },
    true};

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

inline const di::FutureProvider<std::optional<CompanyBalances>> companyBalancesProvider{
    "companyBalancesProvider",
    [](di::Ref& ref) { return companyScoped(ref, std::optional<CompanyBalances>(), &companyBalancesOf); }, true};

inline const di::FutureProvider<std::vector<CompanyMember>> companyMembersProvider{
    "companyMembersProvider",
    [](di::Ref& ref) {
        return companyScoped(ref, std::vector<CompanyMember>(),
                             [](const std::shared_ptr<CompanyRepository>& r, const QString& id) { return r->fetchMembers(id); });
    },
    true};

inline const di::Provider<std::shared_ptr<CompanySetupRepository>> companySetupRepositoryProvider{
    "companySetupRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<CompanySetupRepository> {
        return std::make_shared<ApiCompanySetupRepository>(ref.watch(dioProvider), buildPlainClient(HttpOptions{}));
    }};

// The signed-in user's company file; it does not depend on the current company.
inline const di::FutureProvider<CompanySetup> companySetupProvider{
    "companySetupProvider", [](di::Ref& ref) { return ref.watch(companySetupRepositoryProvider)->fetchSetup(); }, true};

inline const di::FutureProvider<std::optional<CompanyDeals>> companyDealsProvider{
    "companyDealsProvider",
    [](di::Ref& ref) -> QCoro::Task<std::optional<CompanyDeals>> {
        using R = std::optional<CompanyDeals>;
        const auto& current = ref.watch(currentCompanyProvider);
        if (auto pending = di::pendingOn<R>(ref, current)) return std::move(*pending);
        const auto& company = *current.valueOrNull();
        if (!company) return di::readyTask<R>(R());
        return companyDealsOf(ref.watch(companySetupRepositoryProvider), company->id);
    },
    true};

// Company values that follow the treasury but are built elsewhere (the detailed balances, the
// dual approvals): their invalidations, run after a deal payment or a credited top-up. None by default.
inline const di::Provider<std::function<void(di::ProviderContainer&)>> companyTreasuryFollowersProvider{
    "companyTreasuryFollowersProvider", [](di::Ref&) -> std::function<void(di::ProviderContainer&)> { return {}; }};

// After money moved for the company: its deals, its balances and their followers load again.
inline void refreshCompanyMoneyViews(di::ProviderContainer& c) {
    c.invalidate(companyDealsProvider);
    c.invalidate(companyBalancesProvider);
    if (const auto& followers = c.read(companyTreasuryFollowersProvider)) followers(c);
}
