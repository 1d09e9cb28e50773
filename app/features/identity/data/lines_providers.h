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
extern const di::Provider<std::shared_ptr<SimLineRepository>> simLineRepositoryProvider;

extern const di::Provider<std::shared_ptr<EsimNumberRepository>> esimNumberRepositoryProvider;

// What a bought line changes: the wallet balance, then the activation state with its line counts.
extern const di::Provider<std::function<void()>> simLinePurchasedRefreshProvider;

extern const di::StateNotifierProvider<SimLinePurchaseController> simLinePurchaseControllerProvider;

extern const di::StateNotifierProvider<EsimNumberSelectionController> esimNumberSelectionControllerProvider;
