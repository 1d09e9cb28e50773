#include "app/features/inspections/domain/insp_read.h"

#include "app/core/contracts/contract_read.h"

#include <cmath>

namespace insp {

InspReadError::InspReadError(const QString& key)
    : std::runtime_error("inspection record: \"" + key.toStdString() + "\" has the wrong kind") {}

namespace {
const json::Value& inspNull() {
    static const json::Value v;
    return v;
}

// The key that `pick` took, for the error text.
QString inspKeyOf(const json::Object& o, ReadKeys keys) {
    for (const char* k : keys)
        if (const json::Value* v = o.find(k); v && !v->isNull()) return QString::fromLatin1(k);
    return QString::fromLatin1(*keys.begin());
}
}  // namespace

const json::Value& pick(const json::Object& o, ReadKeys keys) {
    for (const char* k : keys)
        if (const json::Value* v = o.find(k); v && !v->isNull()) return *v;
    return inspNull();
}

std::optional<QString> strictText(const json::Object& o, ReadKeys keys) {
    const json::Value& v = pick(o, keys);
    if (v.isNull()) return std::nullopt;
    if (!v.isString()) throw InspReadError(inspKeyOf(o, keys));
    return v.toString();
}

QString strictText(const json::Object& o, ReadKeys keys, const QString& absent) {
    return strictText(o, keys).value_or(absent);
}

std::optional<QString> valueText(const json::Value& v) {
    switch (v.type()) {
    case json::Value::Type::Null: return std::nullopt;
    case json::Value::Type::String: return v.toString();
    case json::Value::Type::Number: return QString::fromLatin1(v.numberText());
    case json::Value::Type::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return QString::fromUtf8(json::serialize(v));
    }
}

std::optional<QString> valueText(const json::Object& o, ReadKeys keys) { return valueText(pick(o, keys)); }

QString valueText(const json::Object& o, ReadKeys keys, const QString& absent) { return valueText(o, keys).value_or(absent); }

std::optional<qint64> truncatedNumber(const json::Value& v) {
    if (!v.isNumber()) return std::nullopt;
    if (const auto exact = v.toInt64()) return exact;
    const auto d = v.toDouble();
    if (!d || !std::isfinite(*d)) return std::nullopt;
    const double t = std::trunc(*d);
    if (t >= 9.2e18 || t <= -9.2e18) return std::nullopt;
    return qint64(t);
}

std::optional<qint64> intFromNumber(const json::Object& o, ReadKeys keys) { return truncatedNumber(pick(o, keys)); }

std::optional<qint64> strictInt(const json::Object& o, ReadKeys keys) {
    const json::Value& v = pick(o, keys);
    if (v.isNull()) return std::nullopt;
    if (!v.isNumber()) throw InspReadError(inspKeyOf(o, keys));
    return truncatedNumber(v);
}

std::optional<double> strictDecimal(const json::Object& o, ReadKeys keys) {
    const json::Value& v = pick(o, keys);
    if (v.isNull()) return std::nullopt;
    if (!v.isNumber()) throw InspReadError(inspKeyOf(o, keys));
    return v.toDouble();
}

std::optional<double> anyNumber(const json::Object& o, ReadKeys keys) {
    const json::Value& v = pick(o, keys);
    return v.isNumber() ? v.toDouble() : std::nullopt;
}

std::optional<bool> boolOrNull(const json::Object& o, ReadKeys keys) {
    const json::Value& v = pick(o, keys);
    if (!v.isBool()) return std::nullopt;
    return v.toBool();
}

bool trueOnlyIfTrue(const json::Object& o, ReadKeys keys) { return boolOrNull(o, keys) == std::optional<bool>(true); }

bool trueUnlessFalse(const json::Object& o, ReadKeys keys) { return boolOrNull(o, keys) != std::optional<bool>(false); }

std::optional<QDateTime> localDateTime(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    QDateTime t = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!t.isValid()) t = QDateTime::fromString(*text, Qt::ISODate);
    if (!t.isValid()) return std::nullopt;
    return t.toLocalTime();
}

const json::Value& dataOf(const json::Value& body) { return body.isObject() ? body["data"] : inspNull(); }

std::vector<json::Object> objectsOf(const json::Value& data) { return ContractRead::objectsOf(data); }

}  // namespace insp
