#pragma once

// The merchant's trust level, one campaign's results and the export of the whole deals table.
// One implementation over the shared client in every environment: "dev" has no samples here.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/core/di/provider.h"
#include "app/core/network/http_client.h"
#include "app/core/network/network_providers.h"
#include "app/features/merchant/books/domain/books_records.h"

class MerchantReportsRepository {
public:
    virtual ~MerchantReportsRepository() = default;
    virtual QCoro::Task<TrustLevel> fetchTrustLevel() = 0;
    virtual QCoro::Task<CampaignResults> fetchCampaignResults(QString campaignId) = 0;
    // The server's CSV unchanged; "" for an empty body.
    virtual QCoro::Task<QString> exportTradesCsv() = 0;
};

class ApiMerchantReportsRepository : public MerchantReportsRepository {
public:
    explicit ApiMerchantReportsRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<TrustLevel> fetchTrustLevel() override;
    QCoro::Task<CampaignResults> fetchCampaignResults(QString campaignId) override;
    QCoro::Task<QString> exportTradesCsv() override;

private:
    std::shared_ptr<HttpClient> client_;
};

extern const di::Provider<std::shared_ptr<MerchantReportsRepository>> merchantReportsRepositoryProvider;

extern const di::FutureProvider<TrustLevel> merchantTrustLevelProvider;

extern const di::FutureProviderFamily<CampaignResults, QString> campaignResultsProvider;
