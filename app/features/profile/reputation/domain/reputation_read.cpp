#include "app/features/profile/reputation/domain/reputation_read.h"
#include "app/core/contracts/contract_read.h"

#include <cmath>

ReplyTypeError::ReplyTypeError(const QString& key)
    : std::runtime_error(("unexpected JSON type at \"" + key + "\"").toStdString()) {}

namespace rep_read {

namespace {
[[noreturn]] void refuse(QStringView key) { throw ReplyTypeError(key.toString()); }
using Strict = StrictRead<&refuse>;
}  // namespace

json::Object unwrap(const json::Value& body) {
    const json::Value& data = body.isObject() ? body.toObject().value(u"data") : body;
    const json::Value& taken = (body.isObject() && !data.isNull()) ? data : body;
    return ContractRead::objectOrEmptyOf(taken);
}

qint64 integer(const json::Object& o, QStringView key) {
    const json::Value& v = o.value(key);
    if (v.isNull()) return 0;
    if (!v.isNumber()) refuse(key);
    return ContractRead::wholeOf(v).value_or(0);
}

std::optional<double> real(const json::Object& o, QStringView key) { return Strict::real(o, key); }

QString text(const json::Object& o, QStringView key, const QString& fallback) { return ContractRead::anyTextOf(o.value(key), fallback); }

const json::Array& list(const json::Object& o, QStringView key) { return Strict::list(o, key); }

bool isTrue(const json::Object& o, QStringView key) { return ContractRead::isTrueOf(o.value(key)); }

std::optional<QString> clean(const json::Object& o, QStringView key) {
    if (o.value(key).isNull()) return std::nullopt;
    return ContractRead::trimmedOf(json::Value(text(o, key)));
}

}  // namespace rep_read
