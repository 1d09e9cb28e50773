#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/features/identity/domain/sim_line_records.h"

class HttpClient;
class HttpFailure;

class SimLineRepository {
public:
    virtual ~SimLineRepository() = default;
    virtual QCoro::Task<AdditionalLineQuote> getAdditionalLineQuote() = 0;
    // `idempotencyKey` is the purchase's one key, the same on every retry of it.
    virtual QCoro::Task<SimLinePurchaseResult> purchaseAdditionalEsimLine(QString idempotencyKey) = 0;
};

class HttpSimLineRepository : public SimLineRepository {
public:
    explicit HttpSimLineRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<AdditionalLineQuote> getAdditionalLineQuote() override;
    QCoro::Task<SimLinePurchaseResult> purchaseAdditionalEsimLine(QString idempotencyKey) override;

    static QString mapQuoteError(const HttpFailure& failure);
    static QString mapPurchaseError(const HttpFailure& failure);

private:
    std::shared_ptr<HttpClient> client_;
};

// The fixed samples, with no delay; every environment but "staging".
class MockSimLineRepository : public SimLineRepository {
public:
    QCoro::Task<AdditionalLineQuote> getAdditionalLineQuote() override;
    QCoro::Task<SimLinePurchaseResult> purchaseAdditionalEsimLine(QString idempotencyKey) override;
};

// {"lineType": "ESIM", "deliveryType": "ESIM"}.
json::Value additionalEsimLineRequestBody();
// Connection and time-out failures: the request did not get through.
bool simTransportFailure(const HttpFailure& failure);
