/*
 * Declares the creator market's interface and its HTTP implementation, so screens can depend on
 * CreatorRepository while the implementation behind it is swapped. Every operation is a coroutine
 * returning a QCoro task: the caller co_awaits it and gets either the value or the exception
 * thrown inside. Larger inputs travel as small draft structs, the rest as plain arguments. A
 * member coroutine holds only the `this` pointer, so a repository must outlive the tasks it has
 * started. Strings and drafts are taken by value because a reference could dangle once the
 * coroutine is suspended.
 */
#pragma once

// The creator market's one gateway to the backend: each operation is one request under
// "/api/v1/creator", its reply read into the records and every failure made a CreatorException.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/features/creator_market/domain/creator_records.h"

// Forward declarations are enough here, since these types appear only in function declarations and
// behind a shared_ptr. Code that defines or calls those functions needs the full types.
class HttpClient;
class HttpFailure;
struct HttpRequest;
struct HttpResponse;

// What the listing form hands over; the repository builds the body.
struct CreatorListingDraft {
    qint64 reelId = 0;
    QString section;
    std::optional<QString> productId;
    std::optional<QString> productName;
    QString productNameEn;
    QString productModel;
    std::optional<QString> topic;
    // Each kind of sale has its own price, and an empty optional means the clip is not offered
    // that way. Amounts are whole minor units, so no rounding enters.
    std::optional<qint64> copyPriceMinor;
    std::optional<qint64> exclusivePriceMinor;
    bool priceFinal = false;
    bool expertBadge = false;
    bool challengeEntry = false;
};

// An edit to part of a listing: an empty optional leaves its field as it is. Emptiness therefore
// cannot also mean "remove the price", which is why each price has a separate clear flag.
struct CreatorListingUpdate {
    std::optional<qint64> copyPriceMinor;
    // Takes the copy price away. The sample repository applies it after `copyPriceMinor`, so with
    // both set the clip ends up without a copy price.
    bool clearCopy = false;
    std::optional<qint64> exclusivePriceMinor;
    bool clearExclusive = false;
    std::optional<bool> priceFinal;
    // Holds the listing's next status as text; the sample repository writes it straight into the
    // card's status.
    std::optional<QString> visibility;
};

struct CreatorRequestDraft {
    bool allowMarketSale = false;
    // Empty when the request names no budget, which differs from a budget of 0.
    std::optional<qint64> budgetMinor;
    QString description;
    QString productAccess = QStringLiteral("CREATOR_HAS");
    QString productName;
    std::optional<QString> targetCreatorPublicId;
    std::optional<QString> templateId;
};

// What creating a request gives back: the new request's id, to open it with `request`, and clips
// that may already serve.
struct CreatorCreatedRequest {
    QString id;
    std::vector<ClipCard> ready;
};

class CreatorRepository {
public:
    // Virtual so that deleting an implementation through a CreatorRepository pointer runs the
    // right destructor.
    virtual ~CreatorRepository() = default;

    // An empty `topic` or `orientation` means no filter on that field; `section` is always
    // applied.
    virtual QCoro::Task<std::vector<ClipCard>> market(QString section, QString search, std::optional<QString> topic,
                                                      std::optional<QString> orientation) = 0;
    virtual QCoro::Task<std::vector<ClipProduct>> products(QString search) = 0;
    virtual QCoro::Task<ClipDetail> detail(QString listingId) = 0;
    virtual QCoro::Task<CreatorPage> creatorPage(QString publicId) = 0;
    virtual QCoro::Task<ClipChallenge> challenge() = 0;

    // `requestKey` is the purchase's key, kept by the caller's money-write step.
    virtual QCoro::Task<ClipBuyResult> buy(QString listingId, QString kind, QString requestKey) = 0;
    // `key` goes out as "Idempotency-Key" on the writes that may move money.
    virtual QCoro::Task<ClipBuyResult> offer(QString listingId, QString kind, qint64 amountMinor, QString message,
                                             QString key) = 0;
    virtual QCoro::Task<std::vector<ClipPurchase>> purchases() = 0;
    virtual QCoro::Task<void> rate(QString purchaseId, int stars, QString comment) = 0;
    virtual QCoro::Task<void> complain(QString purchaseId, QString text) = 0;
    virtual QCoro::Task<QString> downloadUrl(QString listingId) = 0;
    virtual QCoro::Task<void> report(QString listingId, QString kind, QString details) = 0;

    // One call serves both directions: true for offers received on the person's own clips, false
    // for offers the person sent.
    virtual QCoro::Task<std::vector<ClipOffer>> offers(bool incoming) = 0;
    virtual QCoro::Task<void> cancelOffer(QString offerId) = 0;
    virtual QCoro::Task<void> acceptCounter(QString offerId, QString key) = 0;
    // The two counter arguments matter only when `action` is a counter-offer, hence the optionals.
    // The result is the offer's new status.
    virtual QCoro::Task<QString> respond(QString offerId, QString action, std::optional<QString> counterMessage,
                                         std::optional<qint64> counterAmountMinor, QString key) = 0;

    virtual QCoro::Task<QString> createListing(CreatorListingDraft draft) = 0;
    virtual QCoro::Task<void> updateListing(QString listingId, CreatorListingUpdate update) = 0;
    virtual QCoro::Task<std::vector<ClipCard>> myVideos() = 0;
    virtual QCoro::Task<CreatorEarnings> earnings() = 0;
    virtual QCoro::Task<std::vector<CreatorSale>> sales() = 0;

    virtual QCoro::Task<std::vector<ClipRequest>> requests(bool mine) = 0;
    virtual QCoro::Task<ClipRequest> request(QString requestId) = 0;
    virtual QCoro::Task<CreatorCreatedRequest> createRequest(CreatorRequestDraft draft) = 0;
    virtual QCoro::Task<void> apply(QString requestId, qint64 priceMinor, QString message) = 0;
    virtual QCoro::Task<void> cancelRequest(QString requestId) = 0;
    // Returns the id of the trade that the choice opens.
    virtual QCoro::Task<QString> choose(QString requestId, QString applicationId, QString key) = 0;
};

class HttpCreatorRepository : public CreatorRepository {
public:
    // Takes the pointer by value and moves it into place, so a caller that passes a temporary pays
    // for no extra reference count.
    explicit HttpCreatorRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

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
    QCoro::Task<std::vector<CreatorSale>> sales() override;
    QCoro::Task<std::vector<ClipRequest>> requests(bool mine) override;
    QCoro::Task<ClipRequest> request(QString requestId) override;
    QCoro::Task<CreatorCreatedRequest> createRequest(CreatorRequestDraft draft) override;
    QCoro::Task<void> apply(QString requestId, qint64 priceMinor, QString message) override;
    QCoro::Task<void> cancelRequest(QString requestId) override;
    QCoro::Task<QString> choose(QString requestId, QString applicationId, QString key) override;

    // The failure of one request as the market's exception (the HTTP failure is not kept).
    static CreatorException toCreatorException(const HttpFailure& failure);

private:
    // One request; its reply's `data` object, empty when absent.
    QCoro::Task<json::Object> call(HttpRequest request);
    // Shared ownership keeps the client alive for as long as this repository, whoever else lets go
    // of it.
    std::shared_ptr<HttpClient> client_;
};
