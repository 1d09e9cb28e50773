/*
 * Turns each call of the marketing API into one HTTP request and reads the reply's `data` into
 * records. A path is built first, through marketerPath when an id goes into it; marketerRequest
 * makes the request, call sends it and unwraps `data`, and the method checks its shape before a
 * record's fromJson or marketerList reads it. Failed requests leave as MarketerException with a
 * code from marketerCodeOf, except in fetchCorvelCutBps, which answers none. A MarketerReadError
 * thrown by a strict record is not caught here. The only state is the shared client.
 */
#include "app/features/marketer/data/marketer_repository.h"

#include "app/core/contracts/contract_read.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/path_segment.h"
#include "app/core/network/mapped_send.h"

namespace {

// The server's own code wins over the status: a 404 whose body names a code gives that code, a 404
// without one gives "not_found", and a 500 without one, or a failure that carries no reply, gives
// "unavailable".
QString marketerCodeOf(const HttpFailure& f) {
    if (const auto& reply = f.response()) {
        const json::Value& code = reply->body["error"]["code"];
        if (code.isString() && !code.toString().isEmpty()) return code.toString();
        if (reply->status == 404) return QStringLiteral("not_found");
    }
    return QStringLiteral("unavailable");
}

// Without a body argument the request has no body at all, which differs from the empty object that
// visit sends.
HttpRequest marketerRequest(const char* method, QString path, std::optional<json::Value> body = std::nullopt) {
    HttpRequest r;
    r.method = method;
    r.path = std::move(path);
    r.body = std::move(body);
    return r;
}

// An id or token from outside enters a path as one segment, or nothing is sent.
QString marketerPath(const QString& base, const QString& id, const QString& tail = QString()) {
    // pathSegment reports a refused id as an HttpFailure. It is thrown outside sendMapped, so it
    // is mapped here; otherwise callers would meet a second exception type for the same kind of
    // failure.
    try {
        return base + pathSegment(id) + tail;
    } catch (const HttpFailure& f) {
        throw MarketerException(marketerCodeOf(f));
    }
}

// `data` itself when a list, else `data.<key>`; object entries only, each read by the record.
template <class Record>
std::vector<Record> marketerList(const json::Value& data, const char* key) {
    // With the key "links", both a bare list and an object holding that list under "links" read
    // the same. A null key means `data` is taken as it is.
    return ContractRead::listOf(data.isArray() || !key ? data : data[key], [](const json::Object& o) { return Record::fromJson(o); });
}

}  // namespace

QCoro::Task<json::Value> ApiMarketerRepository::call(HttpRequest request) {
    // The copy is made before the first suspension and lives in the coroutine's frame, so the
    // client outlasts the request even when the repository is released meanwhile.
    auto client = client_;
    auto sending = sendMapped(client, std::move(request), [&](const HttpFailure& f) { return MarketerException(marketerCodeOf(f)); });
    HttpResponse reply = co_await std::move(sending);
    // Copied out as a value, because `reply` ends with this coroutine and a reference into its
    // body would dangle in the caller.
    co_return json::Value(reply.body["data"]);
}

QCoro::Task<MarketerVisit> ApiMarketerRepository::visit(QString token) {
    const QString path = marketerPath(QStringLiteral("/api/v1/marketer/visit/"), token);
    auto sent = call(marketerRequest("POST", path, json::Value(json::Object{})));
    const json::Value data = co_await std::move(sent);
    // A visit has no empty form, so a null `data` is malformed here, while fetchOpportunities
    // reads it as an empty board.
    if (!data.isObject()) throw MarketerException(QStringLiteral("malformed"));
    co_return MarketerVisit::fromJson(data.toObject());
}

QCoro::Task<std::vector<Opportunity>> ApiMarketerRepository::fetchOpportunities() {
    auto sent = call(marketerRequest("GET", QStringLiteral("/api/v1/marketer/opportunities")));
    const json::Value data = co_await std::move(sent);
    // Three cases are kept apart: null `data` is an empty board, any other non-object (a bare list
    // too) is malformed, and an object whose "opportunities" is missing or not a list is again an
    // empty board.
    if (data.isNull()) co_return std::vector<Opportunity>{};
    if (!data.isObject()) throw MarketerException(QStringLiteral("malformed"));
    const json::Value& list = data["opportunities"];
    co_return list.isArray() ? marketerList<Opportunity>(list, nullptr) : std::vector<Opportunity>{};
}

QCoro::Task<std::optional<QString>> ApiMarketerRepository::takeLink(QString promotableId) {
    auto sent = call(marketerRequest("POST", QStringLiteral("/api/v1/marketer/promotion-requests"),
                                     json::Value(json::Object{{QStringLiteral("promotableItemId"), promotableId}})));
    const json::Value data = co_await std::move(sent);
    const json::Value& kind = data["kind"];
    // Only the kind "LINK" with a non-empty token counts as a link. Every other reply that
    // arrives, whatever its kind, comes back as none and so reads as a request waiting for the
    // merchant; a failed call still throws.
    if (!kind.isString() || kind.toString() != u"LINK") co_return std::nullopt;
    const json::Value& token = data["link"]["token"];
    if (!token.isString() || token.toString().isEmpty()) co_return std::nullopt;
    co_return token.toString();
}

QCoro::Task<std::vector<MarketerLink>> ApiMarketerRepository::fetchLinks() {
    auto sent = call(marketerRequest("GET", QStringLiteral("/api/v1/marketer/links")));
    const json::Value data = co_await std::move(sent);
    co_return marketerList<MarketerLink>(data, "links");
}

QCoro::Task<void> ApiMarketerRepository::stopLink(QString linkId) {
    const QString path = marketerPath(QStringLiteral("/api/v1/marketer/links/"), linkId, QStringLiteral("/stop"));
    auto sent = call(marketerRequest("POST", path));
    // The reply's `data` is dropped: ending without an exception is the whole sign of success.
    // stopPromotable, decideRequest and upsertPromotable work the same way.
    co_await std::move(sent);
}

QCoro::Task<std::vector<LinkChannel>> ApiMarketerRepository::fetchChannels(QString linkId) {
    const QString path = marketerPath(QStringLiteral("/api/v1/marketer/links/"), linkId, QStringLiteral("/channels"));
    auto sent = call(marketerRequest("GET", path));
    const json::Value data = co_await std::move(sent);
    co_return marketerList<LinkChannel>(data, "channels");
}

QCoro::Task<LinkChannel> ApiMarketerRepository::addChannel(QString linkId, PromoChannel channel) {
    const QString path = marketerPath(QStringLiteral("/api/v1/marketer/links/"), linkId, QStringLiteral("/channels"));
    auto sent = call(marketerRequest("POST", path, json::Value(json::Object{{QStringLiteral("channel"), promoChannelWire(channel)}})));
    const json::Value data = co_await std::move(sent);
    // The caller needs the server's new id and sub-token, so a reply without an object cannot pass
    // as success, though the channel may already exist on the server by then.
    if (!data.isObject()) throw MarketerException(QStringLiteral("malformed"));
    co_return LinkChannel::fromJson(data.toObject());
}

QCoro::Task<std::vector<MarketerCommissionRow>> ApiMarketerRepository::fetchCommissions() {
    auto sent = call(marketerRequest("GET", QStringLiteral("/api/v1/marketer/commissions")));
    const json::Value data = co_await std::move(sent);
    co_return marketerList<MarketerCommissionRow>(data, "commissions");
}

QCoro::Task<std::vector<MarketerAttribution>> ApiMarketerRepository::fetchAttributions() {
    auto sent = call(marketerRequest("GET", QStringLiteral("/api/v1/marketer/attributions")));
    const json::Value data = co_await std::move(sent);
    // The null key means no wrapper is looked into: the attributions are expected as `data`
    // itself.
    co_return marketerList<MarketerAttribution>(data, nullptr);
}

QCoro::Task<std::optional<qint64>> ApiMarketerRepository::fetchCorvelCutBps() {
    auto client = client_;
    HttpResponse reply;
    try {
        // Sent on the client directly and not through call, so the raw HttpFailure can be caught
        // here and become none: an unknown cut must not stop the screen that asks for it.
        auto t = client->send(marketerRequest("GET", QStringLiteral("/api/v1/marketer/policy")));
        reply = co_await std::move(t);
    } catch (const HttpFailure&) {
        co_return std::nullopt;
    }
    const json::Value& data = reply.body["data"];
    if (!data.isObject()) co_return std::nullopt;
    const json::Object& o = data.toObject();
    // The first key present with a non-null value decides. With the first null and "corvelCutBps"
    // at 1000 the result is 1000; if the first holds a text that is no integer, the result is none
    // and the later keys are not tried.
    for (const char* key : {"corvel_commission_cut_bps", "corvelCutBps", "corvel_cut_bps"})
        if (const json::Value* v = o.find(key); v && !v->isNull()) co_return marketerLenientInteger(v);
    co_return std::nullopt;
}

QCoro::Task<MarketerPerformance> ApiMarketerRepository::fetchPerformance() {
    auto sent = call(marketerRequest("GET", QStringLiteral("/api/v1/marketer/performance")));
    const json::Value data = co_await std::move(sent);
    // A reply without an object carries the same code as an unreachable server, not "malformed",
    // so callers handle both alike.
    if (!data.isObject()) throw MarketerException(QStringLiteral("unavailable"));
    co_return MarketerPerformance::fromJson(data.toObject());
}

QCoro::Task<std::optional<MarketerRating>> ApiMarketerRepository::fetchRating() {
    auto sent = call(marketerRequest("GET", QStringLiteral("/api/v1/marketer/rating")));
    const json::Value data = co_await std::move(sent);
    // No rating is an ordinary answer here, unlike in fetchPerformance: null or any other
    // non-object gives none.
    if (!data.isObject()) co_return std::nullopt;
    co_return MarketerRating::fromJson(data.toObject());
}

QCoro::Task<std::vector<Promotable>> ApiMarketerRepository::fetchMyPromotables() {
    auto sent = call(marketerRequest("GET", QStringLiteral("/api/v1/marketer/promotables")));
    const json::Value data = co_await std::move(sent);
    co_return marketerList<Promotable>(data, "promotables");
}

QCoro::Task<std::vector<Promoter>> ApiMarketerRepository::fetchPromoters() {
    auto sent = call(marketerRequest("GET", QStringLiteral("/api/v1/marketer/promoters")));
    const json::Value data = co_await std::move(sent);
    co_return marketerList<Promoter>(data, "promoters");
}

QCoro::Task<std::vector<PromotionRequest>> ApiMarketerRepository::fetchIncomingRequests() {
    HttpRequest r = marketerRequest("GET", QStringLiteral("/api/v1/marketer/promotion-requests"));
    // takeLink posts to this same path; here the role asks for the requests made to the merchant
    // as owner.
    r.query = {{QStringLiteral("role"), QStringLiteral("owner")}};
    auto sent = call(std::move(r));
    const json::Value data = co_await std::move(sent);
    co_return marketerList<PromotionRequest>(data, "requests");
}

QCoro::Task<void> ApiMarketerRepository::upsertPromotable(std::optional<qint64> fixedMinor, QString mode, std::optional<qint64> pctBps,
                                                          QString itemId, QString promotionMode) {
    json::Object body{{QStringLiteral("itemType"), QStringLiteral("DEAL_TEMPLATE")},
                      {QStringLiteral("itemId"), itemId},
                      {QStringLiteral("commissionMode"), mode}};
    // Terms that are not set are left out of the body, not sent as null, so a pure percentage
    // offer carries commissionPctBps alone.
    if (fixedMinor) body.insert(QStringLiteral("commissionFixedMinor"), *fixedMinor);
    if (pctBps) body.insert(QStringLiteral("commissionPctBps"), *pctBps);
    body.insert(QStringLiteral("promotionMode"), promotionMode);
    auto sent = call(marketerRequest("PUT", QStringLiteral("/api/v1/marketer/promotables"), json::Value(std::move(body))));
    co_await std::move(sent);
}

QCoro::Task<void> ApiMarketerRepository::stopPromotable(QString promotableId) {
    const QString path = marketerPath(QStringLiteral("/api/v1/marketer/promotables/"), promotableId, QStringLiteral("/stop"));
    auto sent = call(marketerRequest("POST", path));
    co_await std::move(sent);
}

QCoro::Task<void> ApiMarketerRepository::decideRequest(QString requestId, bool accept) {
    const QString path = marketerPath(QStringLiteral("/api/v1/marketer/promotion-requests/"), requestId, QStringLiteral("/decide"));
    // The server takes the decision as a word, so the flag becomes "accept" or "reject".
    auto sent = call(marketerRequest(
        "POST", path, json::Value(json::Object{{QStringLiteral("decision"), accept ? QStringLiteral("accept") : QStringLiteral("reject")}})));
    co_await std::move(sent);
}

std::shared_ptr<MarketerRepository> makeMarketerRepository(di::Ref& ref) { return std::make_shared<ApiMarketerRepository>(ref.watch(dioProvider)); }

const di::Provider<std::shared_ptr<MarketerRepository>> marketerRepositoryProvider{"marketerRepositoryProvider",
                                                                                          makeMarketerRepository};
