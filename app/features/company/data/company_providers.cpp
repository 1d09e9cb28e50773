/*
 * Defines the providers that load company data, from the repositories up to the values built on
 * them. Each value gets its repository by watching that repository's provider, so overriding the
 * provider changes the source for all of them. Values that need a company first wait for the
 * current one, while the setup goes straight to its repository.
 */
#include "app/features/company/data/company_providers.h"

// Both parameters are taken by value so the coroutine frame owns them until the answer arrives;
// references could dangle once it suspends.
QCoro::Task<std::optional<CompanyBalances>> companyBalancesOf(std::shared_ptr<CompanyRepository> repository, QString companyId) {
    auto task = repository->fetchBalances(std::move(companyId));
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<CompanyDeals>> companyDealsOf(std::shared_ptr<CompanySetupRepository> repository, QString companyId) {
    auto task = repository->fetchDeals(std::move(companyId));
    co_return co_await std::move(task);
}

const di::Provider<std::shared_ptr<CompanyRepository>> companyRepositoryProvider{
    "companyRepositoryProvider",
    [](di::Ref& ref) -> std::shared_ptr<CompanyRepository> { return std::make_shared<ApiCompanyRepository>(ref.watch(dioProvider)); }};

const di::FutureProvider<std::vector<CompanyMembership>> myCompaniesProvider{
    "myCompaniesProvider", [](di::Ref& ref) { return ref.watch(companyRepositoryProvider)->fetchMine(); }, true};

const di::FutureProvider<std::optional<CompanyMembership>> currentCompanyProvider{
    "currentCompanyProvider",
    [](di::Ref& ref) -> QCoro::Task<std::optional<CompanyMembership>> {
        using R = std::optional<CompanyMembership>;
        const auto& mine = ref.watch(myCompaniesProvider);
        // Must come before the dereference below, which relies on the list having a value.
        if (auto pending = di::pendingOn<R>(ref, mine)) return std::move(*pending);
        const auto& list = *mine.valueOrNull();
        // No memberships is a valid answer and gives an empty optional, not an error. With two,
        // the first in the repository's order is used.
        return di::readyTask<R>(list.empty() ? R() : R(list.front()));
    },
    true};

const di::FutureProvider<std::optional<CompanyBalances>> companyBalancesProvider{
    "companyBalancesProvider",
    [](di::Ref& ref) { return companyScoped(ref, std::optional<CompanyBalances>(), &companyBalancesOf); }, true};

// Without a company this gives an empty list, which a reader can't tell from a company with no
// members.
const di::FutureProvider<std::vector<CompanyMember>> companyMembersProvider{
    "companyMembersProvider",
    [](di::Ref& ref) {
        return companyScoped(ref, std::vector<CompanyMember>(),
                             [](const std::shared_ptr<CompanyRepository>& r, const QString& id) { return r->fetchMembers(id); });
    },
    true};

const di::Provider<std::shared_ptr<CompanySetupRepository>> companySetupRepositoryProvider{
    "companySetupRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<CompanySetupRepository> {
        // The repository takes two clients: the shared one and one built here with default
        // options.
        return std::make_shared<ApiCompanySetupRepository>(ref.watch(dioProvider), buildPlainClient(HttpOptions{}));
    }};

const di::FutureProvider<CompanySetup> companySetupProvider{
    "companySetupProvider", [](di::Ref& ref) { return ref.watch(companySetupRepositoryProvider)->fetchSetup(); }, true};

// Spells out the wait for the company because deals come from the setup repository, while
// `companyScoped` passes the other one.
const di::FutureProvider<std::optional<CompanyDeals>> companyDealsProvider{
    "companyDealsProvider",
    [](di::Ref& ref) -> QCoro::Task<std::optional<CompanyDeals>> {
        using R = std::optional<CompanyDeals>;
        const auto& current = ref.watch(currentCompanyProvider);
        if (auto pending = di::pendingOn<R>(ref, current)) return std::move(*pending);
        const auto& company = *current.valueOrNull();
        // Two levels of empty differ here: a null `valueOrNull()` means nothing has loaded, while
        // an empty optional inside it means the user has no company. In that case the repository
        // isn't watched and no request is made.
        if (!company) return di::readyTask<R>(R());
        return companyDealsOf(ref.watch(companySetupRepositoryProvider), company->id);
    },
    true};

// The default is an empty function, and calling one throws, so readers must test it first, as
// `refreshCompanyMoneyViews` does.
const di::Provider<std::function<void(di::ProviderContainer&)>> companyTreasuryFollowersProvider{
    "companyTreasuryFollowersProvider", [](di::Ref&) -> std::function<void(di::ProviderContainer&)> { return {}; }};
