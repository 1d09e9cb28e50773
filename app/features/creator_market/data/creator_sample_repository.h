#pragma once

// The market's "dev" samples: an agreeable backend held in memory for the run, so every
// screen of the market can be walked without a server. Never used outside "dev" and tests.

#include <map>

#include "app/features/creator_market/data/creator_own_clips.h"
#include "app/features/creator_market/data/creator_repository.h"

class SampleWorld;

class SampleCreatorRepository : public CreatorRepository {
public:
    // With the run's sample world, purchases are paid from its wallet.
    explicit SampleCreatorRepository(std::shared_ptr<SampleWorld> world = nullptr);

    QCoro::Task<std::vector<ClipCard>> market(QString section, QString search, std::optional<QString> topic,
                                              std::optional<QString> orientation) override;
    QCoro::Task<std::vector<ClipProduct>> products(QString search) override;
    QCoro::Task<ClipDetail> detail(QString listingId) override;
    QCoro::Task<CreatorPage> creatorPage(QString publicId) override;
    QCoro::Task<ClipChallenge> challenge() override;
    QCoro::Task<ClipBuyResult> buy(QString listingId, QString kind, QString requestKey) override;
    QCoro::Task<ClipBuyResult> offer(QString listingId, QString kind, qint64 amountMinor, QString message,
                                     QString key) override;
    QCoro::Task<std::vector<ClipPurchase>> purchases() override;
    QCoro::Task<void> rate(QString purchaseId, int stars, QString comment) override;
    QCoro::Task<void> complain(QString purchaseId, QString text) override;
    QCoro::Task<QString> downloadUrl(QString listingId) override;
    QCoro::Task<void> report(QString listingId, QString kind, QString details) override;
    QCoro::Task<std::vector<ClipOffer>> offers(bool incoming) override;
    QCoro::Task<void> cancelOffer(QString offerId) override;
    QCoro::Task<void> acceptCounter(QString offerId, QString key) override;
    QCoro::Task<QString> respond(QString offerId, QString action, std::optional<QString> counterMessage,
                                 std::optional<qint64> counterAmountMinor, QString key) override;
    QCoro::Task<QString> createListing(CreatorListingDraft draft) override;
    QCoro::Task<void> updateListing(QString listingId, CreatorListingUpdate update) override;
    QCoro::Task<std::vector<ClipCard>> myVideos() override;
    QCoro::Task<CreatorEarnings> earnings() override;
    // The sales as they stand at `now` (a sale held 24 hours has reached the wallet), and the
    // earnings they add up to.
    static std::vector<CreatorSale> salesAt(std::vector<CreatorSale> sales, const QDateTime& now);
    static CreatorEarnings earningsOf(const std::vector<CreatorSale>& sales, const QDateTime& now);
    QCoro::Task<std::vector<CreatorSale>> sales() override;
    QCoro::Task<std::vector<ClipRequest>> requests(bool mine) override;
    QCoro::Task<ClipRequest> request(QString requestId) override;
    QCoro::Task<CreatorCreatedRequest> createRequest(CreatorRequestDraft draft) override;
    QCoro::Task<void> apply(QString requestId, qint64 priceMinor, QString message) override;
    QCoro::Task<void> cancelRequest(QString requestId) override;
    QCoro::Task<QString> choose(QString requestId, QString applicationId, QString key) override;

    // The wallet balance the samples pay from, in minor units.
    qint64 balanceMinor() const;

private:
    ClipCreator self() const;
    ClipCard named(ClipCard card) const;
    ClipDetail& detailOf(const QString& id);
    static bool creatorTopicLabelMatches(const ClipCard& c, const QString& q);
    void addPurchase(const QString& listingId, const QString& kind, const QString& priceMinor);
    // Shows as bought what the world kept from earlier runs (the market's own window is a run).
    void adoptKeptPurchases();
    void markBought(ClipDetail& d, const QString& kind, const QString& priceMinor);

    std::map<QString, ClipDetail> listings_;
    std::vector<QString> order_;
    std::vector<ClipPurchase> purchases_;
    std::vector<ClipOffer> incoming_;
    std::vector<ClipOffer> sent_;
    std::map<QString, ClipRequest> requests_;
    std::vector<QString> requestOrder_;
    std::vector<CreatorSale> sales_;
    std::shared_ptr<SampleWorld> world_;
    qint64 balanceMinor_ = 250000;
    int next_ = 1;
    std::vector<QString> adopted_;  // the world's references already shown as bought
};

class SampleCreatorOwnClips : public CreatorOwnClips {
public:
    QCoro::Task<std::vector<CreatorOwnClip>> listMine() override;
};
