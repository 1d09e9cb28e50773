#pragma once

#include <QHash>

#include <memory>
#include <utility>

#include "app/features/trades/data/trade_repository.h"

// The deal operations the contract page drives on a contract's escrow deal (and on the
// certified witness's fee deal): the deal API itself, the deals' samples in "dev".
class ContractEscrowDeals {
public:
    virtual ~ContractEscrowDeals() = default;
    virtual QCoro::Task<Trade> fetchTrade(QString id) = 0;
    virtual QCoro::Task<Trade> fundTrade(QString id, QString idempotencyKey, QString paymentAuthorizationToken) = 0;
    virtual QCoro::Task<Trade> acknowledgeSellerCommitment(QString id) = 0;
    virtual QCoro::Task<Trade> markDelivered(QString id) = 0;
    virtual QCoro::Task<Trade> confirmProduct(QString id, QString idempotencyKey = {}) = 0;
};

class TradeApiEscrowDeals : public ContractEscrowDeals {
public:
    explicit TradeApiEscrowDeals(std::shared_ptr<TradeRepository> trades) : trades_(std::move(trades)) {}
    QCoro::Task<Trade> fetchTrade(QString id) override;
    QCoro::Task<Trade> fundTrade(QString id, QString idempotencyKey, QString paymentAuthorizationToken) override;
    QCoro::Task<Trade> acknowledgeSellerCommitment(QString id) override;
    QCoro::Task<Trade> markDelivered(QString id) override;
    QCoro::Task<Trade> confirmProduct(QString id, QString idempotencyKey = {}) override;

private:
    std::shared_ptr<TradeRepository> trades_;
};

// In memory, for the screenshot scenes and tests: a deal is opened at first sight in awaiting
// funding and each write moves it one step, as the other side would; no money moves.
class MockContractEscrowDeals : public ContractEscrowDeals {
public:
    // The amount of a deal opened later under `id`.
    void open(const QString& id, const QString& amountMinor);
    QCoro::Task<Trade> fetchTrade(QString id) override;
    QCoro::Task<Trade> fundTrade(QString id, QString idempotencyKey, QString paymentAuthorizationToken) override;
    QCoro::Task<Trade> acknowledgeSellerCommitment(QString id) override;
    QCoro::Task<Trade> markDelivered(QString id) override;
    QCoro::Task<Trade> confirmProduct(QString id, QString idempotencyKey = {}) override;

private:
    Trade& deal(const QString& id);
    Trade moved(const QString& id, TradeStatus to);
    QHash<QString, Trade> deals_;
};
