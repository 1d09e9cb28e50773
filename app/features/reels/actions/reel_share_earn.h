#pragma once

// Share-and-earn: the commission a merchant pays a member who shares his clip with a personal
// link, the sheet that explains it, and the share button's flow that looks for the offer (for
// at most 3 s) before the clip's text goes to the desktop's sharing.

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "app/features/reels/data/feed_repository.h"
#include "app/features/reels/domain/reel_timers.h"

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

// The feed side's creator calls the share button needs.
class CreatorRepository {
public:
    virtual ~CreatorRepository() = default;
    // Nothing when the reel offers no commission.
    virtual QCoro::Task<std::optional<ReelShareOffer>> shareOffer(QString reelId) = 0;
    virtual QCoro::Task<QString> shareLink(QString reelId) = 0;
};

class HttpCreatorRepository : public CreatorRepository {
public:
    explicit HttpCreatorRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    static CreatorException mapError(const HttpFailure& failure);
    QCoro::Task<std::optional<ReelShareOffer>> shareOffer(QString reelId) override;
    QCoro::Task<QString> shareLink(QString reelId) override;

private:
    QCoro::Task<json::Object> data(HttpRequest request);
    std::shared_ptr<HttpClient> client_;
};

// "dev": the product clip's merchant pays 2.5 % of 1,500 pounds; links are made up locally.
class MockCreatorRepository : public CreatorRepository {
public:
    QCoro::Task<std::optional<ReelShareOffer>> shareOffer(QString reelId) override;
    QCoro::Task<QString> shareLink(QString reelId) override;
};

inline const di::Provider<std::shared_ptr<CreatorRepository>> creatorRepositoryProvider{
    "creatorRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<CreatorRepository> {
        if (reelsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<HttpCreatorRepository>(ref.watch(dioProvider));
        return std::make_shared<MockCreatorRepository>();
    }};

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
