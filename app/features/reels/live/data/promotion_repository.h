#pragma once

// Paid promotion of the member's own published reels: prices, starting a campaign paid from
// the wallet (a money exit, confirmed before it leaves), the member's campaigns and stopping
// one for the unspent budget. HTTP in "staging" and "prod", samples kept for the run in "dev".

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/contracts/contract_read.h"
#include "app/core/di/provider.h"
#include "app/core/json/json_value.h"
#include "app/core/money/money_write.h"
#include "app/core/network/network_providers.h"
#include "app/features/reels/data/feed_repository.h"

class HttpClient;
class HttpFailure;

// A count or amount of the promotion replies: a number cut toward zero, else a text of
// decimal digits; 0 otherwise.
inline qint64 promotionWholeOf(const json::Value& v) {
    return v.isNumber() ? ContractRead::clampedWholeOf(v).value_or(0) : ContractRead::integerDigitsOf(v).value_or(0);
}

struct PromoteQuote {
    qint64 viewPricePer1000Minor = 0;
    qint64 clickPriceMinor = 0;
    qint64 minBudgetMinor = 0;
    static PromoteQuote fromJson(const json::Object& data);
};

struct KnightCampaign {
    QString id;
    std::optional<QString> reelTitle;
    bool byClick = false;
    qint64 budgetMinor = 0;
    qint64 spentMinor = 0;
    qint64 paidViews = 0;
    qint64 paidClicks = 0;
    QString status;
    bool running() const { return status == QLatin1String("ACTIVE") || status == QLatin1String("PAUSED"); }
    static KnightCampaign fromJson(const json::Object& map);
};

enum class PromoteRefusal { cancelled, budgetTooLow, notEnoughBalance, frozen, alreadyPromoted, notApproved, unknown };
QString promoteRefusalName(PromoteRefusal refusal);

class PromoteException : public std::exception, public MoneyOutcomeHint {
public:
    PromoteException(PromoteRefusal refusal, std::optional<qint64> minBudgetMinor = std::nullopt,
                     std::optional<MoneyOutcome> outcome = std::nullopt)
        : refusal(refusal), minBudgetMinor(minBudgetMinor), outcome_(outcome), text_(promoteRefusalName(refusal).toUtf8()) {}
    const char* what() const noexcept override { return text_.constData(); }
    std::optional<MoneyOutcome> moneyOutcome() const override { return outcome_; }
    PromoteRefusal refusal;
    std::optional<qint64> minBudgetMinor;

private:
    std::optional<MoneyOutcome> outcome_;
    QByteArray text_;
};

struct PromoteStart {
    QString reelId;
    qint64 budgetMinor = 0;
    bool byClick = false;
    std::optional<QString> targetCategory{};
    std::optional<QString> targetPlace{};
};

class PromotionRepository {
public:
    virtual ~PromotionRepository() = default;
    virtual QCoro::Task<PromoteQuote> quote() = 0;
    // `idempotencyKey` is the one the caller's money-write step keeps for this start.
    virtual QCoro::Task<QString> start(PromoteStart start, QString idempotencyKey) = 0;
    virtual QCoro::Task<std::vector<KnightCampaign>> mine() = 0;
    // The refunded amount in minor units.
    virtual QCoro::Task<qint64> stop(QString campaignId) = 0;
};

class HttpPromotionRepository : public PromotionRepository {
public:
    explicit HttpPromotionRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<PromoteQuote> quote() override;
    QCoro::Task<QString> start(PromoteStart start, QString idempotencyKey) override;
    QCoro::Task<std::vector<KnightCampaign>> mine() override;
    QCoro::Task<qint64> stop(QString campaignId) override;

    static PromoteException failureOf(const HttpFailure& failure);

private:
    std::shared_ptr<HttpClient> client_;
};

// "dev": a quote and two sample campaigns. No wallet stands behind the samples, so a start is
// refused as not covered by the balance unless `refuseStart` is cleared (scenes and tests).
class MockPromotionRepository : public PromotionRepository {
public:
    MockPromotionRepository();
    QCoro::Task<PromoteQuote> quote() override;
    QCoro::Task<QString> start(PromoteStart start, QString idempotencyKey) override;
    QCoro::Task<std::vector<KnightCampaign>> mine() override;
    QCoro::Task<qint64> stop(QString campaignId) override;

    bool failQuote = false;
    bool failList = false;
    std::optional<PromoteRefusal> refuseStart = PromoteRefusal::notEnoughBalance;
    PromoteQuote sampleQuote;
    std::vector<KnightCampaign> campaigns;
};

extern const di::Provider<std::shared_ptr<PromotionRepository>> promotionRepositoryProvider;

QCoro::Task<std::vector<KnightCampaign>> loadMyCampaigns(std::shared_ptr<PromotionRepository> repository);

extern const di::FutureProvider<std::vector<KnightCampaign>> myCampaignsProvider;
