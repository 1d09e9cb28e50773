#pragma once

#include <QHash>

#include <memory>
#include <utility>

#include "app/features/trades/data/trade_repository.h"

class SampleWorld;

// The deal operations the contract page drives on a contract's escrow deal (and on the
// certified witness's fee deal). Outside "dev" they are the deal API itself; in "dev" the
// deals behind the sample contracts live here, since the deal samples do not know them.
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

// In memory: a deal is opened at first sight in awaiting funding and each write moves it
// one step, as the other side would.
class MockContractEscrowDeals : public ContractEscrowDeals {
public:
    // With the run's sample world the wallet pays in and releases, so the wallet, the home
    // card and the activity show it; without one (the screenshot scenes) nothing is booked.
    void useWorld(std::shared_ptr<SampleWorld> world) { world_ = std::move(world); }
    // The amount of a deal opened later under `id`, and what the activity calls it.
    void open(const QString& id, const QString& amountMinor, const QString& nameAr = {}, const QString& nameEn = {});
    QCoro::Task<Trade> fetchTrade(QString id) override;
    QCoro::Task<Trade> fundTrade(QString id, QString idempotencyKey, QString paymentAuthorizationToken) override;
    QCoro::Task<Trade> acknowledgeSellerCommitment(QString id) override;
    QCoro::Task<Trade> markDelivered(QString id) override;
    QCoro::Task<Trade> confirmProduct(QString id, QString idempotencyKey = {}) override;

private:
    Trade& deal(const QString& id);
    Trade moved(const QString& id, TradeStatus to);
    void book(const Trade& deal, int move);
    QHash<QString, Trade> deals_;
    QHash<QString, std::pair<QString, QString>> names_;
    std::shared_ptr<SampleWorld> world_;
};
