#include "app/features/chat/domain/chat_key_readers.h"
#include "app/core/contracts/contract_read.h"


namespace chatread {

const json::Value& raw(const json::Value& obj, Keys keys) { return ContractRead::firstOf(obj, keys); }

std::optional<QString> textOf(const json::Value& v) { return ContractRead::trimmedOf(v); }

std::optional<QString> stringOrNull(const json::Value& obj, Keys keys) {
    for (const char* k : keys)
        if (auto t = textOf(obj[k])) return t;
    return std::nullopt;
}

QString string(const json::Value& obj, Keys keys) { return stringOrNull(obj, keys).value_or(QString()); }

bool boolean(const json::Value& obj, Keys keys) {
    for (const char* k : keys)
        if (const std::optional<bool> b = ContractRead::decidedOf(obj[k])) return *b;
    return false;
}

std::optional<qint64> intOf(const json::Value& v) {
    bool refused = false;
    const std::optional<qint64> n = ContractRead::heldWholeOf(v, refused);
    if (refused) throw ChatFormatError(QStringLiteral("non-finite number where an integer is wanted"));
    return n;
}

std::optional<qint64> intOrNull(const json::Value& obj, Keys keys) {
    for (const char* k : keys)
        if (auto i = intOf(obj[k])) return i;
    return std::nullopt;
}

qint64 integer(const json::Value& obj, Keys keys) { return intOrNull(obj, keys).value_or(0); }

qint64 nonNegativeInt(const json::Value& obj, Keys keys) { return std::max<qint64>(0, integer(obj, keys)); }

std::optional<QDateTime> parseIsoDateTime(const QString& input) { return ContractRead::isoInstantOf(input); }

std::optional<QDateTime> dateTimeOf(const json::Value& v) {
    bool refused = false;
    std::optional<QDateTime> t = ContractRead::instantOf(v, refused);
    if (refused) throw ChatFormatError(QStringLiteral("epoch time out of range"));
    return t;
}

std::optional<QDateTime> dateTime(const json::Value& obj, Keys keys) {
    for (const char* k : keys) {
        const json::Value& v = obj[k];
        if (v.isNumber()) return dateTimeOf(v);  // the first number decides
        if (auto t = dateTimeOf(v)) return t;
    }
    return std::nullopt;
}

json::Array extractList(const json::Value& value) {
    if (value.isArray()) return value.toArray();
    if (value.isObject()) {
        for (const char* k : {"conversations", "items", "results", "data"}) {
            const json::Value& v = value[k];
            if (v.isArray()) return v.toArray();
        }
    }
    return {};
}

json::Value isoOrNull(const std::optional<QDateTime>& t) {
    if (!t || !t->isValid()) return nullptr;
    return t->toString(Qt::ISODateWithMs);
}

json::Value textOrNull(const std::optional<QString>& s) { return s ? json::Value(*s) : json::Value(nullptr); }

const json::Value& bodyOf(const json::Value& envelope) {
    const json::Value& d = envelope["data"];
    return d.isNull() ? envelope : d;
}

const json::Value& objectBodyOf(const json::Value& envelope) {
    const json::Value& d = envelope["data"];
    return d.isObject() ? d : envelope;
}

const json::Object& objectOrEmpty(const json::Value& v) { return ContractRead::objectOrEmptyOf(v); }

}  // namespace chatread
