/*
 * Gives the cash-point records one shared way to read JSON and to report failures. The field
 * readers go through firstPresent and differ in how they treat a wrong type: some convert it, some
 * fall back to a default, and the strict ones throw CcashTypeError. The reply-level readers choose
 * the payload, object or list that the records are then built from.
 */
#include "app/features/cashpoint/domain/ccash_read.h"
#include "app/core/contracts/contract_read.h"

#include <cmath>

#include "app/core/network/http_types.h"

namespace ccash {

// The parameter is moved into code_, so what_ is built from the member. This relies on code_ being
// declared before what_ in the class.
CcashException::CcashException(QString code, std::optional<MoneyOutcome> outcome)
    : code_(std::move(code)), what_(QStringLiteral("CcashException(%1)").arg(code_).toStdString()), outcome_(outcome) {}

QString CcashException::text() const { return QStringLiteral("CcashException(%1)").arg(code_); }

// A server code wins over the status: a 404 that carries its own error code reports that code, and
// "not_found" is used only without one. The money outcome is attached on each path.
CcashException exceptionFrom(const HttpFailure& failure) {
    const MoneyOutcome outcome = moneyOutcomeOf(failure);
    if (const std::optional<HttpResponse>& reply = failure.response()) {
        const json::Value& code = reply->body["error"]["code"];
        if (reply->body.isObject() && reply->body["error"].isObject() && code.isString() && !code.toString().isEmpty())
            return CcashException(code.toString(), outcome);
        if (reply->status == 404) return CcashException(QStringLiteral("not_found"), outcome);
    }
    return CcashException(QStringLiteral("unavailable"), outcome);
}

const json::Value& payloadOf(const json::Value& body) { return body["data"]; }

// Null falls through to the next key, but a value of the wrong type does not: it is returned, and
// the calling reader decides what to do with it.
const json::Value* firstPresent(const json::Object& o, Keys keys) {
    for (const char* k : keys) {
        const json::Value* v = o.find(k);
        if (v && !v->isNull()) return v;
    }
    return nullptr;
}

QString textOf(const json::Value& v) {
    switch (v.type()) {
    case json::Value::Type::String:
        return v.toString();
    case json::Value::Type::Number:
        // Uses the number's own digits, so a large amount is not rounded by a trip through double.
        return QString::fromLatin1(v.numberText());
    case json::Value::Type::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case json::Value::Type::Null:
        return QStringLiteral("null");
    default:
        return QString::fromUtf8(json::serialize(v));
    }
}

std::optional<QString> textForm(const json::Object& o, Keys keys) {
    const json::Value* v = firstPresent(o, keys);
    if (!v) return std::nullopt;
    return textOf(*v);
}

QString textForm(const json::Object& o, Keys keys, const QString& absent) { return textForm(o, keys).value_or(absent); }

std::optional<QString> strictText(const json::Object& o, Keys keys) {
    const json::Value* v = firstPresent(o, keys);
    if (!v) return std::nullopt;
    if (!v->isString()) throw CcashTypeError("a text field holds another JSON type");
    return v->toString();
}

// The text "true" or the number 1 does not count; both read as false, like a missing key.
bool flag(const json::Object& o, Keys keys) {
    const json::Value* v = firstPresent(o, keys);
    return v && v->isBool() && v->toBool();
}

bool flagUnlessFalse(const json::Object& o, Keys keys) {
    const json::Value* v = firstPresent(o, keys);
    return !(v && v->isBool() && !v->toBool());
}

qint64 truncated(const json::Value& v, qint64 absent) {
    return ContractRead::wholeOf(v).value_or(absent);
}

qint64 strictTruncated(const json::Object& o, const char* key, qint64 absent) {
    const json::Value* v = firstPresent(o, {key});
    if (!v) return absent;
    if (!v->isNumber()) throw CcashTypeError("a number field holds another JSON type");
    return truncated(*v, absent);
}

// The text "12" gives 12, while "12.5" or true gives 0, because toLongLong accepts whole decimal
// text only.
qint64 lenientInt(const json::Object& o, const char* key) {
    const json::Value* v = firstPresent(o, {key});
    if (!v) return 0;
    if (v->isNumber()) return truncated(*v, 0);
    bool ok = false;
    const qint64 n = textOf(*v).toLongLong(&ok);
    return ok ? n : 0;
}

json::Object objectOf(const json::Value& payload) {
    if (!payload.isObject()) throw CcashException(QStringLiteral("malformed"));
    return payload.toObject();
}

std::vector<json::Object> listOf(const json::Value& payload, const std::optional<QString>& key, bool rowsStep) {
    json::Value current = payload;
    // A step that finds no such key stays where it is, so the next one tries the same object. With
    // key "debts", both {"debts":{"items":[...]}} and {"items":[...]} reach the list, and a bare
    // array passes through untouched.
    const auto descend = [&current](QStringView k) {
        if (!current.isObject()) return;
        const json::Value* v = current.toObject().find(k);
        if (v && !v->isNull()) current = *v;
    };
    if (key) descend(*key);
    descend(u"items");
    if (rowsStep) descend(u"rows");
    std::vector<json::Object> out;
    if (!current.isArray()) return out;
    for (const json::Value& e : current.toArray())
        if (e.isObject()) out.push_back(e.toObject());
    return out;
}

}  // namespace ccash
