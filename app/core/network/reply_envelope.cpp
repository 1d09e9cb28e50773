/*
 * Reads the reply envelope strictly by type, so a malformed body yields null or nothing instead of
 * a guess.
 */
#include "app/core/network/reply_envelope.h"

namespace envelope {

namespace {
const json::Value& nullValue() {
    // Static, so the reference dataOf returns stays valid after the call.
    static const json::Value v;
    return v;
}
}  // namespace

bool isSuccessful(const json::Value& body) {
    return body.isObject() && body["success"].isBool() && body["success"].toBool() && body["data"].isObject();
}

const json::Value& dataOf(const json::Value& body) { return isSuccessful(body) ? body["data"] : nullValue(); }

std::optional<QString> errorCode(const json::Value& body) {
    const json::Value& code = body["error"]["code"];
    if (!code.isString()) return std::nullopt;
    return code.toString();
}

std::optional<QString> refusalCode(const json::Value& body) {
    // A missing or non-boolean `success` is no refusal, even when an error code is present;
    // errorCode alone skips this check.
    if (!body.isObject() || !body["success"].isBool() || body["success"].toBool()) return std::nullopt;
    if (!body["error"].isObject()) return std::nullopt;
    return errorCode(body);
}

}  // namespace envelope
