/*
 * Declares the contract for rating a seller, editing the rating, appealing it and reading
 * summaries, with an HTTP and an in-memory implementation behind it. Callers take the interface
 * from the provider and await its tasks, so they need not know which one they hold. A usual flow
 * checks eligibility by trade id, submits once, then edits with the rating id found in the
 * eligibility answer.
 */
#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/core/config/app_config.h"
#include "app/core/di/provider.h"
#include "app/core/network/http_client.h"
#include "app/core/network/network_providers.h"
#include "app/features/profile/reputation/domain/seller_rating.h"

class SellerRatingRepository {
public:
    virtual ~SellerRatingRepository() = default;
    // Arguments are taken by value across this interface because the methods are coroutines: the
    // copy lives in the coroutine's frame, so the caller's string may go away while a request is
    // pending.
    virtual QCoro::Task<TradeRatingEligibility> fetchEligibility(QString tradeId) = 0;
    virtual QCoro::Task<void> submitRating(QString tradeId, SellerRatingDraft draft) = 0;
    // Takes the id of a rating, as `submitAppeal` does, not the id of the deal.
    virtual QCoro::Task<void> updateRating(QString ratingId, SellerRatingDraft draft) = 0;
    virtual QCoro::Task<SellerReceivedRatingsPage> fetchMyReceivedRatings() = 0;
    virtual QCoro::Task<void> submitAppeal(QString ratingId, SellerRatingAppealReason reason, QString details) = 0;
    virtual QCoro::Task<SellerRatingSummary> fetchPublicSellerSummary(QString publicAccountId) = 0;
};

class HttpSellerRatingRepository : public SellerRatingRepository {
public:
    explicit HttpSellerRatingRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<TradeRatingEligibility> fetchEligibility(QString tradeId) override;
    QCoro::Task<void> submitRating(QString tradeId, SellerRatingDraft draft) override;
    QCoro::Task<void> updateRating(QString ratingId, SellerRatingDraft draft) override;
    QCoro::Task<SellerReceivedRatingsPage> fetchMyReceivedRatings() override;
    QCoro::Task<void> submitAppeal(QString ratingId, SellerRatingAppealReason reason, QString details) override;
    QCoro::Task<SellerRatingSummary> fetchPublicSellerSummary(QString publicAccountId) override;

    // The body's code wins; without one the status gives a fallback.
    static SellerRatingException mapError(const HttpFailure& failure);

private:
    QCoro::Task<HttpResponse> send(HttpRequest request);
    // Shared with whatever else holds the client; `send` passes it on with each request.
    std::shared_ptr<HttpClient> client_;
};

// The run's ratings in memory: one rating per deal, edits allowed any number of times.
class MockSellerRatingRepository : public SellerRatingRepository {
public:
    QCoro::Task<TradeRatingEligibility> fetchEligibility(QString tradeId) override;
    QCoro::Task<void> submitRating(QString tradeId, SellerRatingDraft draft) override;
    QCoro::Task<void> updateRating(QString ratingId, SellerRatingDraft draft) override;
    QCoro::Task<SellerReceivedRatingsPage> fetchMyReceivedRatings() override;
    QCoro::Task<void> submitAppeal(QString ratingId, SellerRatingAppealReason reason, QString details) override;
    QCoro::Task<SellerRatingSummary> fetchPublicSellerSummary(QString publicAccountId) override;

private:
    // Trade ids already rated. `submitRating` adds here and to `drafts_` together, and nothing
    // removes an entry.
    QSet<QString> rated_;
    // The latest draft by trade id; an update replaces the whole draft, not single fields.
    QHash<QString, SellerRatingDraft> drafts_;
};

extern const di::Provider<std::shared_ptr<SellerRatingRepository>> sellerRatingRepositoryProvider;
