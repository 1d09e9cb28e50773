/*
 * Turns each contract operation into an HTTP request under one base path, and its reply into a
 * domain object or an error code. Requests are built by featureHttpRequest, and most POSTs on a
 * single contract go through postOn; call then sends them and turns a failure into a
 * ContractException by way of mapError. Replies are unwrapped by the helpers below, and several
 * methods throw contract_malformed when a successful reply lacks the value they must return.
 * fetchWitnessService sends on its own, because it reads a 404 as an answer.
 */
#include "app/core/money/money_write.h"
#include "app/features/contracts/data/http_contract_repository.h"

#include "app/core/money/idempotency_key.h"

#include "app/core/network/path_segment.h"
#include "app/core/network/mapped_send.h"
#include "app/features/contracts/data/feature_http_request.h"

namespace {

const QString kContractsBase = QStringLiteral("/api/v1/contracts");

// Accepts both a wrapped and a bare reply: {"data": {"id": "7"}} and {"id": "7"} both give the
// object holding the id. A data that is present but not an object, such as an array, gives an
// empty object, and callers that check for an empty id then refuse it.
json::Object contractDataMap(const json::Value& body) {
    const json::Value& data = body[u"data"];
    const json::Value& picked = data.isNull() ? body : data;
    return picked.isObject() ? picked.toObject() : json::Object{};
}

// Unlike contractDataMap, this has no fallback to the body itself: a reply without a data array
// gives an empty list, which fetchTemplates refuses and fetchContracts returns as no contracts.
json::Array contractDataList(const json::Value& body) {
    const json::Value& data = body[u"data"];
    return data.isArray() ? data.toArray() : json::Array{};
}

std::optional<QString> contractNonEmptyText(const json::Value& v) {
    if (v.isString() && !v.toString().isEmpty()) return v.toString();
    return std::nullopt;
}


}  // namespace

// The candidate is the code found in the body, and the status chooses the fallback used without
// one. For example, a 409 with code "X" gives X, and a 409 without a code gives
// contract_invalid_transition.
QString HttpContractRepository::mapError(const HttpFailure& failure) {
    std::optional<QString> candidate;
    const json::Value* body = failure.response() ? &failure.response()->body : nullptr;
    if (body && body->isObject()) {
        const json::Value& nested = (*body)[u"error"][u"code"];
        if ((*body)[u"error"].isObject() && nested.isString()) candidate = nested.toString();
        const json::Value& top = (*body)[u"code"];
        // Read second, so that the top-level code replaces a nested one when the body has both.
        if (top.isString()) candidate = top.toString();
    }
    // With no response at all the status is -1, which matches none of the tests below and ends in
    // contract_failed.
    const int status = failure.response() ? failure.status() : -1;
    const auto orElse = [&](const char* fallback) { return candidate.value_or(QString::fromLatin1(fallback)); };
    if (status == 400 || status == 401 || status == 422 || status == 429) return orElse("contract_rejected");
    if (status == 403 || status == 404) return orElse("contract_unavailable");
    if (status == 409 || status == 423) return orElse("contract_invalid_transition");
    // Server errors drop the candidate: a 503 gives contract_network_error whatever code its body
    // holds.
    if (status >= 500) return QStringLiteral("contract_network_error");
    return orElse("contract_failed");
}

// Contract and milestone ids pass through here while the request is being built, so a refused id
// throws before anything is sent. A slash would add a path level, and ? or # would end the path,
// so "a/b" is refused rather than encoded.
QString HttpContractRepository::idSegment(const QString& id) {
    if (!isAllowedPathSegment(id) || id.contains(QLatin1Char('/')) ||
        id.contains(QLatin1Char('?')) || id.contains(QLatin1Char('#')))
        throw ContractException(QStringLiteral("contract_invalid_id"));
    return pathSegment(id);
}

// Not a coroutine itself: it hands back the task of sendMapped. The exception carries
// moneyOutcomeOf(f) beside the code, so a caller can read the money outcome without seeing the
// HttpFailure.
QCoro::Task<HttpResponse> HttpContractRepository::call(HttpRequest request) {
    return sendMapped(client_, std::move(request), [](const HttpFailure& f) { return ContractException(mapError(f), moneyOutcomeOf(f)); });
}

// std::nullopt sends no body while an empty json::Object sends {}, and callers choose between
// them. The tail has to start with a slash, because none is added after the id.
QCoro::Task<HttpResponse> HttpContractRepository::postOn(QString id, QString tail, std::optional<json::Value> body) {
    HttpRequest r = featureHttpRequest("POST", kContractsBase + QLatin1Char('/') + idSegment(id) + tail, std::move(body));
    auto task = call(std::move(r));
    co_return co_await std::move(task);
}

QCoro::Task<std::vector<ContractTemplate>> HttpContractRepository::fetchTemplates() {
    auto task = call(featureHttpRequest("GET", kContractsBase + QStringLiteral("/templates")));
    const HttpResponse reply = co_await std::move(task);
    std::vector<ContractTemplate> out;
    for (const json::Value& e : contractDataList(reply.body)) {
        // Entries that are not objects, and below those without a code, are dropped one by one, so
        // a single bad entry does not lose the list.
        if (!e.isObject()) continue;
        ContractTemplate t = ContractTemplate::fromJson(e.toObject());
        if (!t.code.isEmpty()) out.push_back(std::move(t));
    }
    if (out.empty()) throw ContractException(QStringLiteral("contract_no_templates"));
    co_return out;
}

QCoro::Task<std::vector<Contract>> HttpContractRepository::fetchContracts() {
    HttpRequest r = featureHttpRequest("GET", kContractsBase);
    r.query.emplace_back(QStringLiteral("limit"), QStringLiteral("50"));
    auto task = call(std::move(r));
    const HttpResponse reply = co_await std::move(task);
    std::vector<Contract> out;
    for (const json::Value& e : contractDataList(reply.body)) {
        if (!e.isObject()) continue;
        Contract c = Contract::fromJson(e.toObject());
        if (!c.id.isEmpty()) out.push_back(std::move(c));
    }
    co_return out;
}

QCoro::Task<ContractDetail> HttpContractRepository::fetchContract(QString id) {
    auto task = call(featureHttpRequest("GET", kContractsBase + QLatin1Char('/') + idSegment(id)));
    const HttpResponse reply = co_await std::move(task);
    ContractDetail d = ContractDetail::fromJson(contractDataMap(reply.body));
    if (d.contract.id.isEmpty()) throw ContractException(QStringLiteral("contract_malformed"));
    co_return d;
}

QCoro::Task<QString> HttpContractRepository::fetchPrintDocument(QString id) {
    HttpRequest r = featureHttpRequest("GET", kContractsBase + QLatin1Char('/') + idSegment(id) + QStringLiteral("/print"));
    // The reply is wanted as a page instead of JSON, so the text is taken from rawBody below and
    // decoded as UTF-8.
    r.headers.set("Accept", "text/html");
    auto task = call(std::move(r));
    const HttpResponse reply = co_await std::move(task);
    const QString html = QString::fromUtf8(reply.rawBody);
    if (html.trimmed().isEmpty()) throw ContractException(QStringLiteral("contract_malformed"));
    co_return html;
}

QCoro::Task<QString> HttpContractRepository::previewContractText(ContractCreateDraft draft) {
    auto task = call(featureHttpRequest("POST", kContractsBase + QStringLiteral("/preview"), json::Value(draft.toPreviewJson())));
    const HttpResponse reply = co_await std::move(task);
    const json::Object data = contractDataMap(reply.body);
    const json::Value& body = data.value(u"body");
    if (!body.isString() || body.toString().trimmed().isEmpty()) throw ContractException(QStringLiteral("contract_malformed"));
    co_return body.toString();
}

QCoro::Task<ContractCreateResult> HttpContractRepository::createContract(ContractCreateDraft draft) {
    auto task = call(featureHttpRequest("POST", kContractsBase, json::Value(draft.toJson())));
    const HttpResponse reply = co_await std::move(task);
    ContractCreateResult r = ContractCreateResult::fromJson(contractDataMap(reply.body));
    // The id is what later calls on the contract need, so a reply without it counts as malformed
    // even though the POST itself succeeded.
    if (r.contractId.isEmpty()) throw ContractException(QStringLiteral("contract_malformed"));
    co_return r;
}

QCoro::Task<void> HttpContractRepository::sendContract(QString id) {
    auto task = postOn(id, QStringLiteral("/send"), std::nullopt);
    co_await std::move(task);
}

QCoro::Task<void> HttpContractRepository::cancelContract(QString id) {
    auto task = postOn(id, QStringLiteral("/cancel"), json::Value(json::Object{}));
    co_await std::move(task);
}

QCoro::Task<void> HttpContractRepository::inviteParty(QString id, std::optional<QString> accountNumber,
                                                      std::optional<QString> phone) {
    // Blank values are left out instead of being sent as empty strings; with both blank the body
    // is an empty object and the decision is the server's.
    json::Object body;
    if (phone && !phone->trimmed().isEmpty()) body.insert(QStringLiteral("phone"), phone->trimmed());
    if (accountNumber && !accountNumber->trimmed().isEmpty())
        body.insert(QStringLiteral("account_number"), accountNumber->trimmed());
    auto task = postOn(id, QStringLiteral("/invite"), json::Value(std::move(body)));
    co_await std::move(task);
}

QCoro::Task<ContractInvite> HttpContractRepository::fetchInvite(QString shareToken) {
    auto task = call(featureHttpRequest("GET", kContractsBase + QStringLiteral("/share/") + pathSegment(shareToken)));
    const HttpResponse reply = co_await std::move(task);
    co_return ContractInvite::fromJson(contractDataMap(reply.body));
}

QCoro::Task<QString> HttpContractRepository::joinByShareToken(QString shareToken) {
    HttpRequest r = featureHttpRequest("POST", kContractsBase + QStringLiteral("/share/") + pathSegment(shareToken) + QStringLiteral("/join"));
    auto task = call(std::move(r));
    const HttpResponse reply = co_await std::move(task);
    std::optional<QString> id = contractNonEmptyText(contractDataMap(reply.body).value(u"contract_id"));
    if (!id) throw ContractException(QStringLiteral("contract_malformed"));
    co_return *id;
}

QCoro::Task<std::optional<QString>> HttpContractRepository::requestSignOtp(QString id) {
    auto task = postOn(id, QStringLiteral("/sign/otp"), std::nullopt);
    const HttpResponse reply = co_await std::move(task);
    // The reply is awaited first, so a failed request still throws when development codes are off.
    // The flag is read after the await, so the repository has to live until then.
    if (!acceptDevCodes_) co_return std::nullopt;
    co_return contractNonEmptyText(contractDataMap(reply.body).value(u"dev_otp"));
}

QCoro::Task<ContractSignOutcome> HttpContractRepository::signContract(QString id, QString code) {
    auto task = postOn(id, QStringLiteral("/sign"), json::Value(json::Object{{QStringLiteral("otp_token"), code}}));
    const HttpResponse reply = co_await std::move(task);
    co_return ContractSignOutcome::fromJson(contractDataMap(reply.body));
}

QCoro::Task<void> HttpContractRepository::addWitness(QString id, QString witnessPhone) {
    auto task = postOn(id, QStringLiteral("/witnesses"), json::Value(json::Object{{QStringLiteral("witness_phone"), witnessPhone.trimmed()}}));
    co_await std::move(task);
}

QCoro::Task<WitnessServiceInfo> HttpContractRepository::fetchWitnessService() {
    // The copy keeps the client alive while the coroutine is suspended, and nothing after the
    // await touches the repository.
    std::shared_ptr<HttpClient> client = client_;
    try {
        auto task = client->send(featureHttpRequest("GET", kContractsBase + QStringLiteral("/witness-service")));
        const HttpResponse reply = co_await std::move(task);
        co_return WitnessServiceInfo::fromJson(contractDataMap(reply.body));
    } catch (const HttpFailure& f) {
        // A 404 is read as the service not being offered and becomes a normal result; call would
        // have turned it into a ContractException before this method saw the status.
        if (f.response() && f.status() == 404) co_return WitnessServiceInfo::disabled();
        throw ContractException(mapError(f));
    }
}

QCoro::Task<CertifiedWitnessRequest> HttpContractRepository::requestCertifiedWitness(QString id) {
    auto task = postOn(id, QStringLiteral("/witnesses/certified"), std::nullopt);
    const HttpResponse reply = co_await std::move(task);
    CertifiedWitnessRequest r = CertifiedWitnessRequest::fromJson(contractDataMap(reply.body));
    if (r.feeTradeId.isEmpty()) throw ContractException(QStringLiteral("contract_malformed"));
    co_return r;
}

QCoro::Task<QString> HttpContractRepository::proposeAmendment(QString id, QString body, QString changeDescription) {
    json::Object request{{QStringLiteral("body"), body.trimmed()}, {QStringLiteral("change_description"), changeDescription.trimmed()}};
    auto task = postOn(id, QStringLiteral("/amendments"), json::Value(std::move(request)));
    const HttpResponse reply = co_await std::move(task);
    const json::Value& data = reply.body[u"data"];
    QString amendmentId;
    if (data.isObject()) {
        // The id may come as a string or a number: "17" and 17 both give the text 17. Null, an
        // array or an object leaves it empty and ends in contract_failed.
        const json::Value& v = data[u"amendment_id"];
        if (v.isString()) amendmentId = v.toString();
        else if (v.isNumber()) amendmentId = QString::fromLatin1(v.numberText());
        else if (v.isBool()) amendmentId = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (amendmentId.isEmpty()) throw ContractException(QStringLiteral("contract_failed"));
    co_return amendmentId;
}

QCoro::Task<void> HttpContractRepository::updateMilestone(QString id, QString milestoneId, QString status) {
    HttpRequest r = featureHttpRequest("PUT", kContractsBase + QLatin1Char('/') + idSegment(id) + QStringLiteral("/milestones/") +
                                               idSegment(milestoneId),
                                    json::Value(json::Object{{QStringLiteral("status"), status}}));
    auto task = call(std::move(r));
    co_await std::move(task);
}

QCoro::Task<void> HttpContractRepository::requestTermination(QString id, QString reason) {
    auto task = postOn(id, QStringLiteral("/termination"), json::Value(json::Object{{QStringLiteral("reason"), reason.trimmed()}}));
    co_await std::move(task);
}

QCoro::Task<void> HttpContractRepository::withdrawTermination(QString id) {
    auto task = postOn(id, QStringLiteral("/termination/withdraw"), json::Value(json::Object{}));
    co_await std::move(task);
}

QCoro::Task<void> HttpContractRepository::declineTermination(QString id) {
    auto task = postOn(id, QStringLiteral("/termination/decline"), json::Value(json::Object{}));
    co_await std::move(task);
}

QCoro::Task<void> HttpContractRepository::acceptTermination(QString id, QString idempotencyKey) {
    // Built here because postOn has no way to add a header.
    HttpRequest r = featureHttpRequest("POST", kContractsBase + QLatin1Char('/') + idSegment(id) + QStringLiteral("/termination/accept"),
                                       json::Value(json::Object{}));
    // The key lets a server tell a repeat of one acceptance from a new one, which works only when
    // a retry passes the same key.
    r.headers.set("Idempotency-Key", moneyKeyOr(idempotencyKey).toUtf8());
    auto task = call(std::move(r));
    co_await std::move(task);
}

QCoro::Task<std::optional<QString>> HttpContractRepository::ensureEscrow(QString id) {
    auto task = postOn(id, QStringLiteral("/escrow/ensure"), std::nullopt);
    const HttpResponse reply = co_await std::move(task);
    // A reply without trade_id is a normal answer here, given as std::nullopt, not a malformed
    // reply.
    co_return contractNonEmptyText(contractDataMap(reply.body).value(u"trade_id"));
}
