/*
 * Turns a typed account id into a public account or into a state to show. The controller
 * normalises the text, asks the repository and publishes the outcome; the HTTP repository calls
 * the server and reduces its failures to short codes, while the mock answers from sample data. The
 * codes travel in AccountLookupException and end in the controller, where only the not-found code
 * gets a state of its own. The provider at the end picks the repository by environment.
 */
#include "app/features/profile/reputation/data/account_lookup_repository.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/path_segment.h"
#include "app/core/samples/sample_accounts.h"

// The order decides the result: the kind of failure, then a missing response or a status of 500
// and up, then the code in the body, then the status. A 503 that carries USER_NOT_FOUND is still
// lookup_network_error, while a 400 that carries it is lookup_not_found.
QString HttpAccountLookupRepository::mapError(const HttpFailure& f) {
    using K = HttpFailure::Kind;
    switch (f.kind()) {
    case K::ConnectTimeout:
    case K::SendTimeout:
    case K::ReceiveTimeout:
    case K::ConnectionError: return QStringLiteral("lookup_network_error");
    default: break;
    }
    if (!f.response() || f.status() >= 500) return QStringLiteral("lookup_network_error");
    const json::Value& body = f.response()->body;
    std::optional<QString> code;
    if (body.isObject()) {
        const json::Object& o = body.toObject();
        const json::Value& error = o.value(u"error");
        // The code counts only when success is present and false, error is an object and its code
        // is text. Otherwise the optional stays empty, equals neither code below and leaves the
        // choice to the status.
        if (o.value(u"success").isBool() && !o.value(u"success").toBool() && error.isObject() &&
            error.toObject().value(u"code").isString())
            code = error.toObject().value(u"code").toString();
    }
    if (code == u"USER_NOT_FOUND") return QStringLiteral("lookup_not_found");
    if (code == u"VALIDATION_ERROR") return QStringLiteral("lookup_invalid");
    switch (f.status()) {
    case 401:
    case 403: return QStringLiteral("session_expired");
    case 404: return QStringLiteral("lookup_not_found");
    case 422: return QStringLiteral("lookup_invalid");
    case 429: return QStringLiteral("lookup_rate_limited");
    default: return QStringLiteral("lookup_unavailable");
    }
}

QCoro::Task<PublicAccount> HttpAccountLookupRepository::lookupAccount(QString publicAccountId) {
    // The local copy keeps the client alive across the await even if this repository is destroyed
    // meanwhile; nothing after the await touches a member.
    auto client = client_;
    HttpResponse reply;
    try {
        const QString path = QStringLiteral("/api/v1/account/lookup/") + pathSegment(publicAccountId);
        auto request = client->get(path);
        reply = co_await std::move(request);
    } catch (const HttpFailure& f) {
        throw AccountLookupException(mapError(f));
    }
    const json::Value& body = reply.body;
    if (body.isObject() && body.toObject().value(u"success").isBool() && body.toObject().value(u"success").toBool() &&
        body.toObject().value(u"data").isObject()) {
        // Data that fails to parse ends like a reply without success or data: the exception is
        // dropped and control falls to the throw below.
        try {
            co_return PublicAccount::fromLookupJson(body.toObject().value(u"data").toObject());
        } catch (...) {
        }
    }
    throw AccountLookupException(QStringLiteral("lookup_unavailable"));
}

QCoro::Task<PublicAccount> MockAccountLookupRepository::lookupAccount(QString publicAccountId) {
    // Mona Adel's business account, as her store shows it.
    if (publicAccountId == u"KX-7Q4M2B")
        co_return PublicAccount::fromLookupJson(json::Object{{QStringLiteral("public_account_id"), QStringLiteral("KX-7Q4M2B")},
                                                            {QStringLiteral("display_name"), QStringLiteral("Mona Adel")},
                                                            {QStringLiteral("country"), QStringLiteral("EG")},
                                                            {QStringLiteral("account_type"), QStringLiteral("BUSINESS")},
                                                            {QStringLiteral("is_verified"), true}});
    // Every other account a dev page shows answers too, under the name it is shown by there.
    if (const std::optional<SampleAccount> a = sampleAccount(publicAccountId)) {
        const QString name = tr2(a->nameAr, a->nameEn);
        co_return PublicAccount::fromLookupJson(json::Object{{QStringLiteral("public_account_id"), a->number},
                                                            {QStringLiteral("display_name"), name.isEmpty() ? a->number : name},
                                                            {QStringLiteral("avatar_url"), nullptr},
                                                            {QStringLiteral("country"), QStringLiteral("EG")}});
    }
    throw AccountLookupException(QStringLiteral("lookup_not_found"));
}

QCoro::Task<void> AccountLookupController::search(QString raw) {
    // Counted before the format check, so an invalid entry also outdates a lookup still running,
    // whose late result then cannot replace the format error.
    const quint64 mine = ++generation_;
    const std::optional<QString> id = PublicAccountId::normalizeValid(raw);
    if (!id) {
        setState(AccountLookupState::invalidFormat());
        co_return;
    }
    setState(AccountLookupState::loading());
    const std::weak_ptr<void> alive = aliveToken();
    auto repository = repository_;
    AccountLookupState next;
    try {
        auto lookup = repository->lookupAccount(*id);
        next = AccountLookupState::success(co_await std::move(lookup));
    } catch (const AccountLookupException& e) {
        next = e.code() == u"lookup_not_found" ? AccountLookupState::notFound() : AccountLookupState::error(e.code());
    } catch (...) {
        next = AccountLookupState::error();
    }
    // Expiry is tested first because generation_ is a member and cannot be read once the
    // controller is gone. With searches 1 and 2 running, the result of 1 finds generation_ at 2
    // and is dropped, whichever finishes first.
    if (alive.expired() || mine != generation_) co_return;
    setState(std::move(next));
}

const di::Provider<std::shared_ptr<AccountLookupRepository>> accountLookupRepositoryProvider{
    "accountLookupRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<AccountLookupRepository> {
        // Only staging and prod reach the server; any other environment gets the mock.
        const AppEnv env = ref.watch(appConfigProvider).env();
        if (env == AppEnv::staging || env == AppEnv::prod) return std::make_shared<HttpAccountLookupRepository>(ref.watch(dioProvider));
        return std::make_shared<MockAccountLookupRepository>();
    }};
