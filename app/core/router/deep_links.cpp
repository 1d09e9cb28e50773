/*
 * Translates links from outside into in-app locations by trying one reader after another until one
 * recognises the link. A reader answers nothing for a link of another kind, whereas the id readers
 * answer an empty text for their own kind without an id; callers turn that into a list, search or
 * home page. Ids and tokens are put into locations through AppRoutes, which encodes them. Reading
 * has one side effect, the call that marks a shared reel.
 */
#include "app/core/router/deep_links.h"

#include <QRegularExpression>

#include "app/core/router/app_routes.h"
#include "app/core/router/location_uri.h"
#include "app/core/router/route_table.h"
#include "app/core/router/web_hosts.h"

using location_uri::pathSegments;

namespace {

const QString scheme = QStringLiteral("corvelpay");

bool isScheme(const QUrl& u, const char* host) {
    return u.scheme() == scheme && u.host() == QLatin1String(host);
}
bool isHttps(const QUrl& u) { return u.scheme() == QStringLiteral("https"); }
bool isPublicWeb(const QUrl& u) { return isHttps(u) && u.host() == web_hosts::publicWeb; }

// The segment at `index`, or the empty text when the link stops before it.
QString segmentAt(const QStringList& segs, qsizetype index) { return index < segs.size() ? segs[index] : QString(); }

// The id of "corvelpay://<host>/<id>" or "https://<public host>/<first>/<id>".
std::optional<QString> schemeOrWebId(const QUrl& u, const char* host, const char* first, bool reelsHostToo = false) {
    if (isScheme(u, host)) return segmentAt(pathSegments(u), 0);
    if (isPublicWeb(u) || (reelsHostToo && isHttps(u) && u.host() == web_hosts::reelsWeb)) {
        const QStringList segs = pathSegments(u);
        if (!segs.isEmpty() && segs[0] == QLatin1String(first)) return segmentAt(segs, 1);
    }
    return std::nullopt;
}

const QRegularExpression& handoffId() {
    // The anchors \A and \z demand the whole text, without even a trailing line break. The third
    // group must start with 1 to 5 and the fourth with 8, 9, a or b.
    static const QRegularExpression re(
        QStringLiteral("\\A[0-9a-f]{8}-[0-9a-f]{4}-[1-5][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\z"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}
const QRegularExpression& id36() {
    // Looser than the handoff pattern: it checks the length and the characters, not where the
    // hyphens stand.
    static const QRegularExpression re(QStringLiteral("\\A[0-9a-fA-F-]{36}\\z"));
    return re;
}
const QRegularExpression& vaultToken() {
    static const QRegularExpression re(QStringLiteral("\\A[A-Za-z0-9_-]{16,40}\\z"));
    return re;
}

std::optional<QString> externalShortcutLocation(const QUrl& u) {
    // A shortcut to some other page gives nothing here, and since no later reader takes this host,
    // resolveOutsideLink ends at home.
    if (!isScheme(u, "shortcut")) return std::nullopt;
    const QString first = segmentAt(pathSegments(u), 0);
    if (first == QStringLiteral("chat") || first == QStringLiteral("reels") || first == QStringLiteral("trades"))
        return QLatin1Char('/') + first;
    return std::nullopt;
}

std::optional<QString> externalPushLocation(const QUrl& u, const OutsideLinkContext& c) {
    if (!isScheme(u, "push")) return std::nullopt;
    std::optional<QString> dest;
    if (c.resolvePush) dest = c.resolvePush(location_uri::queryParameters(u));
    // Once the host is "push" there is an answer: a missing resolver, no destination and an empty
    // destination all lead to home.
    return dest && !dest->isEmpty() ? *dest : c.home;
}

std::optional<QString> externalDravelLocation(const QUrl& u) {
    if (!isHttps(u) || (u.host() != web_hosts::creatorMarket && u.host() != web_hosts::creatorMarketWww))
        return std::nullopt;
    const QStringList segs = pathSegments(u);
    const QString first = segmentAt(segs, 0), second = segmentAt(segs, 1);
    if (first == QStringLiteral("v") && id36().match(second).hasMatch()) return AppRoutes::clipPath(second);
    if (first == QStringLiteral("c"))
        if (auto account = wellFormedAccount(second)) return AppRoutes::creatorPagePath(*account);
    // Whatever else these hosts carry, a malformed clip id or account included, opens the
    // section's front page instead of falling through to home.
    return QStringLiteral("/dravel");
}

std::optional<QString> externalVaultShareLocation(const QUrl& u) {
    if (!isPublicWeb(u)) return std::nullopt;
    const QStringList segs = pathSegments(u);
    if (segs.size() >= 2 && segs[0] == QStringLiteral("f") && vaultToken().match(segs[1]).hasMatch())
        return AppRoutes::vaultSharedPath(segs[1]);
    return std::nullopt;
}

}  // namespace

std::optional<QString> externalHandoffLocation(const QUrl& u) {
    // Stricter than the other readers: even a bare "?" or "#" at the end refuses the link, and so
    // does a third segment.
    if (!isScheme(u, "handoff") || u.hasQuery() || u.hasFragment()) return std::nullopt;
    const QStringList segs = pathSegments(u);
    if (segs.size() == 1) {
        static const QStringList single{QStringLiteral("kyc-documents"), QStringLiteral("profile"),
                                        QStringLiteral("reels"),         QStringLiteral("wallet"),
                                        QStringLiteral("trades"),        QStringLiteral("chat"),
                                        QStringLiteral("contracts")};
        if (single.contains(segs[0])) return QLatin1Char('/') + segs[0];
        return std::nullopt;
    }
    if (segs.size() != 2) return std::nullopt;
    if (segs[0] == QStringLiteral("wallet") && segs[1] == QStringLiteral("send")) return QStringLiteral("/send");
    // Has to come before the id check below, which "create" would fail.
    if (segs[0] == QStringLiteral("contracts") && segs[1] == QStringLiteral("create"))
        return QStringLiteral("/contracts/create");
    // From here the second segment must be a full id: "trades/42" gives nothing, while "trades/"
    // with a well-formed id opens that trade.
    if (!handoffId().match(segs[1]).hasMatch()) return std::nullopt;
    if (segs[0] == QStringLiteral("trades")) return AppRoutes::tradeDetailPath(segs[1]);
    if (segs[0] == QStringLiteral("chat")) return AppRoutes::chatThreadPath(segs[1]);
    if (segs[0] == QStringLiteral("contracts")) return AppRoutes::contractDetailPath(segs[1]);
    return std::nullopt;
}

std::optional<QString> externalShowroomLocation(const QUrl& u, const QStringList& sampleOfferIds) {
    const auto slug = schemeOrWebId(u, "showroom", "showroom");
    if (!slug) return std::nullopt;
    if (slug->isEmpty()) return QStringLiteral("/showrooms");
    const QString offer = location_uri::queryParameters(u).value(QStringLiteral("offer"));
    QList<QPair<QString, QString>> query;
    // An offer that fits neither test is dropped and the showroom still opens. With no sample ids,
    // the 36-character shape is the one way in.
    if (id36().match(offer).hasMatch() || (!offer.isEmpty() && sampleOfferIds.contains(offer)))
        query.append({QStringLiteral("offer"), offer});
    return location_uri::withQuery(AppRoutes::publicShowroomPath(*slug), query);
}

std::optional<QString> externalContractToken(const QUrl& u) { return schemeOrWebId(u, "contract", "contract"); }

std::optional<QString> externalSellerRatingTradeId(const QUrl& u) { return schemeOrWebId(u, "rating", "rating"); }

// The host counts by itself because "//host/page" has no scheme and still points outside;
// resolveOutsideLink sends such a link home.
bool isExternalLink(const QUrl& u) { return !u.scheme().isEmpty() || !u.host().isEmpty(); }

std::optional<QString> resolveOutsideLink(const QUrl& u, const OutsideLinkContext& c) {
    if (!isExternalLink(u)) return std::nullopt;  // every reader wants a scheme
    if (auto l = externalHandoffLocation(u)) return l;
    if (auto l = externalShortcutLocation(u)) return l;
    if (auto l = externalPushLocation(u, c)) return l;
    if (auto id = schemeOrWebId(u, "reels", "reels", true)) {
        if (id->isEmpty()) return QStringLiteral("/reels");
        // Runs each time such a link is resolved, so resolving one just to look at the result also
        // marks the reel. It receives the id as read, before encoding.
        if (c.markSharedReel) c.markSharedReel(*id);
        return AppRoutes::reelsByIdPath(*id);
    }
    if (auto id = schemeOrWebId(u, "account", "u")) {
        const auto account = wellFormedAccount(*id);
        // A link with start=deal opens a new trade with the account filled in under both keys. If
        // the account is malformed, the link falls back to the profile page below.
        if (account && location_uri::queryParameters(u).value(QStringLiteral("start")) == QStringLiteral("deal"))
            return location_uri::withQuery(QStringLiteral("/trades/create"),
                                           {{QStringLiteral("withAccount"), *account}, {QStringLiteral("with"), *account}});
        return id->isEmpty() ? QStringLiteral("/account/find") : AppRoutes::publicProfilePath(*id);
    }
    // The app's own marketer links and the shared "/m/" addresses of the public web host.
    if (auto token = schemeOrWebId(u, "marketer", "m")) return token->isEmpty() ? c.home : AppRoutes::marketerVisitPath(*token);
    if (auto token = schemeOrWebId(u, "deal", "deal"))
        return token->isEmpty() ? QStringLiteral("/trades") : AppRoutes::dealLinkPath(*token);
    if (auto token = externalContractToken(u))
        return token->isEmpty() ? QStringLiteral("/contracts") : AppRoutes::contractLinkPath(*token);
    if (auto l = externalShowroomLocation(u, c.sampleOfferIds)) return l;
    if (auto id = externalSellerRatingTradeId(u))
        return id->isEmpty() ? QStringLiteral("/trades") : AppRoutes::sellerRatingPath(*id);
    if (auto l = externalDravelLocation(u)) return l;
    if (auto l = externalVaultShareLocation(u)) return l;
    // Home, not nothing: AppRouter would take nothing as leave to keep the outside address, which
    // it then reports as not found.
    return c.home;
}
