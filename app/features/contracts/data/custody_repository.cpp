/*
 * Implements custody three ways: over HTTP, as a refusal of every operation, and as in-memory
 * samples. An HTTP operation builds a request, passes it through call(), which turns transport
 * failures into custody codes, and, if it returns data, checks the reply's envelope before
 * parsing. The samples keep pending hand-offs and filed reports in memory, so receiving or filing
 * changes what later reads return.
 */
#include "app/features/contracts/data/custody_repository.h"

#include "app/core/network/path_segment.h"
#include "app/core/network/mapped_send.h"
#include "app/features/contracts/data/feature_http_request.h"

namespace {

const QString kCustodyBase = QStringLiteral("/api/v1/me/custody");
const QString kCustodyNotAuthorized = QStringLiteral("custody_not_authorized");
const QString kCustodyNotFound = QStringLiteral("custody_not_found");

// `data` of a reply whose "success" is exactly true and whose "data" has the wanted type.
const json::Value& custodyDataOf(const HttpResponse& reply, bool wantList) {
    // The returned reference points into the reply, so the caller must keep the reply alive while
    // parsing; the fetches hold it in a local for that reason.
    const json::Value& body = reply.body;
    if (!body.isObject()) throw CustodyException(QStringLiteral("malformed_response"));
    const json::Value& success = body[u"success"];
    const json::Value& data = body[u"data"];
    // The flag must be a real boolean: the text "true" is refused here, as is a list where an
    // object is wanted.
    if (!success.isBool() || !success.toBool() || (wantList ? !data.isArray() : !data.isObject()))
        throw CustodyException(QStringLiteral("malformed_response"));
    return data;
}

}  // namespace

QString incidentReportTypeToWire(IncidentReportType type) {
    switch (type) {
    case IncidentReportType::damage: return QStringLiteral("damage");
    case IncidentReportType::loss: return QStringLiteral("loss");
    case IncidentReportType::returned: return QStringLiteral("return");
    }
    // Reached only by a value outside the enumerators, which is sent as damage.
    return QStringLiteral("damage");
}

json::Object NewIncidentInput::toRequestBody(const QString& inventoryId) const {
    json::Object o;
    o.insert(QStringLiteral("inventoryId"), inventoryId);
    o.insert(QStringLiteral("reportType"), incidentReportTypeToWire(type));
    // Only the copy that is sent is trimmed: "  broken  " goes out as "broken", and a description
    // of spaces alone leaves the key out altogether.
    const QString trimmed = description.trimmed();
    if (!trimmed.isEmpty()) o.insert(QStringLiteral("description"), trimmed);
    return o;
}

// Sorts a failure by its kind first, then by whether there was a reply, and last by status,
// because a status means something only when a reply exists.
QString custodyFailureCode(const HttpFailure& failure, const QString& notFoundCode) {
    switch (failure.kind()) {
    case HttpFailure::Kind::ConnectTimeout:
    case HttpFailure::Kind::SendTimeout:
    case HttpFailure::Kind::ReceiveTimeout:
    case HttpFailure::Kind::ConnectionError: return QStringLiteral("custody_network_error");
    default: break;
    }
    // A bad certificate, a cancelled request or anything else without a reply.
    if (!failure.response()) return QStringLiteral("custody_network_error");
    const int status = failure.status();
    if (status == 401) return QStringLiteral("session_required");
    if (status == 403) return kCustodyNotAuthorized;
    if (status == 404) return notFoundCode;
    if (status == 422) return QStringLiteral("custody_invalid");
    // The specific codes must be tested before this range. What is left below 500, such as 409 or
    // 429, is temporary, while 500 and above, such as 503, counts as a network error.
    if (status < 500) return QStringLiteral("custody_temporary_error");
    return QStringLiteral("custody_network_error");
}

QCoro::Task<HttpResponse> HttpCustodyRepository::call(HttpRequest request, QString notFoundCode) {
    // The code is captured by value because the mapping may run after this function has returned
    // its task.
    return sendMapped(client_, std::move(request), [notFoundCode](const HttpFailure& f) {
        return CustodyException(custodyFailureCode(f, notFoundCode));
    });
}

QCoro::Task<std::vector<CustodyLine>> HttpCustodyRepository::fetchMyInventory() {
    // A 404 on this list is reported as not authorized, since the path names no single record that
    // could be missing; the same holds for the hand-offs list.
    auto task = call(featureHttpRequest("GET", kCustodyBase + QStringLiteral("/inventory")), kCustodyNotAuthorized);
    const HttpResponse reply = co_await std::move(task);
    co_return CustodyLine::listFromJson(custodyDataOf(reply, true));
}

QCoro::Task<std::vector<CustodyHandoff>> HttpCustodyRepository::fetchPendingHandoffs() {
    auto task = call(featureHttpRequest("GET", kCustodyBase + QStringLiteral("/handoffs")), kCustodyNotAuthorized);
    const HttpResponse reply = co_await std::move(task);
    co_return CustodyHandoff::listFromJson(custodyDataOf(reply, true));
}

QCoro::Task<CustodyLineHistory> HttpCustodyRepository::fetchLineHistory(QString inventoryId) {
    // Here the path names one line, so a 404 means that line was not found.
    auto task = call(featureHttpRequest("GET", kCustodyBase + QStringLiteral("/lines/") + pathSegment(inventoryId)), kCustodyNotFound);
    const HttpResponse reply = co_await std::move(task);
    co_return CustodyLineHistory::fromJson(custodyDataOf(reply, false).toObject());
}

QCoro::Task<void> HttpCustodyRepository::receiveHandoff(QString handoffId) {
    const QString path = kCustodyBase + QStringLiteral("/handoffs/") + pathSegment(handoffId) + QStringLiteral("/receive");
    auto task = call(featureHttpRequest("POST", path), kCustodyNotFound);
    // The reply body is not looked at: once call() completes without throwing, the hand-off counts
    // as received. Filing an incident works the same way.
    co_await std::move(task);
}

QCoro::Task<void> HttpCustodyRepository::fileIncident(QString inventoryId, NewIncidentInput input) {
    HttpRequest request = featureHttpRequest("POST", kCustodyBase + QStringLiteral("/incidents"), json::Value(input.toRequestBody(inventoryId)));
    auto task = call(std::move(request), kCustodyNotFound);
    co_await std::move(task);
}

QCoro::Task<std::vector<CustodyLine>> UnavailableCustodyRepository::fetchMyInventory() {
    throw CustodyException(kCustodyNotAuthorized);
    // Never reached, but it makes this function a coroutine. The exception is therefore stored in
    // the task and surfaces when the caller awaits it, as it does with the HTTP repository;
    // without this line it would be thrown by the call itself.
    co_return {};
}

QCoro::Task<std::vector<CustodyHandoff>> UnavailableCustodyRepository::fetchPendingHandoffs() {
    throw CustodyException(kCustodyNotAuthorized);
    co_return {};
}

QCoro::Task<CustodyLineHistory> UnavailableCustodyRepository::fetchLineHistory(QString) {
    throw CustodyException(kCustodyNotAuthorized);
    co_return {};
}

QCoro::Task<void> UnavailableCustodyRepository::receiveHandoff(QString) {
    throw CustodyException(kCustodyNotAuthorized);
    // Needed for the same reason as in the fetches above, here for a task without a value.
    co_return;
}

QCoro::Task<void> UnavailableCustodyRepository::fileIncident(QString, NewIncidentInput) {
    throw CustodyException(kCustodyNotAuthorized);
    co_return;
}

// Seeds one pending hand-off, so the list has something to receive. Its line, LN-20419, is not
// among the two in the sample inventory.
MockCustodyRepository::MockCustodyRepository() {
    CustodyHandoff h;
    h.id = QStringLiteral("mock-handoff-1");
    h.inventoryId = QStringLiteral("LN-20419");
    h.toState = CustodyState::withAgent;
    h.leg = QStringLiteral("supervisor_agent");
    h.fromHolderType = QStringLiteral("supervisor");
    h.status = QStringLiteral("pending");
    pending_.push_back(h);
}

QCoro::Task<std::vector<CustodyLine>> MockCustodyRepository::fetchMyInventory() {
    // A fixed answer: receiving a hand-off shortens the pending list but adds no line here.
    co_return std::vector<CustodyLine>{CustodyLine{QStringLiteral("LN-20417"), CustodyState::withAgent, std::nullopt},
                                       CustodyLine{QStringLiteral("LN-20418"), CustodyState::withAgent, std::nullopt}};
}

QCoro::Task<std::vector<CustodyHandoff>> MockCustodyRepository::fetchPendingHandoffs() { co_return std::vector<CustodyHandoff>(pending_); }

// Builds the same two movements for whatever id is asked, without checking that the line exists.
QCoro::Task<CustodyLineHistory> MockCustodyRepository::fetchLineHistory(QString inventoryId) {
    CustodyLineHistory history;
    history.line = CustodyLine{inventoryId, CustodyState::withAgent, std::nullopt};
    CustodyMovement newest;
    newest.id = QStringLiteral("m1");
    newest.movementType = QStringLiteral("transfer");
    newest.toState = CustodyState::withAgent;
    CustodyMovement oldest;
    oldest.id = QStringLiteral("m0");
    oldest.movementType = QStringLiteral("intake");
    oldest.toState = CustodyState::atCorvel;
    // Newest first: the transfer to the agent precedes the intake it followed.
    history.movements = {newest, oldest};
    co_return history;
}

QCoro::Task<void> MockCustodyRepository::receiveHandoff(QString handoffId) {
    // An id that is not pending removes nothing and still succeeds, so receiving the same hand-off
    // twice is harmless.
    std::erase_if(pending_, [&handoffId](const CustodyHandoff& h) { return h.id == handoffId; });
    co_return;
}

QCoro::Task<void> MockCustodyRepository::fileIncident(QString inventoryId, NewIncidentInput input) {
    // Reports are kept in filing order without checks, so filing the same one twice stores two
    // entries.
    filed_.emplace_back(std::move(inventoryId), std::move(input));
    co_return;
}
