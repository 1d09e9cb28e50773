#pragma once

#include <memory>
#include <vector>

#include "app/core/bootstrap/feature_module.h"
#include "app/core/config/app_config.h"
#include "app/core/network/money_exit_routes.h"

class ScreenRegistry;

// What the feature modules add up to, gathered once at start-up.
struct AppComposition {
    std::vector<di::Override> overrides;  // the modules' own, then the gathered tables below
    std::shared_ptr<ScreenRegistry> screens;
    std::shared_ptr<const MoneyExitRoutes> moneyExits;
    std::shared_ptr<const std::vector<SignOutStep>> signOutSteps;
};

// Asks each module in order. A page registered twice keeps the later module's screen.
AppComposition composeModules(const AppConfig& config, const std::vector<const FeatureModule*>& modules);

// Every module's screenshot scenes, in module order.
std::vector<ScreenScene> moduleScenes(const std::vector<const FeatureModule*>& modules);
