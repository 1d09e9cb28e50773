#pragma once

#include <vector>

#include "app/core/bootstrap/feature_module.h"

class ScreenRegistry;

// The deal screens around the deal page: creating, finding and joining deals, the deal
// settings, the payout account, the seal and the dispute file.
void registerDealFlowScreens(ScreenRegistry& registry);
void addDealFlowScenes(std::vector<ScreenScene>& scenes);
