/*
 * Serves the arbitrator calls over HTTP. A method builds its path and body, and guard sends them
 * and hands back the reply's "data", which the reads turn into typed records and the writes
 * ignore. Failed sends become an ArbitratorException whose code comes from arbitratorErrorCode.
 * Ids pass through arbSeg on their way into a path, so a refused one throws before anything is
 * sent.
 */
#include "app/features/arbitration/data/arbitrator_repository.h"

#include "app/core/network/http_client.h"
#include "app/core/network/http_types.h"
#include "app/core/network/path_segment.h"
#include "app/core/contracts/contract_read.h"
#include "app/core/network/mapped_send.h"

namespace arbitration {

// The base class is initialised before code_, so the message is built while code still holds its
// text; the move comes after.
ArbitratorException::ArbitratorException(QString code)
    : std::runtime_error("ArbitratorException(" + code.toStdString() + ")"), code_(std::move(code)) {}

// Reads the code from two body shapes, {"error": {"code": "X"}} and {"error": "X"}, both giving
// "X". An empty or non-text code falls through to the status: 404 gives "not_found", and other
// statuses, or no reply, give "unavailable".
QString arbitratorErrorCode(const HttpFailure& failure) {
    const auto& reply = failure.response();
    if (reply && reply->body.isObject()) {
        const json::Value& error = reply->body["error"];
        const json::Value& code = error.isObject() ? error["code"] : error;
        if (code.isString() && !code.toString().isEmpty()) return code.toString();
    }
    if (reply && reply->status == 404) return QStringLiteral("not_found");
    return QStringLiteral("unavailable");
}

namespace {

const QString kArbBase = QStringLiteral("/api/v1/arbitrator/");

// One id as one segment; a refused id fails like a request that never left.
QString arbSeg(const QString& id) {
    if (!isAllowedPathSegment(id)) throw ArbitratorException(QStringLiteral("unavailable"));
    return pathSegment(id);
}

// Only the id is checked and encoded. tail is appended as it stands and must bring its own slash:
// "dsp-101" with "/recommendation" ends in "disputes/dsp-101/recommendation".
QString arbDisputePath(const QString& disputeId, const char* tail = "") {
    return kArbBase + QStringLiteral("disputes/") + arbSeg(disputeId) + QString::fromLatin1(tail);
}

}  // namespace

// The arguments are taken by value so that they live in the coroutine's frame across the wait. An
// empty body leaves the request's body unset.
QCoro::Task<json::Value> ApiArbitratorRepository::guard(QByteArray method, QString path, std::optional<json::Object> body) {
    // A copy of the shared pointer keeps the client alive for this request even if the repository
    // is replaced during the wait.
    std::shared_ptr<HttpClient> client = client_;
    HttpRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    if (body) request.body = json::Value(std::move(*body));
    auto sending =
        sendMapped(std::move(client), std::move(request), [](const HttpFailure& f) { return ArbitratorException(arbitratorErrorCode(f)); });
    const HttpResponse reply = co_await std::move(sending);
    co_return reply.body["data"];
}

// Shared by offers and cases, which differ only in the path.
QCoro::Task<std::vector<ArbitrationCase>> ApiArbitratorRepository::caseList(QString path) {
    auto task = guard("GET", std::move(path), std::nullopt);
    const json::Value data = co_await std::move(task);
    std::vector<ArbitrationCase> out;
    for (const json::Object& o : ContractRead::objectsOf(data)) out.push_back(ArbitrationCase::fromJson(o));
    co_return out;
}

QCoro::Task<std::vector<ArbitrationCase>> ApiArbitratorRepository::offers() {
    auto task = caseList(kArbBase + QStringLiteral("assignments"));
    co_return co_await std::move(task);
}

QCoro::Task<std::vector<ArbitrationCase>> ApiArbitratorRepository::cases() {
    auto task = caseList(kArbBase + QStringLiteral("cases"));
    co_return co_await std::move(task);
}

QCoro::Task<void> ApiArbitratorRepository::respond(QString assignmentId, bool accept) {
    // arbSeg may throw here, but inside a coroutine the exception reaches the caller on co_await,
    // not at the call.
    const QString path = kArbBase + QStringLiteral("assignments/") + arbSeg(assignmentId) + QStringLiteral("/respond");
    auto task = guard("POST", path, respondBody(accept));
    co_await std::move(task);
}

QCoro::Task<ArbitrationCaseFile> ApiArbitratorRepository::openCase(QString disputeId) {
    auto task = guard("GET", arbDisputePath(disputeId), std::nullopt);
    const json::Value data = co_await std::move(task);
    co_return ArbitrationCaseFile::fromData(data);
}

QCoro::Task<std::optional<ArbitratorRecommendation>> ApiArbitratorRepository::recommendation(QString disputeId) {
    auto task = guard("GET", arbDisputePath(disputeId, "/recommendation"), std::nullopt);
    const json::Value data = co_await std::move(task);
    // Data that is not an object means no recommendation yet and is no error. A 404 does throw, as
    // "not_found" unless the body names a code.
    if (!data.isObject()) co_return std::nullopt;
    co_return ArbitratorRecommendation::fromJson(data.toObject());
}

QCoro::Task<void> ApiArbitratorRepository::writeRecommendation(QString disputeId, RecommendationInput input) {
    auto task = guard("POST", arbDisputePath(disputeId, "/recommendation"), recommendationBody(input));
    co_await std::move(task);
}

// Carries no body, so text still unsaved on a page has to go through writeRecommendation first.
QCoro::Task<void> ApiArbitratorRepository::sendRecommendation(QString disputeId) {
    auto task = guard("POST", arbDisputePath(disputeId, "/recommendation/send"), std::nullopt);
    co_await std::move(task);
}

QCoro::Task<void> ApiArbitratorRepository::apply(ArbitratorApplicationInput input) {
    auto task = guard("POST", kArbBase + QStringLiteral("applications"), applicationBody(input));
    co_await std::move(task);
}

QCoro::Task<std::vector<ArbitrationCategory>> ApiArbitratorRepository::categories() {
    auto task = guard("GET", kArbBase + QStringLiteral("categories"), std::nullopt);
    const json::Value data = co_await std::move(task);
    std::vector<ArbitrationCategory> out;
    for (const json::Object& o : ContractRead::objectsOf(data)) out.push_back(ArbitrationCategory::fromJson(o));
    co_return out;
}

// The one call outside kArbBase: its path starts at the dispute itself, so arbDisputePath does not
// fit and arbSeg is applied directly.
QCoro::Task<void> ApiArbitratorRepository::rateArbitrator(QString disputeId, int rating, QString comment) {
    const QString path = QStringLiteral("/api/v1/disputes/") + arbSeg(disputeId) + QStringLiteral("/rate-arbitrator");
    auto task = guard("POST", path, ratingBody(rating, comment));
    co_await std::move(task);
}

}  // namespace arbitration
