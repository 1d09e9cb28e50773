#pragma once

// Share-and-earn: the commission a merchant pays a member who shares his clip with a personal
// link, the sheet that explains it, and the share button's flow that looks for the offer (for
// at most 3 s) before the clip's text goes to the desktop's sharing.

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/network/transfer_address.h"
#include "app/features/reels/actions/own_reels.h"
#include "app/features/reels/data/feed_repository.h"
#include "app/features/reels/domain/reel_timers.h"
#include "app/features/reels/members/data/reel_series_repository.h"
#include "app/features/reels/upload/upload_records.h"

class QWidget;

struct ReelShareOffer {
    QString commissionMode;  // "FIXED", "PCT", "FIXED_PCT"; anything else is no known mode
    std::optional<qint64> fixedMinor;
    std::optional<qint64> pctBps;
    std::optional<qint64> priceMinor;
    std::optional<QString> linkUrl;

    static ReelShareOffer fromJson(const json::Object& map);
    // The commission one share earns, in minor units, or nothing when it cannot be worked out.
    std::optional<qint64> approxMinor() const;
};

// The feed side's creator tools; the creator market has types of the same names.
namespace feed {

// The failure of the creator calls: the refusal's `error.meta.reason`, else "UNKNOWN".
class CreatorException : public std::exception {
public:
    explicit CreatorException(QString reason);
    const QString& reason() const { return reason_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString reason_;
    std::string what_;
};

// A posted reel as the server stored it; `published` false: it waits for its time or review.
struct UserReelCommitResult {
    MyUserReel reel;
    bool published = false;
};

// The feed side's creator tools: photo posts, series, clip replies, creator edits and
// share-and-earn.
class CreatorRepository {
public:
    virtual ~CreatorRepository() = default;
    // One JPEG image to storage; its object key.
    virtual QCoro::Task<QString> uploadImage(QByteArray jpeg) = 0;
    virtual QCoro::Task<UserReelCommitResult> publishPhotos(QStringList imageKeys, ReelPhotoFields fields) = 0;
    virtual QCoro::Task<std::vector<KnightSeries>> mySeries() = 0;
    virtual QCoro::Task<std::vector<KnightSeries>> knightSeries(QString userId) = 0;
    virtual QCoro::Task<SeriesEpisodes> fetchSeries(QString seriesId) = 0;
    virtual QCoro::Task<KnightSeries> createSeries(QString title) = 0;
    virtual QCoro::Task<> renameSeries(QString seriesId, QString title) = 0;
    virtual QCoro::Task<> deleteSeries(QString seriesId) = 0;
    virtual QCoro::Task<std::vector<FeedReel>> fetchReplies(QString reelId) = 0;
    // A clear wins over a given value.
    virtual QCoro::Task<> editCreator(QString reelId, CreatorEdit edit) = 0;
    // Nothing when the reel offers no commission.
    virtual QCoro::Task<std::optional<ReelShareOffer>> shareOffer(QString reelId) = 0;
    virtual QCoro::Task<QString> shareLink(QString reelId) = 0;
};

// The client that puts bytes to storage: no base address, no interceptors (so no session
// token), and a stall fails instead of hanging.
std::shared_ptr<HttpClient> creatorPlainClient();

class HttpCreatorRepository : public CreatorRepository {
public:
    // The photo post waits this long for the server, which builds the post meanwhile.
    static constexpr int kPhotoPostReceiveMs = 170000;
    explicit HttpCreatorRepository(std::shared_ptr<HttpClient> client, std::shared_ptr<HttpClient> plain = nullptr,
                                   TransferAddressCheck check = httpsTransfersOnly())
        : client_(std::move(client)), plain_(std::move(plain)), check_(std::move(check)) {}
    static CreatorException mapError(const HttpFailure& failure);
    QCoro::Task<QString> uploadImage(QByteArray jpeg) override;
    QCoro::Task<UserReelCommitResult> publishPhotos(QStringList imageKeys, ReelPhotoFields fields) override;
    QCoro::Task<std::vector<KnightSeries>> mySeries() override;
    QCoro::Task<std::vector<KnightSeries>> knightSeries(QString userId) override;
    QCoro::Task<SeriesEpisodes> fetchSeries(QString seriesId) override;
    QCoro::Task<KnightSeries> createSeries(QString title) override;
    QCoro::Task<> renameSeries(QString seriesId, QString title) override;
    QCoro::Task<> deleteSeries(QString seriesId) override;
    QCoro::Task<std::vector<FeedReel>> fetchReplies(QString reelId) override;
    QCoro::Task<> editCreator(QString reelId, CreatorEdit edit) override;
    QCoro::Task<std::optional<ReelShareOffer>> shareOffer(QString reelId) override;
    QCoro::Task<QString> shareLink(QString reelId) override;

private:
    QCoro::Task<json::Object> data(HttpRequest request);
    // The reply is not read.
    QCoro::Task<> send(HttpRequest request);
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<HttpClient> plain_;
    TransferAddressCheck check_;
};

struct MockPhotoPost {
    QStringList imageKeys;
    std::optional<QString> title;
    ReelCreatorExtras extras;
};

// "dev": answers at once from memory and never fails; the product clip's merchant pays
// 2.5 % of 1,500 pounds and links are made up locally.
class MockCreatorRepository : public CreatorRepository {
public:
    MockCreatorRepository();
    QCoro::Task<QString> uploadImage(QByteArray jpeg) override;
    QCoro::Task<UserReelCommitResult> publishPhotos(QStringList imageKeys, ReelPhotoFields fields) override;
    QCoro::Task<std::vector<KnightSeries>> mySeries() override;
    QCoro::Task<std::vector<KnightSeries>> knightSeries(QString userId) override;
    QCoro::Task<SeriesEpisodes> fetchSeries(QString seriesId) override;
    QCoro::Task<KnightSeries> createSeries(QString title) override;
    QCoro::Task<> renameSeries(QString seriesId, QString title) override;
    QCoro::Task<> deleteSeries(QString seriesId) override;
    QCoro::Task<std::vector<FeedReel>> fetchReplies(QString reelId) override;
    QCoro::Task<> editCreator(QString reelId, CreatorEdit edit) override;
    QCoro::Task<std::optional<ReelShareOffer>> shareOffer(QString reelId) override;
    QCoro::Task<QString> shareLink(QString reelId) override;

    const std::vector<MockPhotoPost>& posts() const { return posts_; }
    const std::vector<std::pair<QString, CreatorEdit>>& edits() const { return edits_; }

private:
    std::vector<KnightSeries> series_;  // newest first
    std::vector<MockPhotoPost> posts_;
    std::vector<std::pair<QString, CreatorEdit>> edits_;
    int images_ = 0;
};

extern const di::Provider<std::shared_ptr<CreatorRepository>> creatorRepositoryProvider;

}  // namespace feed

// An amount of minor units as the sheet writes it: whole pounds bare, else two decimals.
QString shareEarnAmount(qint64 minor);
// "EGP 15 + 2.5% of the price (≈ EGP 52.50)" in the active language.
QString shareEarnTerms(const ReelShareOffer& offer);
// The sheet's body text around the terms.
QString shareEarnBody(const ReelShareOffer& offer);

// The sheet: true for "Share with my link", false for "Plain share, no link", nothing when
// dismissed.
QCoro::Task<std::optional<bool>> showShareEarnSheet(QWidget* context, ReelShareOffer offer);
QWidget* buildShareEarnPanel(const ReelShareOffer& offer, std::function<void(bool)> done);

struct ReelShareFlowServices {
    std::shared_ptr<feed::CreatorRepository> creator;
    std::shared_ptr<ReelTimers> timers;
    std::function<QCoro::Task<std::optional<bool>>(QWidget*, ReelShareOffer)> askShareEarn = showShareEarnSheet;
    bool signedIn = false;
};

// The text the share button hands over, or nothing when the member dismissed the sheet (or
// the button went). `lookingForOffer` is told when the offer lookup starts and ends.
QCoro::Task<std::optional<QString>> reelShareText(QPointer<QWidget> button, ReelShareFlowServices services, FeedReel reel,
                                                  QString shareText, std::function<void(bool)> lookingForOffer);

inline constexpr int kReelShareOfferLimitMs = 3000;
