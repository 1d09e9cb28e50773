/*
 * Checks which route a location reaches and what the page behind that route is asked to show.
 * Matching tests query a table directly, while page tests go through requestFor, which puts the
 * location into a short-lived router and turns its current entry into a PageRequest. Apart from
 * the configuration test, which builds its own tables, the tests share one table built on first
 * use.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "app/core/config/app_config.h"
#include "app/core/router/app_router.h"
#include "app/core/router/route_table.h"

namespace {

const RouteTable& fullTable() {
    static const RouteTable t(appRouteList(RouteGroups{}));
    return t;
}

// The page request of a location in the full table (route "" when nothing matches).
PageRequest requestFor(const QString& location, std::any extra = {}, const RouteTable& table = fullTable()) {
    // The deleter does nothing because the router borrows the table here, so the table must
    // outlive this call. The entry is a reference into the router, which is why the request is
    // built before the router goes out of scope.
    AppRouter router(std::shared_ptr<const RouteTable>(&table, [](const RouteTable*) {}), {}, location);
    const RouterEntry& e = router.current();
    if (!e.route) return {};
    RouterState s = e.state;
    // The router was started from a location alone, so the extra is added to a copy of the state
    // just before the page request is made.
    s.extra = std::move(extra);
    return e.route->request(s, table);
}

TEST(RouteTable, EveryRouteRegisteredInOrderWithUniqueNames) {
    const auto& routes = fullTable().routes();
    ASSERT_EQ(routes.size(), 165u);
    QSet<QString> names;
    QStringList unnamed;
    for (size_t i = 0; i < routes.size(); ++i) {
        // Route numbers start at 1 and have no gaps: index 0 holds number 1 and index 164 holds
        // number 165.
        EXPECT_EQ(routes[i].number, int(i) + 1);
        if (routes[i].name.isEmpty()) unnamed << routes[i].path;
        else EXPECT_FALSE(names.contains(routes[i].name)) << routes[i].name.toStdString();
        // Empty names land in the set too, but the branch above tests for them first, so several
        // unnamed routes don't count as duplicates.
        names.insert(routes[i].name);
    }
    EXPECT_EQ(unnamed, (QStringList{"/trades/partners", "/zenvar/live/:id", "/workspaces/merchant/questions",
                                    "/offer/:templateId", "/workspaces/ccash/shifts/:shiftId"}));
}

TEST(RouteTable, ConditionalGroupsFollowTheConfiguration) {
    const RouteTable prod(appRouteList(routeGroupsFor(AppConfig("https://api.example", AppEnv::prod, false, false, false))));
    // 165 - 17 - 2 leaves 146 routes. A new route present in every configuration changes the 165
    // here and in the test above; a new conditional one also changes what is subtracted.
    EXPECT_EQ(prod.routes().size(), 165u - 17u - 2u);  // calls stay: prod enables them
    for (const char* p : {"/custody", "/earnings", "/domains", "/agents", "/tasks", "/field-agent/free-line/tasks",
                          "/my-lines"})
        EXPECT_FALSE(prod.match(QString::fromLatin1(p))) << p;
    EXPECT_TRUE(prod.match(QStringLiteral("/chat/call")));

    const RouteTable dev(appRouteList(routeGroupsFor(AppConfig("https://dev.example", AppEnv::dev, false, false, false))));
    // Without calls, "/chat/call" is only a conversation id for the thread route.
    EXPECT_EQ(dev.match(QStringLiteral("/chat/call"))->route->name, QStringLiteral("chat-thread"));
    EXPECT_TRUE(dev.match(QStringLiteral("/my-lines")));
    EXPECT_TRUE(dev.match(QStringLiteral("/custody")));
}

TEST(RouteTable, FixedPathsWinAndParametersTakeOneSegment) {
    // An empty name stands for "no match". Fixed segments beat parameters, so "/chat/vault" is not
    // a conversation id; they ignore case, and one trailing slash is accepted. A parameter needs
    // exactly one non-empty segment, which rules out "/chat/a/b/c" and "/chat//settings".
    const std::pair<const char*, const char*> cases[] = {
        {"/trades/create", "trade-create"},
        {"/trades/abc", "trade-detail"},
        {"/trades/abc/rating", "seller-rating"},
        {"/chat/new", "chat-new"},
        {"/chat/vault", "chat-vault"},
        {"/chat/clubs/create", "chat-clubs-create"},
        {"/chat/clubs/c1", "chat-club"},
        {"/chat/c1", "chat-thread"},
        {"/chat/c1/settings", "chat-settings"},
        {"/chat/c1/ledger", "chat-ledger"},
        {"/Wallet", "wallet"},
        {"/wallet/", "wallet"},
        {"/reels/r1", "reels-by-id"},
        {"/chat/a/b/c", ""},
        {"/chat//settings", ""},
        {"/nowhere", ""},
        {"/", ""},
    };
    for (auto [path, name] : cases) {
        auto m = fullTable().match(QString::fromLatin1(path));
        EXPECT_EQ(m ? m->route->name : QString(), QString::fromLatin1(name)) << path;
    }
    // Splitting has to come before decoding: "AbC%2Fd" stays one segment and only then becomes
    // "AbC/d". The value keeps its case although the fixed segments around it match without regard
    // to case.
    auto m = fullTable().match(QStringLiteral("/Chat/AbC%2Fd/Settings"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->pathParameters.value(QStringLiteral("conversationId")), QStringLiteral("AbC/d"));
}

TEST(RouteTable, PagesTakeWhatTheTableSays) {
    // The account id is put into upper case on the way to the page, while the other two values
    // arrive unchanged. An id that doesn't qualify, such as "bad", is dropped and leaves an
    // invalid value, the same as a missing parameter.
    auto create = requestFor(QStringLiteral("/trades/create?withAccount=kx-abc1&with=Sam&fromConversation=c 1"));
    EXPECT_EQ(create.arg("withAccount"), QStringLiteral("KX-ABC1"));
    EXPECT_EQ(create.arg("with"), QStringLiteral("Sam"));
    EXPECT_EQ(create.arg("fromConversation"), QStringLiteral("c 1"));
    EXPECT_FALSE(requestFor(QStringLiteral("/trades/create?withAccount=bad")).arg("withAccount").isValid());
    EXPECT_FALSE(requestFor(QStringLiteral("/trades/create")).arg("with").isValid());

    // Flags compare with one exact text: "1" sets lapsed and "true" does not.
    EXPECT_EQ(requestFor(QStringLiteral("/trades/partners?lapsed=1")).arg("lapsed"), true);
    EXPECT_EQ(requestFor(QStringLiteral("/trades/partners?lapsed=true")).arg("lapsed"), false);
    EXPECT_EQ(requestFor(QStringLiteral("/trades/t1/seal?role=buyer")).arg("buyer"), true);
    // Tab names map to an index and are case-sensitive. "sales" gives 4, while "Sales" and a
    // missing tab both fall back to 0.
    EXPECT_EQ(requestFor(QStringLiteral("/dravel?tab=sales")).arg("tab"), 4);
    EXPECT_EQ(requestFor(QStringLiteral("/dravel?tab=Sales")).arg("tab"), 0);
    EXPECT_EQ(requestFor(QStringLiteral("/dravel")).arg("tab"), 0);
    EXPECT_EQ(requestFor(QStringLiteral("/zenvar-studio?m=1")).arg("productToClip"), true);
    EXPECT_EQ(requestFor(QStringLiteral("/zenvar-studio?m=2")).arg("productToClip"), false);
    EXPECT_FALSE(requestFor(QStringLiteral("/inspections?tab=all")).arg("tradeId").isValid());
    EXPECT_EQ(requestFor(QStringLiteral("/inspections?tab=all")).arg("mine"), false);
    EXPECT_EQ(requestFor(QStringLiteral("/chat/clubs/c1/members")).arg("viewerRole"), QStringLiteral("unknown"));

    auto excerpt = requestFor(QStringLiteral("/chat/c1/excerpt?from=m1"));
    EXPECT_EQ(excerpt.arg("from"), QStringLiteral("m1"));
    // A missing "to" reaches the page as a valid empty string, unlike a missing "with" above,
    // which is invalid. Pages can tell the two apart, so the difference has to be kept.
    EXPECT_EQ(excerpt.arg("to"), QString());
    EXPECT_TRUE(excerpt.arg("to").isValid());

    // The phone comes from the extra, not from the query, and is taken only when the extra holds a
    // string; the number 42 leaves it unset.
    EXPECT_EQ(requestFor(QStringLiteral("/send"), QStringLiteral("01012345678")).arg("phone"),
              QStringLiteral("01012345678"));
    EXPECT_FALSE(requestFor(QStringLiteral("/send"), 42).arg("phone").isValid());

    // extraType names what the page expects, but the extra is not checked against it here. The 42
    // passes through as it is, and asking for another type yields nothing.
    auto trade = requestFor(QStringLiteral("/trades/t1"), 42);
    EXPECT_EQ(trade.extraType, QStringLiteral("Trade"));
    EXPECT_FALSE(trade.extraAs<QString>());
    EXPECT_EQ(trade.extraAs<int>(), 42);
}

// The lists are compared with their order. Wrappers don't depend on the first segment alone:
// "/chat/call" has none although it lies under "/chat", and "/profile" gets its wrapper only for
// the query value "record".
TEST(RouteTable, WrappersFollowTheArea) {
    EXPECT_EQ(requestFor(QStringLiteral("/wallet")).wrappers, QStringList{"WalletLockGate"});
    EXPECT_EQ(requestFor(QStringLiteral("/chat/vault/item/i1")).wrappers, (QStringList{"ChatLook", "VaultLockGate"}));
    EXPECT_EQ(requestFor(QStringLiteral("/f/tokentokentoken1")).wrappers, QStringList{"ChatLook"});
    EXPECT_TRUE(requestFor(QStringLiteral("/chat/call")).wrappers.isEmpty());
    EXPECT_EQ(requestFor(QStringLiteral("/profile?share=record")).wrappers, QStringList{"TrustShareLauncher"});
    EXPECT_TRUE(requestFor(QStringLiteral("/profile?share=other")).wrappers.isEmpty());
}

TEST(RouteTable, ReturnToIsFollowedOnlyInsideTheApp) {
    // The targets are percent-encoded so that their own "?" and "=" stay inside returnTo; the
    // first decodes to "/trades/create?with=x". A leading slash is not enough:
    // "//evil.example/wallet" would name another host, and "/nowhere" matches no route. A refused
    // target leaves the argument invalid.
    const std::pair<const char*, bool> cases[] = {
        {"/trades/settings?returnTo=%2Ftrades%2Fcreate%3Fwith%3Dx", true},
        {"/trades/settings?returnTo=%2Fwallet", true},
        {"/trades/settings?returnTo=https%3A%2F%2Fevil.example%2F", false},
        {"/trades/settings?returnTo=%2F%2Fevil.example%2Fwallet", false},
        {"/trades/settings?returnTo=%2Fnowhere", false},
        {"/trades/settings?returnTo=wallet", false},
    };
    for (auto [location, followed] : cases)
        EXPECT_EQ(requestFor(QString::fromLatin1(location)).arg("returnTo").isValid(), followed) << location;
}

TEST(RouteTable, NamedLocationsEncodeTheirParameters) {
    // The slash in the value must become "%2F", or the result would have one segment too many and
    // no longer match its own route. In the query, "&" becomes "%26" so that it doesn't start a
    // new parameter.
    EXPECT_EQ(fullTable().locationFor(QStringLiteral("trade-detail"), {{"tradeId", "a/b c"}}),
              QStringLiteral("/trades/a%2Fb%20c"));
    EXPECT_EQ(fullTable().locationFor(QStringLiteral("public-showroom"), {{"slug", "s"}}, {{"offer", "x&y"}}),
              QStringLiteral("/showroom/s?offer=x%26y"));
    // A path parameter without a value gives no location at all, and so does an unknown route
    // name.
    EXPECT_FALSE(fullTable().locationFor(QStringLiteral("trade-detail")));
    EXPECT_FALSE(fullTable().locationFor(QStringLiteral("no-such-route")));
}

}  // namespace
