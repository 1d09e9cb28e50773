/*
 * Loads the catalogue of domains and the user's own domains into observable states, and runs the
 * card buttons that join, request or re-request a domain. A card action asks for confirmation,
 * sends the join through the catalogue controller, and shows its message once the membership
 * callback and a silent catalogue reload have finished. Each wait may outlast the card, the
 * controller or the container, so the code checks again afterwards whichever of them it is about
 * to use. Loads turn failures into an error state, and card actions turn failures of the join into
 * a message.
 */
#include "app/features/workspaces/presentation/controllers/domains_controllers.h"

#include "app/core/di/error_report.h"
#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"
#include "app/features/wallet/presentation/controllers/wallet_state.h"
#include "app/features/workspaces/domain/domains_l10n.h"
#include "app/features/workspaces/presentation/controllers/workspace_controller.h"

namespace {

// Shown with the generic text: a failure the repository did not map.
const QString kDomainsUnexpected = QStringLiteral("domains_unexpected_error");

bool domainsIsArbitrator(const QString& type) { return type.toUpper() == QStringLiteral("ARBITRATOR"); }

QString domainsReviewQuestion() {
    return tr2(QStringLiteral("سيراجع فريق CorvelPay طلبك. هل تريد المتابعة؟"),
               QStringLiteral("The CorvelPay team will review your request. Continue?"));
}

// The answer tells the caller whether to go on with the request: false stops it, and an empty
// function in the provider counts as false. The reference into the provider is used only before
// the wait.
QCoro::Task<bool> domainsArbitratorDetour(di::ProviderContainer* c) {
    const ArbitratorApplication& open = c->read(arbitratorApplicationProvider);
    if (!open) co_return false;
    auto t = open(*c);
    co_return co_await std::move(t);
}

QCoro::Task<bool> domainsArbitratorPageWait(di::ProviderContainer* c) {
    auto t = deal_nav::pushNamedAndWait(deal_nav::routerOf(*c), QStringLiteral("arbitrator-apply"));
    co_await std::move(t);
    // The form's page hands back no value until the arbitrator feature provides one.
    co_return false;
}

// Reading the notifier would create the controller, and building it already starts a load, so
// nothing is done when no list is open. The task is dropped on purpose: callers do not wait for
// the list, and load() turns its own failures into a state.
void domainsStartMyDomainsReload(di::ProviderContainer* c) {
    if (!c->exists(myDomainsControllerProvider.notifier)) return;
    auto t = c->read(myDomainsControllerProvider.notifier)->load();
    Q_UNUSED(t);
}

}  // namespace

// Both the claimable flag and a fitting outcome are needed: wouldBeActive with claimable false
// gives no join button. A domain without eligibility cannot be claimed.
bool domainCanClaim(const DiscoverableDomain& d) {
    if (!d.eligibility || !d.eligibility->claimable) return false;
    using O = DomainEligibilityOutcome;
    const O o = d.eligibility->outcome;
    return o == O::wouldBeActive || o == O::wouldBePendingKyc || o == O::wouldBePendingPayment;
}

// The claimable flag plays no part here. The outcome is none of those domainCanClaim accepts, so a
// domain never offers both actions.
bool domainCanRequest(const DiscoverableDomain& d) {
    return d.eligibility && d.eligibility->outcome == DomainEligibilityOutcome::requiresTeamApproval;
}

// --- Catalogue ---

DomainsCatalogController::DomainsCatalogController(std::shared_ptr<DomainsRepository> repository, MembershipChanged membershipChanged)
    : di::StateNotifier<DomainsCatalogState>(DomainsCatalogState{}),
      repository_(std::move(repository)),
      membershipChanged_(std::move(membershipChanged)) {}

QCoro::Task<> DomainsCatalogController::load(bool silent) { return runLoad(this, aliveToken(), repository_, silent); }

// Static, with the repository and the alive token taken by value, because the coroutine may
// outlast the controller. After the first wait `self` may be used only once the token has been
// checked.
QCoro::Task<> DomainsCatalogController::runLoad(DomainsCatalogController* self, std::weak_ptr<void> alive,
                                                std::shared_ptr<DomainsRepository> repository, bool silent) {
    // A silent load leaves a ready list on show until the new one arrives. From any other phase it
    // resets the state like an ordinary load.
    if (!(silent && self->state().phase == DomainsPhase::ready)) self->publish(DomainsCatalogState{});
    DomainsCatalogState next;
    try {
        auto catalogTask = repository->fetchCatalog();
        const DomainCatalogBundle catalog = co_await std::move(catalogTask);
        DomainEligibilityBundle eligibility;
        // Only a DomainsException is forgiven here; any other failure reaches the outer handlers
        // and turns the whole load into an error.
        try {
            auto t = repository->fetchRequestable();
            eligibility = co_await std::move(t);
        } catch (const DomainsException&) {
            // Without eligibility the list shows without badges and buttons.
        }
        next.phase = DomainsPhase::ready;
        // The catalogue decides which domains appear and in what order. An entry without matching
        // eligibility is still listed, and eligibility for a type outside the catalogue is
        // ignored.
        for (const DomainCatalogEntry& e : catalog.entries) {
            DiscoverableDomain d{e, std::nullopt};
            if (const DomainEligibility* el = eligibility.forType(e.domainType)) d.eligibility = *el;
            next.items.push_back(std::move(d));
        }
    } catch (const DomainsException& e) {
        next = DomainsCatalogState{DomainsPhase::error, {}, e.code()};
    } catch (...) {
        di::reportError(std::current_exception(), QStringLiteral("domains catalogue load"));
        next = DomainsCatalogState{DomainsPhase::error, {}, kDomainsUnexpected};
    }
    // Nothing may touch `self` before this check, since the controller can be gone by the time the
    // replies are in.
    if (alive.expired()) co_return;
    self->publish(std::move(next));
}

// The join has already been answered when this runs, so a failing callback is swallowed rather
// than hiding that answer from the user.
QCoro::Task<> DomainsCatalogController::tellMembershipChanged(MembershipChanged callback) {
    if (!callback) co_return;
    try {
        auto t = callback();
        co_await std::move(t);
    } catch (...) {
    }
}

// Callers name R explicitly so that their captureless lambdas convert to the function pointer; it
// could not be deduced from a lambda. This coroutine uses the controller after waiting, so the
// caller must hold it until the task ends. If the join throws, neither the callback nor the reload
// runs.
template <class R>
QCoro::Task<R> DomainsCatalogController::joinThenReload(QCoro::Task<R> join, bool (*changedMembership)(const R&)) {
    MembershipChanged changed = membershipChanged_;
    const R r = co_await std::move(join);
    // Both run at once; the caller's message shows after both, over the new eligibility.
    auto tell = tellMembershipChanged(changedMembership(r) ? changed : MembershipChanged());
    // Silent, so the cards stay on show while their eligibility is renewed. It runs even when
    // membership did not change, as a refusal may also mean that the shown eligibility is out of
    // date.
    auto reload = load(true);
    co_await std::move(tell);
    co_await std::move(reload);
    co_return r;
}

QCoro::Task<DomainRequestResult> DomainsCatalogController::request(QString domainType) {
    return joinThenReload<DomainRequestResult>(repository_->requestDomain(domainType),
                                               [](const DomainRequestResult& r) { return r.requested; });
}

QCoro::Task<DomainClaimResult> DomainsCatalogController::claim(QString domainType) {
    return joinThenReload<DomainClaimResult>(repository_->claimDomain(domainType), [](const DomainClaimResult& r) { return r.claimed; });
}

// The list of own domains is only started, while the workspace refresh is awaited, so a join ends
// with the workspaces up to date but perhaps before that list is.
QCoro::Task<void> domainsMembershipChanged(di::ProviderContainer* c) {
    domainsStartMyDomainsReload(c);
    auto t = c->read(workspaceControllerProvider.notifier)->refresh();
    co_await std::move(t);
}

namespace {
// The catalogue may be held past its container (a card action keeps it across the reply).
QCoro::Task<void> domainsMembershipChangedWhileLive(di::LiveContainer live) {
    // The container is looked up when the callback runs, not when it was made; if it is gone,
    // nothing needs refreshing.
    if (di::ProviderContainer* c = live.get()) {
        auto t = domainsMembershipChanged(c);
        co_await std::move(t);
    }
}
}  // namespace

// The user id is watched for the dependency alone; its value is not used.
std::shared_ptr<DomainsCatalogController> buildDomainsCatalogController(di::Ref& ref) {
    ref.watch(walletUserIdProvider);
    di::ProviderContainer* c = &ref.container();
    // The lambda is no coroutine itself: it passes its LiveContainer by value to one, whose frame
    // keeps its own copy. A coroutine lambda would lose its captures together with the lambda
    // object.
    auto controller = std::make_shared<DomainsCatalogController>(ref.watch(domainsRepositoryProvider),
                                                                 [live = di::LiveContainer(c)]() { return domainsMembershipChangedWhileLive(live); });
    auto t = controller->load();
    Q_UNUSED(t);
    return controller;
}

// --- My domains ---

MyDomainsController::MyDomainsController(std::shared_ptr<DomainsRepository> repository, std::shared_ptr<DomainBillingRepository> billing)
    : di::StateNotifier<MyDomainsState>(MyDomainsState{}), repository_(std::move(repository)), billing_(std::move(billing)) {}

QCoro::Task<> MyDomainsController::load() { return runLoad(this, aliveToken(), repository_, billing_); }

// Follows the catalogue's load in its by-value parameters and its check before the last publish,
// but has no silent form: each load first resets the state.
QCoro::Task<> MyDomainsController::runLoad(MyDomainsController* self, std::weak_ptr<void> alive,
                                           std::shared_ptr<DomainsRepository> repository,
                                           std::shared_ptr<DomainBillingRepository> billing) {
    self->publish(MyDomainsState{});
    MyDomainsState next;
    try {
        // Payments that went through are promoted before the list is read.
        if (billing) {
            // The order matters: a list fetched first would still show a domain as unpaid after
            // its payment went through. A failure here skips the fetch and ends in the error
            // state.
            auto recheck = billing->recheckPending();
            co_await std::move(recheck);
        }
        auto t = repository->fetchMyDomains();
        next.bundle = co_await std::move(t);
        next.phase = DomainsPhase::ready;
    } catch (const DomainsException& e) {
        next = MyDomainsState{DomainsPhase::error, {}, e.code()};
    } catch (...) {
        di::reportError(std::current_exception(), QStringLiteral("my domains load"));
        next = MyDomainsState{DomainsPhase::error, {}, kDomainsUnexpected};
    }
    if (alive.expired()) co_return;
    self->publish(std::move(next));
}

std::shared_ptr<MyDomainsController> buildMyDomainsController(di::Ref& ref) {
    ref.watch(walletUserIdProvider);
    auto controller = std::make_shared<MyDomainsController>(ref.watch(domainsRepositoryProvider), ref.watch(domainBillingRepositoryProvider));
    auto t = controller->load();
    Q_UNUSED(t);
    return controller;
}

ArbitratorApplication defaultArbitratorApplication() {
    return [](di::ProviderContainer& c) { return domainsArbitratorPageWait(&c); };
}

// --- Card actions ---

QCoro::Task<> runCatalogCardAction(DomainActionUi ui, di::ProviderContainer* c, DiscoverableDomain domain, bool claim) {
    const QString type = domain.entry.domainType;
    const QString title = DomainsL10n::type(type, domain.entry.displayName);
    const QString question =
        claim ? tr2(QStringLiteral("هل تريد الانضمام إلى هذا المجال؟"), QStringLiteral("Join this domain?")) : domainsReviewQuestion();
    auto ask = ui.confirm(title, question);
    const bool confirmed = co_await std::move(ask);
    // The dialog may outlast the card. Nothing has been sent or marked busy yet, so leaving here
    // needs no clean-up.
    if (!confirmed || !ui.cardShown()) co_return;
    // An arbitrator has to go through the application form first; the request follows only if that
    // reports true. Claims skip this step.
    if (!claim && domainsIsArbitrator(type)) {
        auto detour = domainsArbitratorDetour(c);
        const bool sent = co_await std::move(detour);
        if (!sent || !ui.cardShown()) co_return;
    }
    ui.setBusy(true);
    // Held by shared pointer across the reply, because the join goes on using the controller after
    // its wait.
    std::shared_ptr<DomainsCatalogController> controller = c->read(domainsCatalogControllerProvider.notifier);
    const di::LiveContainer live(c);
    QString message;
    try {
        if (claim) {
            auto t = controller->claim(type);
            const DomainClaimResult r = co_await std::move(t);
            message = DomainsL10n::claimResultMessage(r);
            // The claim went through but a fee is due. Without a payment sheet, or when it is left
            // unpaid, the message from the claim stands.
            if (r.resultingStatus == DomainStatus::pendingPayment && ui.paymentSheet) {
                auto sheet = ui.paymentSheet(type);
                const bool paid = co_await std::move(sheet);
                // The refresh after the claim ran before the payment, so membership is refreshed
                // again. `c` may be used here only while the container lives.
                if (paid && live) {
                    auto changed = domainsMembershipChanged(c);
                    co_await std::move(changed);
                    message = tr2(QStringLiteral("دُفعت الرسوم وفُتح المجال"), QStringLiteral("Paid — the domain is open"));
                }
            }
        } else {
            auto t = controller->request(type);
            const DomainRequestResult r = co_await std::move(t);
            message = DomainsL10n::requestResultMessage(r);
        }
    } catch (const DomainsException& e) {
        message = DomainsL10n::error(e.code());
    } catch (...) {
        di::reportError(std::current_exception(), QStringLiteral("domain card action"));
        message = DomainsL10n::error(std::nullopt);
    }
    // Only the busy mark depends on the card. The message is given even when the card has gone,
    // since the join has been answered by then.
    if (ui.cardShown()) ui.setBusy(false);
    ui.say(message);
}

// Same steps as the catalogue's request, for a domain the user already has on the list, with the
// built-in type name as title. Here a vanished card also drops the message.
QCoro::Task<> runDomainReRequest(DomainActionUi ui, di::ProviderContainer* c, UserDomain domain) {
    const QString type = domain.domainType;
    auto ask = ui.confirm(DomainsL10n::type(type), domainsReviewQuestion());
    const bool confirmed = co_await std::move(ask);
    if (!confirmed || !ui.cardShown()) co_return;
    if (domainsIsArbitrator(type)) {
        auto detour = domainsArbitratorDetour(c);
        const bool sent = co_await std::move(detour);
        if (!sent || !ui.cardShown()) co_return;
    }
    ui.setBusy(true);
    // Reading the catalogue creates it (and loads it) when no catalogue is open.
    std::shared_ptr<DomainsCatalogController> controller = c->read(domainsCatalogControllerProvider.notifier);
    const di::LiveContainer live(c);
    QString message;
    try {
        auto t = controller->request(type);
        const DomainRequestResult r = co_await std::move(t);
        message = DomainsL10n::requestResultMessage(r);
        // Runs for every reply, whereas the membership callback inside request() runs only when
        // the reply says requested, so the list also catches up after a refusal.
        if (live) domainsStartMyDomainsReload(c);
    } catch (const DomainsException& e) {
        message = DomainsL10n::error(e.code());
    } catch (...) {
        di::reportError(std::current_exception(), QStringLiteral("domain card action"));
        message = DomainsL10n::error(std::nullopt);
    }
    if (!ui.cardShown()) co_return;
    ui.setBusy(false);
    ui.say(message);
}

const di::StateNotifierProvider<DomainsCatalogController> domainsCatalogControllerProvider{
    "domainsCatalogControllerProvider", buildDomainsCatalogController, true};

const di::StateNotifierProvider<MyDomainsController> myDomainsControllerProvider{"myDomainsControllerProvider",
                                                                                       buildMyDomainsController, true};

const di::Provider<ArbitratorApplication> arbitratorApplicationProvider{
    "arbitratorApplicationProvider", [](di::Ref&) { return defaultArbitratorApplication(); }};
