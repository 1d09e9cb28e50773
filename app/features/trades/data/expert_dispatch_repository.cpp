/*
 * Posts the seller's dispatch to the expert and reads back how that dispatch stands. Both requests
 * build a trade path and await the client; the read then goes through a parser that is strict
 * about the request id but lenient about the two flags.
 */
#include "app/features/trades/data/expert_dispatch_repository.h"

#include "app/core/network/path_segment.h"
#include "app/features/trades/domain/deal_v2_records.h"

DispatchState DispatchState::fromJson(const json::Object& j) {
    DispatchState s;
    const json::Value& id = j.value(u"dispatch_inspection_request_id");
    // Null means no request yet and passes; a number such as 7 throws instead of being taken for
    // an absent id.
    if (!id.isNull() && !id.isString()) throw DealRecordTypeError(QStringLiteral("dispatch_inspection_request_id"));
    if (id.isString()) s.inspectionRequestId = id.toString();
    const json::Value& waiting = j.value(u"waiting_on_carrier");
    const json::Value& direct = j.value(u"may_ship_direct_to_buyer");
    // Anything but a real boolean counts as false, so the text "true" or the number 1 does not
    // switch a flag on.
    s.waitingOnCarrier = waiting.isBool() && waiting.toBool();
    s.mayShipDirectToBuyer = direct.isBool() && direct.toBool();
    return s;
}

QCoro::Task<void> ExpertDispatchRepository::dispatch(QString tradeId, QString inspectionRequestId,
                                                     std::optional<QString> note) {
    json::Object body{{QStringLiteral("inspection_request_id"), inspectionRequestId}};
    // An absent note leaves the field out, while a present but empty one is sent as "".
    if (note) body.insert(QStringLiteral("note"), *note);
    HttpRequest r;
    r.method = "POST";
    r.path = QStringLiteral("/api/v1/trades/") + pathSegment(tradeId) + QStringLiteral("/dispatch-to-expert");
    r.body = json::Value(std::move(body));
    // The local copy keeps the client alive while suspended, even if this repository is destroyed
    // meanwhile.
    std::shared_ptr<HttpClient> client = client_;
    auto task = client->send(std::move(r));
    co_await std::move(task);
}

QCoro::Task<DispatchState> ExpertDispatchRepository::state(QString tradeId) {
    HttpRequest r;
    r.path = QStringLiteral("/api/v1/trades/") + pathSegment(tradeId) + QStringLiteral("/dispatch/fallback");
    std::shared_ptr<HttpClient> client = client_;
    auto task = client->send(std::move(r));
    const HttpResponse reply = co_await std::move(task);
    const json::Value& data = reply.body["data"];
    // A reply without a data object reads as the default state, not as a failure.
    if (!data.isObject()) co_return DispatchState{};
    co_return DispatchState::fromJson(data.toObject());
}
