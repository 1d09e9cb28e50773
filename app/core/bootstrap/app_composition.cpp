/*
 * Gathers what the feature modules contribute into one AppComposition, and separately their
 * screenshot scenes. composeModules lets each module in turn fill the shared tables, then
 * publishes those tables both as fields of the result and as provider overrides, so code that
 * holds the composition and code that reads the container see the same objects.
 */
#include "app/core/bootstrap/app_composition.h"

#include "app/core/network/network_providers.h"
#include "app/core/router/router_provider.h"
#include "app/core/router/screen_registry.h"
#include "app/core/session/sign_out_steps.h"

AppComposition composeModules(const AppConfig& config, const std::vector<const FeatureModule*>& modules) {
    AppComposition c;
    auto screens = std::make_shared<ScreenRegistry>();
    auto exits = std::make_shared<MoneyExitRoutes>();
    auto steps = std::make_shared<std::vector<SignOutStep>>();
    for (const FeatureModule* m : modules) {
        m->addOverrides(config, c.overrides);
        m->registerScreens(*screens);
        m->addMoneyExitRoutes(*exits);
        m->addSignOutSteps(*steps);
    }
    // The tables are handed out only after the last module has filled them; from here the
    // composition reaches the exits and the steps through pointers to const.
    c.screens = screens;
    c.moneyExits = exits;
    // The keyless-write check of every client reads the same table.
    installMoneyExitTable(exits);
    c.signOutSteps = steps;
    c.overrides.push_back(screenRegistryProvider.overrideWithValue(screens));
    c.overrides.push_back(moneyExitRoutesProvider.overrideWithValue(c.moneyExits));
    c.overrides.push_back(signOutStepsProvider.overrideWithValue(c.signOutSteps));
    return c;
}

std::vector<ScreenScene> moduleScenes(const std::vector<const FeatureModule*>& modules) {
    std::vector<ScreenScene> scenes;
    for (const FeatureModule* m : modules) m->addScenes(scenes);
    return scenes;
}
