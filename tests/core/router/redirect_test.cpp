/*
 * Feeds outside links and in-app locations to the redirect and checks where each one leads for a
 * given window, sign-in status and club switch. A fixture supplies the redirect's inputs as
 * callbacks over plain fields, so a test changes a field and asks again. One helper gives the
 * answer of a single pass, the other follows answers until a page is shown. The link tests look
 * mainly at the first answer, while the sign-in tests also look at what is remembered in memory
 * and in the store, and when it is used up. The order of calls matters there, because the redirect
 * keeps pending links from one pass to the next.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "app/core/router/app_redirect.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/router/route_table.h"
#include "app/core/sharing/shared_link_store.h"
#include "app/core/storage/memory_protected_store.h"

namespace {

const QString uuid = QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301");
const QString id36 = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");

// Starts signed in with clubs on. The callbacks hold this, so the fixture must not be moved or
// copied once built. The store is declared before the link store because members are initialized
// in that order and the second takes the first.
struct RedirectFixture {
    AuthStatus status = AuthStatus::authenticated;
    bool clubs = true;
    QStringList marked;
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    // The clock stands still at 1000, so the stored text can be compared exactly, time included.
    std::shared_ptr<SecureSharedLinkStore> links =
        std::make_shared<SecureSharedLinkStore>(store, [] { return qint64(1000); });
    std::shared_ptr<const RouteTable> table = std::make_shared<RouteTable>(appRouteList(RouteGroups{}));
    std::unique_ptr<AppRedirect> redirect;

    explicit RedirectFixture(AppWindow window = AppWindow::main) {
        AppRedirect::Inputs in;
        in.window = window;
        in.status = [this] { return status; };
        in.canShowChatClubs = [this] { return clubs; };
        in.resolvePush = [](const QMap<QString, QString>& p) -> std::optional<QString> {
            if (p.value(QStringLiteral("tradeId")).isEmpty()) return std::nullopt;
            // The value is joined without encoding. A push with slashes in its tradeId thus yields
            // a path the route table does not accept, and the redirect has to turn that down by
            // itself.
            return QStringLiteral("/trades/") + p.value(QStringLiteral("tradeId"));
        };
        // Notes each id in order, so a test can see both which reels were marked and how often.
        in.markSharedReel = [this](const QString& id) { marked << id; };
        in.sharedLinks = links;
        in.table = table;
        redirect = std::make_unique<AppRedirect>(in);
    }
    // The result of one redirect pass; "" when the location is shown as asked.
    QString pass(const QString& location) { return (*redirect)(QUrl(location)).value_or(QString()); }
    // Follows the redirect to the page that is finally shown.
    QString settle(QString location) {
        // Six passes allow five redirects and a last one that finds nothing more to do, the same
        // limit the router keeps. An answer equal to the location also counts as settled.
        for (int i = 0; i < 6; ++i) {
            auto next = (*redirect)(QUrl(location));
            if (!next || *next == location) return location;
            location = *next;
        }
        // Not a location any case expects, so a redirect that never settles fails with a readable
        // message instead of hanging the test.
        return QStringLiteral("<loop>");
    }
};

// One outside link and the location it must turn into, before any further pass is made.
struct LinkCase {
    const char* link;
    const char* expected;  // first redirect result
};

// Outside links (signed in, main window): the first pass of the redirect.
TEST(OutsideLinks, EachFormGivesItsLocation) {
    // The rows come in near pairs that show where a rule ends. A handoff to the wallet opens it,
    // but with a query or fragment it goes home; a 36-character trade id opens the trade, 12345
    // does not. A handoff with an extra segment goes home, while a reel link just drops it. An /f/
    // token of 16 letters passes and one of 15 does not. An account link with start=deal gives the
    // account in capitals in both parameters, but only if it has the form of an account; otherwise
    // the profile opens with the text as given.
    const LinkCase cases[] = {
        {"corvelpay://handoff/wallet", "/wallet"},
        {"corvelpay://handoff/wallet?x=1", "/home"},
        {"corvelpay://handoff/wallet#top", "/home"},
        {"corvelpay://handoff/kyc-documents", "/kyc-documents"},
        {"corvelpay://handoff/wallet/send", "/send"},
        {"corvelpay://handoff/contracts/create", "/contracts/create"},
        {"corvelpay://handoff/trades/3F2504E0-4F89-41D3-9A0C-0305E82C3301", "/trades/3F2504E0-4F89-41D3-9A0C-0305E82C3301"},
        {"corvelpay://handoff/chat/0f8fad5b-d9cb-469f-a165-70867728950e", "/chat/0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"corvelpay://handoff/trades/12345", "/home"},
        {"corvelpay://handoff/wallet/send/extra", "/home"},
        {"corvelpay://handoff/unknown", "/home"},
        {"CORVELPAY://HANDOFF/wallet", "/wallet"},
        {"corvelpay://shortcut/trades", "/trades"},
        {"corvelpay://shortcut/wallet", "/home"},
        {"corvelpay://push?tradeId=T1", "/trades/T1"},
        {"corvelpay://push?foo=bar", "/home"},
        {"corvelpay://push?tradeId=a%2F..%2F%2Fevil", "/home"},  // not an in-app path of the table
        {"corvelpay://reels", "/reels"},
        {"corvelpay://reels/R1", "/reels/R1"},
        {"https://corvelpay.com/reels/R2/extra", "/reels/R2"},
        {"https://zenvar.com/reels/R3", "/reels/R3"},
        {"https://zenvar.com/u/KX-ABC", "/home"},
        {"corvelpay://account/kx-abc123?start=deal", "/trades/create?withAccount=KX-ABC123&with=KX-ABC123"},
        {"corvelpay://account/kx-abc123", "/u/kx-abc123"},
        {"corvelpay://account/bad id?start=deal", "/u/bad%20id"},
        {"corvelpay://account", "/account/find"},
        {"https://corvelpay.com/u/KX-ZZZ", "/u/KX-ZZZ"},
        {"corvelpay://marketer/tok%20en", "/m/tok%20en"},
        {"corvelpay://marketer", "/home"},
        {"https://corvelpay.com/m/mk%2F7", "/m/mk%2F7"},
        {"https://zenvar.com/m/mk7", "/home"},
        {"corvelpay://deal/T%3Fx", "/deal/T%3Fx"},  // a "?" inside the token stays in the segment
        {"corvelpay://deal", "/trades"},
        {"https://corvelpay.com/deal/abc", "/deal/abc"},
        {"corvelpay://contract/a b", "/contract/a%20b"},
        {"https://corvelpay.com/contract", "/contracts"},
        {"corvelpay://showroom/my shop?offer=0f8fad5b-d9cb-469f-a165-70867728950e&x=1",
         "/showroom/my%20shop?offer=0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"https://corvelpay.com/showroom/shop?offer=nope", "/showroom/shop"},
        {"corvelpay://showroom", "/showrooms"},
        {"corvelpay://rating/T9", "/trades/T9/rating"},
        {"https://corvelpay.com/rating", "/trades"},
        {"https://dravel.com/v/0f8fad5b-d9cb-469f-a165-70867728950e", "/dravel/v/0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"https://www.dravel.com/c/kx-abc", "/dravel/c/KX-ABC"},
        {"https://dravel.com/c/not-an-account", "/dravel"},
        {"https://dravel.com/v/short", "/dravel"},
        {"https://dravel.com", "/dravel"},
        {"https://corvelpay.com/f/abcdefghijklmnop", "/f/abcdefghijklmnop"},
        {"https://corvelpay.com/f/abcdefghijklmno", "/home"},
        {"https://corvelpay.com/m/", "/home"},
        {"https://corvelpay.com/offer/x", "/home"},
        {"http://corvelpay.com/deal/abc", "/home"},
        {"https://evil.example/deal/abc", "/home"},
        {"mailto:someone@example.com", "/home"},
    };
    for (const auto& c : cases) {
        // A new fixture for each link, so nothing an earlier link left pending can decide a later
        // answer.
        RedirectFixture f;
        EXPECT_EQ(f.pass(QString::fromUtf8(c.link)), QString::fromUtf8(c.expected)) << c.link;
    }
}

// The dev samples' short offer ids open their offer there; elsewhere, and for any other short
// id, the 36-character rule holds.
TEST(OutsideLinks, SampleOfferIdsOnlyWhereTheSamplesAre) {
    // Two contexts with the same home that differ only in the listed sample ids, so any difference
    // in the results comes from that list.
    OutsideLinkContext dev;
    dev.home = QStringLiteral("/home");
    dev.sampleOfferIds = {QStringLiteral("p1"), QStringLiteral("p2")};
    OutsideLinkContext prod;
    prod.home = QStringLiteral("/home");
    // The rows hold references to the contexts above, which must therefore outlive the table. The
    // id is compared whole after decoding: "p1%2F.." becomes "p1/.." and is not in the list, so
    // the offer is dropped while the showroom still opens.
    const struct {
        const char* link;
        const OutsideLinkContext& context;
        const char* expected;
    } cases[] = {
        {"https://corvelpay.com/showroom/shop?offer=p1", dev, "/showroom/shop?offer=p1"},
        {"corvelpay://showroom/shop?offer=p2", dev, "/showroom/shop?offer=p2"},
        {"https://corvelpay.com/showroom/shop?offer=p3", dev, "/showroom/shop"},
        {"https://corvelpay.com/showroom/shop?offer=p1%2F..", dev, "/showroom/shop"},
        {"https://corvelpay.com/showroom/shop?offer=p1", prod, "/showroom/shop"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveOutsideLink(QUrl(QString::fromUtf8(c.link)), c.context).value_or(QString()), QString::fromUtf8(c.expected))
            << c.link;

    // The same rule seen from the router's own setup: sample ids are handed in, but the
    // environment is prod, so the router must leave them out.
    RouterSetup setup;
    setup.config = AppConfig(QStringLiteral("https://api.example"), AppEnv::prod, false, false, false);
    setup.sampleOfferIds = {QStringLiteral("p1")};
    setup.status = [] { return AuthStatus::authenticated; };
    auto router = makeAppRouter(setup);
    // The showroom opens without its offer: p1 is shorter than 36 characters and the sample list
    // does not count here.
    router->go(QStringLiteral("https://corvelpay.com/showroom/shop?offer=p1"));
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/showroom/shop")) << "no sample ids outside dev";
}

// Both kinds of dead end are tried in each window: a host the redirect does not know, and a known
// form that lacks its token. The fallback depends on the window, so a fixed /home would be wrong
// in three of the four.
TEST(OutsideLinks, OtherLinksGoToTheWindowHome) {
    const std::pair<AppWindow, const char*> homes[] = {
        {AppWindow::main, "/home"}, {AppWindow::zenvar, "/reels"}, {AppWindow::chat, "/chat"}, {AppWindow::dravel, "/dravel"}};
    for (auto [window, home] : homes) {
        RedirectFixture f(window);
        EXPECT_EQ(f.pass(QStringLiteral("https://example.org/x")), QString::fromUtf8(home));
        EXPECT_EQ(f.pass(QStringLiteral("corvelpay://marketer")), QString::fromUtf8(home));
    }
}

// Both links go through one fixture, so the final list shows that the bare reels link added
// nothing and that the link with an id marked its reel exactly once.
TEST(OutsideLinks, ReelLinksMarkTheReelOnlyWithAnId) {
    RedirectFixture f;
    f.pass(QStringLiteral("corvelpay://reels"));
    EXPECT_TRUE(f.marked.isEmpty());
    f.pass(QStringLiteral("https://corvelpay.com/reels/R7"));
    EXPECT_EQ(f.marked, QStringList{QStringLiteral("R7")});
}

// One row is a full situation: the status, the window, the club switch and the location asked for,
// with the page the user ends up on.
struct SignInCase {
    AuthStatus status;
    AppWindow window;
    bool clubs;
    const char* location;
    const char* shown;  // the page finally shown
};

TEST(SignInRules, StatusWindowAndSwitches) {
    using S = AuthStatus;
    using W = AppWindow;
    // Each unfinished status has its own page, and even another sign-in page gives way to it:
    // /login leads to /otp when a code is due, and /otp to /login-pin when the PIN is. Once signed
    // in, /login leads to the window's home, and /home itself is swapped in windows with another
    // one. With clubs off, /chat/clubs and what lies below it fall back to /chat, but /chat/clubsx
    // is only a similar name and stays. Outside links are translated first and then meet the same
    // rules.
    const SignInCase cases[] = {
        {S::restoring, W::main, true, "/wallet", "/splash"},
        {S::restoreFailed, W::chat, true, "/chat/c1", "/splash"},
        {S::restoring, W::main, true, "/splash", "/splash"},
        {S::unauthenticated, W::main, true, "/trades/T1", "/auth-entry"},
        {S::unauthenticated, W::main, true, "/login", "/login"},
        {S::unauthenticated, W::main, true, "/register", "/register"},
        {S::otpRequired, W::main, true, "/login", "/otp"},
        {S::loginPinRequired, W::main, true, "/otp", "/login-pin"},
        {S::authenticated, W::main, true, "/login", "/home"},
        {S::authenticated, W::chat, true, "/login", "/chat"},
        {S::authenticated, W::chat, true, "/home", "/chat"},
        {S::authenticated, W::zenvar, true, "/home", "/reels"},
        {S::authenticated, W::main, true, "/home", "/home"},
        {S::authenticated, W::main, true, "/trades/T1", "/trades/T1"},
        {S::authenticated, W::main, false, "/chat/clubs/discover", "/chat"},
        {S::authenticated, W::main, false, "/chat/clubs", "/chat"},
        {S::authenticated, W::main, true, "/chat/clubs/discover", "/chat/clubs/discover"},
        {S::authenticated, W::main, false, "/chat/clubsx", "/chat/clubsx"},
        {S::authenticated, W::dravel, true, "https://corvelpay.com/deal/tok", "/deal/tok"},
        {S::unauthenticated, W::chat, true, "corvelpay://handoff/wallet", "/auth-entry"},
    };
    for (const auto& c : cases) {
        RedirectFixture f(c.window);
        // Setting these after the redirect is built works because it reads them through the
        // callbacks on each pass.
        f.status = c.status;
        f.clubs = c.clubs;
        // Following to the end matters here, as a row may need several steps: the handoff link
        // first becomes /wallet and only then /auth-entry.
        EXPECT_EQ(f.settle(QString::fromUtf8(c.location)), QString::fromUtf8(c.shown)) << c.location;
    }
}

// Follows one link through the whole sign-in. The deal link is translated, kept in memory and in
// the store, and replaced by the sign-in page; after sign-in it is opened and removed from both
// places.
TEST(SignInRules, SharedLinkIsRememberedStoredAndUsedAfterSignIn) {
    RedirectFixture f;
    f.status = AuthStatus::unauthenticated;
    EXPECT_EQ(f.settle(QStringLiteral("corvelpay://deal/tok1")), QStringLiteral("/auth-entry"));
    // Despite its name, pendingReel holds other shared locations as well, here a deal.
    EXPECT_EQ(f.redirect->inputs().pendingReel->location, QStringLiteral("/deal/tok1"));
    // The stored form is the time, a bar and the location, with the time taken from the fixture's
    // clock.
    EXPECT_EQ(f.store->value(SecureSharedLinkStore::pendingKey), QStringLiteral("1000|/deal/tok1"));

    f.status = AuthStatus::authenticated;
    // Starts from the page the user is on after signing in. The pending link wins over the
    // window's home.
    EXPECT_EQ(f.settle(QStringLiteral("/auth-entry")), QStringLiteral("/deal/tok1"));
    // Used once and then cleared in both places; a leftover would send the user back to the deal
    // on a later pass.
    EXPECT_FALSE(f.redirect->inputs().pendingReel->location);
    EXPECT_FALSE(f.store->contains(SecureSharedLinkStore::pendingKey));
}

// There are three outcomes: not remembered, remembered in memory only, and also written to the
// store.
TEST(SignInRules, RememberingTakesOnlyTheListedLocations) {
    struct Case {
        const char* location;
        const char* reel;  // "" when nothing is remembered
        bool stored;
    };
    // A trade's rating page is remembered but the trade itself is not, and /wallet and the /f/
    // token stay in memory only. A new trade counts only when withAccount has a value. The query
    // is kept with the location, so the showroom comes back with its offer.
    const Case cases[] = {
        {"/wallet", "/wallet", false},
        {"/trades/T1/rating", "/trades/T1/rating", false},
        {"/trades/T1", "", false},
        {"/transaction/9", "", false},
        {"/showroom/s1?offer=abc", "/showroom/s1?offer=abc", true},
        {"/trades/create?withAccount=KX-ABC", "/trades/create?withAccount=KX-ABC", true},
        {"/trades/create?withAccount=", "", false},
        {"/u/KX-ABC", "/u/KX-ABC", true},
        {"/f/tokentokentoken1", "/f/tokentokentoken1", false},
    };
    for (const auto& c : cases) {
        RedirectFixture f;
        f.status = AuthStatus::unauthenticated;
        // A single pass is enough: the location is remembered in the same step that turns the user
        // away.
        f.pass(QString::fromUtf8(c.location));
        EXPECT_EQ(f.redirect->inputs().pendingReel->location.value_or(QString()), QString::fromUtf8(c.reel))
            << c.location;
        EXPECT_EQ(f.store->contains(SecureSharedLinkStore::pendingKey), c.stored) << c.location;
    }
}

// Reels and chats wait in separate places, so the chat asked for second does not push out the reel
// asked for first.
TEST(SignInRules, BothPendingLinksAreUsedReelFirstThenChat) {
    RedirectFixture f;
    f.status = AuthStatus::restoring;
    EXPECT_EQ(f.settle(QStringLiteral("/reels/R1")), QStringLiteral("/splash"));
    EXPECT_EQ(f.settle(QStringLiteral("/chat/c9")), QStringLiteral("/splash"));
    f.status = AuthStatus::authenticated;
    // Each pass uses up one pending link. The splash page leads to the reel, the pass for the reel
    // leads on to the chat, and the third finds nothing left, so the chat is the page that stays.
    // If a link were not cleared when used, these passes would go round in a circle.
    EXPECT_EQ(f.pass(QStringLiteral("/splash")), QStringLiteral("/reels/R1"));
    EXPECT_EQ(f.pass(QStringLiteral("/reels/R1")), QStringLiteral("/chat/c9"));
    EXPECT_EQ(f.pass(QStringLiteral("/chat/c9")), QString());
}

}  // namespace
