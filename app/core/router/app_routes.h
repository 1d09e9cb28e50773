#pragma once

#include <QString>

#include <optional>

// The one place where code builds the in-app location of a record. Every value is
// percent-encoded as one path segment (or as a query value), so an id or token from a
// reply or a link can never add segments or a query to the location.
class AppRoutes {
public:
    AppRoutes() = delete;

    static QString tradeDetailPath(const QString& id);
    static QString payrollBatchPath(const QString& batchId);
    static QString tradeDisputePath(const QString& id);
    static QString tradeSealPath(const QString& id);
    static QString sellerRatingPath(const QString& id);
    static QString dealLinkPath(const QString& token);
    static QString contractDetailPath(const QString& id);
    static QString contractLinkPath(const QString& token);
    static QString custodyItemPath(const QString& id);
    static QString earningPath(const QString& id);
    static QString marketerVisitPath(const QString& token);
    static QString publicProfilePath(const QString& id);
    static QString publicShowroomPath(const QString& slug);
    static QString offerLinkPath(const QString& id);
    // The public https link of a showroom, for sharing outside the application.
    static QString showroomShareUrl(const QString& slug, const std::optional<QString>& offerId = std::nullopt);
    static QString reelsByIdPath(const QString& id);
    static QString liveViewerPath(const QString& id);
    static QString knightPagePath(const QString& id);
    static QString clipPath(const QString& id);
    static QString creatorPagePath(const QString& id);
    static QString clipRequestPath(const QString& id);
    static QString chatThreadPath(const QString& id);
    static QString chatLedgerPath(const QString& id);
    static QString chatExcerptPath(const QString& id, const QString& fromMessageId, const QString& toMessageId);
    static QString chatLedgerPagePath(const QString& id);
    static QString chatLedgerRequestPath(const QString& id);
    static QString chatClubPath(const QString& id);
    static QString dealChatPath(const QString& id);
    static QString chatVaultFolderPath(const QString& id);
    static QString chatVaultItemPath(const QString& id);
    static QString vaultSharedPath(const QString& token);
    static QString fieldAgentFreeLineTaskPath(const QString& id);
    static QString taskPath(const QString& id);
    static QString agentDetailPath(const QString& placeId);
    // A cash-point shift's page; `open` keeps its close button for the page's life.
    static QString ccashShiftPath(const QString& id, bool open);
    static QString dealWorkPath(const QString& dealId);

    // A link to the public web site: "https://<public web host>" + `prefix` + the value as one
    // path segment under the request paths' rule. Empty (no link) for a value that rule
    // refuses ("", "." or ".."), which the site would resolve to another page.
    static QString publicWebUrl(const QString& prefix, const QString& value);
    static QString publicProfileUrl(const QString& publicAccountId) { return publicWebUrl(QStringLiteral("/u/"), publicAccountId); }
    static QString dealLinkUrl(const QString& token) { return publicWebUrl(QStringLiteral("/deal/"), token); }
};
