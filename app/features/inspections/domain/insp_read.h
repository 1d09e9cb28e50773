#pragma once

// How the expert and shipping replies are read. A field reads its first key and falls back to
// the second only when the first is absent or null. Strict readers refuse a present value of
// another kind with InspReadError (the whole record fails), never with a feature code.

#include <QDateTime>
#include <QString>

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/json/json_value.h"

namespace insp {

class InspReadError : public std::runtime_error {
public:
    explicit InspReadError(const QString& key);
};

using ReadKeys = std::initializer_list<const char*>;

// The value under the first key that is present and not null; a null value when none is.
const json::Value& pick(const json::Object& o, ReadKeys keys);

// Must be a string or absent; another kind throws InspReadError.
std::optional<QString> strictText(const json::Object& o, ReadKeys keys);
QString strictText(const json::Object& o, ReadKeys keys, const QString& absent);
// Any value in its text form: a number by its exact digits, a string as it is.
std::optional<QString> valueText(const json::Value& v);
std::optional<QString> valueText(const json::Object& o, ReadKeys keys);
QString valueText(const json::Object& o, ReadKeys keys, const QString& absent);
// A number cut towards zero; any other kind (or one too large) gives nothing.
std::optional<qint64> truncatedNumber(const json::Value& v);
std::optional<qint64> intFromNumber(const json::Object& o, ReadKeys keys);
// A number cut towards zero, nothing when absent; another kind throws.
std::optional<qint64> strictInt(const json::Object& o, ReadKeys keys);
// A number as a double, nothing when absent; another kind throws.
std::optional<double> strictDecimal(const json::Object& o, ReadKeys keys);
// A number as a double; any other kind gives nothing.
std::optional<double> anyNumber(const json::Object& o, ReadKeys keys);
std::optional<bool> boolOrNull(const json::Object& o, ReadKeys keys);
bool trueOnlyIfTrue(const json::Object& o, ReadKeys keys);
bool trueUnlessFalse(const json::Object& o, ReadKeys keys);
// An ISO-8601 date-time text in local time; anything else gives nothing.
std::optional<QDateTime> localDateTime(const std::optional<QString>& text);

// "data" of a reply body; null when absent.
const json::Value& dataOf(const json::Value& body);
// The objects of a list payload, in order; a payload that is not an array gives none.
std::vector<json::Object> objectsOf(const json::Value& data);

}  // namespace insp
