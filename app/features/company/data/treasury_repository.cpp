/*
 * Turns each treasury operation into one HTTP call and its reply into domain records. A method
 * hands a request builder to treasurySend, which sends it, takes the "data" member out of the
 * reply and converts HTTP failures; the method then reads the list or record it expects. Calls
 * that return nothing ignore the payload. Settlement differs from the rest, because a reply that
 * cannot be read must still count as money already moved.
 */
#include "app/features/company/data/treasury_repository.h"

#include <functional>

#include "app/core/contracts/contract_read.h"
#include "app/core/money/money_write.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/features/company/data/company_repository.h"

namespace {

// The request is built inside the try: pathSegment refuses a bad id with an HttpFailure,
// which becomes the repository's own failure and sends nothing.
QCoro::Task<json::Value> treasurySend(std::shared_ptr<HttpClient> client, std::function<HttpRequest()> build) {
    // Only HttpFailure is converted below; an exception of another type leaves this function
    // unchanged.
    try {
        HttpRequest request = build();
        auto task = client->send(std::move(request));
        HttpResponse reply = co_await std::move(task);
        // Callers see only the "data" member, never the envelope. A reply whose body is not an
        // object gives a default json::Value instead of an error, so each caller decides whether a
        // missing payload matters: approve ignores it, while fetchDetailedBalances insists on an
        // object.
        co_return reply.body.isObject() ? reply.body["data"] : json::Value();
    } catch (const HttpFailure& f) {
        throw toCompanyException(f);
    }
}

// The rest is appended as it stands, so an id inside it must go through pathSegment first, as
// revokeApiKey does. For the company "c1" and "/audit", the path handed on is "c1/audit".
HttpRequest treasuryRequest(QByteArray method, const QString& companyId, const QString& rest, std::optional<json::Object> body = std::nullopt) {
    return companyCorporateRequest(std::move(method), pathSegment(companyId) + rest, std::move(body));
}

// These paths carry no company id: the request's own id is enough, as in
// "dual-approval/r1/approve" for the request "r1".
HttpRequest approvalRequest(const QString& requestId, const char* verb, std::optional<json::Object> body = std::nullopt) {
    return companyCorporateRequest("POST", QStringLiteral("dual-approval/") + pathSegment(requestId) + u'/' + QLatin1StringView(verb),
                                   std::move(body));
}

// The one record an operation reads; "malformed" when the payload is not an object.
const json::Object& treasuryRecord(const json::Value& payload) {
    // The reference returned below points into the caller's payload, so callers keep that payload
    // in a named local until fromJson has read it.
    if (!payload.isObject()) throw CompanyException(QStringLiteral("malformed"));
    return payload.toObject();
}

}  // namespace

QCoro::Task<std::vector<DualApprovalRequest>> ApiCompanyTreasuryRepository::fetchApprovals(QString companyId) {
    // The builder captures by reference. That holds because this coroutine's frame, with its
    // parameters, lives until the awaited send has finished; the same goes for the builders in the
    // methods below.
    auto task = treasurySend(client_, [&] { return treasuryRequest("GET", companyId, QStringLiteral("/dual-approval")); });
    const json::Value payload = co_await std::move(task);
    std::vector<DualApprovalRequest> out;
    // The list may sit under one of three names, which are passed on in this order.
    for (const json::Object& o : ContractRead::objectsOf(ContractRead::innermostOf(payload, {"requests", "items", "rows"}))) out.push_back(DualApprovalRequest::fromJson(o));
    co_return out;
}

// The idempotency key goes in a header and the body stays absent. It is set inside the builder, so
// the request is complete before treasurySend passes it to the client.
QCoro::Task<> ApiCompanyTreasuryRepository::approve(QString requestId, QString key) {
    auto task = treasurySend(client_, [&] {
        HttpRequest r = approvalRequest(requestId, "approve");
        r.headers.set("Idempotency-Key", moneyKeyOr(key).toUtf8());
        return r;
    });
    co_await std::move(task);
}

QCoro::Task<> ApiCompanyTreasuryRepository::reject(QString requestId, QString reason) {
    // The reason is the whole body, and no idempotency key is sent, unlike approve and execute.
    auto task = treasurySend(client_, [&] { return approvalRequest(requestId, "reject", json::Object{{QStringLiteral("reason"), reason}}); });
    co_await std::move(task);
}

// Executing is a separate call from approving, with its own key, so the two must not share one.
QCoro::Task<> ApiCompanyTreasuryRepository::execute(QString requestId, QString key) {
    auto task = treasurySend(client_, [&] {
        HttpRequest r = approvalRequest(requestId, "execute");
        r.headers.set("Idempotency-Key", moneyKeyOr(key).toUtf8());
        return r;
    });
    co_await std::move(task);
}

QCoro::Task<> ApiCompanyTreasuryRepository::createDualApproval(QString companyId, qint64 amountMinor, QString operationType, json::Object payload,
                                                              QString key) {
    auto task = treasurySend(client_, [&] {
        // The operation's own payload is nested under "payload", apart from the type and the
        // amount, so its field names cannot collide with theirs. The amount travels as an integer
        // in minor units.
        HttpRequest r = treasuryRequest("POST", companyId, QStringLiteral("/dual-approval"),
                                        json::Object{{QStringLiteral("operationType"), operationType},
                                                     {QStringLiteral("payload"), json::Value(payload)},
                                                     {QStringLiteral("amountMinor"), amountMinor}});
        r.headers.set("Idempotency-Key", moneyKeyOr(key).toUtf8());
        return r;
    });
    co_await std::move(task);
}

QCoro::Task<std::vector<CompanyAuditEntry>> ApiCompanyTreasuryRepository::fetchAudit(QString companyId) {
    auto task = treasurySend(client_, [&] {
        HttpRequest r = treasuryRequest("GET", companyId, QStringLiteral("/audit"));
        // The limit goes in the query, not in the path. It caps what the server is asked for; the
        // entries that come back are not cut again here.
        r.query.emplace_back(QStringLiteral("limit"), QString::number(kCompanyAuditLimit));
        return r;
    });
    const json::Value payload = co_await std::move(task);
    std::vector<CompanyAuditEntry> out;
    for (const json::Object& o : ContractRead::objectsOf(ContractRead::innermostOf(payload, {"entries", "items", "rows"}))) out.push_back(CompanyAuditEntry::fromJson(o));
    co_return out;
}

QCoro::Task<DetailedBalances> ApiCompanyTreasuryRepository::fetchDetailedBalances(QString companyId) {
    auto task = treasurySend(client_, [&] { return treasuryRequest("GET", companyId, QStringLiteral("/balances/detailed")); });
    // A default json::Value from treasurySend ends as "malformed" here, since balances have no
    // sensible empty form.
    const json::Value payload = co_await std::move(task);
    co_return DetailedBalances::fromJson(treasuryRecord(payload));
}

QCoro::Task<std::vector<ApiKeyInfo>> ApiCompanyTreasuryRepository::listApiKeys(QString companyId) {
    auto task = treasurySend(client_, [&] { return treasuryRequest("GET", companyId, QStringLiteral("/api-keys")); });
    const json::Value payload = co_await std::move(task);
    // The payload is the list itself; no unwrapping here.
    co_return ContractRead::listOf(payload, &ApiKeyInfo::fromJson);
}

QCoro::Task<ApiKeyCreated> ApiCompanyTreasuryRepository::createApiKey(QString companyId, QString name, QStringList scopes) {
    auto task = treasurySend(client_, [&] {
        // Scopes are sent as a JSON array in the order given, with duplicates kept.
        json::Array list;
        for (const QString& s : scopes) list.push_back(json::Value(s));
        return treasuryRequest("POST", companyId, QStringLiteral("/api-keys"),
                               json::Object{{QStringLiteral("name"), name}, {QStringLiteral("scopes"), json::Value(std::move(list))}});
    });
    // The reply must be an object: it holds the new key, so an unreadable one is an error and not
    // an empty result.
    const json::Value payload = co_await std::move(task);
    co_return ApiKeyCreated::fromJson(treasuryRecord(payload));
}

QCoro::Task<> ApiCompanyTreasuryRepository::revokeApiKey(QString companyId, QString keyId) {
    // Both ids pass through pathSegment, the company's inside treasuryRequest and the key's here,
    // so a bad one of either kind stops the call before it is sent.
    auto task = treasurySend(client_, [&] { return treasuryRequest("DELETE", companyId, QStringLiteral("/api-keys/") + pathSegment(keyId)); });
    co_await std::move(task);
}

QCoro::Task<CompanyReport> ApiCompanyTreasuryRepository::generateReport(QString companyId, QString periodFrom, QString periodTo, QString reportType) {
    auto task = treasurySend(client_, [&] {
        // The format is fixed to JSON because the reply is read as a record below. The period's
        // ends are passed on as the caller wrote them.
        return treasuryRequest("POST", companyId, QStringLiteral("/reports"),
                               json::Object{{QStringLiteral("reportType"), reportType},
                                            {QStringLiteral("periodFrom"), periodFrom},
                                            {QStringLiteral("periodTo"), periodTo},
                                            {QStringLiteral("format"), QStringLiteral("JSON")}});
    });
    const json::Value payload = co_await std::move(task);
    co_return CompanyReport::fromJson(treasuryRecord(payload));
}

QCoro::Task<SettlementRequested> ApiCompanyTreasuryRepository::requestSettlement(QString companyId, qint64 amountMinor, QString destinationRef,
                                                                               QString destinationType, QString key) {
    // A failure inside this send reaches the caller through toCompanyException. The "done" outcome
    // is used only after the send has returned.
    auto task = treasurySend(client_, [&] {
        HttpRequest r = treasuryRequest("POST", companyId, QStringLiteral("/settle"),
                                        json::Object{{QStringLiteral("amountMinor"), amountMinor},
                                                     {QStringLiteral("destinationType"), destinationType},
                                                     {QStringLiteral("destinationRef"), destinationRef}});
        r.headers.set("Idempotency-Key", moneyKeyOr(key).toUtf8());
        return r;
    });
    const json::Value payload = co_await std::move(task);
    // The server said 2xx: the withdrawal was made, whatever the body holds.
    if (!payload.isObject()) throw CompanyException(QStringLiteral("malformed"), MoneyOutcome::done);
    // Whatever goes wrong while reading the record is replaced by the same "malformed" with
    // "done". Letting the parser's own exception out would lose that outcome, and a caller who
    // took it for a failed withdrawal could send the money a second time.
    try {
        co_return SettlementRequested::fromJson(payload.toObject());
    } catch (...) {
        throw CompanyException(QStringLiteral("malformed"), MoneyOutcome::done);
    }
}
