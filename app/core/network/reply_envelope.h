#pragma once

#include <QString>

#include <optional>

#include "app/core/json/json_value.h"

// The reply envelope every backend call uses:
//   {"success": true, "data": ...} or {"success": false, "error": {"code", "display": {"ar", "en"}}}
namespace envelope {

// `success` is exactly true and `data` is an object.
bool isSuccessful(const json::Value& body);
// The payload object of a successful reply; null otherwise.
const json::Value& dataOf(const json::Value& body);
// "error"."code" when it is a text.
std::optional<QString> errorCode(const json::Value& body);
// The same, only for a refusal: `success` exactly false.
std::optional<QString> refusalCode(const json::Value& body);

}  // namespace envelope
