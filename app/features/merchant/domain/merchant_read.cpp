#include "app/features/merchant/domain/merchant_read.h"

#include <cmath>

MerchantReadError::MerchantReadError(const QString& key)
    : std::runtime_error(("merchant reply: unexpected kind for \"" + key + "\"").toStdString()) {}

namespace merchant_read {

namespace {

// Null counts as missing: the backend writes null for an unset optional field.
const json::Value* present(const json::Object& o, QStringView key) {
    const json::Value* v = o.find(key);
    return v && !v->isNull() ? v : nullptr;
}

std::optional<qint64> truncated(const json::Value& v) {
    if (v.isInteger())
        if (const auto n = v.toInt64()) return n;
    const std::optional<double> d = v.toDouble();
    if (!d || !std::isfinite(*d) || std::fabs(*d) >= 9.2e18) return std::nullopt;
    return qint64(std::trunc(*d));
}

}  // namespace

QString text(const json::Object& o, QStringView key, const QString& fallback) {
    return optText(o, key).value_or(fallback);
}

std::optional<QString> optText(const json::Object& o, QStringView key) {
    const json::Value* v = present(o, key);
    if (!v) return std::nullopt;
    if (!v->isString()) throw MerchantReadError(key.toString());
    return v->toString();
}

qint64 integer(const json::Object& o, QStringView key, qint64 fallback) { return optInteger(o, key).value_or(fallback); }

std::optional<qint64> optInteger(const json::Object& o, QStringView key) {
    const json::Value* v = present(o, key);
    if (!v) return std::nullopt;
    if (!v->isNumber()) throw MerchantReadError(key.toString());
    const auto n = truncated(*v);
    if (!n) throw MerchantReadError(key.toString());
    return n;
}

std::optional<double> optReal(const json::Object& o, QStringView key) {
    const json::Value* v = present(o, key);
    if (!v) return std::nullopt;
    if (!v->isNumber()) throw MerchantReadError(key.toString());
    return v->toDouble();
}

bool isTrue(const json::Object& o, QStringView key) {
    const json::Value* v = o.find(key);
    return v && v->isBool() && v->toBool();
}

bool isNotFalse(const json::Object& o, QStringView key) {
    const json::Value* v = o.find(key);
    return !(v && v->isBool() && !v->toBool());
}

std::optional<bool> optBool(const json::Object& o, QStringView key) {
    const json::Value* v = present(o, key);
    if (!v) return std::nullopt;
    if (!v->isBool()) throw MerchantReadError(key.toString());
    return v->toBool();
}

QStringList nonEmptyTexts(const json::Object& o, QStringView key) {
    QStringList out;
    const json::Value* v = present(o, key);
    if (!v) return out;
    if (!v->isArray()) throw MerchantReadError(key.toString());
    for (const json::Value& e : v->toArray())
        if (e.isString() && !e.toString().isEmpty()) out.append(e.toString());
    return out;
}

std::optional<QDateTime> localDateTime(const json::Object& o, QStringView key) {
    const json::Value* v = present(o, key);
    if (!v || !v->isString()) return std::nullopt;
    QDateTime t = QDateTime::fromString(v->toString().trimmed(), Qt::ISODateWithMs);
    if (!t.isValid()) t = QDateTime::fromString(v->toString().trimmed(), Qt::ISODate);
    if (!t.isValid()) return std::nullopt;
    return t.toLocalTime();
}

const json::Object& objectOrEmpty(const json::Object& o, QStringView key) {
    static const json::Object empty;
    const json::Value& v = o.value(key);
    return v.isObject() ? v.toObject() : empty;
}

qint64 minor(const json::Value& v) {
    if (v.isNumber()) return truncated(v).value_or(0);
    if (!v.isString()) return 0;
    const QString t = v.toString().trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
    if (i == t.size()) return 0;
    for (int j = i; j < t.size(); ++j)
        if (t[j] < u'0' || t[j] > u'9') return 0;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? n : 0;
}

std::vector<json::Object> objects(const json::Value& v) {
    std::vector<json::Object> out;
    if (!v.isArray()) return out;
    for (const json::Value& e : v.toArray())
        if (e.isObject()) out.push_back(e.toObject());
    return out;
}

std::optional<QString> trimmed(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString t = text->trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

}  // namespace merchant_read
