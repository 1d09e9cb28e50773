/*
 * Defines one asynchronous contract for a seller's store and a buyer's showroom, with an HTTP
 * implementation and an in-memory one behind it. Callers hold the abstract type and await its
 * tasks, so the environment can change without touching them. Uploads take at least two calls: an
 * intent supplies an address and a handle, then the content is sent to that address. The mock
 * holds added products and campaigns as members for the life of the instance, while many of its
 * other writes finish at once and store nothing.
 */
#pragma once

#include <functional>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/config/app_config.h"
#include "app/core/di/provider.h"
#include "app/core/json/json_value.h"
#include "app/core/network/http_client.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/transfer_address.h"
#include "app/features/merchant/domain/merchant_records.h"

// The merchant store API and the buyer's showroom API. HTTP in "staging" and "prod", the
// fixed samples elsewhere. Failures are MerchantDataException; a record key of the wrong
// kind is a MerchantReadError.
class TradeRepository;

// Parameters are taken by value because implementations may be coroutines. A by-value parameter is
// moved or copied into the coroutine frame, whereas a reference could dangle if the caller's
// temporary ended while the task was suspended. New methods should keep to this.
class MerchantStoreRepository {
public:
    // Lets an implementation be destroyed correctly through a pointer to this interface.
    virtual ~MerchantStoreRepository() = default;

    // Products.
    virtual QCoro::Task<std::vector<MerchantProduct>> fetchProducts() = 0;
    // Gives back neither a record nor an id, so a caller that wants to show the new product has to
    // fetch the list again.
    virtual QCoro::Task<void> createProduct(MerchantProductDraft draft) = 0;
    // Takes the same draft type as creation, unlike saveStoreProfile, which takes a JSON object of
    // changes.
    virtual QCoro::Task<void> updateProduct(QString productId, MerchantProductDraft draft) = 0;
    virtual QCoro::Task<void> deactivateProduct(QString productId) = 0;
    virtual QCoro::Task<void> pinProduct(QString productId) = 0;
    // The wanted state is passed in, not toggled, so repeating a call asks for the same result.
    virtual QCoro::Task<void> setProductActive(QString productId, bool active) = 0;
    // First step of an image upload. The type and size are declared here before a byte is sent;
    // the intent's uploadUrl then goes to uploadProductImageBytes.
    virtual QCoro::Task<MerchantUploadIntent> createProductImageIntent(QString contentType, QString fileName, qint64 sizeBytes) = 0;
    // The image is handed over as bytes in memory, whereas uploadAdvertFile takes a file path.
    virtual QCoro::Task<void> uploadProductImageBytes(QString uploadUrl, QByteArray bytes, QString contentType) = 0;

    // Store profile.
    virtual QCoro::Task<std::optional<StoreProfile>> fetchStoreProfile() = 0;
    virtual QCoro::Task<void> saveStoreProfile(json::Object changes) = 0;
    virtual QCoro::Task<void> setOpeningHours(OpeningHours hours) = 0;
    virtual QCoro::Task<void> setAway(std::optional<QDateTime> until, std::optional<QString> note) = 0;
    virtual QCoro::Task<SellerLocation> fetchSellerLocation() = 0;
    virtual QCoro::Task<void> saveSellerLocation(std::optional<double> latitude, std::optional<double> longitude) = 0;

    // Showroom.
    virtual QCoro::Task<PublicShowroom> fetchPublicShowroom(QString slug) = 0;
    // Absence is an ordinary result here: an empty optional says there is no deal, while a failure
    // arrives as an exception. Callers have to handle both.
    virtual QCoro::Task<std::optional<ReelDeal>> fetchReelDeal(QString productId) = 0;
    // MerchantRatingPhotoStore forwards to this call and to setRatingPhotos, and translates
    // MerchantDataException alone. A changed signature or exception type here has to be followed
    // there.
    virtual QCoro::Task<QStringList> fetchRatingPhotos(QString tradeId) = 0;
    virtual QCoro::Task<void> setRatingPhotos(QString tradeId, QStringList photoUrls) = 0;

    // Deals.
    virtual QCoro::Task<QString> startDealFromCart(std::vector<CartItem> lines) = 0;
    // The optional arguments have no defaults, so each caller states outright whether there is a
    // custom amount, a source status or a note. The amount is in minor units, like the other money
    // values.
    virtual QCoro::Task<QString> startDealFromTemplate(QString productId, std::optional<qint64> customAmountMinor,
                                                       std::optional<QString> fromStatusId, std::optional<QString> note,
                                                       qint64 quantity) = 0;
    virtual QCoro::Task<ReadyDealInvite> createInviteDeal(QString productId) = 0;
    // The invited person can be named by account number or by phone. Both are optional texts of
    // the same type, so a swapped pair would still compile.
    virtual QCoro::Task<void> inviteToDeal(QString tradeId, std::optional<QString> accountNumber, std::optional<QString> phone) = 0;

    // Questions and restock.
    virtual QCoro::Task<BizQuestionsDto> fetchSellerQuestions() = 0;
    virtual QCoro::Task<void> answerQuestion(QString questionId, QString answer) = 0;
    virtual QCoro::Task<void> hideQuestion(QString questionId) = 0;
    virtual QCoro::Task<std::vector<ShowroomQuestionDto>> fetchProductQuestions(QString productId) = 0;
    // Returns nothing, so a new question becomes visible by fetching the product's questions
    // again.
    virtual QCoro::Task<void> askProductQuestion(QString productId, QString question) = 0;
    // RestockWaitingNotifier calls this once, when it is constructed, to get its starting value.
    // Later changes come from the two calls below, without reading this again.
    virtual QCoro::Task<bool> isWaitingForRestock(QString productId) = 0;
    // Finishing normally counts as success: RestockWaitingNotifier sets its state to true as soon
    // as this returns. A refused request therefore has to throw. stopNotifyWhenAvailable is bound
    // by the same rule, with false as the new state.
    virtual QCoro::Task<void> notifyWhenAvailable(QString productId) = 0;
    virtual QCoro::Task<void> stopNotifyWhenAvailable(QString productId) = 0;

    // Campaigns, adverts and deal buttons on reels.
    virtual QCoro::Task<std::vector<MerchantCampaign>> fetchCampaigns() = 0;
    // Carries no idempotency key; startCampaignKeyed is the form for a money write that has one.
    virtual QCoro::Task<void> startCampaign(qint64 budgetMinor, QString productId) = 0;
    virtual QCoro::Task<void> setCampaignStatus(QString campaignId, QString status) = 0;
    virtual QCoro::Task<qint64> cancelCampaign(QString campaignId) = 0;
    virtual QCoro::Task<std::vector<MerchantAdvert>> fetchAdverts() = 0;
    // An advert takes three calls in order: this one yields the address, uploadAdvertFile sends
    // the file there, and commitAdvert names the stored object by its key.
    virtual QCoro::Task<MerchantUploadIntent> createAdvertUploadIntent(QString contentType, QString fileName, qint64 sizeBytes) = 0;
    // Taking a path spares the caller from loading the whole file into memory first.
    virtual QCoro::Task<void> uploadAdvertFile(QString uploadUrl, QString filePath, QString contentType) = 0;
    // The text returned is a status, not an id: the mock answers "PENDING". A finished commit thus
    // does not mean the advert is ready to show.
    virtual QCoro::Task<QString> commitAdvert(QString objectKey, std::optional<QString> title) = 0;
    virtual QCoro::Task<void> deleteAdvert(QString advertId) = 0;
    // Four QString arguments in a row, so the compiler accepts them in any order. The label is
    // second here but last in setUserReelDeal, which is easy to miss when moving code between the
    // two.
    virtual QCoro::Task<void> setReelDeal(QString cta, QString label, QString advertId, QString productId) = 0;
    virtual QCoro::Task<void> setUserReelDeal(QString cta, QString reelId, std::optional<QString> templateId,
                                              std::optional<QString> label) = 0;

    // Visits and clips.
    virtual QCoro::Task<BizVisitsDto> fetchVisits() = 0;
    virtual QCoro::Task<std::vector<ProductClipCandidate>> productClipCandidates() = 0;
    // The variant is required here but optional in productToClip and remakeClip, so a caller may
    // pass on the one it previewed or leave the choice out.
    virtual QCoro::Task<ClipStylePreviews> clipStylePreviews(QString productId, qint64 variant) = 0;
    // Gives a reel id, which is what remakeClip takes as its first argument.
    virtual QCoro::Task<QString> productToClip(QString productId, QString style, std::optional<qint64> variant) = 0;
    virtual QCoro::Task<void> remakeClip(QString reelId, QString style, std::optional<qint64> variant) = 0;

    // The campaign writes that move money, each with the key of its money-write step
    // ("Idempotency-Key"): the budget debited on start, the unspent part refunded on cancel.
    virtual QCoro::Task<void> startCampaignKeyed(qint64 budgetMinor, QString productId, QString idempotencyKey) = 0;
    // A retry of the same step has to reuse its key, and a separate step needs a fresh one. The
    // key is how a server recognises a repeat and avoids moving the money twice.
    virtual QCoro::Task<qint64> cancelCampaignKeyed(QString campaignId, QString idempotencyKey) = 0;
};

// The PUT client for presigned addresses: no base address, no interceptors, no session; it
// gives up on a connect that does not happen, on a body that stops moving and on an answer
// that never comes, so a stalled upload ends as "upload_failed".
HttpOptions merchantUploadClientOptions();

// Keeps API traffic and uploads on separate clients. A presigned address carries its own
// authorisation, so the session that API calls need has no place in a request to it.
class HttpMerchantStoreRepository : public MerchantStoreRepository {
public:
    // Both clients have the same type, so swapping them compiles, yet would send API calls without
    // a session and uploads through the API client. The address check defaults to
    // httpsTransfersOnly(), and a caller can supply another.
    HttpMerchantStoreRepository(std::shared_ptr<HttpClient> client, std::shared_ptr<HttpClient> uploads,
                                TransferAddressCheck check = httpsTransfersOnly());

    // The `override` on these methods turns any drift from the interface's signatures into a
    // compile error.
    QCoro::Task<std::vector<MerchantProduct>> fetchProducts() override;
    QCoro::Task<void> createProduct(MerchantProductDraft draft) override;
    QCoro::Task<void> updateProduct(QString productId, MerchantProductDraft draft) override;
    QCoro::Task<void> deactivateProduct(QString productId) override;
    QCoro::Task<void> pinProduct(QString productId) override;
    QCoro::Task<void> setProductActive(QString productId, bool active) override;
    QCoro::Task<MerchantUploadIntent> createProductImageIntent(QString contentType, QString fileName, qint64 sizeBytes) override;
    QCoro::Task<void> uploadProductImageBytes(QString uploadUrl, QByteArray bytes, QString contentType) override;
    QCoro::Task<std::optional<StoreProfile>> fetchStoreProfile() override;
    QCoro::Task<void> saveStoreProfile(json::Object changes) override;
    QCoro::Task<void> setOpeningHours(OpeningHours hours) override;
    QCoro::Task<void> setAway(std::optional<QDateTime> until, std::optional<QString> note) override;
    QCoro::Task<SellerLocation> fetchSellerLocation() override;
    QCoro::Task<void> saveSellerLocation(std::optional<double> latitude, std::optional<double> longitude) override;
    QCoro::Task<PublicShowroom> fetchPublicShowroom(QString slug) override;
    QCoro::Task<std::optional<ReelDeal>> fetchReelDeal(QString productId) override;
    QCoro::Task<QStringList> fetchRatingPhotos(QString tradeId) override;
    QCoro::Task<void> setRatingPhotos(QString tradeId, QStringList photoUrls) override;
    QCoro::Task<QString> startDealFromCart(std::vector<CartItem> lines) override;
    QCoro::Task<QString> startDealFromTemplate(QString productId, std::optional<qint64> customAmountMinor,
                                               std::optional<QString> fromStatusId, std::optional<QString> note,
                                               qint64 quantity) override;
    QCoro::Task<ReadyDealInvite> createInviteDeal(QString productId) override;
    QCoro::Task<void> inviteToDeal(QString tradeId, std::optional<QString> accountNumber, std::optional<QString> phone) override;
    QCoro::Task<BizQuestionsDto> fetchSellerQuestions() override;
    QCoro::Task<void> answerQuestion(QString questionId, QString answer) override;
    QCoro::Task<void> hideQuestion(QString questionId) override;
    QCoro::Task<std::vector<ShowroomQuestionDto>> fetchProductQuestions(QString productId) override;
    QCoro::Task<void> askProductQuestion(QString productId, QString question) override;
    QCoro::Task<bool> isWaitingForRestock(QString productId) override;
    QCoro::Task<void> notifyWhenAvailable(QString productId) override;
    QCoro::Task<void> stopNotifyWhenAvailable(QString productId) override;
    QCoro::Task<std::vector<MerchantCampaign>> fetchCampaigns() override;
    QCoro::Task<void> startCampaign(qint64 budgetMinor, QString productId) override;
    QCoro::Task<void> setCampaignStatus(QString campaignId, QString status) override;
    QCoro::Task<qint64> cancelCampaign(QString campaignId) override;
    QCoro::Task<std::vector<MerchantAdvert>> fetchAdverts() override;
    QCoro::Task<MerchantUploadIntent> createAdvertUploadIntent(QString contentType, QString fileName, qint64 sizeBytes) override;
    QCoro::Task<void> uploadAdvertFile(QString uploadUrl, QString filePath, QString contentType) override;
    QCoro::Task<QString> commitAdvert(QString objectKey, std::optional<QString> title) override;
    QCoro::Task<void> deleteAdvert(QString advertId) override;
    QCoro::Task<void> setReelDeal(QString cta, QString label, QString advertId, QString productId) override;
    QCoro::Task<void> setUserReelDeal(QString cta, QString reelId, std::optional<QString> templateId,
                                      std::optional<QString> label) override;
    QCoro::Task<BizVisitsDto> fetchVisits() override;
    QCoro::Task<std::vector<ProductClipCandidate>> productClipCandidates() override;
    QCoro::Task<ClipStylePreviews> clipStylePreviews(QString productId, qint64 variant) override;
    QCoro::Task<QString> productToClip(QString productId, QString style, std::optional<qint64> variant) override;
    QCoro::Task<void> remakeClip(QString reelId, QString style, std::optional<qint64> variant) override;
    // The key comes from the caller and is not made here, so it can outlast one failed call and be
    // sent again with the retry.
    QCoro::Task<void> startCampaignKeyed(qint64 budgetMinor, QString productId, QString idempotencyKey) override;
    QCoro::Task<qint64> cancelCampaignKeyed(QString campaignId, QString idempotencyKey) override;

    // The code of a failed exchange: the body's error.code, else "not_found" for 404, else
    // "unavailable".
    static QString codeOf(const HttpFailure& failure);

private:
    // Answers with a json::Value, leaving the conversion into records to the calling method.
    QCoro::Task<json::Value> call(HttpRequest request);
    // Has no result to inspect: finishing means the upload was accepted, and a failure arrives as
    // an exception.
    QCoro::Task<void> put(QString uploadUrl, HttpRequest request);
    // An upload slot: "uploadUrl" and the handle under `handleKey`, both texts, or "malformed".
    QCoro::Task<MerchantUploadIntent> uploadIntent(QString path, QString contentType, QString fileName, qint64 sizeBytes,
                                                   QString handleKey);

    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<HttpClient> uploads_;
    // Held per instance, so two repositories can apply different address rules.
    TransferAddressCheck check_;
};

// "dev" and tests: fixed samples, no network; a product added stays listed for the session.
class MockMerchantStoreRepository : public MerchantStoreRepository {
public:
    // Starts the deal of an offering of a sample showroom other than the dev store (the dev
    // root wires it to the deals' samples): the store's name, the deal's words in Arabic and
    // English, its amount; gives the deal's id.
    using ShowroomDealStarter = std::function<QString(const QString& sellerAr, const QString& descriptionAr,
                                                      const QString& descriptionEn, qint64 amountMinor)>;
    // Replaces any earlier starter. The one wired for "dev" gives an empty id when the mock trades
    // are gone, so an empty text is a possible answer and not a deal.
    void setShowroomDealStarter(ShowroomDealStarter starter) { startShowroomDeal_ = std::move(starter); }
    // The person's one verification level, which their own store's showroom tells ("dev").
    void setOwnStoreVerified(std::function<bool()> verified) { ownVerified_ = std::move(verified); }
    // The person's own deal list, whose deals their store's showroom counts ("dev").
    void useOwnDeals(std::shared_ptr<TradeRepository> deals) { ownDeals_ = std::move(deals); }

    QCoro::Task<std::vector<MerchantProduct>> fetchProducts() override;
    QCoro::Task<void> createProduct(MerchantProductDraft draft) override;
    // The draft is dropped and added_ stays as it was. The co_return is still needed: it makes the
    // body a coroutine, and without it the function would end without returning its task.
    QCoro::Task<void> updateProduct(QString, MerchantProductDraft) override { co_return; }
    QCoro::Task<void> deactivateProduct(QString) override { co_return; }
    QCoro::Task<void> pinProduct(QString) override { co_return; }
    QCoro::Task<void> setProductActive(QString, bool) override { co_return; }
    QCoro::Task<MerchantUploadIntent> createProductImageIntent(QString, QString, qint64) override;
    // Ignores the address and the bytes, so this step cannot fail in "dev" and upload errors do
    // not show up there.
    QCoro::Task<void> uploadProductImageBytes(QString, QByteArray, QString) override { co_return; }
    QCoro::Task<std::optional<StoreProfile>> fetchStoreProfile() override;
    QCoro::Task<void> saveStoreProfile(json::Object) override { co_return; }
    QCoro::Task<void> setOpeningHours(OpeningHours) override { co_return; }
    QCoro::Task<void> setAway(std::optional<QDateTime>, std::optional<QString>) override { co_return; }
    // Gives a default SellerLocation on each call, even after saveSellerLocation, which keeps
    // nothing.
    QCoro::Task<SellerLocation> fetchSellerLocation() override { co_return SellerLocation{}; }
    QCoro::Task<void> saveSellerLocation(std::optional<double>, std::optional<double>) override { co_return; }
    QCoro::Task<PublicShowroom> fetchPublicShowroom(QString slug) override;
    QCoro::Task<std::optional<ReelDeal>> fetchReelDeal(QString productId) override;
    // Stays empty even after setRatingPhotos, which discards its list.
    QCoro::Task<QStringList> fetchRatingPhotos(QString) override { co_return QStringList(); }
    QCoro::Task<void> setRatingPhotos(QString, QStringList) override { co_return; }
    QCoro::Task<QString> startDealFromCart(std::vector<CartItem>) override;
    QCoro::Task<QString> startDealFromTemplate(QString, std::optional<qint64>, std::optional<QString>, std::optional<QString>,
                                               qint64) override;
    QCoro::Task<ReadyDealInvite> createInviteDeal(QString) override;
    QCoro::Task<void> inviteToDeal(QString, std::optional<QString>, std::optional<QString>) override { co_return; }
    QCoro::Task<BizQuestionsDto> fetchSellerQuestions() override { co_return BizQuestionsDto{}; }
    QCoro::Task<void> answerQuestion(QString, QString) override { co_return; }
    QCoro::Task<void> hideQuestion(QString) override { co_return; }
    QCoro::Task<std::vector<ShowroomQuestionDto>> fetchProductQuestions(QString) override { co_return std::vector<ShowroomQuestionDto>{}; }
    QCoro::Task<void> askProductQuestion(QString, QString) override { co_return; }
    // Answers false even after notifyWhenAvailable. A living RestockWaitingNotifier still shows
    // true after setWaiting(true), because it takes its state from the argument; a newly built one
    // loads false again.
    QCoro::Task<bool> isWaitingForRestock(QString) override { co_return false; }
    QCoro::Task<void> notifyWhenAvailable(QString) override { co_return; }
    QCoro::Task<void> stopNotifyWhenAvailable(QString) override { co_return; }
    QCoro::Task<std::vector<MerchantCampaign>> fetchCampaigns() override;
    QCoro::Task<void> startCampaign(qint64 budgetMinor, QString productId) override;
    QCoro::Task<void> setCampaignStatus(QString campaignId, QString status) override;
    QCoro::Task<qint64> cancelCampaign(QString campaignId) override;
    QCoro::Task<std::vector<MerchantAdvert>> fetchAdverts() override;
    QCoro::Task<MerchantUploadIntent> createAdvertUploadIntent(QString, QString, qint64) override;
    QCoro::Task<void> uploadAdvertFile(QString, QString, QString) override { co_return; }
    // Accepts any key and title and records nothing here.
    QCoro::Task<QString> commitAdvert(QString, std::optional<QString>) override { co_return QStringLiteral("PENDING"); }
    QCoro::Task<void> deleteAdvert(QString) override { co_return; }
    QCoro::Task<void> setReelDeal(QString, QString, QString, QString) override { co_return; }
    QCoro::Task<void> setUserReelDeal(QString, QString, std::optional<QString>, std::optional<QString>) override { co_return; }
    QCoro::Task<BizVisitsDto> fetchVisits() override { co_return BizVisitsDto{}; }
    // The sample products, so the clip card and its sheet show in "dev".
    QCoro::Task<std::vector<ProductClipCandidate>> productClipCandidates() override {
        // Built anew on each call from the fixed samples, so products held in added_ are not
        // offered as candidates. The last member of each candidate is left empty.
        std::vector<ProductClipCandidate> out;
        for (const MerchantProduct& p : sampleProducts()) out.push_back(ProductClipCandidate{p.id, p.title, std::nullopt});
        co_return out;
    }
    QCoro::Task<ClipStylePreviews> clipStylePreviews(QString, qint64) override;
    QCoro::Task<QString> productToClip(QString productId, QString, std::optional<qint64>) override {
        // Depends on the product alone: the id "p1" gives "mock-reel-p1". A second clip of the
        // same product gets the same id, whatever its style or variant.
        co_return QStringLiteral("mock-reel-") + productId;
    }
    QCoro::Task<void> remakeClip(QString, QString, std::optional<qint64>) override { co_return; }
    QCoro::Task<void> startCampaignKeyed(qint64 budgetMinor, QString productId, QString) override;
    QCoro::Task<qint64> cancelCampaignKeyed(QString campaignId, QString) override;

    // The two product samples of the dev store.
    static std::vector<MerchantProduct> sampleProducts();

private:
    // Empty until wired. Calling an empty std::function throws std::bad_function_call, so code
    // that uses it has to test it first; the same goes for startShowroomDeal_.
    std::function<bool()> ownVerified_;
    // Null until set, and an owning pointer afterwards. The "dev" deal starter holds a weak
    // pointer to the same object, which stays lockable while this field keeps it.
    std::shared_ptr<TradeRepository> ownDeals_;
    ShowroomDealStarter startShowroomDeal_;
    // The campaigns follow what this run did to them, so "dev" can pause, resume and cancel.
    std::optional<std::vector<MerchantCampaign>> campaigns_;
    // The products this run added, newest first, before the samples.
    std::vector<MerchantProduct> added_;
};

// Environments are listed by name, so a newly added one gets the samples until it is named here.
// The function is inline because several sources may include this header, and plain definitions
// would clash at link time.
inline bool merchantStoreUsesBackend(const AppConfig& config) {
    return config.env() == AppEnv::staging || config.env() == AppEnv::prod;
}

// "dev": the sample store's deals from the other sample showrooms become deals of the deals' samples.
void wireDevShowroomDeals(MockMerchantStoreRepository& store, di::Ref& ref);

// A namespace-scope const has internal linkage by default in C++; `extern` makes this one shared
// object. It hands out the interface type, so setup that exists on the mock alone has to happen
// before the repository is returned.
extern const di::Provider<std::shared_ptr<MerchantStoreRepository>> merchantStoreRepositoryProvider;
