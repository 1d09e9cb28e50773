/*
 * Builds a router and a provider container with the arbitration overrides, opens the application
 * form through its provider, and checks that the awaited result equals the flag left in the shared
 * answer. The fixture owns router and container; the test finds the form's answer in the router's
 * current state, sets it, pops the page, and only then runs the pending task to its end.
 */
#include <gtest/gtest.h>

#include "app/core/bootstrap/feature_module.h"
#include "app/core/config/app_config.h"
#include "app/core/router/app_router.h"
#include "app/core/router/route_table.h"
#include "app/core/router/router_provider.h"
#include "app/features/arbitration/arbitration_module.h"
#include "app/features/arbitration/presentation/arbitrator_application_screen.h"
#include "app/features/workspaces/presentation/controllers/domains_controllers.h"
#include "arbitration_test_support.h"
#include "support/run_task.h"

using namespace arbitration;

namespace {

struct ArbModuleWorld {
    std::shared_ptr<AppRouter> router = std::make_shared<AppRouter>(std::make_shared<RouteTable>(appRouteList(RouteGroups{})),
                                                                    [](const QUrl&) { return std::optional<QString>(); },
                                                                    QStringLiteral("/home"));
    std::unique_ptr<di::ProviderContainer> c;
    ArbModuleWorld() {
        std::vector<di::Override> o;
        arbitrationModule().addOverrides(AppConfig(QStringLiteral("https://api.invalid"), AppEnv::staging, false, false, false), o);
        o.push_back(goRouterProvider.overrideWithValue(router));
        o.push_back(protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()));
        // The overrides are moved into the container, so each one has to be pushed before this
        // line.
        c = std::make_unique<di::ProviderContainer>(std::move(o));
        c->read(goRouterProvider);  // the shell reads it first in the application
    }
    // The answer the pushed form page was handed.
    std::shared_ptr<ArbitratorApplicationAnswer> pushedAnswer() const {
        // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a
        // page without this exact shared_ptr type yields a null answer.
        const auto* a = std::any_cast<std::shared_ptr<ArbitratorApplicationAnswer>>(&router->current().state.extra);
        return a ? *a : nullptr;
    }
};

}  // namespace

TEST(ArbModule, TheCatalogueGoesOnOnlyWhenTheFormWasReceived) {
    for (const bool sent : {true, false}) {
        ArbModuleWorld w;
        const ArbitratorApplication& open = w.c->read(arbitratorApplicationProvider);
        ASSERT_TRUE(open);
        auto detour = open(*w.c);
        ASSERT_EQ(w.router->currentPath(), QStringLiteral("/workspaces/arbitrator/apply"));
        auto answer = w.pushedAnswer();
        ASSERT_TRUE(answer);
        // Must be set before the pop, which lets the waiting task finish.
        answer->sent = sent;
        w.router->pop();
        EXPECT_EQ(test_support::runTask(std::move(detour)), sent);
    }
}
