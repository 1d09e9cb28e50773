#pragma once

// How every cash-point reply is read: the one exception with its code, the payload, the
// object and list readers and the field readers of the records. A field takes the first
// listed key whose value is present (not null); amounts stay the digits the server sent.

#include <QString>

#include <exception>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/core/money/money_write.h"
#include "app/core/network/server_refusals.h"

class HttpFailure;

namespace ccash {

// The failure of every cash-point repository: "malformed", "not_found", "unavailable" or
// the server's own `error.code`. One mapped from an HTTP failure keeps the failure's class
// for money writes.
class CcashException : public std::exception, public CodedError, public MoneyOutcomeHint {
public:
    explicit CcashException(QString code, std::optional<MoneyOutcome> outcome = std::nullopt);
    QString code() const override { return code_; }
    std::optional<MoneyOutcome> moneyOutcome() const override { return outcome_; }
    // "CcashException(<code>)"
    QString text() const;
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString code_;
    std::string what_;
    std::optional<MoneyOutcome> outcome_;
};

// A present value of the wrong JSON type where a field is strict; never a CcashException.
class CcashTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The body's `error.code` when it is a non-empty text, else "not_found" for 404, else
// "unavailable" (no reply at all, or any other status).
CcashException exceptionFrom(const HttpFailure& failure);

using Keys = std::initializer_list<const char*>;

// The reply body's `data` (null when absent).
const json::Value& payloadOf(const json::Value& body);
// The first key whose value is present and not null; null when none is.
const json::Value* firstPresent(const json::Object& o, Keys keys);
// A value as text whatever its type: strings as they are, numbers by their digits.
QString textOf(const json::Value& v);
std::optional<QString> textForm(const json::Object& o, Keys keys);
QString textForm(const json::Object& o, Keys keys, const QString& absent);
// The value must be a JSON string when present (CcashTypeError otherwise).
std::optional<QString> strictText(const json::Object& o, Keys keys);
// True only for the JSON value true.
bool flag(const json::Object& o, Keys keys);
// False only for the JSON value false.
bool flagUnlessFalse(const json::Object& o, Keys keys);
// A JSON number truncated to an integer; `absent` without a number.
qint64 truncated(const json::Value& v, qint64 absent);
// Strict: a present value that is not a number is a CcashTypeError.
qint64 strictTruncated(const json::Object& o, const char* key, qint64 absent);
// A number truncated; otherwise its text form as a decimal integer; 0 when that fails.
qint64 lenientInt(const json::Object& o, const char* key);

// The payload as an object, or CcashException "malformed".
json::Object objectOf(const json::Value& payload);
// The list reader: the named key, then `items`, then (where asked) `rows`; the object
// elements of the list reached, or none.
std::vector<json::Object> listOf(const json::Value& payload, const std::optional<QString>& key, bool rowsStep);

}  // namespace ccash
