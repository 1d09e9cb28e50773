/*
 * Sends a wallet transfer, either to the backend or within the dev mock, and reports problems as
 * WalletSendException codes. The HTTP path builds the body, posts it once, maps a transport
 * failure through mapWalletSendFailure and then checks the reply before filling a result. The mock
 * keeps its finished transfers by idempotency key, so a repeated key gives back the first result
 * and moves no more money. The code chosen for a failure also decides whether the money counts as
 * moved, refused or unknown.
 */
#include "app/features/wallet/data/wallet_send_repository.h"
#include <utility>

#include "app/core/money/money_amount.h"
#include "app/features/wallet/data/wallet_repository.h"

#include "app/core/contracts/contract_read.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/http_client.h"
#include "app/core/samples/sample_world.h"
#include "app/features/wallet/data/wallet_refusal_body.h"

QString clampWalletNote(const QString& note) {
    const QString t = note.trimmed();
    if (t.size() <= 200) return t;
    // Index 199 is the last unit kept. If it holds the first half of a surrogate pair, the second
    // half at index 200 would be cut off, so the note ends one unit earlier: 199 letters followed
    // by an emoji keep just the letters.
    return t.left(QChar::isHighSurrogate(t.at(199).unicode()) ? 199 : 200);
}

namespace {
// Exact, case-sensitive lookup; an unlisted key gives an empty text, which makes
// mapWalletSendFailure fall back to validation. Several server keys can share one client code:
// DAILY_LIMIT_EXCEEDED and SINGLE_TX_LIMIT_EXCEEDED both give amount_exceeds_limit.
QString walletSendCodeFor(const QString& key) {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const auto put = [&t](std::initializer_list<const char*> keys, const char* code) {
            for (const char* k : keys) t.insert(QString::fromLatin1(k), QString::fromLatin1(code));
        };
        put({"CANNOT_SEND_TO_SELF"}, "cannot_send_to_self");
        put({"RECIPIENT_FROZEN", "ACCOUNT_FROZEN_RECEIVER"}, "recipient_frozen");
        put({"AMOUNT_EXCEEDS_SEND_LIMIT", "SINGLE_TX_LIMIT_EXCEEDED", "DAILY_LIMIT_EXCEEDED", "MONTHLY_LIMIT_EXCEEDED"},
            "amount_exceeds_limit");
        put({"AMOUNT_NON_POSITIVE"}, "amount_invalid");
        put({"INSUFFICIENT_FUNDS", "INSUFFICIENT_BALANCE"}, "insufficient_funds");
        put({"ACCOUNT_FROZEN", "ACCOUNT_FROZEN_AML", "VAULT_FROZEN_DEBIT_BLOCKED"}, "account_frozen");
        put({"AML_VELOCITY_EXCEEDED", "AML_BLOCKED"}, "aml_blocked");
        put({"KYC_LEVEL_INSUFFICIENT", "ICCID_REQUIRED"}, "kyc_required");
        put({"VERSION_CONFLICT"}, "busy_retry");
        put({"ROUTE_DISABLED"}, "unavailable");
        put({"PAYMENT_AUTH_EXPIRED", "PAYMENT_AUTH_INVALID", "PAYMENT_AUTH_REVOKED", "PAYMENT_AUTH_ALREADY_USED",
             "PAYMENT_AUTH_AMOUNT_MISMATCH", "PAYMENT_AUTH_USER_MISMATCH", "PAYMENT_AUTH_INTENT_MISMATCH",
             "PAYMENT_AUTH_INTENT_ID_MISMATCH", "PAYMENT_AUTH_CURRENCY_MISMATCH"},
            "authorization_failed");
        put({"USER_NOT_FOUND"}, "recipient_not_found");
        return t;
    }();
    return table.value(key);
}
}  // namespace

WalletSendException mapWalletSendFailure(const HttpFailure& failure) {
    using namespace wallet_refusal;
    const std::optional<int> status = statusOf(failure);
    if (!status) return WalletSendException(QStringLiteral("network_error"));
    const int s = *status;
    if (s == 401) return WalletSendException(QStringLiteral("session_expired"));
    if (s == 402) return WalletSendException(QStringLiteral("insufficient_funds"));
    if (s == 404)
        return WalletSendException(serverCode(failure) == QStringLiteral("USER_NOT_FOUND") ? QStringLiteral("recipient_not_found")
                                                                                           : QStringLiteral("unavailable"));
    if (s == 429) return WalletSendException(QStringLiteral("rate_limited"));
    // Must stay ahead of the validation fallback: server_error reports the money's outcome as
    // unknown, while validation reports a refusal, and after a 5xx the transfer may still have
    // happened.
    if (s >= 500) return WalletSendException(QStringLiteral("server_error"));
    // A reason is looked up in place of the code, so a 422 with reason DAILY_LIMIT_EXCEEDED gives
    // amount_exceeds_limit whatever its code says.
    const std::optional<QString> key = serverReason(failure) ? serverReason(failure) : serverCode(failure);
    const QString code = key ? walletSendCodeFor(*key) : QString();
    if (!code.isEmpty()) return WalletSendException(code);
    return WalletSendException(QStringLiteral("validation"), serverMessage(failure));
}

QCoro::Task<WalletSendResult> HttpWalletSendRepository::send(WalletSendRequest request) {
    return post(client_, std::move(request));
}

// Static, with the client passed by value, so the coroutine owns what it uses and the repository
// may be destroyed while the reply is awaited.
QCoro::Task<WalletSendResult> HttpWalletSendRepository::post(std::shared_ptr<HttpClient> client,
                                                            WalletSendRequest request) {
    json::Object body{{QStringLiteral("to_phone"), request.toPhone},
                      {QStringLiteral("amount"), request.amount},
                      {QStringLiteral("idempotency_key"), request.idempotencyKey},
                      {QStringLiteral("payment_authorization_token"), request.paymentAuthorizationToken}};
    const QString note = clampWalletNote(request.note);
    if (!note.isEmpty()) body.insert(QStringLiteral("note"), note);
    request.paymentAuthorizationToken.clear();  // the token is good for this one request only
    HttpResponse reply;
    try {
        auto t = client->post(QStringLiteral("/api/v1/wallet/send"), std::move(body));
        reply = co_await std::move(t);
    } catch (const HttpFailure& f) {
        throw mapWalletSendFailure(f);
    }
    const json::Value& data = reply.body["data"];
    // The post itself succeeded by now, so an unreadable reply must use malformed_response, the
    // code whose outcome is done; any other code would present a completed transfer as refused or
    // unknown.
    if (!data.isObject()) throw WalletSendException(QStringLiteral("malformed_response"));
    const json::Object& d = data.toObject();
    const std::optional<QString> amount = ContractRead::strOrNull(d, u"amount_minor");
    if (!amount || !parseDecimalInteger(*amount))
        throw WalletSendException(QStringLiteral("malformed_response"));
    WalletSendResult r;
    r.serialCode = ContractRead::strOrNull(d, u"serial_code").value_or(QString());
    r.amountMinor = *amount;
    // Only the amount is required. A reply with just amount_minor "15050" reads as fee "0", net
    // and debit "15050", in EGP.
    r.feeMinor = ContractRead::strOrNull(d, u"fee_minor").value_or(QStringLiteral("0"));
    r.netAmountMinor = ContractRead::strOrNull(d, u"net_amount_minor").value_or(*amount);
    r.senderDebitMinor = ContractRead::strOrNull(d, u"sender_debit_minor").value_or(*amount);
    r.currency = ContractRead::strOrNull(d, u"currency").value_or(QStringLiteral("EGP"));
    co_return r;
}

QCoro::Task<WalletSendResult> MockWalletSendRepository::send(WalletSendRequest request) {
    const MinorUnits amount = parseMajorToMinorUnits(request.amount).value_or(MinorUnits(0));
    const QString minor = QString::fromStdString(amount.str());
    const QString key = request.idempotencyKey;
    // Checked before anything is booked or counted, so a refused transfer leaves no trace under
    // its key. Both numbers pass through moneyIntentPhone to be compared in the same form.
    if (ownPhone_) {
        const QString own = ownPhone_();
        if (!own.isEmpty() && moneyIntentPhone(own) == moneyIntentPhone(request.toPhone))
            throw WalletSendException(QStringLiteral("cannot_send_to_self"));
    }
    const bool lost = request.toPhone.trimmed() == kLostAnswerPhone;
    // Each attempt of the first press is lost (three, the send flow's schedule); the money moves once.
    if (lost && lostAttempts_[key] < 3) {
        ++lostAttempts_[key];
        // Booked on the first lost attempt; the second and third find the entry and just throw.
        // The fourth skips this branch and gets the stored result below, with the same reference.
        if (!done_.count(key))
            done_[key] = WalletSendResult{bookSend(request.toPhone, amount), minor, QStringLiteral("0"), minor, minor,
                                          QStringLiteral("EGP")};
        throw WalletSendException(QStringLiteral("network_error"));
    }
    if (auto found = done_.find(key); found != done_.end()) co_return std::as_const(found->second);
    const WalletSendResult result{bookSend(request.toPhone, amount), minor, QStringLiteral("0"), minor, minor, QStringLiteral("EGP")};
    // the same key again is the same transfer, as on the server
    if (!key.isEmpty()) done_[key] = result;
    co_return result;
}

QString MockWalletSendRepository::bookSend(const QString& toPhone, MinorUnits amount) {
    const std::shared_ptr<SampleWorld> world = wallet_ ? wallet_->world() : nullptr;
    // With a sample world, the world books the move and gives the reference; recordSent serves a
    // wallet without one, so a transfer is not entered twice. A refusal by the world is rethrown
    // with its code as WalletSendException, the error type callers of send expect.
    if (world) {
        try {
            return world->book(SampleMove::send, qint64(amount), toPhone, toPhone);
        } catch (const SampleWorldRefusal& r) {
            throw WalletSendException(r.code);
        }
    }
    if (wallet_) wallet_->recordSent(toPhone, amount);
    // Padded to four digits, so the first is MOCK-0001 and the second MOCK-0002; the count belongs
    // to this object and starts again with a new one.
    return QStringLiteral("MOCK-%1").arg(++unnumbered_, 4, 10, QLatin1Char('0'));
}
