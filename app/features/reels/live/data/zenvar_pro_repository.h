#pragma once

// The Pro plan of the reels feature: the member's plan, buying a period from the wallet (a
// money exit, confirmed before it leaves) and the deeper numbers. HTTP in "staging" and
// "prod", a sample plan in "dev".

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider.h"
#include "app/core/json/json_value.h"
#include "app/core/money/money_write.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/server_refusals.h"
#include "app/features/reels/data/feed_repository.h"

class HttpClient;
class HttpFailure;

struct ZenvarProStatus {
    bool isPro = false;
    std::optional<QDateTime> activeUntil;
    bool canRenew = true;
    qint64 priceMinor = 0;
    qint64 periodDays = 30;
    // A price that reads as nothing is never offered for sale.
    bool forSale() const { return priceMinor > 0 && (!isPro || canRenew); }
    static ZenvarProStatus fromJson(const json::Object& data);
};

struct ZenvarProDay {
    qint64 views = 0;
    qint64 presses = 0;
};

struct ZenvarProInsights {
    std::vector<ZenvarProDay> days;
    std::optional<qint64> bestHour;
    qint64 uniqueViewers = 0;
    qint64 newFollowers = 0;
    qint64 totalViews() const;
    qint64 totalPresses() const;
    static ZenvarProInsights fromJson(const json::Object& data);
};

// A failed purchase. No code: the member cancelled the payment confirmation.
class ZenvarProException : public std::exception, public CodedError, public MoneyOutcomeHint {
public:
    ZenvarProException() = default;
    ZenvarProException(QString code, std::shared_ptr<HttpFailure> cause, std::optional<MoneyOutcome> outcome)
        : code_(std::move(code)), cause_(std::move(cause)), outcome_(outcome) {}
    const char* what() const noexcept override { return "ZenvarProException"; }
    QString code() const override { return code_.value_or(QString()); }
    bool cancelled() const { return !code_; }
    const std::optional<QString>& refusalCode() const { return code_; }
    const std::shared_ptr<HttpFailure>& cause() const { return cause_; }
    std::optional<MoneyOutcome> moneyOutcome() const override { return cancelled() ? MoneyOutcome::refused : outcome_; }

private:
    std::optional<QString> code_;
    std::shared_ptr<HttpFailure> cause_;
    std::optional<MoneyOutcome> outcome_;
};

class ZenvarProRepository {
public:
    virtual ~ZenvarProRepository() = default;
    virtual QCoro::Task<ZenvarProStatus> status() = 0;
    // `idempotencyKey` is the one the caller's money-write step keeps for this purchase.
    virtual QCoro::Task<> subscribe(QString idempotencyKey) = 0;
    virtual QCoro::Task<ZenvarProInsights> insights() = 0;
};

class HttpZenvarProRepository : public ZenvarProRepository {
public:
    explicit HttpZenvarProRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<ZenvarProStatus> status() override;
    QCoro::Task<> subscribe(QString idempotencyKey) override;
    QCoro::Task<ZenvarProInsights> insights() override;

private:
    std::shared_ptr<HttpClient> client_;
};

// "dev": a member who is not Pro yet; the purchase is refused unless `acceptPurchase`.
class MockZenvarProRepository : public ZenvarProRepository {
public:
    QCoro::Task<ZenvarProStatus> status() override;
    QCoro::Task<> subscribe(QString idempotencyKey) override;
    QCoro::Task<ZenvarProInsights> insights() override;

    bool failStatus = false;
    bool failInsights = false;
    bool acceptPurchase = false;
    ZenvarProStatus plan{false, std::nullopt, true, 9900, 30};
    ZenvarProInsights numbers;
};

extern const di::Provider<std::shared_ptr<ZenvarProRepository>> zenvarProRepositoryProvider;

QCoro::Task<ZenvarProStatus> loadZenvarProStatus(std::shared_ptr<ZenvarProRepository> repository);
QCoro::Task<ZenvarProInsights> loadZenvarProInsights(std::shared_ptr<ZenvarProRepository> repository);

extern const di::FutureProvider<ZenvarProStatus> zenvarProStatusProvider;
extern const di::FutureProvider<ZenvarProInsights> zenvarProInsightsProvider;
