#include "app/features/merchant/domain/merchant_read.h"
#include "app/core/contracts/contract_read.h"

#include <cmath>

MerchantReadError::MerchantReadError(const QString& key)
    : std::runtime_error(("merchant reply: unexpected kind for \"" + key + "\"").toStdString()) {}

namespace merchant_read {

namespace {

[[noreturn]] void refuse(QStringView key) { throw MerchantReadError(key.toString()); }
using Strict = StrictRead<&refuse>;

}  // namespace

QString text(const json::Object& o, QStringView key, const QString& fallback) {
    return optText(o, key).value_or(fallback);
}

std::optional<QString> optText(const json::Object& o, QStringView key) { return Strict::text(o, key); }

qint64 integer(const json::Object& o, QStringView key, qint64 fallback) { return optInteger(o, key).value_or(fallback); }

std::optional<qint64> optInteger(const json::Object& o, QStringView key) { return Strict::whole(o, key); }

std::optional<double> optReal(const json::Object& o, QStringView key) { return Strict::real(o, key); }

bool isTrue(const json::Object& o, QStringView key) { return ContractRead::isTrueOf(o.value(key)); }

bool isNotFalse(const json::Object& o, QStringView key) { return ContractRead::isNotFalseOf(o.value(key)); }

std::optional<bool> optBool(const json::Object& o, QStringView key) { return Strict::flag(o, key); }

QStringList nonEmptyTexts(const json::Object& o, QStringView key) {
    QStringList out;
    for (const json::Value& e : Strict::list(o, key))
        if (e.isString() && !e.toString().isEmpty()) out.append(e.toString());
    return out;
}

std::optional<QDateTime> localDateTime(const json::Object& o, QStringView key) {
    const json::Value& v = o.value(key);
    if (!v.isString()) return std::nullopt;
    QDateTime t = QDateTime::fromString(v.toString().trimmed(), Qt::ISODateWithMs);
    if (!t.isValid()) t = QDateTime::fromString(v.toString().trimmed(), Qt::ISODate);
    if (!t.isValid()) return std::nullopt;
    return t.toLocalTime();
}

const json::Object& objectOrEmpty(const json::Object& o, QStringView key) { return ContractRead::objectOrEmptyOf(o.value(key)); }

qint64 minor(const json::Value& v) { return ContractRead::intOrNullOf(v).value_or(0); }

std::vector<json::Object> objects(const json::Value& v) { return ContractRead::objectsOf(v); }

std::optional<QString> trimmed(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    return ContractRead::trimmedOf(json::Value(*text));
}

}  // namespace merchant_read
