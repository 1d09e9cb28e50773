/*
 * Tells transport failures from other failed requests and finds the error code in a reply body.
 */
#include "app/features/activation/data/activation_http.h"

namespace activation_http {

bool isTransportFailure(const HttpFailure& failure) {
    return failure.isTimeout() || failure.kind() == HttpFailure::Kind::ConnectionError;
}

std::optional<QString> bodyErrorCode(const json::Value& body) {
    if (!body.isObject()) return std::nullopt;
    const auto notBlank = [](const json::Value& v) -> std::optional<QString> {
        if (v.isString() && !v.toString().trimmed().isEmpty()) return v.toString().trimmed();
        return std::nullopt;
    };
    const json::Value& error = body[u"error"];
    // An error object with a blank or non-text code falls through to the top level:
    // {"error":{"code":" "},"code":"X"} gives X.
    if (error.isObject()) {
        if (auto code = notBlank(error[u"code"])) return code;
    } else if (auto text = notBlank(error)) {
        return text;
    }
    return notBlank(body[u"code"]);
}

}  // namespace activation_http
