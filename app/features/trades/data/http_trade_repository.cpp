/*
 * Carries out trade and dispute operations over HTTP and turns the replies into domain objects.
 * Requests go through one sending step that converts HTTP failures into TradeException with a code
 * and a money outcome. Operations that change a trade and return it post first, then read the
 * trade again, so the result comes from a fresh GET and not from the write's reply. Idempotency
 * keys travel in a header for some endpoints and in the JSON body for others, so moving one
 * changes the request the server sees.
 */
#include "app/core/money/money_write.h"
#include "app/features/trades/data/http_trade_repository.h"

#include "app/core/money/idempotency_key.h"

#include <QDateTime>

#include <stdexcept>

#include "app/core/network/path_segment.h"
#include "app/core/contracts/contract_read.h"
#include "app/core/network/reply_envelope.h"
#include "app/core/network/mapped_send.h"

namespace {

// Leaving out the body gives a request with none at all, which differs from sending an empty JSON
// object.
HttpRequest post(QString path, std::optional<json::Value> body = std::nullopt) {
    HttpRequest r;
    r.method = "POST";
    r.path = std::move(path);
    r.body = std::move(body);
    return r;
}

// Sets no method and relies on the default that HttpRequest carries.
HttpRequest get(QString path) {
    HttpRequest r;
    r.path = std::move(path);
    return r;
}

}  // namespace

// A null clock is replaced by the system time in milliseconds since the epoch, so clock_ can be
// called without a test. Pass a fixed one to get predictable fallback keys.
HttpTradeRepository::HttpTradeRepository(std::shared_ptr<HttpClient> client, Clock clock)
    : client_(std::move(client)),
      clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); })) {}

// The status picks the fallback and the server's own code, if there is one, wins over it. A 409
// without a code gives "trade_invalid_transition"; a 409 whose body has code "x" gives "x". From
// 500 up the body is ignored, so a 503 with code "x" still gives "trade_network_error". A 401 or
// 429 without a code ends as "trade_failed".
QString HttpTradeRepository::mapError(const HttpFailure& failure) {
    const json::Value& body = failure.body();
    std::optional<QString> server = envelope::errorCode(body);
    // Runs after the envelope lookup on purpose: a textual top-level code replaces the one found
    // there, and swapping the two would reverse that preference.
    if (auto top = ContractRead::textOnlyOf(body["code"])) server = top;
    const int status = failure.status();
    const auto orElse = [&](const char* fallback) { return server.value_or(QString::fromLatin1(fallback)); };
    if (status == 400 || status == 422) return orElse("trade_rejected");
    if (status == 403 || status == 404) return orElse("trade_unavailable");
    if (status == 409) return orElse("trade_invalid_transition");
    if (status >= 500) return QStringLiteral("trade_network_error");
    return orElse("trade_failed");
}

// Only the id goes through pathSegment. The tail is joined as it stands, so it must bring its own
// slash: id "t1" with "/accept" gives "/api/v1/trades/t1/accept".
QString HttpTradeRepository::tradePath(const QString& id, const QString& tail) {
    return QStringLiteral("/api/v1/trades/") + pathSegment(id) + tail;
}

// The single place where failures are translated. Sending through client_ directly would let a raw
// HttpFailure reach callers that catch TradeException.
QCoro::Task<HttpResponse> HttpTradeRepository::call(HttpRequest request) {
    return sendMapped(client_, std::move(request), [](const HttpFailure& f) { return TradeException(mapError(f), moneyOutcomeOf(f)); });
}

// The write is awaited outside the try, so its failure leaves as the plain TradeException from
// call(). TradeRefetchFailed therefore tells the caller that the POST succeeded and only the
// reading failed: reload the trade, do not send the action again.
QCoro::Task<Trade> HttpTradeRepository::writeThenFetch(QString id, HttpRequest request) {
    auto write = call(std::move(request));
    co_await std::move(write);
    try {
        auto fetch = fetchTrade(id);
        co_return co_await std::move(fetch);
    } catch (const TradeException& e) {
        // Only the code is carried over, including "trade_malformed" from a reply without an id.
        // The money outcome that call() attaches belongs to the GET and says nothing about the
        // write.
        throw TradeRefetchFailed(e.code());
    }
}

QCoro::Task<Trade> HttpTradeRepository::fetchTrade(QString id) {
    auto task = call(get(tradePath(id)));
    const HttpResponse reply = co_await std::move(task);
    Trade t = Trade::fromJson(ContractRead::dataObjectOf(reply.body));
    // A trade without an id could not be addressed by any later call, so it is refused here
    // instead of being handed to the screen.
    if (t.tradeId.isEmpty()) throw TradeException(QStringLiteral("trade_malformed"));
    co_return t;
}

QCoro::Task<TradeListResult> HttpTradeRepository::fetchTrades(std::optional<QString> search) {
    HttpRequest r = get(QStringLiteral("/api/v1/trades"));
    // A null or empty search leaves q out altogether. The text is not trimmed, so a search of one
    // space is still sent.
    if (search && !search->isEmpty()) r.query.emplace_back(QStringLiteral("q"), *search);
    r.query.emplace_back(QStringLiteral("limit"), QStringLiteral("50"));
    auto task = call(std::move(r));
    const HttpResponse reply = co_await std::move(task);
    TradeListResult out;
    for (const json::Object& o : ContractRead::objectsOf(ContractRead::dataObjectOf(reply.body).value(u"trades"))) {
        Trade t = Trade::fromJson(o);
        // Unlike fetchTrade, one entry without an id is dropped and the rest are kept, so the list
        // may be shorter than what the server sent.
        if (!t.tradeId.isEmpty()) out.trades.push_back(std::move(t));
    }
    co_return out;
}

// Builds its result from the POST reply without a second read. The key header is set only when the
// draft has a non-empty key and none is made up here, so a caller who wants retries recognised
// must put the key in the draft.
QCoro::Task<TradeCreateResult> HttpTradeRepository::createTrade(TradeCreateDraft draft) {
    HttpRequest request = post(QStringLiteral("/api/v1/trades"), json::Value(draft.toJson()));
    if (draft.idempotencyKey && !draft.idempotencyKey->isEmpty())
        request.headers.set("Idempotency-Key", draft.idempotencyKey->toUtf8());
    auto task = call(std::move(request));
    const HttpResponse reply = co_await std::move(task);
    TradeCreateResult r = TradeCreateResult::fromJson(ContractRead::dataObjectOf(reply.body));
    if (r.tradeId.isEmpty()) throw TradeException(QStringLiteral("trade_malformed"));
    co_return r;
}

// Not a coroutine itself: it returns writeThenFetch's task, which holds its own copies of id and
// request, so the parameters here may end at return. Don't move id into either argument; it is
// used in both and their evaluation order is unspecified. The one-line writes below follow the
// same pattern.
QCoro::Task<Trade> HttpTradeRepository::acceptTrade(QString id) {
    return writeThenFetch(id, post(tradePath(id, QStringLiteral("/accept"))));
}
QCoro::Task<Trade> HttpTradeRepository::rejectTrade(QString id) {
    return writeThenFetch(id, post(tradePath(id, QStringLiteral("/reject"))));
}
QCoro::Task<Trade> HttpTradeRepository::amendTrade(QString id, json::Object changes) {
    return writeThenFetch(id, post(tradePath(id, QStringLiteral("/amend")), json::Value(std::move(changes))));
}
QCoro::Task<Trade> HttpTradeRepository::approveAmendment(QString id, QString idempotencyKey) {
    return writeThenFetch(id, keyed(post(tradePath(id, QStringLiteral("/amend/approve"))), idempotencyKey));
}
QCoro::Task<Trade> HttpTradeRepository::rejectAmendment(QString id, QString reason) {
    return writeThenFetch(id, post(tradePath(id, QStringLiteral("/amend/reject")),
                                   json::Value(json::Object{{QStringLiteral("rejection_reason"), reason}})));
}

QCoro::Task<Trade> HttpTradeRepository::fundTrade(QString id, QString idempotencyKey, QString token,
                                                  TradeFundingSource fundingSource) {
    // The key goes in the body exactly as given, with no fallback for an empty one, so the caller
    // must supply it and reuse it when repeating the same payment.
    json::Object body{{QStringLiteral("idempotency_key"), idempotencyKey},
                      {QStringLiteral("funding_source"), trade_wire::fundingSourceToWire(fundingSource)}};
    // A blank token leaves the field out; otherwise the trimmed text is sent, so " abc " becomes
    // "abc".
    if (!token.trimmed().isEmpty()) body.insert(QStringLiteral("payment_authorization_token"), token.trimmed());
    return writeThenFetch(id, post(tradePath(id, QStringLiteral("/lock")), json::Value(std::move(body))));
}

QCoro::Task<Trade> HttpTradeRepository::acknowledgeSellerCommitment(QString id) {
    return writeThenFetch(id, post(tradePath(id, QStringLiteral("/commit"))));
}

QCoro::Task<Trade> HttpTradeRepository::markDelivered(QString id, std::optional<QString> deliveryProof) {
    std::optional<json::Value> body;
    // A missing or whitespace-only proof keeps body as nullopt, and the POST then goes out without
    // a body rather than with an empty delivery_proof.
    if (deliveryProof && !deliveryProof->trimmed().isEmpty())
        body = json::Object{{QStringLiteral("delivery_proof"), deliveryProof->trimmed()}};
    return writeThenFetch(id, post(tradePath(id, QStringLiteral("/deliver")), std::move(body)));
}

// For id "t1" at 1700000000000 this gives "mobile-confirm-t1-1700000000000". The time makes a
// later attempt a different key.
QString HttpTradeRepository::confirmKey(const QString& id, qint64 nowMs) {
    return QStringLiteral("mobile-confirm-") + id + QLatin1Char('-') + QString::number(nowMs);
}

// Has its own prefix, so confirming and disputing one trade in the same millisecond still give
// different keys.
QString HttpTradeRepository::disputeKey(const QString& id, qint64 nowMs) {
    return QStringLiteral("mobile-dispute-") + id + QLatin1Char('-') + QString::number(nowMs);
}

// Sets the header whatever key comes in, leaving the treatment of the given key to moneyKeyOr. The
// request is taken and returned by value so that it can wrap post() inline.
HttpRequest HttpTradeRepository::keyed(HttpRequest request, const QString& idempotencyKey) {
    request.headers.set("Idempotency-Key", moneyKeyOr(idempotencyKey).toUtf8());
    return request;
}

QCoro::Task<Trade> HttpTradeRepository::confirmProduct(QString id, QString idempotencyKey) {
    // The fallback is made anew on each call, so two calls with an empty key send different keys
    // once the clock has moved on. To repeat one confirmation, pass the same non-empty key both
    // times.
    const QString key = idempotencyKey.isEmpty() ? confirmKey(id, clock_()) : idempotencyKey;
    return writeThenFetch(id, post(tradePath(id, QStringLiteral("/confirm")),
                                   json::Value(json::Object{{QStringLiteral("idempotency_key"), key}})));
}

QCoro::Task<Trade> HttpTradeRepository::openDispute(QString id, QString disputeType, QString reason, QString idempotencyKey) {
    // The id in this disputes path is the trade's, and writeThenFetch reads that same trade
    // afterwards. The later dispute calls take a dispute id instead; the two must not be swapped.
    HttpRequest r = post(QStringLiteral("/api/v1/disputes/") + pathSegment(id) + QStringLiteral("/open"),
                         json::Value(json::Object{{QStringLiteral("disputeType"), disputeType},
                                                  {QStringLiteral("reason"), reason}}));
    // Here the key goes in the header, whereas confirmProduct puts its key in the body.
    r.headers.set("Idempotency-Key", (idempotencyKey.isEmpty() ? disputeKey(id, clock_()) : idempotencyKey).toUtf8());
    return writeThenFetch(id, std::move(r));
}

QCoro::Task<DisputeFile> HttpTradeRepository::fetchDisputeFile(QString disputeId) {
    auto task = call(get(QStringLiteral("/api/v1/disputes/") + pathSegment(disputeId)));
    const HttpResponse reply = co_await std::move(task);
    DisputeFile f = DisputeFile::fromJson(ContractRead::dataObjectOf(reply.body));
    if (f.id.isEmpty()) throw TradeException(QStringLiteral("dispute_malformed"));
    co_return f;
}

// Success is simply the absence of an exception: the reply is dropped and nothing is read again,
// so a caller showing the conversation has to call fetchDisputeFile itself.
QCoro::Task<void> HttpTradeRepository::sendDisputeMessage(QString disputeId, QString message, QString senderRole) {
    auto task = call(post(QStringLiteral("/api/v1/disputes/") + pathSegment(disputeId) + QStringLiteral("/message"),
                          json::Value(json::Object{{QStringLiteral("senderRole"), senderRole},
                                                   {QStringLiteral("message"), message}})));
    co_await std::move(task);
}

QCoro::Task<void> HttpTradeRepository::requestDisputeAppeal(QString disputeId, QString reason) {
    auto task = call(post(QStringLiteral("/api/v1/disputes/") + pathSegment(disputeId) + QStringLiteral("/appeal"),
                          json::Value(json::Object{{QStringLiteral("reason"), reason}})));
    co_await std::move(task);
}

QCoro::Task<BuyerCancelPreview> HttpTradeRepository::buyerCancelPreview(QString id) {
    auto task = call(get(tradePath(id, QStringLiteral("/buyer-cancel/preview"))));
    const HttpResponse reply = co_await std::move(task);
    // Unlike fetchTrade, no field is required here; whatever fromJson makes of the data is
    // returned.
    co_return BuyerCancelPreview::fromJson(ContractRead::dataObjectOf(reply.body));
}

QCoro::Task<Trade> HttpTradeRepository::buyerCancel(QString id) {
    return writeThenFetch(id, post(tradePath(id, QStringLiteral("/buyer-cancel"))));
}
QCoro::Task<Trade> HttpTradeRepository::cancelUnpaid(QString id) {
    return writeThenFetch(id, post(tradePath(id, QStringLiteral("/cancel"))));
}

QCoro::Task<QString> HttpTradeRepository::fetchShareLink(QString id) {
    auto task = call(get(tradePath(id, QStringLiteral("/share"))));
    const HttpResponse reply = co_await std::move(task);
    const QString link = ContractRead::strOf(ContractRead::dataObjectOf(reply.body).value(u"share_link"));
    // Turns a missing link into a failure, so callers never receive an empty string to share.
    if (link.isEmpty()) throw TradeException(QStringLiteral("trade_malformed"));
    co_return link;
}

QCoro::Task<BuyerReturnPreview> HttpTradeRepository::buyerReturnPreview(QString id) {
    auto task = call(get(tradePath(id, QStringLiteral("/buyer-return/preview"))));
    const HttpResponse reply = co_await std::move(task);
    co_return BuyerReturnPreview::fromJson(ContractRead::dataObjectOf(reply.body));
}

// Returns no trade, in contrast to buyerCancel, so the caller must fetch it to see the new state.
QCoro::Task<void> HttpTradeRepository::buyerReturn(QString id) {
    auto task = call(post(tradePath(id, QStringLiteral("/buyer-return"))));
    co_await std::move(task);
}

QCoro::Task<Trade> HttpTradeRepository::returnReceived(QString id, QString idempotencyKey) {
    return writeThenFetch(id, keyed(post(tradePath(id, QStringLiteral("/return-received"))), idempotencyKey));
}
QCoro::Task<Trade> HttpTradeRepository::returnRefuse(QString id, QString reason) {
    return writeThenFetch(id, post(tradePath(id, QStringLiteral("/return-refuse")),
                                   json::Value(json::Object{{QStringLiteral("reason"), reason}})));
}
QCoro::Task<Trade> HttpTradeRepository::inspectionReturnReceived(QString id, QString idempotencyKey) {
    return writeThenFetch(id, keyed(post(tradePath(id, QStringLiteral("/inspection-return-received"))), idempotencyKey));
}
QCoro::Task<Trade> HttpTradeRepository::remindCounterparty(QString id) {
    return writeThenFetch(id, post(tradePath(id, QStringLiteral("/remind"))));
}
QCoro::Task<Trade> HttpTradeRepository::extendExpiry(QString id, int hours) {
    return writeThenFetch(id, post(tradePath(id, QStringLiteral("/extend")),
                                   json::Value(json::Object{{QStringLiteral("hours"), hours}})));
}

// Shared by renew and reorder, which return the id found in the reply and do not load that trade.
// `what` is used only in the error text, such as "renew: no trade_id".
QCoro::Task<QString> HttpTradeRepository::newTradeId(QString path, QString what) {
    auto task = call(post(std::move(path)));
    const HttpResponse reply = co_await std::move(task);
    const QString id = ContractRead::strOf(ContractRead::dataObjectOf(reply.body).value(u"trade_id"));
    // This is a std::logic_error and not a TradeException, so a handler that catches only the
    // latter lets it through.
    if (id.isEmpty()) throw std::logic_error((what + QStringLiteral(": no trade_id")).toStdString());
    co_return id;
}

QCoro::Task<QString> HttpTradeRepository::renewTrade(QString id) {
    return newTradeId(tradePath(id, QStringLiteral("/renew")), QStringLiteral("renew"));
}
QCoro::Task<QString> HttpTradeRepository::reorderTrade(QString id) {
    return newTradeId(tradePath(id, QStringLiteral("/reorder")), QStringLiteral("reorder"));
}

QCoro::Task<std::vector<TradePartnerDto>> HttpTradeRepository::fetchPartners(bool lapsed) {
    HttpRequest r = get(QStringLiteral("/api/v1/trades/partners"));
    // The flag is sent as "1" or left out; false is never written as "0".
    if (lapsed) r.query.emplace_back(QStringLiteral("lapsed"), QStringLiteral("1"));
    auto task = call(std::move(r));
    const HttpResponse reply = co_await std::move(task);
    std::vector<TradePartnerDto> out;
    // Every object in the list is kept, with no id check like the one in fetchTrades, and the
    // server's order is preserved.
    for (const json::Object& o : ContractRead::objectsOf(ContractRead::dataObjectOf(reply.body).value(u"partners")))
        out.push_back(TradePartnerDto::fromJson(o));
    co_return out;
}
