#pragma once

// The product behind a reel's "Start a deal" card and the buyer's back-in-stock wish for it,
// through the merchant store's calls in "staging" and "prod"; "dev" has sample products (in
// stock and sold out).

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

#include "app/core/contracts/reel_deal.h"
#include "app/core/samples/sample_showrooms.h"
#include "app/features/reels/actions/reel_action_samples.h"
#include "app/features/merchant/data/merchant_store_repository.h"
#include "app/features/reels/data/feed_repository.h"


// "1500.00 EGP" (the currency word in the active language) from the price's minor units; a
// price text that is no whole number reads 0.00.
QString reelDealPriceText(const QString& priceMinor);
// The minor units of a price text, 0 when it is not a whole number.
qint64 reelDealPriceMinor(const QString& priceMinor);

class ReelDealRepository {
public:
    virtual ~ReelDealRepository() = default;
    // Nothing when there is no such product (404 or no record).
    virtual QCoro::Task<std::optional<ReelDeal>> fetchReelDeal(QString templateId) = 0;
    // Never fails: false.
    virtual QCoro::Task<bool> isWaitingForRestock(QString templateId) = 0;
    virtual QCoro::Task<> setRestockWaiting(QString templateId, bool waiting) = 0;
};

class StoreReelDealRepository : public ReelDealRepository {
public:
    explicit StoreReelDealRepository(std::shared_ptr<MerchantStoreRepository> store) : store_(std::move(store)) {}
    QCoro::Task<std::optional<ReelDeal>> fetchReelDeal(QString templateId) override;
    QCoro::Task<bool> isWaitingForRestock(QString templateId) override;
    QCoro::Task<> setRestockWaiting(QString templateId, bool waiting) override;

private:
    std::shared_ptr<MerchantStoreRepository> store_;
};

class MockReelDealRepository : public ReelDealRepository {
public:
    MockReelDealRepository();
    QCoro::Task<std::optional<ReelDeal>> fetchReelDeal(QString templateId) override;
    QCoro::Task<bool> isWaitingForRestock(QString templateId) override;
    QCoro::Task<> setRestockWaiting(QString templateId, bool waiting) override;
    void put(ReelDeal deal) { deals_.insert(deal.id, std::move(deal)); }

private:
    QHash<QString, ReelDeal> deals_;
    QSet<QString> waiting_;
};

extern const di::Provider<std::shared_ptr<ReelDealRepository>> reelDealRepositoryProvider;
