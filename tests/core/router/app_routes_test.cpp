/*
 * Checks that values put into locations and links stay inside the one path segment or query value
 * meant for them, and that the route table reads them back unchanged. The in-app path builders and
 * the public web link builders are tested apart, since they treat dot segments differently. The
 * last test closes the circle by matching built paths against the real table and comparing the
 * decoded parameters with the input.
 */
#include <gtest/gtest.h>

#include "app/core/network/http_types.h"
#include "app/core/network/path_segment.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/route_table.h"

namespace {

TEST(AppRoutes, ValuesStayOneSegment) {
    EXPECT_EQ(AppRoutes::contractLinkPath(QStringLiteral("a b")), QStringLiteral("/contract/a%20b"));
    // Safe form: every builder encodes, so an outside token can never add segments or a query.
    EXPECT_EQ(AppRoutes::dealLinkPath(QStringLiteral("a b")), QStringLiteral("/deal/a%20b"));
    // The slash, question mark, equals sign and hash are all encoded, so the text cannot climb to
    // another page or start a query or fragment. The two dots may stay, because with %2F after
    // them they are no longer a segment of their own.
    EXPECT_EQ(AppRoutes::tradeDetailPath(QStringLiteral("../wallet?x=1#f")), QStringLiteral("/trades/..%2Fwallet%3Fx%3D1%23f"));
    // Letters outside ASCII are encoded byte by byte from UTF-8, so é gives the two bytes C3 A9.
    EXPECT_EQ(AppRoutes::publicShowroomPath(QStringLiteral("café")), QStringLiteral("/showroom/caf%C3%A9"));
    // These marks are left as they are; encoding more of them would change the text of the links.
    EXPECT_EQ(AppRoutes::marketerVisitPath(QStringLiteral("A-z_0.!~*'()")), QStringLiteral("/m/A-z_0.!~*'()"));
    // The fixed part after the value must survive too: a bare slash in the value would push
    // /rating one segment further and miss the route.
    EXPECT_EQ(AppRoutes::sellerRatingPath(QStringLiteral("t/1")), QStringLiteral("/trades/t%2F1/rating"));
}

// One path-segment rule for every id, in the links to the public web site as in request paths:
// the value is one encoded segment, and "", "." and ".." (which the site would resolve to
// another page, encoded or not) give no link at all.
TEST(AppRoutes, PublicWebLinksFollowThePathSegmentRule) {
    struct Case {
        const char* value;
        const char* segment;  // null: refused
    };
    // Input is taken as plain text, never as already encoded: "%2E%2E" has its percent signs
    // encoded again to "%252E%252E", so it cannot turn into ".." when decoded once. Three dots are
    // an ordinary name and pass; only one or two dots and the empty value are refused.
    const Case cases[] = {
        {"CP-1029", "CP-1029"},
        {"a/b?c#d", "a%2Fb%3Fc%23d"},
        {"../wallet", "..%2Fwallet"},
        {"%2E%2E", "%252E%252E"},
        {"a b", "a%20b"},
        {"...", "..."},
        {"..", nullptr},
        {".", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const QString value = QString::fromUtf8(c.value);
        SCOPED_TRACE(c.value);
        const std::optional<QString> segment = encodedPathSegment(value);
        // The yes-or-no check has to agree with the encoder for each value, or a caller that asks
        // first would still be refused later.
        EXPECT_EQ(isAllowedPathSegment(value), c.segment != nullptr);
        // A refusal takes three forms: no value from the encoder, an empty string from the link
        // builders, and an HttpFailure from pathSegment. Callers of the link builders therefore
        // have to test for an empty result.
        if (!c.segment) {
            EXPECT_FALSE(segment);
            EXPECT_TRUE(AppRoutes::publicProfileUrl(value).isEmpty());
            EXPECT_TRUE(AppRoutes::dealLinkUrl(value).isEmpty());
            EXPECT_THROW(pathSegment(value), HttpFailure);
            // A refused value has no expected segment, so the comparisons below cannot be made for
            // it.
            continue;
        }
        const QString s = QString::fromLatin1(c.segment);
        EXPECT_EQ(segment, s);
        EXPECT_EQ(pathSegment(value), s);
        EXPECT_EQ(AppRoutes::publicProfileUrl(value), QStringLiteral("https://corvelpay.com/u/") + s);
        EXPECT_EQ(AppRoutes::dealLinkUrl(value), QStringLiteral("https://corvelpay.com/deal/") + s);
        EXPECT_EQ(AppRoutes::publicWebUrl(QStringLiteral("/m/"), value), QStringLiteral("https://corvelpay.com/m/") + s);
    }
    // In-app locations keep a dot segment as one segment too.
    EXPECT_EQ(AppRoutes::publicProfilePath(QStringLiteral("..")), QStringLiteral("/u/%2E%2E"));
    // The dot is written as %2E here, although encoding normally leaves dots alone, so a lone "."
    // still fills its segment.
    EXPECT_EQ(AppRoutes::dealLinkPath(QStringLiteral(".")), QStringLiteral("/deal/%2E"));
}

// In a query a space becomes "+", while in a path it becomes %20. The ampersand in "a&b" is
// encoded as %26, otherwise the value would end there and "b" would be read as another parameter.
TEST(AppRoutes, QueriesStayWellFormed) {
    EXPECT_EQ(AppRoutes::chatExcerptPath(QStringLiteral("c1"), QStringLiteral("a&b"), QStringLiteral("c d")),
              QStringLiteral("/chat/c1/excerpt?from=a%26b&to=c+d"));
    // With no offer given, the link has no question mark at all.
    EXPECT_EQ(AppRoutes::showroomShareUrl(QStringLiteral("shop")), QStringLiteral("https://corvelpay.com/showroom/shop"));
    EXPECT_EQ(AppRoutes::showroomShareUrl(QStringLiteral("a/b"), QStringLiteral("o 1")),
              QStringLiteral("https://corvelpay.com/showroom/a%2Fb?offer=o+1"));
}

TEST(AppRoutes, EveryBuilderMatchesItsRoute) {
    const RouteTable table(appRouteList(RouteGroups{}));
    // Holds both a space and a slash. A builder that left the slash bare would make an extra
    // segment, so its path would match another route or none, or give back a parameter other than
    // the input.
    const QString v = QStringLiteral("x y/z");
    // An empty name means the path must match a route that has no name. A builder added to
    // AppRoutes needs its own row here to be covered.
    const std::pair<QString, const char*> cases[] = {
        {AppRoutes::tradeDetailPath(v), "trade-detail"},
        {AppRoutes::tradeDisputePath(v), "trade-dispute"},
        {AppRoutes::tradeSealPath(v), "trade-seal"},
        {AppRoutes::sellerRatingPath(v), "seller-rating"},
        {AppRoutes::dealLinkPath(v), "dealLink"},
        {AppRoutes::contractDetailPath(v), "contract-detail"},
        {AppRoutes::contractLinkPath(v), "contractLink"},
        {AppRoutes::custodyItemPath(v), "custody-item"},
        {AppRoutes::earningPath(v), "earning"},
        {AppRoutes::marketerVisitPath(v), "marketerVisit"},
        {AppRoutes::publicProfilePath(v), "public-profile"},
        {AppRoutes::publicShowroomPath(v), "public-showroom"},
        {AppRoutes::offerLinkPath(v), ""},
        {AppRoutes::reelsByIdPath(v), "reels-by-id"},
        {AppRoutes::liveViewerPath(v), ""},
        {AppRoutes::knightPagePath(v), "knight-page"},
        {AppRoutes::clipPath(v), "dravel-clip"},
        {AppRoutes::creatorPagePath(v), "dravel-creator"},
        {AppRoutes::clipRequestPath(v), "dravel-request"},
        {AppRoutes::chatThreadPath(v), "chat-thread"},
        {AppRoutes::chatLedgerPath(v), "chat-ledger"},
        {AppRoutes::chatLedgerPagePath(v), "chat-ledger-page"},
        {AppRoutes::chatLedgerRequestPath(v), "chat-ledger-request"},
        {AppRoutes::chatClubPath(v), "chat-club"},
        {AppRoutes::dealChatPath(v), "chat-deal"},
        {AppRoutes::chatVaultFolderPath(v), "chat-vault-folder"},
        {AppRoutes::chatVaultItemPath(v), "chat-vault-item"},
        {AppRoutes::vaultSharedPath(v), "vault-shared"},
        {AppRoutes::fieldAgentFreeLineTaskPath(v), "field-agent-free-line-task"},
        {AppRoutes::taskPath(v), "task"},
    };
    for (const auto& [location, name] : cases) {
        auto m = table.match(location);
        // Stops the test on a miss, since the lines below read through the match.
        ASSERT_TRUE(m) << location.toStdString();
        EXPECT_EQ(m->route->name, QString::fromLatin1(name)) << location.toStdString();
        // Parameters come back decoded and equal to the input, which shows that builder and table
        // agree on the encoding.
        for (const QString& p : m->pathParameters) EXPECT_EQ(p, v) << location.toStdString();
    }
    // The thread route also begins with /chat and an id, so this makes sure the longer path finds
    // its own route.
    auto m = table.match(QStringLiteral("/chat/c1/excerpt"));
    EXPECT_EQ(m->route->name, QStringLiteral("chat-excerpt"));
}

}  // namespace
