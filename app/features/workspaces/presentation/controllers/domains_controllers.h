#pragma once

// The catalogue of domains joined with the user's eligibility, and the user's memberships;
// the joining actions of their cards (claim, application, payment, re-application).

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/features/workspaces/data/domain_billing_repository.h"
#include "app/features/workspaces/data/domains_repository.h"

struct DiscoverableDomain {
    DomainCatalogEntry entry;
    std::optional<DomainEligibility> eligibility;
};

bool domainCanClaim(const DiscoverableDomain& d);
bool domainCanRequest(const DiscoverableDomain& d);

struct DomainsCatalogState {
    DomainsPhase phase = DomainsPhase::loading;
    std::vector<DiscoverableDomain> items;
    std::optional<QString> errorCode;
    bool isEmpty() const { return phase == DomainsPhase::ready && items.empty(); }
    bool isUnavailable() const { return phase == DomainsPhase::error && errorCode == domains_code::notAuthorized; }
};

class DomainsCatalogController : public di::StateNotifier<DomainsCatalogState> {
public:
    using MembershipChanged = std::function<QCoro::Task<void>()>;
    DomainsCatalogController(std::shared_ptr<DomainsRepository> repository, MembershipChanged membershipChanged);

    QCoro::Task<> load(bool silent = false);
    QCoro::Task<> refresh() { return load(false); }
    // Throw DomainsException; the state keeps its list then.
    QCoro::Task<DomainRequestResult> request(QString domainType);
    QCoro::Task<DomainClaimResult> claim(QString domainType);

private:
    static QCoro::Task<> runLoad(DomainsCatalogController* self, std::weak_ptr<void> alive,
                                 std::shared_ptr<DomainsRepository> repository, bool silent);
    static QCoro::Task<> tellMembershipChanged(MembershipChanged callback);
    // The join's result, once the membership change is told and the list silently reloaded.
    template <class R>
    QCoro::Task<R> joinThenReload(QCoro::Task<R> join, bool (*changedMembership)(const R&));
    void publish(DomainsCatalogState next) { setState(std::move(next)); }
    std::shared_ptr<DomainsRepository> repository_;
    MembershipChanged membershipChanged_;
};

struct MyDomainsState {
    DomainsPhase phase = DomainsPhase::loading;
    UserDomainsBundle bundle;
    std::optional<QString> errorCode;
    bool isEmpty() const { return phase == DomainsPhase::ready && bundle.isEmpty(); }
    bool isUnavailable() const { return phase == DomainsPhase::error && errorCode == domains_code::notAuthorized; }
};

class MyDomainsController : public di::StateNotifier<MyDomainsState> {
public:
    MyDomainsController(std::shared_ptr<DomainsRepository> repository, std::shared_ptr<DomainBillingRepository> billing);
    QCoro::Task<> load();
    QCoro::Task<> refresh() { return load(); }

private:
    static QCoro::Task<> runLoad(MyDomainsController* self, std::weak_ptr<void> alive, std::shared_ptr<DomainsRepository> repository,
                                 std::shared_ptr<DomainBillingRepository> billing);
    void publish(MyDomainsState next) { setState(std::move(next)); }
    std::shared_ptr<DomainsRepository> repository_;
    std::shared_ptr<DomainBillingRepository> billing_;
};

std::shared_ptr<DomainsCatalogController> buildDomainsCatalogController(di::Ref& ref);
std::shared_ptr<MyDomainsController> buildMyDomainsController(di::Ref& ref);

extern const di::StateNotifierProvider<DomainsCatalogController> domainsCatalogControllerProvider;
extern const di::StateNotifierProvider<MyDomainsController> myDomainsControllerProvider;

// After a change of membership: My domains reloads when it is open, and the workspace list
// is refreshed (awaited).
QCoro::Task<void> domainsMembershipChanged(di::ProviderContainer* c);

// Opens the arbitrator application form and tells whether it was sent. Until the arbitrator
// feature fills this, the form's page closes with no value, so the flow ends there.
using ArbitratorApplication = std::function<QCoro::Task<bool>(di::ProviderContainer&)>;
ArbitratorApplication defaultArbitratorApplication();
extern const di::Provider<ArbitratorApplication> arbitratorApplicationProvider;

// What a card's action needs of its screen.
struct DomainActionUi {
    std::function<QCoro::Task<bool>(QString title, QString text)> confirm;
    std::function<QCoro::Task<bool>(QString domainType)> paymentSheet;
    std::function<bool()> cardShown;
    std::function<void(bool busy)> setBusy;
    std::function<void(QString message)> say;
};

// A catalogue card's Join or Apply.
QCoro::Task<> runCatalogCardAction(DomainActionUi ui, di::ProviderContainer* c, DiscoverableDomain domain, bool claim);
// A refused field-operations membership's Re-apply.
QCoro::Task<> runDomainReRequest(DomainActionUi ui, di::ProviderContainer* c, UserDomain domain);
