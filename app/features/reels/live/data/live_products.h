#pragma once

// The merchant products a live shows: the host's own active products for the setup panel,
// and one deal template for a product chip or the pinned card. The merchant store owns the
// full records; this is the least the live screens read.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider.h"
#include "app/core/network/network_providers.h"
#include "app/features/reels/data/feed_repository.h"

struct LiveProduct {
    QString id;
    QString title;
    qint64 priceMinor = 0;
    bool isActive = true;
    std::optional<QString> coverImageUrl;
};

struct LiveDeal {
    QString id;
    QString title;
    QString priceMinor;  // as the server writes it
    std::optional<QString> coverImageUrl;
    bool soldOut = false;
};

class LiveProductCatalog {
public:
    virtual ~LiveProductCatalog() = default;
    virtual QCoro::Task<std::vector<LiveProduct>> myProducts() = 0;
    // Nothing when there is no such deal.
    virtual QCoro::Task<std::optional<LiveDeal>> deal(QString productId) = 0;
};

class HttpLiveProductCatalog : public LiveProductCatalog {
public:
    explicit HttpLiveProductCatalog(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<LiveProduct>> myProducts() override;
    QCoro::Task<std::optional<LiveDeal>> deal(QString productId) override;

private:
    std::shared_ptr<HttpClient> client_;
};

class MockLiveProductCatalog : public LiveProductCatalog {
public:
    MockLiveProductCatalog();
    QCoro::Task<std::vector<LiveProduct>> myProducts() override;
    QCoro::Task<std::optional<LiveDeal>> deal(QString productId) override;
    std::vector<LiveProduct> products;
    std::vector<LiveDeal> deals;
    bool fail = false;
};

inline const di::Provider<std::shared_ptr<LiveProductCatalog>> liveProductCatalogProvider{
    "liveProductCatalogProvider", [](di::Ref& ref) -> std::shared_ptr<LiveProductCatalog> {
        if (reelsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<HttpLiveProductCatalog>(ref.watch(dioProvider));
        return std::make_shared<MockLiveProductCatalog>();
    }};

// The price of a deal: its minor units (0 when not a number) / 100 with two decimals and the
// currency word.
QString liveDealPrice(const LiveDeal& deal);
QString liveProductPrice(qint64 priceMinor);
