// The chat area: conversations, vault, clubs, ledger and calls.
#include "app/core/router/route_rows.h"

namespace route_rows {

namespace {
// These two strings are built during static initialisation, so addChatRows has to run after that.
const QString chatLook = QStringLiteral("ChatLook");
const QString vaultLock = QStringLiteral("VaultLockGate");

// Adds a row under the chat look. The wrapper list is replaced, not extended, so wrappers set on
// the row beforehand are lost. Without an extraType the row's own value stays as it was.
void chat(std::vector<AppRoute>& out, AppRoute r, const char* extraType = nullptr) {
    r.wrappers = {chatLook};
    if (extraType) extra(r, extraType);
    out.push_back(std::move(r));
}
void vault(std::vector<AppRoute>& out, AppRoute r, const char* extraType = nullptr) {
    // Wrappers are listed outermost first: the lock gate sits inside the chat look and around the
    // page. Swapping them would put the gate outside the look.
    r.wrappers = {chatLook, vaultLock};
    if (extraType) extra(r, extraType);
    out.push_back(std::move(r));
}
}  // namespace

// The row numbers place fixed paths ahead of the parameter paths of the same shape: "/chat/new"
// (129) and "/chat/settings" (146) come before "/chat/:conversationId" (155), and
// "/chat/clubs/create" (138) before "/chat/clubs/:clubId" (141). A new fixed path needs a number
// below the pattern that would also fit it, since appRouteList sorts by number and not by position
// here.
void addChatRows(std::vector<AppRoute>& out) {
    chat(out, row(128, "/chat", "chat", "ChatConversationsScreen"));
    chat(out, row(129, "/chat/new", "chat-new", "StartConversationScreen"));
    chat(out, row(130, "/chat/blocked", "chat-blocked", "BlockedUsersScreen"));
    vault(out, row(131, "/chat/vault", "chat-vault", "VaultScreen"));
    vault(out, row(132, "/chat/vault/links", "chat-vault-links", "VaultLinksScreen"));
    vault(out, row(133, "/chat/vault/folder/:folderId", "chat-vault-folder", "VaultFolderScreen", {pathArg("folderId")}),
          "VaultFolder");
    vault(out, row(134, "/chat/vault/item/:itemId", "chat-vault-item", "VaultItemScreen", {pathArg("itemId")}),
          "VaultItem");
    // Goes through chat() and not vault(), so this page has no lock gate around it, unlike the
    // "/chat/vault" rows.
    chat(out, row(135, "/f/:token", "vault-shared", "VaultSharedScreen", {pathArg("token")}));
    chat(out, row(136, "/chat/search", "chat-search", "ChatSearchScreen"));
    chat(out, row(137, "/chat/clubs", "chat-clubs", "MyClubsScreen"));
    chat(out, row(138, "/chat/clubs/create", "chat-clubs-create", "CreateClubScreen"));
    chat(out, row(139, "/chat/clubs/discover", "chat-clubs-discover", "DiscoverClubsScreen"));
    chat(out, row(140, "/chat/clubs/invitations", "chat-club-invitations", "IncomingInvitationsScreen"));
    chat(out, row(141, "/chat/clubs/:clubId", "chat-club", "ClubDetailScreen", {pathArg("clubId")}), "ChatClub");
    // The viewer's role comes from the ChatClub extra (read by the page); without an
    // extra it is "unknown".
    chat(out,
         row(142, "/chat/clubs/:clubId/members", "chat-club-members", "ClubMembersScreen",
             {pathArg("clubId"), {QStringLiteral("viewerRole"), [](const RouterState& s, const RouteTable&) {
                                      // Only the presence of an extra is tested, not its type.
                                      // With one, the argument is an invalid QVariant, meaning
                                      // "nothing", which leaves the role to the page.
                                      return s.extra.has_value() ? QVariant() : QVariant(QStringLiteral("unknown"));
                                  }}}),
         "ChatClub");
    chat(out, row(143, "/chat/clubs/:clubId/invitations", "chat-club-manage-invitations",
                  "ClubManageInvitationsScreen", {pathArg("clubId")}));
    chat(out, row(144, "/chat/clubs/:clubId/edit", "chat-club-edit", "EditClubScreen", {pathArg("clubId")}), "ChatClub");
    chat(out, row(145, "/chat/privacy", "chat-privacy", "PrivacySettingsScreen"));
    chat(out, row(146, "/chat/settings", "chat-settings-hub", "ChatSettingsScreen"));
    // Added directly, so its wrapper list stays empty. The row is in the table only when
    // groups.chatCalls is on; "/chat/call" also has the shape of "/chat/:conversationId", with
    // "call" as the id.
    out.push_back(row(147, "/chat/call", "chat-call", "ChatCallScreen", RouteGroup::chatCalls));  // not wrapped
    chat(out, row(148, "/chat/temp-ids", "chat-temp-ids", "TempIdsScreen"));
    chat(out, row(149, "/chat/deals/:dealChatId", "chat-deal", "DealChatScreen", {pathArg("dealChatId")}), "DealChat");
    chat(out, row(150, "/chat/documented-items/:itemId", "chat-documented-item", "DocumentedItemReviewScreen",
                  {pathArg("itemId")}));
    chat(out, row(151, "/chat/ledger/pages/:pageId", "chat-ledger-page", "ChatLedgerPageScreen", {pathArg("pageId")}));
    chat(out, row(152, "/chat/ledger/requests/:requestId", "chat-ledger-request", "ChatLedgerReviewScreen",
                  {pathArg("requestId")}));
    chat(out, row(153, "/chat/:conversationId/ledger", "chat-ledger", "ChatLedgerScreen", {pathArg("conversationId")}));
    chat(out, row(154, "/chat/:conversationId/excerpt", "chat-excerpt", "ChatExcerptPreviewScreen",
                  {pathArg("conversationId"),
                   {QStringLiteral("from"),
                    [](const RouterState& s, const RouteTable&) {
                        // An absent "from" becomes an empty text here, where queryArg would give
                        // an invalid QVariant, so the page gets a valid text either way. "to"
                        // below follows the same rule.
                        return QVariant(s.query(QStringLiteral("from")).value_or(QString()));
                    }},
                   {QStringLiteral("to"), [](const RouterState& s, const RouteTable&) {
                        return QVariant(s.query(QStringLiteral("to")).value_or(QString()));
                    }}}));
    // This pattern fits any single segment after "/chat/", so it has to keep a higher number than
    // the fixed two-segment chat rows. For "/chat/c7" the page gets conversationId "c7".
    chat(out, row(155, "/chat/:conversationId", "chat-thread", "ChatThreadScreen", {pathArg("conversationId")}),
         "ChatConversation");
    // The extra segment keeps this apart from the "/chat/settings" row: "/chat/c7/settings" opens
    // the settings of conversation "c7".
    chat(out, row(156, "/chat/:conversationId/settings", "chat-settings", "ConversationSettingsScreen",
                  {pathArg("conversationId")}),
         "ChatConversation");
}

}  // namespace route_rows
