/*
 * Reads an error code out of a failed reply, checking each JSON type first. A nested code of the
 * wrong type falls through: `{"error":{"code":7},"code":"X"}` gives `X`.
 */
#include "app/features/profile/reputation/data/reputation_http.h"

namespace rep_http {

std::optional<QString> bodyCode(const HttpFailure& failure) {
    if (!failure.response() || !failure.response()->body.isObject()) return std::nullopt;
    const json::Object& body = failure.response()->body.toObject();
    const json::Value& error = body.value(u"error");
    if (error.isObject() && error.toObject().value(u"code").isString()) return error.toObject().value(u"code").toString();
    if (body.value(u"code").isString()) return body.value(u"code").toString();
    return std::nullopt;
}

}  // namespace rep_http
