/*
 * Talks to the wallet-authorization API and supplies the mock that stands in for it. Public
 * methods build a request body and hand it to a static coroutine, which sends it through `call`
 * and checks the `data` object of the reply where a result is expected. Transport failures become
 * WalletAuthException in mapWalletAuthFailure, and replies of the wrong shape become the same type
 * with "malformed_response", so callers can handle both by code. The mock answers with fixed
 * values and sends nothing.
 */
#include "app/features/wallet/data/wallet_auth_repository.h"

#include "app/core/contracts/contract_read.h"
#include "app/core/network/http_client.h"
#include "app/features/wallet/data/wallet_refusal_body.h"

// The server's code survives only for the statuses listed here. For example, 409 without a code
// gives "validation", 401 with "PIN_INCORRECT" keeps that code, and 500 gives "network_error" even
// if its body has a code.
WalletAuthException mapWalletAuthFailure(const HttpFailure& failure) {
    using namespace wallet_refusal;
    const std::optional<int> status = statusOf(failure);
    const std::optional<QString> code = serverCode(failure);
    if (status) {
        switch (*status) {
        case 400:
        case 403:
        case 409:
        case 422:
        case 423:
        case 428: return WalletAuthException(code.value_or(QStringLiteral("validation")), serverMessage(failure));
        case 401:
            // A 401 has two meanings: with a code it is a specific refusal, without one the
            // session is taken as expired. Testing the code first keeps a refusal from looking
            // like a sign-out.
            if (code) return WalletAuthException(*code, serverMessage(failure));
            return WalletAuthException(QStringLiteral("session_expired"));
        default: break;
        }
    }
    // Reached when there is no status at all, and also for unlisted ones such as 404.
    return WalletAuthException(QStringLiteral("network_error"));
}

namespace {
const QString kWalletAuthBase = QStringLiteral("/api/v1/wallet/auth");

// Returns a reference tied to `body`, so callers keep the reply in a local while they use it. A
// missing, null or array `data` throws.
const json::Object& walletAuthData(const json::Value& body) {
    if (!body["data"].isObject()) throw WalletAuthException(QStringLiteral("malformed_response"));
    return body["data"].toObject();
}
}  // namespace

// The one place requests are sent from. It is static and takes its arguments by value, so a
// suspended request holds the client itself and does not depend on the repository staying alive.
QCoro::Task<json::Value> HttpWalletAuthRepository::call(std::shared_ptr<HttpClient> client, QByteArray method,
                                                        QString path, std::optional<json::Value> body) {
    HttpRequest request;
    request.method = std::move(method);
    request.path = kWalletAuthBase + path;
    request.body = std::move(body);
    try {
        auto t = client->send(std::move(request));
        HttpResponse reply = co_await std::move(t);
        co_return json::Value(reply.body);
    } catch (const HttpFailure& f) {
        throw mapWalletAuthFailure(f);
    }
}

// Not a coroutine itself: it copies client_ into readStatus and returns that task. The other
// public methods of this class follow the same pattern, so no suspended frame uses `this`.
QCoro::Task<WalletAuthStatus> HttpWalletAuthRepository::fetchStatus() { return readStatus(client_); }

QCoro::Task<WalletAuthStatus> HttpWalletAuthRepository::readStatus(std::shared_ptr<HttpClient> client) {
    auto t = call(client, "GET", QStringLiteral("/me"), std::nullopt);
    const json::Value body = co_await std::move(t);
    const json::Object& d = walletAuthData(body);
    WalletAuthStatus s;
    // Strict: only the JSON value true counts, never "true" or 1.
    s.hasPin = d.value(u"hasPin").isBool() && d.value(u"hasPin").toBool();
    s.locked = d.value(u"locked").isBool() && d.value(u"locked").toBool();
    s.lockedUntil = ContractRead::strOrNull(d, u"lockedUntil");
    co_return s;
}

QCoro::Task<> HttpWalletAuthRepository::setPin(QString pin) { return postPin(client_, std::move(pin)); }

// The reply's shape is not checked, so success needs no `data` object.
QCoro::Task<> HttpWalletAuthRepository::postPin(std::shared_ptr<HttpClient> client, QString pin) {
    auto t = call(client, "POST", QStringLiteral("/pin"), json::Value(json::Object{{QStringLiteral("pin"), pin}}));
    co_await std::move(t);
}

// Shared by the payment and action authorizations. An absent or empty token throws, so a caller
// that gets a result has non-empty text.
QCoro::Task<QString> HttpWalletAuthRepository::token(std::shared_ptr<HttpClient> client, QString path,
                                                     json::Object body) {
    auto t = call(client, "POST", path, json::Value(std::move(body)));
    const json::Value reply = co_await std::move(t);
    const std::optional<QString> token = ContractRead::strOrNull(walletAuthData(reply), u"token");
    if (!token || token->isEmpty()) throw WalletAuthException(QStringLiteral("malformed_response"));
    co_return *token;
}

QCoro::Task<QString> HttpWalletAuthRepository::issueTransferAuthorization(MinorUnits amountMinor, QString pin) {
    // The amount travels as decimal text, so 12345 is sent as "12345" and large values are not
    // rounded as a JSON number might be. `intentId` is present but null because a transfer has no
    // trade to name.
    json::Object body{{QStringLiteral("pin"), pin},
                      {QStringLiteral("intentType"), QStringLiteral("TRANSFER")},
                      {QStringLiteral("intentId"), nullptr},
                      {QStringLiteral("amountMinor"), QString::fromStdString(amountMinor.str())},
                      {QStringLiteral("currency"), QStringLiteral("EGP")}};
    return token(client_, QStringLiteral("/payment-authorization"), std::move(body));
}

QCoro::Task<QString> HttpWalletAuthRepository::issueTradePayAuthorization(MinorUnits amountMinor, QString pin,
                                                                         QString tradeId) {
    // Unlike a transfer, this request names its trade in `intentId`.
    json::Object body{{QStringLiteral("pin"), pin},
                      {QStringLiteral("intentType"), QStringLiteral("TRADE_PAY")},
                      {QStringLiteral("intentId"), tradeId},
                      {QStringLiteral("amountMinor"), QString::fromStdString(amountMinor.str())},
                      {QStringLiteral("currency"), QStringLiteral("EGP")}};
    return token(client_, QStringLiteral("/payment-authorization"), std::move(body));
}

QCoro::Task<QString> HttpWalletAuthRepository::issueActionAuthorization(QString action, QString targetId,
                                                                       std::optional<QString> pin,
                                                                       std::optional<QString> deviceKey) {
    json::Object body{{QStringLiteral("action"), action}, {QStringLiteral("targetId"), targetId}};
    // The body carries one proof, not both: given a PIN and a device key, only the PIN is sent.
    if (pin)
        body.insert(QStringLiteral("pin"), *pin);
    else
        body.insert(QStringLiteral("deviceKey"), deviceKey.value_or(QString()));
    return token(client_, QStringLiteral("/action-authorization"), std::move(body));
}

// The label is copied into the body here, before the static coroutine takes over.
QCoro::Task<QString> HttpWalletAuthRepository::enrollTrustedDevice(QString pin) {
    return enroll(client_, json::Object{{QStringLiteral("pin"), pin}, {QStringLiteral("deviceLabel"), deviceLabel_}});
}

QCoro::Task<QString> HttpWalletAuthRepository::enroll(std::shared_ptr<HttpClient> client, json::Object body) {
    auto t = call(client, "POST", QStringLiteral("/trusted-device"), json::Value(std::move(body)));
    const json::Value reply = co_await std::move(t);
    const std::optional<QString> key = ContractRead::strOrNull(walletAuthData(reply), u"deviceKey");
    // The length must match exactly, because SecureMoneyExitKeyStore applies the same constant on
    // reading and would treat any other length as no key.
    if (!key || key->size() != kDeviceKeyLength) throw WalletAuthException(QStringLiteral("malformed_response"));
    co_return *key;
}

// The mock's built-in answers live here only, so no other build path can carry them.
QCoro::Task<WalletAuthStatus> MockWalletAuthRepository::fetchStatus() { co_return WalletAuthStatus{true, false, std::nullopt}; }
// Nothing is remembered, so fetchStatus reports the same unlocked state with a PIN before and
// after this call.
QCoro::Task<> MockWalletAuthRepository::setPin(QString) { co_return; }
QCoro::Task<QString> MockWalletAuthRepository::issueTransferAuthorization(MinorUnits, QString) {
    co_return QStringLiteral("stub-wire-send-clearances-permits-5555555555");
}
QCoro::Task<QString> MockWalletAuthRepository::issueTradePayAuthorization(MinorUnits, QString, QString) {
    co_return QStringLiteral("stub-sales-fund-clearances-permits-666666666");
}
QCoro::Task<QString> MockWalletAuthRepository::issueActionAuthorization(QString, QString, std::optional<QString>,
                                                                       std::optional<QString>) {
    co_return QStringLiteral("stub-deed-step-clearances-permit-8888888888");
}
QCoro::Task<QString> MockWalletAuthRepository::enrollTrustedDevice(QString) {
    // This skips the check in `enroll`, but the key store still tests the length on reading, so
    // the literal must be kDeviceKeyLength long to survive a round trip.
    co_return QStringLiteral("mock-trusted-device-key-0000000000000000000000000000000000000000");
}
