// Reels, the creator market, activation and identity checks.
#include "app/core/router/route_rows.h"

namespace route_rows {

// Appends the rows in page groups, so the numbers jump: 59 is followed by 157, and the activation
// rows at the end start again at 8. Patterns of equal length here differ in a fixed segment, so no
// path fits two of them and their order among themselves decides nothing.
void addReelsActivationRows(std::vector<AppRoute>& out) {
    out.push_back(row(57, "/reels", "reels", "ReelFeedScreen"));
    // Opens the same page as /reels, but with an argument. The page knows the value as
    // initialReelId, while the path parameter is called id.
    out.push_back(row(58, "/reels/:id", "reels-by-id", "ReelFeedScreen",
                      {{QStringLiteral("initialReelId"), [](const RouterState& s, const RouteTable&) {
                            // The reel to put first, or nothing (no empty-text substitution here).
                            auto it = s.pathParameters.constFind(QStringLiteral("id"));
                            // A path accepted by RouteTable::match has a non-empty segment here,
                            // so the invalid QVariant arises only for a state built without that
                            // parameter.
                            return it == s.pathParameters.cend() ? QVariant() : QVariant(*it);
                        }}}));
    // The null name leaves this route out of lookups by name, so locationFor cannot build its
    // address; callers must write the path themselves.
    out.push_back(row(59, "/zenvar/live/:id", nullptr, "LiveViewerScreen", {pathArg("id")}));
    out.push_back(row(157, "/zenvar-live/new", "live-setup", "LiveSetupScreen"));
    out.push_back(row(158, "/zenvar-live/host", "live-host", "LiveHostScreen"));
    out.push_back(row(115, "/knights/:userId", "knight-page", "KnightPageScreen", {pathArg("userId")}));
    out.push_back(row(116, "/zenvar-connections", "reel-connections", "ReelConnectionsScreen"));
    out.push_back(row(117, "/dravel", "dravel", "CreatorShell",
                      {{QStringLiteral("tab"), [](const RouterState& s, const RouteTable&) {
                            // A missing tab becomes empty text, matches none of the words and
                            // leaves n at 0. The comparison is exact: "videos" gives 2, but
                            // "Videos" and unknown words give 0, so the page receives a number
                            // from 0 to 4 in every case.
                            const QString t = s.query(QStringLiteral("tab")).value_or(QString());
                            int n = 0;
                            if (t == QStringLiteral("requests")) n = 1;
                            else if (t == QStringLiteral("videos")) n = 2;
                            else if (t == QStringLiteral("earnings")) n = 3;
                            else if (t == QStringLiteral("sales")) n = 4;
                            return QVariant(n);
                        }}}));
    out.push_back(row(118, "/dravel/offers", "dravel-offers", "CreatorOffersScreen"));
    // The fixed middle segment separates this row from the next two, which have the same length.
    // The one-letter segments must therefore stay different.
    out.push_back(row(119, "/dravel/v/:listingId", "dravel-clip", "ClipDetailScreen", {pathArg("listingId")}));
    out.push_back(row(120, "/dravel/c/:publicId", "dravel-creator", "CreatorPageScreen", {pathArg("publicId")}));
    out.push_back(row(121, "/dravel/r/:requestId", "dravel-request", "CreatorRequestScreen", {pathArg("requestId")}));
    out.push_back(row(159, "/dravel/list", "dravel-list", "CreatorListFlowScreen"));
    out.push_back(row(122, "/zenvar-studio", "zenvar-studio", "ZenvarStudioScreen", {flagArg("productToClip", "m", "1")}));
    out.push_back(row(123, "/reel-collections", "reel-collections", "ReelCollectionsScreen"));
    out.push_back(row(124, "/reel-collections/:slug", "reel-collection", "CollectionReelsScreen", {pathArg("slug")}));
    out.push_back(row(125, "/home-reel-sections", "home-reel-sections", "HomeReelSectionsScreen"));
    out.push_back(row(126, "/home-reel-sections/:slug", "home-reel-section", "HomeReelSectionReelsScreen",
                      {pathArg("slug")}));
    {
        AppRoute upload = row(160, "/reel-upload", "reel-upload", "ReelUploadScreen", {flagArg("photos", "photos", "1")});
        // No id stands in the path, so upload details can come only through the extra. Opened from
        // a plain address, the page request has an empty extra.
        out.push_back(extra(upload, "ReelUploadArgs"));
    }
    out.push_back(row(161, "/reel-sounds/:soundId", "reel-sound", "SoundMomentsScreen", {pathArg("soundId")}));

    // Activation, identity checks and lines.
    out.push_back(row(8, "/activation", "activation", "ActivationScreen"));
    // This row follows the environment, while /my-lines follows the eSIM line switch. In prod with
    // that switch on, the /my-lines rows belong to the table and this one does not.
    out.push_back(row(9, "/esim-eligibility", "esim-eligibility", "EsimEligibilityScreen", RouteGroup::nonProduction));
    out.push_back(row(45, "/kyc", "kyc", "KycJourneyScreen"));
    // Names are looked up exactly as written: "kycDocuments" finds this row, and the path-like
    // "kyc-documents" does not.
    out.push_back(row(46, "/kyc-documents", "kycDocuments", "KycDocumentCaptureScreen"));
    out.push_back(row(49, "/my-lines", "my-lines", "MyLinesScreen", RouteGroup::additionalEsimLine));
    // Keeps the group of /my-lines, so the list and the number selection appear or disappear
    // together.
    out.push_back(row(50, "/my-lines/esim-number", "esim-number-selection", "EsimNumberSelectionScreen",
                      RouteGroup::additionalEsimLine));
}

}  // namespace route_rows
