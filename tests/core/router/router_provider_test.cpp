#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/core/observability/client_error_reporter.h"
#include "app/core/router/router_provider.h"
#include "app/features/auth/domain/user_context.h"

namespace {

TEST(AuthRefresh, OnlyStatusChangesRefresh) {
    AuthRefreshNotifier n;
    QSignalSpy spy(&n, &AuthRefreshNotifier::changed);
    AuthState a = AuthState::initial();
    n.onAuthState(nullptr, a);
    EXPECT_EQ(spy.count(), 1);
    AuthState b = a;
    b.errorKey = QStringLiteral("network_error");
    b.isSubmitting = true;
    n.onAuthState(&a, b);
    EXPECT_EQ(spy.count(), 1);
    AuthState c = b;
    c.status = AuthStatus::unauthenticated;
    n.onAuthState(&b, c);
    EXPECT_EQ(spy.count(), 2);
}

TEST(GoRouterProvider, FollowsTheSignInStateAndTheWindow) {
    AuthStatus status = AuthStatus::restoring;
    di::ProviderContainer c({
        appWindowProvider.overrideWithValue(AppWindow(AppWindow::chat)),
        currentAuthStateProvider.overrideWith([&status](di::Ref&) {
            AuthState s;
            s.status = status;
            return s;
        }),
    });
    c.read(currentAuthStateProvider);
    auto router = c.read(goRouterProvider);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/splash"));
    router->go(QStringLiteral("/home"));
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/splash"));

    status = AuthStatus::authenticated;
    c.invalidate(currentAuthStateProvider);
    c.read(currentAuthStateProvider);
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
