#include "app/features/profile/reputation/domain/reputation_read.h"

#include <cmath>

ReplyTypeError::ReplyTypeError(const QString& key)
    : std::runtime_error(("unexpected JSON type at \"" + key + "\"").toStdString()) {}

namespace rep_read {

json::Object unwrap(const json::Value& body) {
    const json::Value& data = body.isObject() ? body.toObject().value(u"data") : body;
    const json::Value& taken = (body.isObject() && !data.isNull()) ? data : body;
    return taken.isObject() ? taken.toObject() : json::Object();
}

qint64 integer(const json::Object& o, QStringView key) {
    const json::Value& v = o.value(key);
    if (v.isNull()) return 0;
    if (!v.isNumber()) throw ReplyTypeError(key.toString());
    if (v.isInteger()) {
        bool ok = false;
        const qint64 n = v.numberText().toLongLong(&ok);
        if (ok) return n;
    }
    const double d = v.toDouble().value_or(0);
    if (!std::isfinite(d)) return 0;
    return static_cast<qint64>(std::trunc(d));
}

std::optional<double> real(const json::Object& o, QStringView key) {
    const json::Value& v = o.value(key);
    if (v.isNull()) return std::nullopt;
    if (!v.isNumber()) throw ReplyTypeError(key.toString());
    return v.toDouble();
}

QString text(const json::Object& o, QStringView key, const QString& fallback) {
    const json::Value& v = o.value(key);
    switch (v.type()) {
    case json::Value::Type::Null: return fallback;
    case json::Value::Type::String: return v.toString();
    case json::Value::Type::Number: return QString::fromLatin1(v.numberText());
    case json::Value::Type::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return QString::fromUtf8(json::serialize(v));
    }
}

const json::Array& list(const json::Object& o, QStringView key) {
    static const json::Array empty;
    const json::Value& v = o.value(key);
    if (v.isNull()) return empty;
    if (!v.isArray()) throw ReplyTypeError(key.toString());
    return v.toArray();
}

bool isTrue(const json::Object& o, QStringView key) {
    const json::Value& v = o.value(key);
    return v.isBool() && v.toBool();
}

std::optional<QString> clean(const json::Object& o, QStringView key) {
    if (o.value(key).isNull()) return std::nullopt;
    const QString t = text(o, key).trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

}  // namespace rep_read
