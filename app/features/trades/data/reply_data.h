#pragma once

#include <QString>

#include "app/core/json/json_value.h"
#include "app/core/network/http_types.h"

namespace trade_reply {

// The body's `data` when it has a non-null one, else the body; an empty object when that
// is not an object.
json::Object dataMap(const json::Value& body);
// The JSON-object elements of a list value, in order; an empty list for anything else.
std::vector<json::Object> objects(const json::Value& value);
// The text of a value: a text as it is, a number as its text; "" otherwise.
QString textOf(const json::Value& value);

// The reply's body when the failure has a reply; null otherwise.
const json::Value& failureBody(const HttpFailure& failure);
// `error.code` when `error` is an object and the code is text.
std::optional<QString> errorCode(const json::Value& body);
// The top-level `code` when it is text.
std::optional<QString> topLevelCode(const json::Value& body);

}  // namespace trade_reply
