/*
 * Turns loosely typed JSON values into text, whole numbers or objects, giving nothing or an empty
 * object where a value does not fit. The number readers build on each other: wholeNumber accepts a
 * number or a text of any size, and wholeNumber64 adds the range check.
 */
#include "app/features/wallet/domain/wallet_json_read.h"

#include <limits>

namespace wallet_json {

QString textForm(const json::Value& v) {
    switch (v.type()) {
    case json::Value::Type::Null: return QStringLiteral("null");
    case json::Value::Type::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case json::Value::Type::Number: return QString::fromLatin1(v.numberText());
    case json::Value::Type::String: return v.toString();
    case json::Value::Type::Array:
    case json::Value::Type::Object: return QString::fromUtf8(json::serialize(v));
    }
    return QString();
}

std::optional<MinorUnits> wholeNumber(const json::Value& v) {
    if (v.isNumber()) {
        if (!v.isInteger()) return std::nullopt;
        return parseDecimalInteger(QString::fromLatin1(v.numberText()));
    }
    if (!v.isString()) return std::nullopt;
    const QString t = v.toString();
    // Plain digits only: a sign is allowed, blanks and other forms are not.
    if (t.isEmpty() || t != t.trimmed()) return std::nullopt;
    // So "12" and the number 12 give the same result, while " 12" has already been turned away
    // above.
    return parseDecimalInteger(t);
}

std::optional<qint64> wholeNumber64(const json::Value& v) {
    const std::optional<MinorUnits> n = wholeNumber(v);
    // The range is compared at full size, before converting: 9223372036854775808, one above the
    // largest qint64, gives nothing instead of a changed value.
    if (!n || *n > std::numeric_limits<qint64>::max() || *n < std::numeric_limits<qint64>::min()) return std::nullopt;
    return n->convert_to<qint64>();
}

json::Object objectOf(const json::Value& v) { return v.isObject() ? v.toObject() : json::Object(); }

}  // namespace wallet_json
