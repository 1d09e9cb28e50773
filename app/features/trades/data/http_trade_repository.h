#pragma once

#include <functional>
#include <memory>

#include "app/core/network/http_client.h"
#include "app/features/trades/data/trade_repository.h"

// The deal API over the shared client.
class HttpTradeRepository : public TradeRepository {
public:
    using Clock = std::function<qint64()>;  // epoch milliseconds
    explicit HttpTradeRepository(std::shared_ptr<HttpClient> client, Clock clock = nullptr);

    // The code of a transport failure: a top-level `code` wins over `error.code`; every
    // status of 500 or more is "trade_network_error".
    static QString mapError(const HttpFailure& failure);
    // The keys of a confirmation and of a dispute; made once per intent by the caller.
    static QString confirmKey(const QString& id, qint64 nowMs);
    static QString disputeKey(const QString& id, qint64 nowMs);

    QCoro::Task<Trade> fetchTrade(QString id) override;
    QCoro::Task<TradeListResult> fetchTrades(std::optional<QString> search) override;
    QCoro::Task<TradeCreateResult> createTrade(TradeCreateDraft draft) override;
    QCoro::Task<Trade> acceptTrade(QString id) override;
    QCoro::Task<Trade> rejectTrade(QString id) override;
    QCoro::Task<Trade> amendTrade(QString id, json::Object changes) override;
    QCoro::Task<Trade> approveAmendment(QString id, QString idempotencyKey = {}) override;
    QCoro::Task<Trade> rejectAmendment(QString id, QString reason) override;
    QCoro::Task<Trade> fundTrade(QString id, QString idempotencyKey, QString paymentAuthorizationToken,
                                 TradeFundingSource fundingSource) override;
    QCoro::Task<Trade> acknowledgeSellerCommitment(QString id) override;
    QCoro::Task<Trade> markDelivered(QString id, std::optional<QString> deliveryProof) override;
    QCoro::Task<Trade> confirmProduct(QString id, QString idempotencyKey = {}) override;
    QCoro::Task<Trade> openDispute(QString id, QString disputeType, QString reason, QString idempotencyKey = {}) override;
    QCoro::Task<DisputeFile> fetchDisputeFile(QString disputeId) override;
    QCoro::Task<void> sendDisputeMessage(QString disputeId, QString message, QString senderRole) override;
    QCoro::Task<void> requestDisputeAppeal(QString disputeId, QString reason) override;
    QCoro::Task<BuyerCancelPreview> buyerCancelPreview(QString id) override;
    QCoro::Task<Trade> buyerCancel(QString id) override;
    QCoro::Task<Trade> cancelUnpaid(QString id) override;
    QCoro::Task<QString> fetchShareLink(QString id) override;
    QCoro::Task<BuyerReturnPreview> buyerReturnPreview(QString id) override;
    QCoro::Task<void> buyerReturn(QString id) override;
    QCoro::Task<Trade> returnReceived(QString id, QString idempotencyKey = {}) override;
    QCoro::Task<Trade> returnRefuse(QString id, QString reason) override;
    QCoro::Task<Trade> inspectionReturnReceived(QString id, QString idempotencyKey = {}) override;
    QCoro::Task<Trade> remindCounterparty(QString id) override;
    QCoro::Task<Trade> extendExpiry(QString id, int hours) override;
    QCoro::Task<QString> renewTrade(QString id) override;
    QCoro::Task<QString> reorderTrade(QString id) override;
    QCoro::Task<std::vector<TradePartnerDto>> fetchPartners(bool lapsed) override;

private:
    // The request through the shared client; a transport failure becomes a TradeException.
    QCoro::Task<HttpResponse> call(HttpRequest request);
    // POST, then the deal read again.
    QCoro::Task<Trade> writeThenFetch(QString id, HttpRequest request);
    QCoro::Task<QString> newTradeId(QString path, QString what);
    static QString tradePath(const QString& id, const QString& tail = QString());
    // The request with "Idempotency-Key" (a fresh one when none is given).
    static HttpRequest keyed(HttpRequest request, const QString& idempotencyKey);

    std::shared_ptr<HttpClient> client_;
    Clock clock_;
};
