/*
 * Sends the PIN-reset requests and reads the state of the money-exit hold. The three posting calls
 * go through one helper, which turns an HttpFailure into a PinResetFailure that reaches the
 * caller. The hold query bypasses that helper and reports its failures as an empty result instead.
 */
#include "app/features/wallet/data/pin_reset_api.h"

#include "app/core/contracts/contract_read.h"
#include "app/core/network/http_client.h"
#include "app/features/wallet/data/wallet_refusal_body.h"

namespace pin_reset_api {

namespace {
const QString kPinResetBase = QStringLiteral("/api/v1/wallet/auth/pin/reset");

// Parameters are taken by value so they live in the coroutine frame while the request is pending.
// Only HttpFailure is translated; other exceptions pass through unchanged.
QCoro::Task<json::Value> pinResetPost(std::shared_ptr<HttpClient> client, QString path, json::Object body) {
    try {
        auto t = client->post(kPinResetBase + path, std::move(body));
        HttpResponse reply = co_await std::move(t);
        co_return json::Value(reply.body);
    } catch (const HttpFailure& f) {
        throw PinResetFailure(wallet_refusal::serverCode(f));
    }
}
}  // namespace

QCoro::Task<std::optional<QString>> start(std::shared_ptr<HttpClient> client) {
    auto t = pinResetPost(client, QStringLiteral("/start"), json::Object{});
    const json::Value body = co_await std::move(t);
    co_return ContractRead::strOrNull(body["data"], u"dev_otp");
}

QCoro::Task<> reset(std::shared_ptr<HttpClient> client, QString otp, QString pin) {
    // No suffix is given, so this posts to the base path itself.
    auto t = pinResetPost(client, QString(), json::Object{{QStringLiteral("otp"), otp}, {QStringLiteral("pin"), pin}});
    co_await std::move(t);
}

QCoro::Task<std::optional<QDateTime>> holdUntil(std::shared_ptr<HttpClient> client) {
    try {
        auto t = client->get(kPinResetBase + QStringLiteral("/status"));
        const HttpResponse reply = co_await std::move(t);
        const std::optional<QString> text = ContractRead::strOrNull(reply.body["data"], u"money_exit_hold_until");
        if (!text) co_return std::nullopt;
        // Qt reads text with surrounding spaces as an invalid date, hence the trim; this format
        // also accepts fractions of a second.
        const QDateTime at = QDateTime::fromString(text->trimmed(), Qt::ISODateWithMs);
        if (!at.isValid()) co_return std::nullopt;
        // Same instant, local clock: 10:00Z becomes 12:00 where the offset is +02:00.
        co_return at.toLocalTime();
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<> notMe(std::shared_ptr<HttpClient> client) {
    auto t = pinResetPost(client, QStringLiteral("/not-me"), json::Object{});
    // The reply is dropped; finishing without an exception is the only sign of success.
    co_await std::move(t);
}

}  // namespace pin_reset_api
