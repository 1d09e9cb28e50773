#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/core/observability/client_error_reporter.h"
#include "app/core/router/router_provider.h"
#include "app/core/session/sign_in_status.h"

namespace {

TEST(AuthRefresh, OnlyStatusChangesRefresh) {
    AuthRefreshNotifier n;
    QSignalSpy spy(&n, &AuthRefreshNotifier::changed);
    const AuthStatus a = AuthStatus::restoring;
    n.onStatus(nullptr, a);
    EXPECT_EQ(spy.count(), 1);
    n.onStatus(&a, a);
    EXPECT_EQ(spy.count(), 1);
    const AuthStatus c = AuthStatus::unauthenticated;
    n.onStatus(&a, c);
    EXPECT_EQ(spy.count(), 2);
}

TEST(GoRouterProvider, FollowsTheSignInStateAndTheWindow) {
    AuthStatus status = AuthStatus::restoring;
    di::ProviderContainer c({
        appWindowProvider.overrideWithValue(AppWindow(AppWindow::chat)),
        signInStatusProvider.overrideWith([&status](di::Ref&) { return status; }),
    });
    c.read(signInStatusProvider);
    auto router = c.read(goRouterProvider);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/splash"));
    router->go(QStringLiteral("/home"));
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/splash"));

    status = AuthStatus::authenticated;
    c.invalidate(signInStatusProvider);
    c.read(signInStatusProvider);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/chat"));  // the chat window's home
    // Error reports name the screen the router shows.
    router->go(QStringLiteral("/trades/t1?x=1"));
    EXPECT_EQ(ClientErrorReporter::currentScreen(), ClientErrorReporter::screenKey(QStringLiteral("/trades/t1")));
    // The development configuration has every route group but calls.
    EXPECT_TRUE(router->table().match(QStringLiteral("/custody")));
}

TEST(MakeAppRouter, PlatformStartRouteReplacesTheSplash) {
    RouterSetup setup;
    setup.status = [] { return AuthStatus::authenticated; };
    setup.platformStartRoute = QStringLiteral("/wallet");
    EXPECT_EQ(makeAppRouter(setup)->currentLocation(), QStringLiteral("/wallet"));
    setup.platformStartRoute = QStringLiteral("/");
    EXPECT_EQ(makeAppRouter(setup)->currentLocation(), QStringLiteral("/home"));  // "/splash", then home
}

}  // namespace
