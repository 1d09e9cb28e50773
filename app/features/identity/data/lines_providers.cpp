/*
 * Builds the line and number repositories and the two controllers that use them. Each repository
 * is chosen by the app environment, and each controller watches the repositories it needs, so it
 * is rebuilt when one of them is replaced. A controller is given its money intents first and
 * starts loading before the provider returns it.
 */
#include "app/core/money/money_intents.h"
#include "app/features/identity/data/lines_providers.h"

#include "app/core/di/live_container.h"
#include "app/features/activation/data/activation_repository.h"

const di::Provider<std::shared_ptr<SimLineRepository>> simLineRepositoryProvider{
    "simLineRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<SimLineRepository> {
        // The configuration is watched, so a change of environment swaps the repository and,
        // through it, the controllers built on it.
        if (ref.watch(appConfigProvider).env() == AppEnv::staging) return std::make_shared<HttpSimLineRepository>(ref.watch(dioProvider));
        return std::make_shared<MockSimLineRepository>();
    }};

const di::Provider<std::shared_ptr<EsimNumberRepository>> esimNumberRepositoryProvider{
    "esimNumberRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<EsimNumberRepository> {
        if (ref.watch(appConfigProvider).env() == AppEnv::staging) return std::make_shared<HttpEsimNumberRepository>(ref.watch(dioProvider));
        return std::make_shared<MockEsimNumberRepository>();
    }};

const di::Provider<std::function<void()>> simLinePurchasedRefreshProvider{
    "simLinePurchasedRefreshProvider", [](di::Ref& ref) -> std::function<void()> {
        // The balance paid from, then the activation state whose line counts the purchase changed.
        const di::LiveContainer live(ref.container());
        // The container handle is captured by value because the callback is run later, after this
        // `ref` has done its work.
        return [live] { live.invalidate(walletControllerProvider, activationStateControllerProvider); };
    }};

const di::StateNotifierProvider<SimLinePurchaseController> simLinePurchaseControllerProvider{
    "simLinePurchaseControllerProvider",
    [](di::Ref& ref) {
        auto c = std::make_shared<SimLinePurchaseController>(ref.watch(simLineRepositoryProvider),
                                                             ref.watch(simLinePurchasedRefreshProvider));
        // Read rather than watched: a change in the intents must not rebuild the controller and
        // discard a purchase in progress.
        c->useIntents(ref.read(moneyIntentsProvider));
        // A QCoro task starts running when called, and dropping the handle does not cancel it, so
        // the quote loads on while the provider returns.
        auto task = c->loadQuote();
        Q_UNUSED(task);
        return c;
    },
    true};

const di::StateNotifierProvider<EsimNumberSelectionController> esimNumberSelectionControllerProvider{
    "esimNumberSelectionControllerProvider",
    [](di::Ref& ref) {
        // Needs both repositories: replacing either one builds a new controller, which starts its
        // load afresh.
        auto c = std::make_shared<EsimNumberSelectionController>(ref.watch(esimNumberRepositoryProvider),
                                                                 ref.watch(simLineRepositoryProvider));
        // Set before `load()`, which begins at once, so the controller has its intents from the
        // first step.
        c->useIntents(ref.read(moneyIntentsProvider));
        auto task = c->load();
        Q_UNUSED(task);
        return c;
    },
    true};
