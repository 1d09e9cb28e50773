#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/core/config/app_config.h"
#include "app/core/di/provider.h"
#include "app/core/network/http_client.h"
#include "app/core/network/network_providers.h"
#include "app/features/profile/reputation/domain/trust_score.h"

class TrustScoreRepository {
public:
    virtual ~TrustScoreRepository() = default;
    virtual QCoro::Task<TrustScoreSummary> fetchMine() = 0;
    virtual QCoro::Task<TrustScoreSummary> fetchPublic(QString publicAccountId) = 0;
    virtual QCoro::Task<CounterpartyTrustSummary> fetchCounterparty(QString tradeId) = 0;
};

class HttpTrustScoreRepository : public TrustScoreRepository {
public:
    explicit HttpTrustScoreRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<TrustScoreSummary> fetchMine() override;
    QCoro::Task<TrustScoreSummary> fetchPublic(QString publicAccountId) override;
    QCoro::Task<CounterpartyTrustSummary> fetchCounterparty(QString tradeId) override;

    // The failure's code: the body's `error.code`, else its top-level `code`, else by status.
    static TrustScoreException mapError(const HttpFailure& failure);

private:
    QCoro::Task<json::Object> getObject(QString path);
    std::shared_ptr<HttpClient> client_;
};

// Fixed samples, answered at once.
class SampleWorld;
class TradeRepository;

class MockTrustScoreRepository : public TrustScoreRepository {
public:
    static TrustScoreSummary sample();
    // The run's sample world: the user's own card tells the person's verification level as
    // the account and the home header do.
    void useWorld(std::shared_ptr<SampleWorld> world) { world_ = std::move(world); }
    // The run's deals: a deal's counterparty is its seller, by the name and account it carries.
    void useTrades(std::shared_ptr<TradeRepository> trades) { trades_ = std::move(trades); }
    QCoro::Task<TrustScoreSummary> fetchMine() override;
    QCoro::Task<TrustScoreSummary> fetchPublic(QString publicAccountId) override;
    QCoro::Task<CounterpartyTrustSummary> fetchCounterparty(QString tradeId) override;

private:
    std::shared_ptr<SampleWorld> world_;
    std::shared_ptr<TradeRepository> trades_;
};

extern const di::Provider<std::shared_ptr<TrustScoreRepository>> trustScoreRepositoryProvider;
