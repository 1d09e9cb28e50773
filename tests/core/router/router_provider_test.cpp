/*
 * Drives the router through changes of the sign-in status and checks where it ends up. The status
 * is a local variable read by a provider override; a test changes it, invalidates the provider and
 * reads it again, and the router is then expected to have moved. The remaining tests cover the
 * notifier that reports status changes and the choice of the first location.
 */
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
    // A null previous status means there was none before, and this first one counts as a change.
    // After it, a signal needs two different values, so restoring to restoring stays silent.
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
    // While the session is being restored, going elsewhere is held at the splash.
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/splash"));

    status = AuthStatus::authenticated;
    c.invalidate(signInStatusProvider);
    c.read(signInStatusProvider);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/chat"));  // the chat window's home
    // Error reports name the screen the router shows.
    router->go(QStringLiteral("/trades/t1?x=1"));
    // The query is left out of the reported screen: "/trades/t1?x=1" gives the same key as
    // "/trades/t1".
    EXPECT_EQ(ClientErrorReporter::currentScreen(), ClientErrorReporter::screenKey(QStringLiteral("/trades/t1")));
    // The development configuration has every route group but calls.
    EXPECT_TRUE(router->table().match(QStringLiteral("/custody")));
}

// After a sign-in: the page open at the sign-out is not followed (the home alone), a link
// opened while signed out is, above the window's home so it has a way back.
TEST(GoRouterProvider, ASignInLandsOnTheHomeOrAboveIt) {
    struct Case {
        AppWindow::Value window;
        const char* openAtSignOut;    // pushed above the home before the sign-out; "" for none
        const char* linkWhileSignedOut;  // "" for none
        QStringList after;
    };
    // The expected stack runs from bottom to top. "/profile" comes back only when it was also
    // opened as a link, not for having been open at the sign-out. The handoff link is turned into
    // "/wallet", "/trades/t1" is not resumed in this setup, and "/chat" in the chat window is the
    // home itself, so it isn't stacked twice.
    const Case cases[] = {
        {AppWindow::main, "/profile", "", {"/home"}},
        {AppWindow::main, "/reels/R1", "", {"/home"}},
        {AppWindow::chat, "/chat/c9", "", {"/chat"}},
        {AppWindow::main, "/profile", "/profile", {"/home", "/profile"}},
        {AppWindow::main, "", "corvelpay://handoff/wallet", {"/home", "/wallet"}},
        {AppWindow::main, "", "/trades/t1", {"/home"}},
        {AppWindow::chat, "", "/reels/R1", {"/chat", "/reels/R1"}},
        {AppWindow::chat, "", "/chat", {"/chat"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.openAtSignOut) + " | " + k.linkWhileSignedOut);
        AuthStatus status = AuthStatus::authenticated;
        di::ProviderContainer c({
            appWindowProvider.overrideWithValue(AppWindow(k.window)),
            signInStatusProvider.overrideWith([&status](di::Ref&) { return status; }),
        });
        c.read(signInStatusProvider);
        auto router = c.read(goRouterProvider);
        // Changing the variable is not enough: the invalidation drops the cached status and the
        // read runs the override again.
        const auto turn = [&](AuthStatus s) {
            status = s;
            c.invalidate(signInStatusProvider);
            c.read(signInStatusProvider);
        };
        // Going home first and pushing afterwards gives a stack of two, so the check for size 1
        // below shows that the sign-out removed the page as well.
        router->go(windowHome(AppWindow(k.window)));
        if (*k.openAtSignOut) router->push(QString::fromLatin1(k.openAtSignOut));
        turn(AuthStatus::unauthenticated);
        ASSERT_EQ(router->stack().size(), 1u);
        EXPECT_EQ(router->currentLocation(), QStringLiteral("/auth-entry"));
        if (*k.linkWhileSignedOut) router->go(QString::fromLatin1(k.linkWhileSignedOut));
        // The link doesn't open yet; it has to be remembered, and must survive the one-time-code
        // step below before it is followed.
        EXPECT_EQ(router->currentLocation(), QStringLiteral("/auth-entry"));
        turn(AuthStatus::otpRequired);
        turn(AuthStatus::authenticated);
        QStringList stack;
        for (const RouterEntry& e : router->stack()) {
            // An entry can carry an error while still showing the right location, so both are
            // checked.
            EXPECT_EQ(e.error, RouterEntry::Error::none);
            stack << e.state.location;
        }
        EXPECT_EQ(stack, k.after) << stack.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(MakeAppRouter, PlatformStartRouteReplacesTheSplash) {
    // The status is fixed at authenticated, so the start route alone decides the result: "/wallet"
    // is opened directly, while "/" counts as no particular start.
    RouterSetup setup;
    setup.status = [] { return AuthStatus::authenticated; };
    setup.platformStartRoute = QStringLiteral("/wallet");
    EXPECT_EQ(makeAppRouter(setup)->currentLocation(), QStringLiteral("/wallet"));
    setup.platformStartRoute = QStringLiteral("/");
    EXPECT_EQ(makeAppRouter(setup)->currentLocation(), QStringLiteral("/home"));  // "/splash", then home
}

}  // namespace
