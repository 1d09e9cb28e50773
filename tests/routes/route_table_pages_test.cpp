// Every route of the table, opened in turn in the signed-in "dev" window by the router itself (a
// table of the routes, not a journey: no person reaches every route so): each shows its own
// built page or the edition's stand-in, never the name of a screen class.
#include <gtest/gtest.h>

#include "app/core/router/router_provider.h"
#include "app/core/router/route_table.h"
#include "app/core/router/screen_registry.h"
#include "e2e/journey_support.h"

namespace {

class RouteTablePages : public journey::RootJourney {};

// A location for a route pattern: each parameter gets a plain value.
QString routeTableLocation(const AppRoute& route) {
    QStringList parts = route.path.split(QLatin1Char('/'));
    for (QString& part : parts)
        if (part.startsWith(QLatin1Char(':'))) part = QStringLiteral("x1");
    return parts.join(QLatin1Char('/'));
}

TEST_F(RouteTablePages, EveryRouteShowsItsPageOrTheStandInNeverAClassName) {
    start(AppWindow::main);
    ASSERT_TRUE(signInByHand());
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    auto registry = app->container().read(screenRegistryProvider);
    QStringList pageNames;
    for (const AppRoute& route : app->router()->table().routes()) pageNames << route.page;
    const QString standIn = notInThisEditionText();
    QStringList standIns;
    for (const AppRoute& route : app->router()->table().routes()) {
        const QString location = routeTableLocation(route);
        SCOPED_TRACE(location.toStdString() + " " + route.page.toStdString());
        // A sheet a page opened by itself (the reels' interests) goes with that page.
        for (int i = 0; i < 5 && ModalOverlay::topmostOver(app.get()); ++i) ModalOverlay::topmostOver(app.get())->close(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app->router()->go(QStringLiteral("/home"));
        ASSERT_TRUE(reaches(QStringLiteral("/home")));
        app->router()->push(location);
        // The page as its route gave it (a redirect leads elsewhere: the sign-in pages, a gate).
        test_support::spinUntil([] { return false; }, 60);
        const std::optional<RouteMatch> shown = app->router()->table().match(app->router()->currentPath());
        ASSERT_TRUE(shown.has_value()) << app->router()->currentPath().toStdString();
        const QStringList texts = hands.shownTexts();
        for (const QString& text : texts)
            for (const QString& page : pageNames)
                EXPECT_FALSE(text.contains(page)) << "shows \"" << text.toStdString() << "\"";
        if (!registry->hasScreen(shown->route->page)) {
            standIns << shown->route->page;
            EXPECT_TRUE(hands.sees(standIn, 3000)) << texts.join(QStringLiteral(" | ")).toStdString();
            // Its back arrow leads back to where it was opened from.
            if (backByArrow()) { EXPECT_TRUE(reaches(QStringLiteral("/home"))); }
        }
    }
    // The pages of this edition's missing features are among them, the one a notification opens too.
    EXPECT_TRUE(standIns.contains(QStringLiteral("TempIdsScreen"))) << standIns.join(QStringLiteral(" ")).toStdString();
    EXPECT_TRUE(standIns.contains(QStringLiteral("BlockedUsersScreen"))) << standIns.join(QStringLiteral(" ")).toStdString();
}

}  // namespace
