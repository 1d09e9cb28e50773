#pragma once

#include <QString>

#include <stdexcept>

#include "app/core/json/json_value.h"

// Strict readers for the trust and rating replies: a missing or null value takes its
// default, while a value of the wrong JSON type fails the whole read with ReplyTypeError,
// which reaches the caller as it is (it is not a transport failure).
class ReplyTypeError : public std::runtime_error {
public:
    explicit ReplyTypeError(const QString& key);
};

namespace rep_read {

// The reply body's `data` when the body is an object with a non-null `data`, else the body
// itself; an object is used, anything else reads as an empty object.
json::Object unwrap(const json::Value& body);
// A number truncated toward zero; 0 when missing.
qint64 integer(const json::Object& o, QStringView key);
// A number as a real, nothing when missing.
std::optional<double> real(const json::Object& o, QStringView key);
// The value's text form (a number as its JSON text, a boolean as "true"/"false"); the
// fallback when missing.
QString text(const json::Object& o, QStringView key, const QString& fallback = QString());
// A list; empty when missing.
const json::Array& list(const json::Object& o, QStringView key);
// True only for the JSON value true.
bool isTrue(const json::Object& o, QStringView key);
// Trimmed text, nothing when missing or blank.
std::optional<QString> clean(const json::Object& o, QStringView key);

}  // namespace rep_read
