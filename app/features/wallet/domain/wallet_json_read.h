#pragma once

#include <QString>

#include <optional>

#include "app/core/json/json_value.h"
#include "app/core/money/money_amount.h"

// Readers the wallet's tolerant records share.
namespace wallet_json {

// The value's text form: a text as it is, a number as written, true/false, "null" for null,
// and the compact JSON of a list or object.
QString textForm(const json::Value& v);
// The text form parsed as a plain whole number of any size (12 and "12"; not 12.5, 1e3).
std::optional<MinorUnits> wholeNumber(const json::Value& v);
// The same as a 64-bit value; nothing when it does not fit.
std::optional<qint64> wholeNumber64(const json::Value& v);
// A copy of the object, or an empty one for anything else.
json::Object objectOf(const json::Value& v);
// True only for the JSON literal true.
inline bool strictTrue(const json::Value& v) { return v.isBool() && v.toBool(); }

}  // namespace wallet_json
