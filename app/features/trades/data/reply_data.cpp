/*
 * Reads deal replies leniently, so that a missing or mistyped field gives an empty result instead
 * of a failure; the plain readers hand over to ContractRead, the others look for error codes.
 */
#include "app/features/trades/data/reply_data.h"

#include "app/core/contracts/contract_read.h"

#include <QUrl>

namespace trade_reply {

json::Object dataMap(const json::Value& body) { return ContractRead::dataObjectOf(body); }

std::vector<json::Object> objects(const json::Value& value) { return ContractRead::objectsOf(value); }

QString textOf(const json::Value& value) { return ContractRead::strOf(value); }

const json::Value& failureBody(const HttpFailure& failure) {
    // Static, since the returned reference must outlive the call when there is no reply.
    static const json::Value none;
    return failure.response() ? failure.response()->body : none;
}

std::optional<QString> errorCode(const json::Value& body) {
    const json::Value& e = body["error"];
    if (e.isObject() && e["code"].isString()) return e["code"].toString();
    return std::nullopt;
}

std::optional<QString> topLevelCode(const json::Value& body) {
    if (body.isObject() && body["code"].isString()) return body["code"].toString();
    return std::nullopt;
}

}  // namespace trade_reply
