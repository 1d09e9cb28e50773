#pragma once

// "dev" and the screenshot scenes: the expert and shipping services as sample data kept for the
// run, so the buyer's road (ask an expert, pay, read the report, decide) and the carrier's road
// (quote, carry, report custody) can be walked without a backend. Nothing here asks for a PIN.

#include <QHash>

#include <memory>
#include <vector>

#include "app/features/inspections/data/expert_repository.h"
#include "app/features/inspections/data/inspections_sample_support.h"
#include "app/features/inspections/data/shipping_repository.h"
#include "app/features/trades/domain/trade_enums.h"

class TradeRepository;

class SampleWorld;

namespace insp {

class SampleExpertRepository : public ExpertRepository {
public:
    SampleExpertRepository();
    // The run's deals: a new request names its deal by the deal's item, as the server does.
    void useTrades(std::shared_ptr<TradeRepository> trades) { trades_ = std::move(trades); }
    // The run's sample world: a paid fee leaves its wallet.
    void useWorld(std::shared_ptr<SampleWorld> world) { world_ = std::move(world); }

    QCoro::Task<std::vector<InspectionRequest>> fetchMyBuyerRequests() override;
    QCoro::Task<std::vector<InspectionRequest>> fetchMyRequests() override;
    QCoro::Task<InspectionDetail> fetchRequest(QString id) override;
    QCoro::Task<InspectionRequested> requestInspection(QString expertUserId, QString type, std::optional<QString> tradeId) override;
    QCoro::Task<void> submitInspection(QString id) override;
    QCoro::Task<std::vector<ExpertSearchResult>> searchExperts(QString type, std::optional<QString> tradeId) override;
    QCoro::Task<QString> publishOpenInspection(QString type, std::optional<QString> tradeId) override;
    QCoro::Task<std::vector<OpenInspectionRequest>> fetchBoard() override;
    QCoro::Task<void> offerOnRequest(QString id) override;
    QCoro::Task<std::vector<ExpertOffer>> fetchOffersFor(QString id) override;
    QCoro::Task<void> chooseExpertOffer(QString offerId) override;
    QCoro::Task<void> cancelRequest(QString id) override;
    QCoro::Task<void> acceptRequest(QString id) override;
    QCoro::Task<void> startInspecting(QString id) override;
    QCoro::Task<void> markItemReceived(QString id, QString idempotencyKey = {}) override;
    QCoro::Task<void> payFee(QString id, QString idempotencyKey = {}) override;
    QCoro::Task<void> decide(QString id, QString decision) override;
    QCoro::Task<void> setDecisionMinutes(QString id, qint64 minutes) override;
    QCoro::Task<std::vector<VisitConsentRequest>> fetchVisitsAwaitingMyConsent(QString tradeId) override;
    QCoro::Task<void> answerVisitConsent(QString id, bool allowFilming, bool grant) override;
    QCoro::Task<std::optional<InspectionReport>> fetchReport(QString id) override;
    QCoro::Task<void> submitReport(QString id, ExpertReportDraft draft) override;
    QCoro::Task<void> deliverReport(QString id, QString idempotencyKey = {}) override;
    QCoro::Task<void> publishInspection(QString id) override;
    QCoro::Task<std::vector<ExpertPublishState>> fetchTradePublishStates(QString tradeId) override;
    QCoro::Task<void> setPublishPermission(QString id, bool allow) override;
    QCoro::Task<std::optional<ExpertProfile>> fetchProfile() override;
    QCoro::Task<void> saveProfile(ExpertProfileInput profile) override;
    QCoro::Task<std::vector<ExpertSpecialization>> fetchSpecializationCatalogue() override;
    QCoro::Task<QStringList> fetchMySpecializations() override;
    QCoro::Task<void> saveMySpecializations(QStringList codes) override;
    QCoro::Task<std::vector<ExpertInspectionType>> fetchMyInspectionTypes() override;
    QCoro::Task<void> saveInspectionType(QString type, qint64 priceMinor, std::optional<qint64> expectedMinutes) override;

private:
    QCoro::Task<void> nameTheDeal(InspectionRequest& r, std::optional<QString> tradeId) const;
    std::shared_ptr<TradeRepository> trades_;
    InspectionDetail& find(const QString& id);
    // The expert's own job of that id, or null.
    InspectionDetail* job(const QString& id);
    std::shared_ptr<SampleWorld> world_;
    std::vector<InspectionDetail> requests_;  // the buyer's, newest first
    std::vector<InspectionDetail> jobs_;      // where the user is the expert
    std::optional<ExpertProfile> profile_;
    QStringList mySpecializations_;
    std::vector<ExpertInspectionType> types_;
    std::vector<OpenInspectionRequest> board_;
    QHash<QString, std::vector<ExpertOffer>> offers_;
    std::vector<ExpertSearchResult> experts_;
    std::vector<ExpertPublishState> publish_;
    int next_ = 1;
};

class SampleShippingRepository : public ShippingRepository {
public:
    SampleShippingRepository();
    // The run's sample world: a deal shows shipments only once its stage allows one.
    void useWorld(std::shared_ptr<SampleWorld> world) { world_ = std::move(world); }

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

    // The sample shipments when a scene or test needs them at once.
    static std::vector<TrackedShipment> sampleCarried();
    static std::vector<ShipmentRequest> sampleBoard(int count = 3);

private:
    std::shared_ptr<SampleWorld> world_;
    TrackedShipment& carried(const QString& id);
    std::vector<ShipmentRequest> board_;
    std::vector<ShipmentOffer> myOffers_;
    std::vector<TrackedShipment> carried_;
    std::vector<TrackedShipment> trade_;
    // Each sample deal's own shipment, made from `trade_` when the deal first shows it and kept
    // in step with the deal's stage, so a step on one deal's parcel moves no other deal's.
    QHash<QString, std::vector<TrackedShipment>> dealShipments_;
    std::vector<TrackedShipment>& shipmentsOf(const QString& tradeId, TradeStatus stage);
    QHash<QString, std::vector<ShipmentOffer>> quotes_;
};

}  // namespace insp
