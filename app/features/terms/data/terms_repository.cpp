/*
 * Reads and accepts the account's legal documents over HTTP and turns the JSON replies into
 * records. Refusals surface as a TermsStateError whose code callers can compare.
 */
#include "app/features/terms/data/terms_repository.h"

#include "app/core/contracts/contract_read.h"
#include "app/core/network/reply_envelope.h"

// A missing "required" counts as false, so a sparse record never holds the user back; the other
// fields stay empty when absent.
AccountTermsDto AccountTermsDto::fromJson(const json::Object& json) {
    AccountTermsDto d;
    d.required = ContractRead::boolOrNull(json, u"required").value_or(false);
    d.version = ContractRead::strOrNull(json, u"version");
    d.title = ContractRead::strOrNull(json, u"title");
    d.body = ContractRead::strOrNull(json, u"body");
    d.acceptedAt = ContractRead::dateTime(json, u"accepted_at");
    return d;
}

QCoro::Task<AccountTermsDto> TermsRepository::fetch(QString languageCode, QString doc) {
    // Holds the repository for as long as the coroutine is suspended, even if its other owners let
    // go. This needs an object owned by a shared_ptr, which is why the provider uses make_shared.
    auto self = shared_from_this();
    HttpRequest request;
    request.method = "GET";
    request.path = QStringLiteral("/api/v1/account/terms");
    request.query = {{QStringLiteral("lang"), languageCode}, {QStringLiteral("doc"), doc}};
    const HttpResponse reply = co_await client_->send(request);
    const json::Value& body = reply.body;
    const json::Value& data = envelope::dataOf(body);
    // A reply counts only when "success" is a true boolean and the data is an object; a "success"
    // of 1 or "true" as text is refused.
    const bool ok = body.isObject() && body[QStringLiteral("success")].isBool() &&
                    body[QStringLiteral("success")].toBool() && data.isObject();
    if (!ok) throw TermsStateError(QStringLiteral("terms_unavailable"));
    co_return AccountTermsDto::fromJson(data.toObject());
}

QCoro::Task<> TermsRepository::accept(QString version, QString doc) {
    auto self = shared_from_this();
    const json::Object body{{QStringLiteral("version"), version}, {QStringLiteral("doc"), doc}};
    std::optional<QString> failure;
    try {
        co_await client_->post(QStringLiteral("/api/v1/account/terms/accept"), body);
    } catch (const HttpFailure& f) {
        // This general code stands when there was no reply or its error has no text code. A reply
        // of {"error":{"code":"TERMS_VERSION_NOT_CURRENT"}} replaces it with that code, which the
        // terms screen checks for.
        failure = QStringLiteral("terms_accept_failed");
        if (f.response()) {
            const json::Value& error = f.response()->body[QStringLiteral("error")];
            if (error.isObject() && error[QStringLiteral("code")].isString())
                failure = error[QStringLiteral("code")].toString();
        }
    }
    if (failure) throw TermsStateError(*failure);
}

const di::Provider<std::shared_ptr<TermsRepository>> termsRepositoryProvider{
    "termsRepositoryProvider",
    [](di::Ref& ref) { return std::make_shared<TermsRepository>(ref.watch(dioProvider)); }};
