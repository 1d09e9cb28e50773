/*
 * Lists the requests that count as money exits, each row pairing an HTTP method and a pattern for
 * the whole path with an action name. Several paths may share one action, as the different ways of
 * releasing a trade do. A request that fits no row has no action in this table.
 */
#include "app/features/wallet/domain/money_exit_table.h"

namespace {
// The path is a regular expression, not literal text, so a special character in a new row needs
// escaping. Anchoring is added here, which lets the rows stay bare paths.
MoneyExitRoute moneyExitRow(const char* method, const char* path, const char* action) {
    // Whole-path match: \A and \z, so neither a prefix nor a trailing newline slips through.
    return MoneyExitRoute{QByteArray(method), QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(path))),
                          QString::fromLatin1(action)};
}
}  // namespace

// Each row has at most one capturing group, and a second id in the path is matched without
// parentheses so that it is not taken for the acted-on one. For example
// /api/v1/trades/42/milestones/7/release captures 42, the trade, while
// /api/v1/corporate/9/deals/5/fund captures 5, the deal. Since [^/]+ needs at least one character
// and stops at a slash, an empty id or one spread over two segments does not match.
const std::vector<MoneyExitRoute>& walletMoneyExitRoutes() {
    // A group ([^/]+) holds the acted-on id; rows without one act on the user's own account.
    static const std::vector<MoneyExitRoute> rows{
        moneyExitRow("POST", "/api/v1/trades/([^/]+)/confirm", "TRADE_RELEASE"),
        moneyExitRow("POST", "/api/v1/trades/([^/]+)/milestones/[^/]+/release", "TRADE_RELEASE"),
        moneyExitRow("POST", "/api/v1/trades/([^/]+)/amend/approve", "TRADE_AMEND_APPROVE"),
        moneyExitRow("POST", "/api/v1/trades/([^/]+)/return-received", "TRADE_RETURN_REFUND"),
        moneyExitRow("POST", "/api/v1/trades/([^/]+)/inspection-return-received", "TRADE_RETURN_REFUND"),
        moneyExitRow("POST", "/api/v1/freelancer/deals/([^/]+)/release", "TRADE_RELEASE"),
        moneyExitRow("POST", "/api/v1/freelancer/deals/([^/]+)/milestones/[^/]+/release", "TRADE_RELEASE"),
        moneyExitRow("PUT", "/api/v1/me/deal-settings/payout-account", "PAYOUT_ACCOUNT_CHANGE"),
        moneyExitRow("POST", "/api/v1/user-domains/pay", "DOMAIN_PAY"),
        moneyExitRow("POST", "/api/v1/corporate/([^/]+)/settle", "CORPORATE_SETTLE"),
        moneyExitRow("POST", "/api/v1/corporate/[^/]+/deals/([^/]+)/fund", "CORPORATE_DEAL_PAY"),
        moneyExitRow("POST", "/api/v1/corporate/[^/]+/deals/([^/]+)/confirm", "TRADE_RELEASE"),
        moneyExitRow("POST", "/api/v1/payroll/batches/([^/]+)/process", "PAYROLL_PAY"),
        moneyExitRow("POST", "/api/v1/payroll/holds/([^/]+)/claim", "PAYROLL_CLAIM"),
        moneyExitRow("POST", "/api/v1/corporate/dual-approval/([^/]+)/approve", "CORPORATE_APPROVE"),
        moneyExitRow("POST", "/api/v1/corporate/dual-approval/([^/]+)/execute", "CORPORATE_APPROVE"),
        moneyExitRow("POST", "/api/v1/wallet/withdraw", "WALLET_OUT"),
        moneyExitRow("POST", "/api/v1/me/deal-settings/send-to-account", "WALLET_OUT"),
        moneyExitRow("POST", "/api/v1/ccash/viban-transfer", "WALLET_OUT"),
        moneyExitRow("POST", "/api/v1/onboarding/viban/pay-fee", "WALLET_OUT"),
        moneyExitRow("POST", "/api/v1/contracts/([^/]+)/seal/issue", "SEAL_FEE_PAY"),
        moneyExitRow("POST", "/api/v1/contracts/([^/]+)/termination/accept", "CONTRACT_TERMINATE"),
        moneyExitRow("POST", "/api/v1/chat/store/items/([^/]+)/buy", "CHAT_STORE_PAY"),
        moneyExitRow("POST", "/api/v1/contracts/([^/]+)/proof-files", "PROOF_FILE_PAY"),
        moneyExitRow("POST", "/api/v1/chat/ledger/requests/([^/]+)/approve", "LEDGER_APPROVE"),
        moneyExitRow("POST", "/api/v1/chat/ledger/pages/([^/]+)/settle", "LEDGER_APPROVE"),
        moneyExitRow("POST", "/api/v1/reels/mine/([^/]+)/promote", "REEL_PROMOTE_PAY"),
        moneyExitRow("POST", "/api/v1/reels/pro/subscribe", "ZENVAR_PRO_PAY"),
        moneyExitRow("POST", "/api/v1/creator/listings/([^/]+)/buy", "CLIP_BUY"),
        moneyExitRow("POST", "/api/v1/creator/listings/([^/]+)/offers", "CLIP_OFFER"),
        moneyExitRow("POST", "/api/v1/creator/offers/([^/]+)/accept-counter", "CLIP_BUY"),
    };
    // The list is a function-local static: its patterns are built once, on the first call, and the
    // reference stays valid after the call returns.
    return rows;
}
