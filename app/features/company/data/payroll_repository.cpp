/*
 * Maps each repository method to a request under the payroll path and parses the reply into domain
 * records. A method builds its request with payrollRequest, wraps that in payrollWithIds when an
 * id goes into the path, adds an idempotency key where a repeat must count once, and hands the
 * result to data(). That one coroutine sends, unwraps the reply and translates failures, so the
 * methods only pick fields out of the returned object. Only summary() sends two requests, one
 * after the other.
 */
#include "app/features/company/data/payroll_repository.h"

#include <functional>

#include "app/core/contracts/contract_read.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/features/company/data/company_repository.h"

namespace {

using PayrollBuild = std::function<HttpRequest()>;

// The path is relative and has no leading slash: "batches" becomes "/api/v1/payroll/batches". An
// id must already have gone through pathSegment, because the text is joined as it stands.
HttpRequest payrollRequest(QByteArray method, const QString& path, std::optional<json::Object> body = std::nullopt) {
    HttpRequest r;
    r.method = std::move(method);
    r.path = QStringLiteral("/api/v1/payroll/") + path;
    if (body) r.body = json::Value(std::move(*body));
    return r;
}

// Takes and returns the request by value so it can wrap a builder call. A caller that retries must
// pass the same key again, or the retry goes out as a new action.
HttpRequest payrollKeyed(HttpRequest r, const QString& key) {
    r.headers.set("Idempotency-Key", moneyKeyOr(key).toUtf8());
    return r;
}

// These words become the last part of the path in setEmployeeState. The switch has no default, so
// a compiler can warn when an enumerator is added without a word; the empty text is reached only
// by a value outside the enum.
QString payrollLinkActionWire(PayrollLinkAction a) {
    switch (a) {
    case PayrollLinkAction::pause: return QStringLiteral("pause");
    case PayrollLinkAction::resume: return QStringLiteral("resume");
    case PayrollLinkAction::terminate: return QStringLiteral("terminate");
    }
    return {};
}

// T needs a static fromJson that accepts a json::Object.
template <class T>
std::vector<T> payrollList(const json::Value& list) {
    return ContractRead::listOf(list, [](const json::Object& o) { return T::fromJson(o); });
}

}  // namespace

// Handles both shapes of "error". A reply of {"error": "INVALID_STATE"} gives "INVALID_STATE"
// here, while an object under "error", an empty text or a failure without a reply falls through to
// companyErrorCode.
QString payrollErrorCode(const HttpFailure& failure) {
    if (const auto& reply = failure.response()) {
        const json::Value& error = reply->body["error"];
        if (error.isString() && !error.toString().isEmpty()) return error.toString();
    }
    return companyErrorCode(failure);
}

// Nothing random or stored goes into the key, so hold "SH-0201-01" gives "claim-SH-0201-01" on
// every attempt, even after a restart.
QString payrollClaimKey(const QString& holdId) { return QStringLiteral("claim-") + holdId; }

// The request is built inside the try: pathSegment refuses a bad id with an HttpFailure, which
// becomes the repository's own failure like any refusal.
QCoro::Task<json::Object> ApiPayrollRepository::data(HttpRequest request) {
    // The local copy keeps the client alive across the await, and nothing after the await touches
    // a member.
    std::shared_ptr<HttpClient> client = client_;
    try {
        auto task = client->send(std::move(request));
        HttpResponse reply = co_await std::move(task);
        const json::Value& payload = reply.body["data"];
        co_return payload.isObject() ? payload.toObject() : json::Object();
    } catch (const HttpFailure& f) {
        // Only HttpFailure is translated; other exceptions pass through unchanged. The money
        // outcome travels with the code, so a caller can tell a refusal from the other outcomes of
        // a payment.
        throw CompanyException(payrollErrorCode(f), moneyOutcomeOf(std::make_exception_ptr(f)));
    }
}

namespace {

// A path with ids: a refused id fails as the repository's own failure, nothing sent.
HttpRequest payrollWithIds(const PayrollBuild& build) {
    try {
        return build();
    } catch (const HttpFailure& f) {
        // The outcome can be fixed as refused because build() runs before the request reaches
        // data().
        throw CompanyException(payrollErrorCode(f), MoneyOutcome::refused);
    }
}

}  // namespace

QCoro::Task<std::vector<PayrollBatch>> ApiPayrollRepository::batches(QString corporateId) {
    HttpRequest r = payrollRequest("GET", QStringLiteral("batches"));
    // Asks for one page with a limit of 50; no further page is requested.
    r.query = {{QStringLiteral("corporateId"), corporateId}, {QStringLiteral("limit"), QStringLiteral("50")}};
    auto task = data(std::move(r));
    const json::Object d = co_await std::move(task);
    co_return payrollList<PayrollBatch>(d[u"batches"]);
}

QCoro::Task<std::vector<PayrollEmployee>> ApiPayrollRepository::employees(QString corporateId) {
    HttpRequest r = payrollRequest("GET", QStringLiteral("employees"));
    r.query = {{QStringLiteral("corporateId"), corporateId}};
    auto task = data(std::move(r));
    const json::Object d = co_await std::move(task);
    co_return payrollList<PayrollEmployee>(d[u"employees"]);
}

// The first dashboard is required, and its failure reaches the caller. The second is requested
// only after the first has succeeded.
QCoro::Task<PayrollSummary> ApiPayrollRepository::summary(QString corporateId) {
    HttpRequest first = payrollRequest("GET", QStringLiteral("dashboard"));
    first.query = {{QStringLiteral("corporateId"), corporateId}};
    auto firstTask = data(std::move(first));
    const json::Object a = co_await std::move(firstTask);
    // The detailed dashboard only adds figures: any failure of it is an empty object.
    json::Object b;
    try {
        // The path is built inside the try as well, so an id that pathSegment refuses also leaves
        // b empty and does not fail the whole summary.
        auto secondTask = data(payrollWithIds([&] { return payrollRequest("GET", QStringLiteral("dashboard/") + pathSegment(corporateId)); }));
        b = co_await std::move(secondTask);
    } catch (const CompanyException&) {
    }
    co_return PayrollSummary::fromDashboards(a, b);
}

QCoro::Task<PayrollBatchDetail> ApiPayrollRepository::batchDetail(QString batchId) {
    // Capturing by reference works because payrollWithIds calls the lambda before it returns; the
    // lambda is never stored past that.
    auto task = data(payrollWithIds([&] { return payrollRequest("GET", QStringLiteral("batches/") + pathSegment(batchId)); }));
    const json::Object d = co_await std::move(task);
    const json::Value& batch = d[u"batch"];
    // Batch and lines are siblings in the reply ("batch" and "items"). A missing batch is parsed
    // from an empty object, so the lines still come through.
    co_return PayrollBatchDetail{PayrollBatch::fromJson(batch.isObject() ? batch.toObject() : json::Object()),
                                 payrollList<PayrollLine>(d[u"items"])};
}

QCoro::Task<PayrollReceipt> ApiPayrollRepository::receipt(QString holdId) {
    auto task = data(payrollWithIds(
        [&] { return payrollRequest("GET", QStringLiteral("holds/") + pathSegment(holdId) + QStringLiteral("/receipt")); }));
    co_return PayrollReceipt::fromJson(co_await std::move(task));
}

// The reply's content is dropped; success is simply the absence of an exception, as in the other
// methods that return no value.
QCoro::Task<> ApiPayrollRepository::approve(QString batchId) {
    auto task = data(payrollWithIds(
        [&] { return payrollRequest("POST", QStringLiteral("batches/") + pathSegment(batchId) + QStringLiteral("/approve")); }));
    co_await std::move(task);
}

QCoro::Task<> ApiPayrollRepository::process(QString batchId, QString idempotencyKey) {
    auto task = data(payrollKeyed(payrollWithIds([&] {
                                      return payrollRequest("POST", QStringLiteral("batches/") + pathSegment(batchId) +
                                                                        QStringLiteral("/process"));
                                  }),
                                  idempotencyKey));
    co_await std::move(task);
}

// The company id travels in the body, so the path holds no id and payrollWithIds is not needed.
// The items keep the order of amounts, and each repeats the batch reference.
QCoro::Task<PayrollBatchCreated> ApiPayrollRepository::createBatch(QString corporateId, PayrollAmounts amounts,
                                                                   QString idempotencyKey, QString reference) {
    // Amounts are written as text, 1200000 as "1200000", since a JSON number read as a double
    // loses exactness above 2^53.
    json::Array items;
    items.reserve(amounts.size());
    for (const auto& [employee, minor] : amounts)
        items.push_back(json::Object{{QStringLiteral("employeeUserId"), employee},
                                     {QStringLiteral("amountMinor"), QString::number(minor)},
                                     {QStringLiteral("reference"), reference}});
    json::Object body{{QStringLiteral("corporateId"), corporateId},
                      {QStringLiteral("reference"), reference},
                      {QStringLiteral("currency"), QStringLiteral("EGP")},
                      {QStringLiteral("items"), json::Value(std::move(items))}};
    auto task = data(payrollKeyed(payrollRequest("POST", QStringLiteral("batches"), std::move(body)), idempotencyKey));
    co_return PayrollBatchCreated::fromJson(co_await std::move(task));
}

QCoro::Task<> ApiPayrollRepository::invite(QString corporateId, std::optional<QString> employeeAccount, QString jobTitle,
                                           std::optional<QString> employeePhone) {
    // Optional fields are left out when absent or empty, so the service never receives an empty
    // text for them. If both phone and account are given, both are sent.
    json::Object body{{QStringLiteral("corporateId"), corporateId}};
    if (employeePhone && !employeePhone->isEmpty()) body.insert(QStringLiteral("employeePhone"), *employeePhone);
    if (employeeAccount && !employeeAccount->isEmpty()) body.insert(QStringLiteral("employeeAccount"), *employeeAccount);
    if (!jobTitle.isEmpty()) body.insert(QStringLiteral("jobTitle"), jobTitle);
    auto task = data(payrollRequest("POST", QStringLiteral("employees/invite"), std::move(body)));
    co_await std::move(task);
}

QCoro::Task<> ApiPayrollRepository::setEmployeeState(QString corporateId, QString linkId, PayrollLinkAction action, bool force,
                                                     QString reason) {
    json::Object body{{QStringLiteral("corporateId"), corporateId}, {QStringLiteral("reason"), reason}};
    // "force" is present only when true; its absence stands for an ordinary change, while "reason"
    // is sent even when empty.
    if (force) body.insert(QStringLiteral("force"), true);
    auto task = data(payrollWithIds([&] {
        return payrollRequest("POST", QStringLiteral("employees/") + pathSegment(linkId) + QLatin1Char('/') + payrollLinkActionWire(action),
                              body);
    }));
    co_await std::move(task);
}

QCoro::Task<> ApiPayrollRepository::claim(QString holdId) {
    HttpRequest r = payrollWithIds([&] {
        return payrollRequest("POST", QStringLiteral("holds/") + pathSegment(holdId) + QStringLiteral("/claim"),
                              json::Object{{QStringLiteral("claimMethod"), QString::fromLatin1(kPayrollClaimMethod)}});
    });
    // The key is derived from the hold and not supplied by the caller, so payrollKeyed is not used
    // here.
    r.headers.set("Idempotency-Key", payrollClaimKey(holdId).toUtf8());
    auto task = data(std::move(r));
    co_await std::move(task);
}

// The token goes in the body, so it needs no path encoding. Nothing is returned, so a caller
// wanting the new state has to read it again.
QCoro::Task<> ApiPayrollRepository::accept(QString invitationToken) {
    auto task = data(payrollRequest("POST", QStringLiteral("consent"),
                                    json::Object{{QStringLiteral("invitationToken"), invitationToken}}));
    co_await std::move(task);
}

QCoro::Task<std::vector<SalaryHold>> ApiPayrollRepository::inbox() {
    auto task = data(payrollRequest("GET", QStringLiteral("inbox")));
    const json::Object d = co_await std::move(task);
    co_return payrollList<SalaryHold>(d[u"holds"]);
}

QCoro::Task<std::vector<PayrollInvitation>> ApiPayrollRepository::myInvitations() {
    auto task = data(payrollRequest("GET", QStringLiteral("invitations")));
    const json::Object d = co_await std::move(task);
    co_return payrollList<PayrollInvitation>(d[u"invitations"]);
}
