/*
 * Drives the router through go, push, pop and refresh, then puts a router view on top of it to see
 * which widget each stack entry shows. Most router tests pass an empty redirect so that only the
 * stack rules are at work, while the sign-in test wires in the real redirect through a small
 * fixture. The view tests fill a screen registry first, then build the router and last the view,
 * which reads from both. Locations are resolved against one shared route table.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>

#include <QCoro/QCoroSignal>

#include "tests/support/run_task.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_redirect.h"
#include "app/core/router/app_router.h"
#include "app/core/router/page_left_watcher.h"
#include "app/core/router/router_view.h"
#include "app/core/router/screen_registry.h"
#include "app/core/widgets/app_text.h"

namespace {

// Built on the first call and then shared by the tests that use it. It is const, so no test can
// change the routes another one sees.
std::shared_ptr<const RouteTable> table() {
    static auto t = std::make_shared<const RouteTable>(appRouteList(RouteGroups{}));
    return t;
}

// A router joined to the real redirect, with a sign-in status the test can change. The lambdas
// hold this, so the fixture must stay where it was built: a moved copy would still read the old
// object's status and redirect.
struct SignedRouter {
    AuthStatus status = AuthStatus::restoring;
    std::unique_ptr<AppRedirect> redirect;
    std::unique_ptr<AppRouter> router;
    explicit SignedRouter(AppWindow window = AppWindow::chat) {
        AppRedirect::Inputs in;
        in.window = window;
        // Read afresh on each redirect run, so a new status has an effect only once the router
        // asks again, through a navigation or refresh().
        in.status = [this] { return status; };
        in.canShowChatClubs = [] { return true; };
        in.table = table();
        redirect = std::make_unique<AppRedirect>(in);
        // The redirect has to exist before this line, because the router resolves its first
        // location while it is being built. Being declared after the redirect, the router is also
        // destroyed before it.
        router = std::make_unique<AppRouter>(
            table(), [this](const QUrl& u) { return (*redirect)(u); }, QStringLiteral("/splash"));
    }
};

// push grows the stack from one entry to three, pop uncovers the wallet again, and go drops all
// that was there and leaves its own page as the single entry.
TEST(AppRouter, GoReplacesPushAddsPopRemoves) {
    AppRouter r(table(), {}, QStringLiteral("/home"));
    r.push(QStringLiteral("/wallet"));
    r.push(QStringLiteral("/trades/t1"), QStringLiteral("extra"));
    ASSERT_EQ(r.stack().size(), 3u);
    EXPECT_EQ(r.current().route->name, QStringLiteral("trade-detail"));
    EXPECT_EQ(r.current().state.pathParameter(QStringLiteral("tradeId")), QStringLiteral("t1"));
    r.pop();
    EXPECT_EQ(r.currentLocation(), QStringLiteral("/wallet"));
    r.go(QStringLiteral("/chat"));
    EXPECT_EQ(r.stack().size(), 1u);
    EXPECT_FALSE(r.canPop());
    r.pop();  // nothing below: stays
    EXPECT_EQ(r.currentLocation(), QStringLiteral("/chat"));
}

// A waiter of "the page was left" hears it once, however many changes follow before the event
// loop turns (a second call queued behind the first crashed into the ended waiter).
TEST(AppRouter, PageLeftFiresOnceForItsWaiter) {
    AppRouter r(table(), {}, QStringLiteral("/home"));
    r.push(QStringLiteral("/wallet"));
    // The watcher is tied to the id of the wallet entry on top, not to its location, so it can
    // tell this page from a later one at the same path.
    auto* watcher = new PageLeftWatcher(&r, r.current().id);
    QSignalSpy spy(watcher, &PageLeftWatcher::left);
    auto waiter = [](PageLeftWatcher* w) -> QCoro::Task<void> {
        co_await qCoro(w, &PageLeftWatcher::left);
        w->deleteLater();
    };
    auto waited = test_support::startTask(waiter(watcher));
    // This pop is what takes the watched page away. The push and go after it run before the event
    // loop turns, and must not add a second signal.
    r.pop();
    r.push(QStringLiteral("/chat"));
    r.go(QStringLiteral("/trades/t1"));
    EXPECT_EQ(spy.count(), 1);
    // The waiter ends only when events are handled, so the test spins until its task reports done.
    EXPECT_TRUE(test_support::spinUntil([&] { return waited->done; }));
    QCoreApplication::processEvents();
    // One more change after the waiter has ended and asked for the watcher's deletion: it must
    // find nobody to call.
    r.push(QStringLiteral("/wallet"));
}

// The space in "c 1" is encoded as %20 in the location and decoded again in the path parameter, so
// a page reads the value the caller gave.
TEST(AppRouter, NamedNavigationBuildsTheLocation) {
    AppRouter r(table(), {}, QStringLiteral("/home"));
    EXPECT_TRUE(r.pushNamed(QStringLiteral("chat-thread"), {{"conversationId", "c 1"}}));
    EXPECT_EQ(r.currentLocation(), QStringLiteral("/chat/c%201"));
    EXPECT_EQ(r.current().state.pathParameter(QStringLiteral("conversationId")), QStringLiteral("c 1"));
    EXPECT_FALSE(r.goNamed(QStringLiteral("chat-thread")));  // parameter missing: no navigation
    // Still home and the thread: the refused goNamed would have cut the stack to one entry had it
    // gone ahead.
    EXPECT_EQ(r.stack().size(), 2u);
}

// The made-up redirect counts up from /tasks/0. With length 5 it answers five times, reaches
// /tasks/5 and then returns nothing, which is allowed; with length 6 the sixth answer is one too
// many and the entry carries the error.
TEST(AppRouter, RedirectLimitAllowsFiveRedirectsInARow) {
    auto chain = [](int length) {
        return [length](const QUrl& u) -> std::optional<QString> {
            // "/tasks/" is 7 characters long, so mid(7) leaves just the number.
            const int step = u.path().mid(7).toInt();  // "/tasks/<n>"
            if (step >= length) return std::nullopt;
            return QStringLiteral("/tasks/") + QString::number(step + 1);
        };
    };
    AppRouter five(table(), chain(5), QStringLiteral("/tasks/0"));
    EXPECT_EQ(five.current().error, RouterEntry::Error::none);
    EXPECT_EQ(five.currentLocation(), QStringLiteral("/tasks/5"));
    AppRouter six(table(), chain(6), QStringLiteral("/tasks/0"));
    EXPECT_EQ(six.current().error, RouterEntry::Error::tooManyRedirects);
}

TEST(AppRouter, UnknownLocationsAndOutsideLinksMatchNothing) {
    AppRouter r(table(), {}, QStringLiteral("/nowhere"));
    EXPECT_EQ(r.current().error, RouterEntry::Error::notFound);
    // A full web address is not cut down to its path: /wallet is a known route, yet this matches
    // nothing, since no redirect is set here to translate outside links.
    r.go(QStringLiteral("https://corvelpay.com/wallet"));
    EXPECT_EQ(r.current().error, RouterEntry::Error::notFound);
}

TEST(AppRouter, RefreshReRunsTheRedirectWhenSignInChanges) {
    SignedRouter s;
    EXPECT_EQ(s.router->currentLocation(), QStringLiteral("/splash"));
    s.router->go(QStringLiteral("/chat/c7"));  // while restoring
    EXPECT_EQ(s.router->currentLocation(), QStringLiteral("/splash"));
    // Attached after the first navigations, so it counts only what refresh() causes.
    QSignalSpy changed(s.router.get(), &AppRouter::changed);
    s.status = AuthStatus::authenticated;
    s.router->refresh();
    // The chat location was asked for while the status was still restoring and the splash page
    // took its place. It is not lost: the refresh after sign-in leads to it.
    EXPECT_EQ(s.router->currentLocation(), QStringLiteral("/chat/c7"));
    EXPECT_EQ(changed.count(), 1);
    s.router->refresh();  // nothing changed: no new page
    EXPECT_EQ(changed.count(), 1);
}

TEST(AppRouter, ListenerHearsEveryChangeAndItsErrorsAreSwallowed) {
    AppRouter r(table(), {}, QStringLiteral("/home"));
    QStringList heard;
    // The listener gets the path without its query, so ?x=1 is not heard, and a pop reports the
    // page it uncovers. The starting location is missing from the list because the listener is set
    // after the router is built.
    r.setLocationListener([&](const QString& path) {
        heard << path;
        // Thrown after the path is noted, so the three entries expected below show that navigation
        // and later reports go on despite it.
        throw std::runtime_error("reporter down");
    });
    r.go(QStringLiteral("/trades/t1?x=1"));
    r.push(QStringLiteral("/wallet"));
    r.pop();
    EXPECT_EQ(heard, (QStringList{"/trades/t1", "/wallet", "/trades/t1"}));
}

TEST(RouterView, ShowsRegisteredScreensPlaceholdersAndKeepsPagesBelow) {
    auto screens = std::make_shared<ScreenRegistry>();
    screens->setScreen(QStringLiteral("WalletHomeScreen"), [](const PageRequest&) {
        auto* w = new QLabel(QStringLiteral("wallet"));
        w->setObjectName(QStringLiteral("walletHome"));
        return w;
    });
    // The screen and its wrapper are registered under separate names and nothing here joins them;
    // the wallet route does. The wrapper receives the finished screen and returns the widget to
    // show, so the gate becomes the current page and the label its child.
    screens->setWrapper(QStringLiteral("WalletLockGate"), [](QWidget* child, const PageRequest&) {
        auto* gate = new QWidget;
        gate->setObjectName(QStringLiteral("walletLockGate"));
        child->setParent(gate);
        return gate;
    });
    AppRouter r(table(), {}, QStringLiteral("/wallet"));
    RouterView view(&r, screens);
    QWidget* wallet = view.currentPage();
    EXPECT_EQ(wallet->objectName(), QStringLiteral("walletLockGate"));
    EXPECT_TRUE(wallet->findChild<QWidget*>(QStringLiteral("walletHome")));

    r.push(QStringLiteral("/trades/t1"));
    EXPECT_EQ(view.currentPage()->objectName(), QStringLiteral("placeholder_TradeDetailScreen"));
    r.pop();
    EXPECT_EQ(view.currentPage(), wallet);  // the same page, not a new one
    // The popped trade page is gone from the view, and only the wallet is left.
    EXPECT_EQ(view.count(), 1);
}

// A page nobody built opens the installed stand-in; without one the plain page, which says the
// feature is not in this edition and never shows the page's class name or its arguments.
TEST(RouterView, APageNobodyBuiltOpensTheStandInNeverItsClassName) {
    auto screens = std::make_shared<ScreenRegistry>();
    AppRouter r(table(), {}, QStringLiteral("/trades/t1"));
    {
        RouterView view(&r, screens);
        QWidget* page = view.currentPage();
        EXPECT_EQ(page->objectName(), QStringLiteral("placeholder_TradeDetailScreen"));
        QStringList shown;
        // Labels and AppText widgets are searched separately, so the text checks cover both kinds.
        for (QLabel* l : page->findChildren<QLabel*>()) shown << l->text();
        for (AppText* t : page->findChildren<AppText*>()) shown << t->text();
        EXPECT_TRUE(shown.contains(tr2(QStringLiteral("هذه الميزة ليست جزءًا من هذا الإصدار"),
                                       QStringLiteral("This feature is not part of this edition"))))
            << shown.join(QStringLiteral(" | ")).toStdString();
        for (const QString& text : shown) {
            EXPECT_FALSE(text.contains(QStringLiteral("TradeDetailScreen"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("t1"))) << text.toStdString();
        }
    }
    screens->setStandIn([](const PageRequest& request) {
        auto* w = new QLabel(QStringLiteral("stand-in"));
        w->setObjectName(QStringLiteral("standIn_") + request.page);
        return w;
    });
    RouterView view(&r, screens);
    EXPECT_EQ(view.currentPage()->objectName(), QStringLiteral("standIn_TradeDetailScreen"));
    EXPECT_FALSE(screens->hasScreen(QStringLiteral("TradeDetailScreen")));  // a stand-in is no built screen
}

// A page that has no route goes on top of the stack as a pushed location does, keeps the
// location beneath it (the route table gains nothing), stays through a refresh, and back
// takes it away to the page below as it was left.
TEST(RouterView, APagePushedWithoutARouteShowsAndGoesBack) {
    auto screens = std::make_shared<ScreenRegistry>();
    // A redirect that never redirects, so the refresh below has one to run and the pushed page
    // must outlast it.
    AppRouter r(table(), [](const QUrl&) { return std::optional<QString>(); }, QStringLiteral("/chat/settings"));
    const size_t routes = r.table().routes().size();
    RouterView view(&r, screens);
    QWidget* below = view.currentPage();
    int built = 0;
    // The builder runs once, when the view shows the page. A refresh must not run it again, or the
    // page would lose its state.
    r.pushPage([&built] {
        ++built;
        auto* w = new QLabel(QStringLiteral("store"));
        w->setObjectName(QStringLiteral("pushedStore"));
        return w;
    });
    ASSERT_EQ(r.stack().size(), 2u);
    EXPECT_TRUE(r.canPop());
    EXPECT_EQ(view.currentPage()->objectName(), QStringLiteral("pushedStore"));
    EXPECT_EQ(r.currentLocation(), QStringLiteral("/chat/settings"));
    // With no route on the entry, code that reads the current route must allow for null here.
    EXPECT_EQ(r.current().route, nullptr);
    EXPECT_EQ(r.table().routes().size(), routes);
    r.refresh();
    EXPECT_EQ(r.stack().size(), 2u);
    EXPECT_EQ(built, 1);
    r.pop();
    EXPECT_EQ(view.currentPage(), below);
    EXPECT_EQ(r.stack().size(), 1u);
    r.pushPage({});  // nothing to build: nothing pushed
    EXPECT_EQ(r.stack().size(), 1u);
}

}  // namespace
