#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

#include "app/features/trades/domain/dispute_file.h"
#include "app/features/trades/domain/trade.h"
#include "app/features/trades/domain/trade_exception.h"
#include "app/features/trades/domain/trade_records.h"

// The write went through but reading the deal back failed: the caller reports the
// write's success and reloads, instead of showing the write as failed. `code()` is the
// re-fetch's code, so a caller that only knows TradeException still sees a failure.
class TradeRefetchFailed : public TradeException {
public:
    explicit TradeRefetchFailed(QString code) : TradeException(std::move(code), MoneyOutcome::done) {}
};

// The deal API. Every failure is a TradeException; writes that change a deal return the
// deal read again after the write.
class TradeRepository {
public:
    virtual ~TradeRepository() = default;

    virtual QCoro::Task<Trade> fetchTrade(QString id) = 0;
    virtual QCoro::Task<TradeListResult> fetchTrades(std::optional<QString> search) = 0;
    virtual QCoro::Task<TradeCreateResult> createTrade(TradeCreateDraft draft) = 0;

    virtual QCoro::Task<Trade> acceptTrade(QString id) = 0;
    virtual QCoro::Task<Trade> rejectTrade(QString id) = 0;
    virtual QCoro::Task<Trade> amendTrade(QString id, json::Object changes) = 0;
    // Money writes take the key of their intent (made once by the caller); empty: one of their own.
    virtual QCoro::Task<Trade> approveAmendment(QString id, QString idempotencyKey = {}) = 0;
    virtual QCoro::Task<Trade> rejectAmendment(QString id, QString reason) = 0;
    virtual QCoro::Task<Trade> fundTrade(QString id, QString idempotencyKey, QString paymentAuthorizationToken,
                                         TradeFundingSource fundingSource = TradeFundingSource::escrow) = 0;
    virtual QCoro::Task<Trade> acknowledgeSellerCommitment(QString id) = 0;
    virtual QCoro::Task<Trade> markDelivered(QString id, std::optional<QString> deliveryProof = std::nullopt) = 0;
    virtual QCoro::Task<Trade> confirmProduct(QString id, QString idempotencyKey = {}) = 0;
    virtual QCoro::Task<Trade> openDispute(QString id, QString disputeType, QString reason, QString idempotencyKey = {}) = 0;

    virtual QCoro::Task<DisputeFile> fetchDisputeFile(QString disputeId) = 0;
    virtual QCoro::Task<void> sendDisputeMessage(QString disputeId, QString message, QString senderRole) = 0;
    virtual QCoro::Task<void> requestDisputeAppeal(QString disputeId, QString reason) = 0;

    virtual QCoro::Task<BuyerCancelPreview> buyerCancelPreview(QString id) = 0;
    virtual QCoro::Task<Trade> buyerCancel(QString id) = 0;
    virtual QCoro::Task<Trade> cancelUnpaid(QString id) = 0;
    virtual QCoro::Task<QString> fetchShareLink(QString id) = 0;
    virtual QCoro::Task<BuyerReturnPreview> buyerReturnPreview(QString id) = 0;
    virtual QCoro::Task<void> buyerReturn(QString id) = 0;
    virtual QCoro::Task<Trade> returnReceived(QString id, QString idempotencyKey = {}) = 0;
    virtual QCoro::Task<Trade> returnRefuse(QString id, QString reason) = 0;
    virtual QCoro::Task<Trade> inspectionReturnReceived(QString id, QString idempotencyKey = {}) = 0;
    virtual QCoro::Task<Trade> remindCounterparty(QString id) = 0;
    virtual QCoro::Task<Trade> extendExpiry(QString id, int hours) = 0;
    virtual QCoro::Task<QString> renewTrade(QString id) = 0;
    virtual QCoro::Task<QString> reorderTrade(QString id) = 0;
    virtual QCoro::Task<std::vector<TradePartnerDto>> fetchPartners(bool lapsed) = 0;
};
