#include "app/features/trades/data/reply_data.h"

#include <QUrl>

namespace trade_reply {

json::Object dataMap(const json::Value& body) {
    const json::Value& data = body["data"];
    const json::Value& chosen = (body.isObject() && !data.isNull()) ? data : body;
    if (!chosen.isObject()) return {};
    return chosen.toObject();
}

std::vector<json::Object> objects(const json::Value& value) {
    std::vector<json::Object> out;
    if (!value.isArray()) return out;
    for (const json::Value& e : value.toArray())
        if (e.isObject()) out.push_back(e.toObject());
    return out;
}

QString textOf(const json::Value& value) {
    if (value.isString()) return value.toString();
    if (value.isNumber()) return QString::fromLatin1(value.numberText());
    if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

const json::Value& failureBody(const HttpFailure& failure) {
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
