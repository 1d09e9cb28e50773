/*
 * Digs single values out of a failed request's reply without assuming its shape. The code, message
 * and reason readers go through errBody and then nonEmptyText, so a missing reply, a body of
 * another shape and an empty text come out as nothing.
 */
#include "app/features/wallet/data/wallet_refusal_body.h"

#include "app/core/contracts/contract_read.h"

namespace wallet_refusal {

namespace {
// Empty becomes nothing here so that callers can fall back with a plain presence test, as
// mapWalletSendFailure does from reason to code.
std::optional<QString> nonEmptyText(const json::Object& o, QStringView key) {
    std::optional<QString> v = ContractRead::strOrNull(o, key);
    if (v && v->isEmpty()) return std::nullopt;
    return v;
}
}  // namespace

std::optional<json::Object> errBody(const HttpFailure& failure) {
    if (!failure.response()) return std::nullopt;
    const json::Value& body = failure.response()->body;
    if (!body.isObject() || !body["error"].isObject()) return std::nullopt;
    return body["error"].toObject();
}

std::optional<QString> serverCode(const HttpFailure& failure) {
    const auto e = errBody(failure);
    return e ? nonEmptyText(*e, u"code") : std::nullopt;
}

std::optional<QString> serverMessage(const HttpFailure& failure) {
    const auto e = errBody(failure);
    return e ? nonEmptyText(*e, u"message") : std::nullopt;
}

std::optional<QString> serverReason(const HttpFailure& failure) {
    const auto e = errBody(failure);
    if (!e || !e->value(u"meta").isObject()) return std::nullopt;
    return nonEmptyText(e->value(u"meta").toObject(), u"reason");
}

std::optional<int> statusOf(const HttpFailure& failure) {
    // A status of 0 or less counts as no reply, which mapWalletSendFailure turns into
    // network_error.
    if (!failure.response() || failure.response()->status <= 0) return std::nullopt;
    return failure.response()->status;
}

}  // namespace wallet_refusal
