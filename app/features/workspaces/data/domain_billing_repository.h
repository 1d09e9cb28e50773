#pragma once

// Billing of domains beyond the free allowance (quote, payment, re-check of pending ones) and
// the creation of a merchant's store.

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "app/core/config/app_config.h"
#include "app/core/di/provider.h"
#include "app/core/money/money_amount.h"
#include "app/core/money/money_write.h"
#include "app/core/network/network_providers.h"

class HttpClient;
class HttpFailure;
namespace json {
class Value;
}

struct DomainQuote {
    MinorUnits priceMinor = 0;
    // Whole pounds, halves away from zero, plain digits.
    QString priceMajor() const;
    // The price as the sheet says it: whole pounds as `priceMajor`, else pounds and piastres.
    QString priceText() const;
    // None unless "data"."quote" is an object with an integer price (text or number).
    static std::optional<DomainQuote> fromReply(const json::Value& body);
};

enum class DomainBillingFailure { insufficientBalance, alreadyActive, unavailable, unknown };
enum class StoreSetupFailure { nameTaken, notAllowed, unknown };

class DomainBillingException : public std::runtime_error, public MoneyOutcomeHint {
public:
    explicit DomainBillingException(DomainBillingFailure failure, std::optional<MoneyOutcome> outcome = std::nullopt);
    DomainBillingFailure failure() const { return failure_; }
    std::optional<MoneyOutcome> moneyOutcome() const override { return outcome_; }

private:
    DomainBillingFailure failure_;
    std::optional<MoneyOutcome> outcome_;
};

class StoreSetupException : public std::runtime_error {
public:
    explicit StoreSetupException(StoreSetupFailure failure);
    StoreSetupFailure failure() const { return failure_; }

private:
    StoreSetupFailure failure_;
};

QString debugName(DomainBillingFailure f);
QString debugName(StoreSetupFailure f);

class DomainBillingRepository {
public:
    virtual ~DomainBillingRepository() = default;
    // None when no price is to be had; never fails.
    virtual QCoro::Task<std::optional<DomainQuote>> quote(QString domainType) = 0;
    // Carries `idempotencyKey` as "Idempotency-Key"; fails with DomainBillingException.
    virtual QCoro::Task<> pay(QString domainType, QString idempotencyKey) = 0;
    // The types the server promoted; never fails.
    virtual QCoro::Task<QStringList> recheckPending() = 0;
    // Fails with StoreSetupException.
    virtual QCoro::Task<> createStore(QString name) = 0;
};

class HttpDomainBillingRepository : public DomainBillingRepository {
public:
    explicit HttpDomainBillingRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    static QString pricePath(const QString& domainType);
    static DomainBillingFailure billingFailure(const QString& serverCode);
    static StoreSetupFailure storeFailure(const QString& serverCode);

    QCoro::Task<std::optional<DomainQuote>> quote(QString domainType) override;
    QCoro::Task<> pay(QString domainType, QString idempotencyKey) override;
    QCoro::Task<QStringList> recheckPending() override;
    QCoro::Task<> createStore(QString name) override;

private:
    std::shared_ptr<HttpClient> client_;
};

class MockDomainsRepository;
class SampleWorld;

// Development: a 500-pound quote for every type, nothing to promote; stores are created without
// a server. With the sample memberships it is given, only one waiting for its payment can be
// paid, once (the server's refusals otherwise); with the run's sample world the payment leaves
// its wallet, and the membership is active from the moment the wallet's activity shows.
class MockDomainBillingRepository : public DomainBillingRepository {
public:
    explicit MockDomainBillingRepository(std::shared_ptr<SampleWorld> world = nullptr,
                                         std::shared_ptr<MockDomainsRepository> domains = nullptr)
        : world_(std::move(world)), domains_(std::move(domains)) {}

    QCoro::Task<std::optional<DomainQuote>> quote(QString domainType) override;
    QCoro::Task<> pay(QString domainType, QString idempotencyKey) override;
    QCoro::Task<QStringList> recheckPending() override;
    QCoro::Task<> createStore(QString name) override;

private:
    std::shared_ptr<SampleWorld> world_;
    std::shared_ptr<MockDomainsRepository> domains_;
};

extern const di::Provider<std::shared_ptr<DomainBillingRepository>> domainBillingRepositoryProvider;
