/*
 * Turns the shipping calls into HTTP requests under one path prefix and reads the replies into
 * records. Calls go through send, which maps failures to ShippingException and passes on the reply
 * body; plain steps without a body reach it through step. Steps that touch money carry an
 * Idempotency-Key header. Proof photos take another route: an intent request on the API client
 * yields an address and a key, then the bytes go by a separate upload client to that address, and
 * the key is returned for use in a pickup or collection report.
 */
#include "app/features/inspections/data/shipping_repository.h"

#include "app/core/network/dio_client.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/features/inspections/data/insp_http.h"
#include "app/features/trades/data/presigned_upload.h"
#include "app/core/network/mapped_send.h"

namespace insp {

namespace {

// Ids are put into paths through this helper and not joined raw. The mapper is handed over so that
// a failure here has the same exception type as a failed request.
QString shippingSeg(const QString& id) { return inspSegment(id, &toShippingException); }

// The prefix ends in a slash, so path must start without one, as in "board" or "offers/...".
// Without a body argument the request is built with none.
HttpRequest shippingRequest(QByteArray method, const QString& path, std::optional<json::Object> body = std::nullopt) {
    return inspRequest(std::move(method), QStringLiteral("/api/v1/shipping/"), path, std::move(body));
}

// A missing photo leaves the key out instead of sending null; the report then goes with an empty
// object as its body.
json::Object shippingPhotoBody(const std::optional<QString>& photoKey) {
    json::Object body;
    if (photoKey) body.insert(QStringLiteral("photoKey"), *photoKey);
    return body;
}

}  // namespace

// The base class is initialised before the members, so the message is built from code before code
// is moved into code_.
ShippingException::ShippingException(QString code, std::optional<MoneyOutcome> outcome)
    : std::runtime_error(("ShippingException(" + code + ")").toStdString()), code_(std::move(code)), outcome_(outcome) {}

QString ShippingException::text() const { return QStringLiteral("ShippingException(") + code_ + QLatin1Char(')'); }

// Takes both the code and the money outcome from the same failure, so a caller of a paying step
// can learn what became of the money as well as what went wrong.
ShippingException toShippingException(const HttpFailure& failure) {
    return ShippingException(inspErrorCode(failure), moneyOutcomeOf(failure));
}

// Waits up to 15 s to connect, 60 s to receive and 30 s idle.
std::shared_ptr<HttpClient> shippingUploadClient() {
    HttpOptions o;
    o.connectTimeoutMs = 15000;
    o.receiveTimeoutMs = 60000;
    o.idleTimeoutMs = 30000;
    // Cleared so that no default header travels with a presigned PUT.
    o.headers = {};
    return buildPlainClient(o);
}

ApiShippingRepository::ApiShippingRepository(std::shared_ptr<HttpClient> client, std::shared_ptr<HttpClient> uploads,
                                             TransferAddressCheck check)
    : client_(std::move(client)), uploads_(std::move(uploads)), check_(std::move(check)) {}

// The common way to the API client. Callers get just the body; a failure arrives as a
// ShippingException when the task is awaited.
QCoro::Task<json::Value> ApiShippingRepository::send(HttpRequest request) {
    auto sending = sendMapped(client_, std::move(request), &toShippingException);
    HttpResponse reply = co_await std::move(sending);
    co_return std::move(reply.body);
}

QCoro::Task<void> ApiShippingRepository::step(QString shipmentId, QString tail, QString idempotencyKey) {
    HttpRequest r = shippingRequest("POST", shippingSeg(shipmentId) + tail);
    // The test is for a null key, not an empty one: steps that leave the default argument send no
    // header, while an empty but non-null key still goes through moneyKeyOr.
    if (!idempotencyKey.isNull()) r.headers.set("Idempotency-Key", moneyKeyOr(idempotencyKey).toUtf8());
    auto task = send(std::move(r));
    co_await std::move(task);
}

QCoro::Task<std::vector<ShipmentRequest>> ApiShippingRepository::fetchBoard() {
    auto task = send(shippingRequest("GET", QStringLiteral("board")));
    co_return inspListOf<ShipmentRequest>(co_await std::move(task));
}

QCoro::Task<std::vector<ShipmentOffer>> ApiShippingRepository::fetchMyOffers() {
    auto task = send(shippingRequest("GET", QStringLiteral("my-offers")));
    co_return inspListOf<ShipmentOffer>(co_await std::move(task));
}

QCoro::Task<std::vector<TrackedShipment>> ApiShippingRepository::fetchMyShipments() {
    auto task = send(shippingRequest("GET", QStringLiteral("my-shipments")));
    co_return inspListOf<TrackedShipment>(co_await std::move(task));
}

QCoro::Task<std::vector<TrackedShipment>> ApiShippingRepository::fetchTradeShipments(QString tradeId) {
    auto task = send(shippingRequest("GET", QStringLiteral("for-trade/") + shippingSeg(tradeId)));
    co_return inspListOf<TrackedShipment>(co_await std::move(task));
}

QCoro::Task<std::vector<ShipmentOffer>> ApiShippingRepository::fetchOffersFor(QString shipmentId) {
    auto task = send(shippingRequest("GET", shippingSeg(shipmentId) + QStringLiteral("/offers")));
    co_return inspListOf<ShipmentOffer>(co_await std::move(task));
}

QCoro::Task<ShipmentPhotos> ApiShippingRepository::fetchPhotos(QString shipmentId) {
    auto task = send(shippingRequest("GET", shippingSeg(shipmentId) + QStringLiteral("/photos")));
    const json::Value body = co_await std::move(task);
    // The photos sit under "data", unlike the lists above, whose whole body is handed to
    // inspListOf.
    co_return ShipmentPhotos::fromJson(body["data"]);
}

// The two basic prices are always sent, even when zero. The return and onward prices are added
// only when given, so the service can tell "not quoted" from a price of 0.
QCoro::Task<void> ApiShippingRepository::submitOffer(QString shipmentId, qint64 priceMinor, qint64 waitingPriceMinor,
                                                     std::optional<qint64> returnPriceMinor, std::optional<qint64> onwardPriceMinor) {
    json::Object body{{QStringLiteral("priceMinor"), json::Value(priceMinor)},
                      {QStringLiteral("waitingPriceMinor"), json::Value(waitingPriceMinor)}};
    if (returnPriceMinor) body.insert(QStringLiteral("returnPriceMinor"), json::Value(*returnPriceMinor));
    if (onwardPriceMinor) body.insert(QStringLiteral("onwardPriceMinor"), json::Value(*onwardPriceMinor));
    auto task = send(shippingRequest("POST", shippingSeg(shipmentId) + QStringLiteral("/offer"), std::move(body)));
    co_await std::move(task);
}

QCoro::Task<void> ApiShippingRepository::chooseOffer(QString offerId, QString idempotencyKey) {
    HttpRequest r = shippingRequest("POST", QStringLiteral("offers/") + shippingSeg(offerId) + QStringLiteral("/choose"));
    // Set here and not through step, because the path starts with "offers/" and an offer id
    // instead of a shipment id.
    r.headers.set("Idempotency-Key", moneyKeyOr(idempotencyKey).toUtf8());
    auto task = send(std::move(r));
    co_await std::move(task);
}

QCoro::Task<void> ApiShippingRepository::cancelShipment(QString shipmentId, QString idempotencyKey) {
    // The key is resolved before step sees it, so a caller who passed none does not fall into the
    // branch that sends no header.
    auto task = step(shipmentId, QStringLiteral("/cancel"), moneyKeyOr(idempotencyKey));
    co_await std::move(task);
}

// The number is trimmed because people type or paste it. The flag chooses between two legs: true
// sends BUYER_RETURN, false SELLER_TO_BUYER.
QCoro::Task<void> ApiShippingRepository::attachByTradeNumber(QString tradeNumber, bool isReturn) {
    json::Object body{{QStringLiteral("publicTradeNumber"), tradeNumber.trimmed()},
                      {QStringLiteral("leg"), isReturn ? QStringLiteral("BUYER_RETURN") : QStringLiteral("SELLER_TO_BUYER")}};
    auto task = send(shippingRequest("POST", QStringLiteral("attach"), std::move(body)));
    co_await std::move(task);
}

QCoro::Task<void> ApiShippingRepository::pickedUp(QString shipmentId, std::optional<QString> photoKey) {
    auto task = send(shippingRequest("POST", shippingSeg(shipmentId) + QStringLiteral("/picked-up"), shippingPhotoBody(photoKey)));
    co_await std::move(task);
}

QCoro::Task<void> ApiShippingRepository::collectFromExpert(QString shipmentId, std::optional<QString> photoKey) {
    auto task = send(shippingRequest("POST", shippingSeg(shipmentId) + QStringLiteral("/collected-from-expert"),
                                     shippingPhotoBody(photoKey)));
    co_await std::move(task);
}

QCoro::Task<void> ApiShippingRepository::markDelivered(QString shipmentId) {
    auto task = step(shipmentId, QStringLiteral("/delivered"));
    co_await std::move(task);
}

QCoro::Task<void> ApiShippingRepository::backWithMe(QString shipmentId) {
    auto task = step(shipmentId, QStringLiteral("/back-with-me"));
    co_await std::move(task);
}

QCoro::Task<void> ApiShippingRepository::confirmReceived(QString shipmentId, QString idempotencyKey) {
    // Resolves the key first, as cancelShipment does; the other callers of step leave it null.
    auto task = step(shipmentId, QStringLiteral("/received"), moneyKeyOr(idempotencyKey));
    co_await std::move(task);
}

QCoro::Task<void> ApiShippingRepository::refuseDelivery(QString shipmentId) {
    auto task = step(shipmentId, QStringLiteral("/refused"));
    co_await std::move(task);
}

QCoro::Task<void> ApiShippingRepository::redirectToSeller(QString shipmentId) {
    auto task = step(shipmentId, QStringLiteral("/redirect-to-seller"));
    co_await std::move(task);
}

// Runs in a fixed order: ask for an upload address, check the reply and the address, PUT the
// bytes, return the key. The key is returned only after the PUT has succeeded, so a caller never
// gets one for bytes that failed to go up.
QCoro::Task<QString> ApiShippingRepository::uploadProofPhoto(QString shipmentId, QByteArray bytes, QString contentType) {
    // The size is taken here, while bytes still holds the data; it is moved away for the PUT. The
    // announced content type is the one the PUT sends.
    json::Object intentBody{{QStringLiteral("contentType"), contentType}, {QStringLiteral("sizeBytes"), json::Value(qint64(bytes.size()))}};
    auto intentTask = send(shippingRequest("POST", shippingSeg(shipmentId) + QStringLiteral("/photo/upload-intent"), std::move(intentBody)));
    const json::Value reply = co_await std::move(intentTask);
    // A reference into reply, which must therefore stay alive as long as data is read.
    const json::Value& data = reply["data"];
    const auto url = ContractRead::anyTextOrNullOf(data["uploadUrl"]);
    const auto key = ContractRead::anyTextOrNullOf(data["photoKey"]);
    // A reply without an address or a key is reported with the same code as a refused address, and
    // nothing is uploaded.
    if (!data.isObject() || !url || !key) throw ShippingException(QStringLiteral("unavailable"));
    // The bytes go only to an address the transfer check accepts, never with the session.
    if (!allowsTransfer(check_, *url)) throw ShippingException(QStringLiteral("unavailable"));
    // The local copy lives in the coroutine frame and keeps the upload client alive until the PUT
    // ends.
    std::shared_ptr<HttpClient> uploads = uploads_;
    try {
        auto put = putPresigned(uploads, *url, std::move(bytes), std::move(contentType));
        co_await std::move(put);
    } catch (const HttpFailure& f) {
        throw toShippingException(f);
    }
    co_return *key;
}

}  // namespace insp
