// Start and sign-in, account, money, deals and contracts.
#include "app/core/router/route_rows.h"

namespace route_rows {

namespace {
// The rows for /wallet, /send, /transactions and /deal-wallet name their wrapper through this
// constant, so one edit here changes the lock on all four.
const QString walletLock = QStringLiteral("WalletLockGate");
}  // namespace

// Appends to out and leaves rows already there in place. The first argument of row is the
// registration number, not the position in this function: 47 follows 14, and 26 follows 102. Where
// a fixed path and a parameter path of the same length can both match, the fixed one needs the
// earlier place, because the table stops at its first match. Here that concerns the /trades and
// /contracts rows.
void addStartAccountMoneyDealsRows(std::vector<AppRoute>& out) {
    // Start and sign-in.
    out.push_back(row(1, "/splash", "splash", "SplashScreen"));
    out.push_back(row(2, "/auth-entry", "auth-entry", "AuthEntryScreen"));
    out.push_back(row(3, "/login", "login", "LoginScreen"));
    out.push_back(row(4, "/register", "register", "RegisterScreen"));
    out.push_back(row(5, "/otp", "otp", "OtpScreen"));
    out.push_back(row(6, "/login-pin", "login-pin", "LoginPinScreen"));
    out.push_back(row(7, "/home", "home", "WorkspaceHomeGate"));

    // Account, profile, directory and notifications.
    out.push_back(row(14, "/region-status", "region-status", "RegionStatusScreen", notProd));
    {
        AppRoute r = row(47, "/profile", "profile", "AccountProfileScreen", {queryArg("share")});
        // Runs last in AppRoute::request, on that request's own copy of the wrappers, so the
        // stored row stays unchanged. /profile?share=record puts the launcher at the front of the
        // list; a missing share, or another spelling such as Record, leaves the list as it was.
        r.adjust = [](const RouterState& s, PageRequest& p) {
            if (s.query(QStringLiteral("share")) == QStringLiteral("record"))
                p.wrappers.prepend(QStringLiteral("TrustShareLauncher"));
        };
        out.push_back(std::move(r));
    }
    out.push_back(row(48, "/profile/ratings", "my-seller-ratings", "SellerReceivedRatingsScreen"));
    out.push_back(row(51, "/account/sessions", "account-sessions", "AccountSessionsScreen"));
    out.push_back(row(52, "/account/complaints", "account-complaints", "ComplaintsScreen"));
    out.push_back(row(53, "/account/notifications", "notification-prefs", "NotificationPrefsScreen"));
    out.push_back(row(54, "/notifications", "notifications", "NotificationsScreen"));
    out.push_back(row(55, "/account/find", "find-account", "FindAccountScreen"));
    {
        AppRoute r = row(56, "/u/:publicAccountId", "public-profile", "PublicProfileScreen", {pathArg("publicAccountId")});
        // The label is only text carried beside the extra: AppRoute::request copies both and does
        // not compare the label with the real type. A location opened without an extra still has
        // the account id in its path.
        out.push_back(extra(r, "PublicAccount"));
    }
    out.push_back(row(102, "/showrooms", "showrooms", "ShowroomsScreen"));

    // Wallet and money.
    {
        AppRoute r = row(26, "/wallet", "wallet", "WalletHomeScreen");
        out.push_back(wrapped(r, {walletLock}));
    }
    {
        // The number to fill in travels as a text extra; any other extra passes nothing.
        AppRoute r = row(27, "/send", "send", "SendMoneyScreen",
                         {{QStringLiteral("phone"), [](const RouterState& s, const RouteTable&) {
                               // The pointer form of any_cast gives null instead of throwing when
                               // the extra is empty or holds another type. The type must be
                               // exactly QString; a std::string would give an invalid QVariant.
                               const QString* v = std::any_cast<QString>(&s.extra);
                               return v ? QVariant(*v) : QVariant();
                           }}});
        out.push_back(wrapped(r, {walletLock}));
    }
    {
        AppRoute r = row(28, "/transactions", "transactions", "AllTransactionsScreen");
        out.push_back(wrapped(r, {walletLock}));
    }
    {
        AppRoute r = row(29, "/deal-wallet", "deal-wallet", "DealWalletScreen");
        out.push_back(wrapped(r, {walletLock}));
    }
    out.push_back(row(67, "/bills", "bills", "BillsScreen"));
    out.push_back(row(101, "/me/points", "loyalty", "LoyaltyScreen"));
    out.push_back(row(127, "/transaction/:id", "transaction", "TransactionDetailScreen", {pathArg("id")}));
    out.push_back(row(18, "/earnings", "earnings", "EarningsScreen", notProd));
    out.push_back(row(19, "/earnings/:id", "earning", "EarningDetailScreen", {pathArg("id")}, notProd));

    // Deals.
    out.push_back(row(30, "/trades", "trades", "TradesHomeScreen"));
    // Number 31 comes before 38, the /trades/:tradeId row. Placed after it, /trades/create would
    // open the detail page with "create" as the trade id.
    out.push_back(row(31, "/trades/create", "trade-create", "CreateTradeScreen",
                      {queryArg("fromConversation"), queryArg("with"),
                       {QStringLiteral("withAccount"), [](const RouterState& s, const RouteTable&) {
                            // The page gets the cleaned form, not the raw text: " kx-ab12 "
                            // becomes "KX-AB12". "KX-AB" has too few characters after the dash, so
                            // the argument is then an invalid QVariant.
                            auto v = wellFormedAccount(s.query(QStringLiteral("withAccount")));
                            return v ? QVariant(*v) : QVariant();
                        }}}));
    out.push_back(row(32, "/trades/partners", nullptr, "DealPartnersScreen", {flagArg("lapsed", "lapsed", "1")}));
    out.push_back(row(33, "/trades/settings", "deal-settings", "DealSettingsScreen",
                      {{QStringLiteral("returnTo"), [](const RouterState& s, const RouteTable& t) {
                            // Followed by the page after saving: only an in-app location of this table.
                            auto v = s.query(QStringLiteral("returnTo"));
                            // The text is passed on whole, with its query, once its path matches a
                            // route. "/wallet" is kept, while "wallet" and "//host/wallet" give an
                            // invalid QVariant.
                            return v && t.isInAppLocation(*v) ? QVariant(*v) : QVariant();
                        }}}));
    // This has as many segments as /trades/:tradeId/rating, but the last fixed segment differs, so
    // their order does not matter.
    out.push_back(row(34, "/trades/settings/payout-account", "payout-account", "PayoutAccountScreen"));
    out.push_back(row(35, "/trades/:tradeId/rating", "seller-rating", "SellerRatingScreen", {pathArg("tradeId")}));
    out.push_back(row(36, "/trades/:tradeId/seal", "trade-seal", "DealSealScreen",
                      {pathArg("tradeId"), flagArg("buyer", "role", "buyer")}));
    {
        AppRoute r = row(37, "/trades/:tradeId/dispute", "trade-dispute", "DisputeFileScreen", {pathArg("tradeId")});
        out.push_back(extra(r, "Trade"));
    }
    {
        // Takes any two-segment path under /trades that no earlier row has claimed. A new fixed
        // path such as /trades/archive must be registered before number 38.
        AppRoute r = row(38, "/trades/:tradeId", "trade-detail", "TradeDetailScreen", {pathArg("tradeId")});
        out.push_back(extra(r, "Trade"));
    }
    out.push_back(row(43, "/deal/:token", "dealLink", "DealLinkResolverScreen", {pathArg("token")}));

    // Contracts and custody.
    out.push_back(row(39, "/contracts", "contracts", "ContractsHomeScreen"));
    out.push_back(row(40, "/contracts/create", "contract-create", "CreateContractScreen"));
    {
        // Registered after /contracts/create (40) for the same reason: the parameter would
        // otherwise take the word "create" as a contract id.
        AppRoute r = row(41, "/contracts/:contractId", "contract-detail", "ContractDetailScreen", {pathArg("contractId")});
        out.push_back(extra(r, "Contract"));
    }
    // The singular first segment keeps these token links apart from /contracts/:contractId, which
    // has the same length.
    out.push_back(row(44, "/contract/:token", "contractLink", "ContractLinkScreen", {pathArg("token")}));
    out.push_back(row(15, "/custody", "my-custody", "MyCustodyScreen", notProd));
    out.push_back(row(16, "/custody/receive", "custody-receive", "ReceiveHandoffsScreen", notProd));
    out.push_back(row(17, "/custody/items/:id", "custody-item", "CustodyItemScreen", {pathArg("id")}, notProd));
}

}  // namespace route_rows
