/*
 * Learns the server's own refusal texts from error replies and looks them up later by code and
 * language. Replies enter through rememberResponse or forError and end in one process-wide table.
 * Errors that carry only a code can then be shown with a text learned from an earlier reply.
 */
#include "app/core/network/server_refusals.h"

#include <QHash>

namespace {

struct Texts {
    QString ar;
    QString en;
};

QHash<QString, Texts>& table() {
    static QHash<QString, Texts> byCode;
    return byCode;
}

}  // namespace

void ServerRefusals::rememberFrom(const json::Value& body) {
    if (!body.isObject()) return;
    const json::Value& error = body["error"];
    if (!error.isObject()) return;
    const json::Value& code = error["code"];
    const json::Value& display = error["display"];
    if (!code.isString() || !display.isObject()) return;
    const json::Value& ar = display["ar"];
    const json::Value& en = display["en"];
    // Both languages are required, so an incomplete reply cannot replace a complete entry; a later
    // complete one does.
    if (!ar.isString() || !en.isString() || ar.toString().isEmpty() || en.toString().isEmpty()) return;
    table().insert(code.toString(), Texts{ar.toString(), en.toString()});
}

void ServerRefusals::rememberResponse(const HttpResponse* reply) {
    // Only client-error statuses teach texts here: 422 does, 500 does not.
    if (!reply || reply->status < 400 || reply->status > 499) return;
    rememberFrom(reply->body);
}

std::optional<QString> ServerRefusals::text(const QString& code, const QString& languageCode) {
    if (code.isEmpty()) return std::nullopt;
    const auto& t = table();
    auto it = t.constFind(code);
    // A code with a detail falls back to the part before the first colon: "limit:daily" tries
    // itself, then "limit". Without a colon the second lookup simply misses again.
    if (it == t.cend()) it = t.constFind(code.section(QLatin1Char(':'), 0, 0));
    if (it == t.cend()) return std::nullopt;
    // Tags such as "ar-EG" match too; every other language gets the English text.
    return languageCode.startsWith(QLatin1String("ar")) ? it->ar : it->en;
}

std::optional<QString> ServerRefusals::forError(const std::exception& error, const QString& languageCode) {
    try {
        if (const auto* failure = dynamic_cast<const HttpFailure*>(&error)) {
            if (!failure->response()) return std::nullopt;
            const json::Value& body = failure->response()->body;
            // Learned before the lookup, so a reply's own text is found even if nothing stored it
            // earlier.
            rememberFrom(body);
            const json::Value& code = body["error"]["code"];
            if (!code.isString()) return std::nullopt;
            return text(code.toString(), languageCode);
        }
        if (const auto* coded = dynamic_cast<const CodedError*>(&error)) return text(coded->code(), languageCode);
    } catch (...) {
    }
    return std::nullopt;
}

std::optional<QString> ServerRefusals::forError(std::exception_ptr error, const QString& languageCode) {
    if (!error) return std::nullopt;
    try {
        // Rethrowing is how the object behind an exception_ptr is reached; anything not derived
        // from std::exception gives no text.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return forError(e, languageCode);
    } catch (...) {
    }
    return std::nullopt;
}

void ServerRefusals::resetForTests() { table().clear(); }
