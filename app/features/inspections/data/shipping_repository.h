/*
 * Declares the abstract repository that callers work against, its HTTP implementation and the
 * exception they share. Operations return QCoro tasks, so results and failures alike reach the
 * caller on co_await. A proof photo is uploaded first, and the key it yields is then passed to the
 * pickup or collection report. The implementation holds two clients, one for the API and one for
 * photo bytes, so that the two kinds of traffic stay apart.
 */
#pragma once

// The one way to the shipping service ("/api/v1/shipping"): the carriers' board and quotes, the
// shipments of a deal and of a carrier, custody reports and proof photos. Every request failure
// becomes a ShippingException with one code.

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/money/money_write.h"
#include "app/core/network/server_refusals.h"
#include "app/core/network/transfer_address.h"
#include "app/features/inspections/domain/shipping_records.h"

// Forward declarations are enough here: send takes an HttpRequest by value, but a declaration may
// name an incomplete type. Code that defines or calls it needs the full header.
class HttpClient;
class HttpFailure;
struct HttpRequest;

namespace insp {

// Can be caught as a std::runtime_error, or read through CodedError and MoneyOutcomeHint by code
// that knows nothing of shipping.
class ShippingException : public std::runtime_error, public CodedError, public MoneyOutcomeHint {
public:
    // Without an outcome the exception says nothing about the money, as with not_found or
    // unavailable; it does not mean that nothing was charged.
    explicit ShippingException(QString code, std::optional<MoneyOutcome> outcome = std::nullopt);
    QString code() const override { return code_; }
    std::optional<MoneyOutcome> moneyOutcome() const override { return outcome_; }
    // "ShippingException(<code>)"
    QString text() const;

private:
    QString code_;
    std::optional<MoneyOutcome> outcome_;
};

ShippingException toShippingException(const HttpFailure& failure);

// Arguments are taken by value because the calls are coroutines: a reference parameter could
// dangle once the caller's temporary is gone and the task is still suspended.
class ShippingRepository {
public:
    virtual ~ShippingRepository() = default;
    virtual QCoro::Task<std::vector<ShipmentRequest>> fetchBoard() = 0;
    virtual QCoro::Task<std::vector<ShipmentOffer>> fetchMyOffers() = 0;
    virtual QCoro::Task<std::vector<TrackedShipment>> fetchMyShipments() = 0;
    virtual QCoro::Task<std::vector<TrackedShipment>> fetchTradeShipments(QString tradeId) = 0;
    virtual QCoro::Task<std::vector<ShipmentOffer>> fetchOffersFor(QString shipmentId) = 0;
    virtual QCoro::Task<ShipmentPhotos> fetchPhotos(QString shipmentId) = 0;
    // Prices are whole numbers in minor units. An empty optional means that leg is not quoted,
    // which differs from a price of 0.
    virtual QCoro::Task<void> submitOffer(QString shipmentId, qint64 priceMinor, qint64 waitingPriceMinor,
                                          std::optional<qint64> returnPriceMinor, std::optional<qint64> onwardPriceMinor) = 0;
    // Default arguments of virtual functions follow the static type of the call, so overrides must
    // repeat the same default or calls through the two types would differ.
    virtual QCoro::Task<void> chooseOffer(QString offerId, QString idempotencyKey = {}) = 0;
    virtual QCoro::Task<void> cancelShipment(QString shipmentId, QString idempotencyKey = {}) = 0;
    virtual QCoro::Task<void> attachByTradeNumber(QString tradeNumber, bool isReturn) = 0;
    // photoKey is what uploadProofPhoto returned; leave it empty to report without a photo.
    virtual QCoro::Task<void> pickedUp(QString shipmentId, std::optional<QString> photoKey) = 0;
    virtual QCoro::Task<void> collectFromExpert(QString shipmentId, std::optional<QString> photoKey) = 0;
    virtual QCoro::Task<void> markDelivered(QString shipmentId) = 0;
    virtual QCoro::Task<void> backWithMe(QString shipmentId) = 0;
    virtual QCoro::Task<void> confirmReceived(QString shipmentId, QString idempotencyKey = {}) = 0;
    virtual QCoro::Task<void> refuseDelivery(QString shipmentId) = 0;
    virtual QCoro::Task<void> redirectToSeller(QString shipmentId) = 0;
    // The photo key of an uploaded proof photo.
    virtual QCoro::Task<QString> uploadProofPhoto(QString shipmentId, QByteArray bytes, QString contentType) = 0;
};

// Both clients are shared, so others may use them alongside this object. A task started here uses
// the object's members, so keep the repository alive until the task ends.
class ApiShippingRepository : public ShippingRepository {
public:
    // `uploads` carries the presigned PUTs (no interceptors, no session token); `check` decides
    // which addresses may receive the bytes.
    ApiShippingRepository(std::shared_ptr<HttpClient> client, std::shared_ptr<HttpClient> uploads,
                          TransferAddressCheck check = httpsTransfersOnly());

    QCoro::Task<std::vector<ShipmentRequest>> fetchBoard() override;
    QCoro::Task<std::vector<ShipmentOffer>> fetchMyOffers() override;
    QCoro::Task<std::vector<TrackedShipment>> fetchMyShipments() override;
    QCoro::Task<std::vector<TrackedShipment>> fetchTradeShipments(QString tradeId) override;
    QCoro::Task<std::vector<ShipmentOffer>> fetchOffersFor(QString shipmentId) override;
    QCoro::Task<ShipmentPhotos> fetchPhotos(QString shipmentId) override;
    QCoro::Task<void> submitOffer(QString shipmentId, qint64 priceMinor, qint64 waitingPriceMinor,
                                  std::optional<qint64> returnPriceMinor, std::optional<qint64> onwardPriceMinor) override;
    QCoro::Task<void> chooseOffer(QString offerId, QString idempotencyKey = {}) override;
    QCoro::Task<void> cancelShipment(QString shipmentId, QString idempotencyKey = {}) override;
    QCoro::Task<void> attachByTradeNumber(QString tradeNumber, bool isReturn) override;
    QCoro::Task<void> pickedUp(QString shipmentId, std::optional<QString> photoKey) override;
    QCoro::Task<void> collectFromExpert(QString shipmentId, std::optional<QString> photoKey) override;
    QCoro::Task<void> markDelivered(QString shipmentId) override;
    QCoro::Task<void> backWithMe(QString shipmentId) override;
    QCoro::Task<void> confirmReceived(QString shipmentId, QString idempotencyKey = {}) override;
    QCoro::Task<void> refuseDelivery(QString shipmentId) override;
    QCoro::Task<void> redirectToSeller(QString shipmentId) override;
    QCoro::Task<QString> uploadProofPhoto(QString shipmentId, QByteArray bytes, QString contentType) override;

private:
    // Gives the reply body; failures come out as ShippingException.
    QCoro::Task<json::Value> send(HttpRequest request);
    // A POST without a body to "<id>/<tail>".
    QCoro::Task<void> step(QString shipmentId, QString tail, QString idempotencyKey = {});
    std::shared_ptr<HttpClient> client_;
    // Used solely by uploadProofPhoto; everything else goes through client_.
    std::shared_ptr<HttpClient> uploads_;
    // Consulted after the service has named an upload address and before any byte is sent to it.
    TransferAddressCheck check_;
};

// The client of the presigned PUTs: no interceptors, no base address, bounded waits.
std::shared_ptr<HttpClient> shippingUploadClient();

}  // namespace insp
