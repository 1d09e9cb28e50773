#pragma once

// What the product pages need of neighbours that have no home of their own in this build:
// collecting for one product at the counter (the store operations' call), and the expert
// visits that wait for the item holder's consent. Each is a small interface with its HTTP
// form over the shared client and a "dev" sample; the owning feature can fill the provider
// with its own repository later.

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/config/app_config.h"
#include "app/core/di/provider.h"
#include "app/core/json/json_value.h"
#include "app/core/network/http_client.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/server_refusals.h"

namespace merchant_home {

enum class CollectWay { dynamicQr, invoice };
QString collectWayWire(CollectWay way);

struct CollectOutcome {
    CollectWay way = CollectWay::dynamicQr;
    std::optional<QString> payUrl;
};

// Prepares a per-sale pay code or a waiting invoice for one product; no money moves here.
// Failures are MerchantDataException.
class CounterCollect {
public:
    virtual ~CounterCollect() = default;
    virtual QCoro::Task<CollectOutcome> collectForProduct(QString productId, CollectWay way) = 0;
};

// POST "/api/v1/merchant/products/<id>/collect" {method}; the link is the first of qrUrl,
// payload, url, payUrl that is present and not null (it must be text).
class HttpCounterCollect : public CounterCollect {
public:
    explicit HttpCounterCollect(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<CollectOutcome> collectForProduct(QString productId, CollectWay way) override;

private:
    std::shared_ptr<HttpClient> client_;
};

// "dev": a pay code link, or an invoice.
class SampleCounterCollect : public CounterCollect {
public:
    QCoro::Task<CollectOutcome> collectForProduct(QString productId, CollectWay way) override;
};

extern const di::Provider<std::shared_ptr<CounterCollect>> merchantCounterCollectProvider;

// --- expert visits waiting for consent ---

// The failure of the consent calls: the body's error.code, else "not_found" for 404, else
// "unavailable".
class VisitConsentError : public std::exception, public CodedError {
public:
    explicit VisitConsentError(QString code) : code_(std::move(code)), what_(code_.toStdString()) {}
    QString code() const override { return code_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString code_;
    std::string what_;
};

struct VisitConsentAsk {
    QString id;
    std::optional<QString> expertName;
};

class VisitConsents {
public:
    virtual ~VisitConsents() = default;
    virtual QCoro::Task<std::vector<VisitConsentAsk>> awaitingMyConsent(QString tradeId) = 0;
    // {decision: "GRANTED"|"REFUSED", allowFilming only when granted}.
    virtual QCoro::Task<void> answer(QString requestId, bool allowFilming, bool granted) = 0;
};

class HttpVisitConsents : public VisitConsents {
public:
    explicit HttpVisitConsents(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<VisitConsentAsk>> awaitingMyConsent(QString tradeId) override;
    QCoro::Task<void> answer(QString requestId, bool allowFilming, bool granted) override;
    // The body of an answer.
    static json::Object answerBody(bool allowFilming, bool granted);

private:
    std::shared_ptr<HttpClient> client_;
};

// "dev": one waiting visit on the sample deal, answered for the run.
class SampleVisitConsents : public VisitConsents {
public:
    QCoro::Task<std::vector<VisitConsentAsk>> awaitingMyConsent(QString tradeId) override;
    QCoro::Task<void> answer(QString requestId, bool allowFilming, bool granted) override;

private:
    std::vector<QString> answered_;
};

extern const di::Provider<std::shared_ptr<VisitConsents>> merchantVisitConsentsProvider;

extern const di::FutureProviderFamily<std::vector<VisitConsentAsk>, QString> visitConsentAsksProvider;

}  // namespace merchant_home
