#pragma once

#include <memory>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/network/network_providers.h"
#include "app/features/identity/data/esim_number_repository.h"
#include "app/features/identity/data/sim_line_repository.h"
#include "app/features/identity/presentation/controllers/esim_number_selection_controller.h"
#include "app/features/identity/presentation/controllers/sim_line_purchase_controller.h"
#include "app/features/wallet/presentation/controllers/wallet_state.h"

// The lines and numbers talk to the backend only in "staging"; every other environment,
// "prod" included, answers from the samples.
inline const di::Provider<std::shared_ptr<SimLineRepository>> simLineRepositoryProvider{
    "simLineRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<SimLineRepository> {
        if (ref.watch(appConfigProvider).env() == AppEnv::staging) return std::make_shared<HttpSimLineRepository>(ref.watch(dioProvider));
        return std::make_shared<MockSimLineRepository>();
    }};

inline const di::Provider<std::shared_ptr<EsimNumberRepository>> esimNumberRepositoryProvider{
    "esimNumberRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<EsimNumberRepository> {
        if (ref.watch(appConfigProvider).env() == AppEnv::staging) return std::make_shared<HttpEsimNumberRepository>(ref.watch(dioProvider));
        return std::make_shared<MockEsimNumberRepository>();
    }};

// What a bought line changes: the wallet balance, then the activation state with its line counts.
inline const di::Provider<std::function<void()>> simLinePurchasedRefreshProvider{
    "simLinePurchasedRefreshProvider", [](di::Ref& ref) -> std::function<void()> {
        di::ProviderContainer* c = &ref.container();
        return [c] { c->invalidate(walletControllerProvider); };
    }};

inline const di::StateNotifierProvider<SimLinePurchaseController> simLinePurchaseControllerProvider{
    "simLinePurchaseControllerProvider",
    [](di::Ref& ref) {
        auto c = std::make_shared<SimLinePurchaseController>(ref.watch(simLineRepositoryProvider),
                                                             ref.watch(simLinePurchasedRefreshProvider));
        auto task = c->loadQuote();
        Q_UNUSED(task);
        return c;
    },
    true};

inline const di::StateNotifierProvider<EsimNumberSelectionController> esimNumberSelectionControllerProvider{
    "esimNumberSelectionControllerProvider",
    [](di::Ref& ref) {
        auto c = std::make_shared<EsimNumberSelectionController>(ref.watch(esimNumberRepositoryProvider),
                                                                 ref.watch(simLineRepositoryProvider));
        auto task = c->load();
        Q_UNUSED(task);
        return c;
    },
    true};
