/*
 * Asks the server for a card-checkout page and turns a failed request into a DepositException with
 * a short code. The request runs through post, whose HttpFailure goes to mapDepositFailure; that
 * in turn consults depositCodeFor for the server's own reason before falling back on the HTTP
 * status. depositMoneyOutcome later reads the resulting code to tell a refusal from an answer that
 * was lost, so a code added or renamed in the mapping has to be considered there too.
 */
#include "app/features/wallet/data/deposit_repository.h"

#include "app/core/money/money_write.h"

#include "app/core/contracts/contract_read.h"
#include "app/core/network/http_client.h"
#include "app/features/wallet/data/wallet_refusal_body.h"

// StrictMode makes a badly encoded address invalid instead of repairing it. QUrl lowercases the
// scheme while parsing, so an upper-case HTTPS still passes, while plain http or an address with
// no host gives nullopt.
std::optional<QUrl> DepositIntent::openableUrl() const {
    const QUrl url(iframeUrl, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QStringLiteral("https") || url.host().isEmpty()) return std::nullopt;
    return url;
}

namespace {
// With dealOnly set, the row counts only for a payment tied to a deal; otherwise the lookup acts
// as if the row did not exist.
struct DepositRow {
    QString code;
    bool dealOnly = false;
};

// Gives nullopt for a reason it does not know, which leaves the choice to the HTTP status. Keys
// match exactly, including case, and the table is built once, on the first call.
std::optional<QString> depositCodeFor(const QString& reason, bool tiedToDeal) {
    static const QHash<QString, DepositRow> table = [] {
        QHash<QString, DepositRow> t;
        const auto put = [&t](std::initializer_list<const char*> keys, const char* code, bool dealOnly = false) {
            for (const char* k : keys) t.insert(QString::fromLatin1(k), DepositRow{QString::fromLatin1(code), dealOnly});
        };
        put({"card_deal_funding_disabled", "NOT_IMPLEMENTED", "KYC_LIMITS_NOT_CONFIGURED"}, "card_unavailable");
        put({"buyer_account_frozen", "ACCOUNT_FROZEN"}, "buyer_account_frozen");
        put({"seller_not_found", "seller_account_frozen", "seller_kyc_level_below_one", "seller_line_not_linked",
             "seller_escrow_vault_missing", "seller_escrow_vault_frozen"},
            "seller_not_ready");
        // These reasons do not say whose account is meant, so they point to the seller only when
        // there is a deal. USER_NOT_FOUND on a plain top-up finds no usable row and is mapped by
        // status.
        put({"COUNTERPARTY_ACCOUNT_FROZEN", "KYC_LEVEL_INSUFFICIENT", "USER_NOT_FOUND", "VAULT_NOT_FOUND"},
            "seller_not_ready", true);
        put({"buyer_kyc0_single_tx_limit", "buyer_kyc0_daily_amount_limit", "buyer_kyc0_monthly_amount_limit",
             "buyer_kyc0_daily_tx_count_limit", "SINGLE_TX_LIMIT_EXCEEDED", "DAILY_LIMIT_EXCEEDED",
             "MONTHLY_LIMIT_EXCEEDED"},
            "unverified_buyer_limit_exceeded");
        put({"external_deal_intent_in_progress", "external_deal_intent_reconciliation_required",
             "external_deal_intent_refund_pending"},
            "external_payment_pending");
        put({"FUNDING_CAPABILITY_UNSUPPORTED"}, "external_payment_pending", true);
        put({"only_buyer_can_fund", "INSUFFICIENT_ROLE"}, "not_buyer");
        put({"open_invitation_not_yet_joined", "trade_not_fundable", "INVALID_TRANSITION"}, "trade_not_fundable");
        put({"AMOUNT_MISMATCH_TRADE"}, "amount_mismatch");
        put({"VALIDATION_ERROR"}, "amount_mismatch", true);
        put({"CURRENCY_MISMATCH"}, "currency_mismatch");
        put({"TRADE_NOT_FOUND"}, "trade_not_found");
        return t;
    }();
    // Handled outside the table because it has a meaning in both cases, whereas a table row can
    // only carry one code.
    if (reason == QStringLiteral("ICCID_REQUIRED"))
        return tiedToDeal ? QStringLiteral("seller_not_ready") : QStringLiteral("kyc_required");
    const auto it = table.constFind(reason);
    if (it == table.cend() || (it->dealOnly && !tiedToDeal)) return std::nullopt;
    return it->code;
}
}  // namespace

// The order of the checks decides the code. A 401 wins over any reason, and a known reason wins
// over the status: a 429 carrying DAILY_LIMIT_EXCEEDED becomes unverified_buyer_limit_exceeded,
// not rate_limited.
DepositException mapDepositFailure(const HttpFailure& failure, bool tiedToDeal) {
    using namespace wallet_refusal;
    const std::optional<int> status = statusOf(failure);
    if (!status) return DepositException(QStringLiteral("network_error"));
    if (*status == 401) return DepositException(QStringLiteral("session_expired"));
    // Only one of the two is looked up: a present reason hides the code.
    const std::optional<QString> reason = serverReason(failure) ? serverReason(failure) : serverCode(failure);
    if (reason)
        if (const auto code = depositCodeFor(*reason, tiedToDeal)) return DepositException(*code);
    if (*status == 429) return DepositException(QStringLiteral("rate_limited"));
    if (*status >= 500) return DepositException(QStringLiteral("server_error"));
    // The remaining statuses below 500 end here, the one case where the server's text is passed
    // on.
    return DepositException(QStringLiteral("validation"), serverMessage(failure));
}

// Not a coroutine itself: it hands a copy of client_ to the static post, so the running request
// does not depend on this repository staying alive.
QCoro::Task<DepositIntent> HttpDepositRepository::createPaymentIntent(QString amountEgp, std::optional<QString> tradeId, QString idempotencyKey) {
    return post(client_, std::move(amountEgp), std::move(tradeId), std::move(idempotencyKey));
}

// Parameters are taken by value because they live in the coroutine frame across the await;
// references could dangle once the caller returns.
QCoro::Task<DepositIntent> HttpDepositRepository::post(std::shared_ptr<HttpClient> client, QString amountEgp,
                                                       std::optional<QString> tradeId, QString idempotencyKey) {
    json::Object body{{QStringLiteral("amount_egp"), amountEgp}};
    if (tradeId) body.insert(QStringLiteral("trade_id"), *tradeId);
    HttpResponse reply;
    try {
        HttpRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/api/v1/deposit/intent");
        request.body = json::Value(std::move(body));
        request.headers.set("Idempotency-Key", moneyKeyOr(idempotencyKey).toUtf8());
        auto t = client->send(std::move(request));
        reply = co_await std::move(t);
    } catch (const HttpFailure& f) {
        // Whether a trade id was given decides if the deal-only rows apply.
        throw mapDepositFailure(f, tradeId.has_value());
    }
    // From here on the server has answered with success, so an unreadable body is reported as
    // malformed_response, which depositMoneyOutcome counts as unknown rather than refused.
    const json::Value& data = reply.body["data"];
    if (!data.isObject()) throw DepositException(QStringLiteral("malformed_response"));
    const std::optional<QString> url = ContractRead::strOrNull(data.toObject(), u"iframe_url");
    if (!url || url->isEmpty()) throw DepositException(QStringLiteral("malformed_response"));
    co_return DepositIntent{*url};
}

// The co_return after the throw is unreachable but makes this a coroutine, so the exception
// surfaces when the task is awaited and not at the call.
QCoro::Task<DepositIntent> MockDepositRepository::createPaymentIntent(QString, std::optional<QString>, QString) {
    throw DepositException(QStringLiteral("card_unavailable"));
    co_return DepositIntent{};
}

// Rethrows to recover the concrete type, so the pointer must hold an exception. A 503 without a
// known reason maps to server_error and gives unknown; a 429 maps to rate_limited and gives
// refused. Other exception types leave the empty handler and are judged by moneyOutcomeOf.
MoneyOutcome depositMoneyOutcome(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const DepositException& d) {
        const QString code = d.code();
        return code == u"network_error" || code == u"server_error" || code == u"malformed_response" ? MoneyOutcome::unknown
                                                                                                    : MoneyOutcome::refused;
    } catch (...) {
    }
    return moneyOutcomeOf(e);
}
