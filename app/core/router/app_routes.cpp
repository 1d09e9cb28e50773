/*
 * Builds locations by joining fixed prefixes with values that have been encoded as one path
 * segment or handed over as query values. The in-app builders and the showroom link share one
 * segment helper, which accepts whatever it is given; the other public links go through a stricter
 * helper that can refuse a value. The prefixes have to agree with the route table, since a
 * location built here is matched there when the router opens it.
 */
#include "app/core/router/app_routes.h"

#include "app/core/network/path_segment.h"
#include "app/core/router/location_uri.h"
#include "app/core/router/web_hosts.h"

using location_uri::encodeComponent;

namespace {
// "." and ".." would name another location whatever follows: they stay one segment, encoded.
QString seg(const QString& v) {
    // A refused value skips encodeComponent and only has its dots replaced: ".." becomes "%2E%2E".
    // This relies on the check refusing nothing but "." and ".." besides the empty text; a wider
    // rule there would let other characters through unencoded here.
    if (!isAllowedPathSegment(v) && !v.isEmpty()) return QString(v).replace(QLatin1Char('.'), QStringLiteral("%2E"));
    return encodeComponent(v);
}
}  // namespace

QString AppRoutes::publicWebUrl(const QString& prefix, const QString& value) {
    // A refused value ends in an empty text, so callers have to test for that before offering the
    // link. The prefix is joined as it stands and needs its slash at both ends, as in "/u/".
    const std::optional<QString> segment = encodedPathSegment(value);
    if (!segment) return {};
    return QStringLiteral("https://") + web_hosts::publicWeb + prefix + *segment;
}

QString AppRoutes::tradeDetailPath(const QString& id) { return QStringLiteral("/trades/") + seg(id); }
QString AppRoutes::payrollBatchPath(const QString& batchId) { return QStringLiteral("/workspaces/company/payroll/batches/") + seg(batchId); }
// Extends the detail path, as the seal and rating paths do, so a new trade prefix moves all of
// them together: id "t1" gives "/trades/t1/dispute".
QString AppRoutes::tradeDisputePath(const QString& id) { return tradeDetailPath(id) + QStringLiteral("/dispute"); }
QString AppRoutes::tradeSealPath(const QString& id) { return tradeDetailPath(id) + QStringLiteral("/seal"); }
QString AppRoutes::sellerRatingPath(const QString& id) { return tradeDetailPath(id) + QStringLiteral("/rating"); }
QString AppRoutes::dealLinkPath(const QString& token) { return QStringLiteral("/deal/") + seg(token); }
QString AppRoutes::contractDetailPath(const QString& id) { return QStringLiteral("/contracts/") + seg(id); }
// Differs by one letter from the path above: "/contracts/" takes a contract's id, "/contract/"
// takes a share token.
QString AppRoutes::contractLinkPath(const QString& token) { return QStringLiteral("/contract/") + seg(token); }
QString AppRoutes::custodyItemPath(const QString& id) { return QStringLiteral("/custody/items/") + seg(id); }
QString AppRoutes::earningPath(const QString& id) { return QStringLiteral("/earnings/") + seg(id); }
QString AppRoutes::marketerVisitPath(const QString& token) { return QStringLiteral("/m/") + seg(token); }
QString AppRoutes::publicProfilePath(const QString& id) { return QStringLiteral("/u/") + seg(id); }
QString AppRoutes::publicShowroomPath(const QString& slug) { return QStringLiteral("/showroom/") + seg(slug); }
QString AppRoutes::offerLinkPath(const QString& id) { return QStringLiteral("/offer/") + seg(id); }

QString AppRoutes::showroomShareUrl(const QString& slug, const std::optional<QString>& offerId) {
    QList<QPair<QString, QString>> query;
    // An offer that is present but empty still adds the key. On the way back in,
    // externalShowroomLocation drops an offer that is neither 36 characters of the id shape nor a
    // known sample id.
    if (offerId) query.append({QStringLiteral("offer"), *offerId});
    return location_uri::withQuery(
        QStringLiteral("https://") + web_hosts::publicWeb + QStringLiteral("/showroom/") + seg(slug), query);
}

QString AppRoutes::reelsByIdPath(const QString& id) { return QStringLiteral("/reels/") + seg(id); }
QString AppRoutes::liveViewerPath(const QString& id) { return QStringLiteral("/zenvar/live/") + seg(id); }
QString AppRoutes::knightPagePath(const QString& id) { return QStringLiteral("/knights/") + seg(id); }
// The letters "v" and "c" are also the first segments that externalDravelLocation reads from web
// links, there without "/dravel" in front.
QString AppRoutes::clipPath(const QString& id) { return QStringLiteral("/dravel/v/") + seg(id); }
QString AppRoutes::creatorPagePath(const QString& id) { return QStringLiteral("/dravel/c/") + seg(id); }
QString AppRoutes::clipRequestPath(const QString& id) { return QStringLiteral("/dravel/r/") + seg(id); }
QString AppRoutes::chatThreadPath(const QString& id) { return QStringLiteral("/chat/") + seg(id); }
QString AppRoutes::chatLedgerPath(const QString& id) { return chatThreadPath(id) + QStringLiteral("/ledger"); }

QString AppRoutes::chatExcerptPath(const QString& id, const QString& fromMessageId, const QString& toMessageId) {
    // The message ids go in as query values and the thread id as a segment: thread "t1" with
    // messages "m1" and "m9" gives "/chat/t1/excerpt" with from=m1 and to=m9.
    return location_uri::withQuery(chatThreadPath(id) + QStringLiteral("/excerpt"),
                                   {{QStringLiteral("from"), fromMessageId}, {QStringLiteral("to"), toMessageId}});
}

QString AppRoutes::chatLedgerPagePath(const QString& id) { return QStringLiteral("/chat/ledger/pages/") + seg(id); }
// Four segments, against three in a thread's own "/chat/<id>/ledger", so the two shapes do not
// overlap.
QString AppRoutes::chatLedgerRequestPath(const QString& id) {
    return QStringLiteral("/chat/ledger/requests/") + seg(id);
}
QString AppRoutes::chatClubPath(const QString& id) { return QStringLiteral("/chat/clubs/") + seg(id); }
QString AppRoutes::dealChatPath(const QString& id) { return QStringLiteral("/chat/deals/") + seg(id); }
QString AppRoutes::chatVaultFolderPath(const QString& id) { return QStringLiteral("/chat/vault/folder/") + seg(id); }
QString AppRoutes::chatVaultItemPath(const QString& id) { return QStringLiteral("/chat/vault/item/") + seg(id); }
QString AppRoutes::vaultSharedPath(const QString& token) { return QStringLiteral("/f/") + seg(token); }
QString AppRoutes::fieldAgentFreeLineTaskPath(const QString& id) {
    return QStringLiteral("/field-agent/free-line/tasks/") + seg(id);
}
QString AppRoutes::taskPath(const QString& id) { return QStringLiteral("/tasks/") + seg(id); }
QString AppRoutes::agentDetailPath(const QString& placeId) { return QStringLiteral("/agents/") + seg(placeId); }
QString AppRoutes::dealWorkPath(const QString& dealId) { return QStringLiteral("/freelance/deals/") + seg(dealId) + QStringLiteral("/work"); }

QString AppRoutes::ccashShiftPath(const QString& id, bool open) {
    // The query is added after the encoded id, so its question mark stays a separator: id "s1"
    // with `open` set gives "/workspaces/ccash/shifts/s1?open=1".
    return QStringLiteral("/workspaces/ccash/shifts/") + seg(id) + (open ? QStringLiteral("?open=1") : QString());
}
