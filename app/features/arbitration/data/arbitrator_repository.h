#pragma once

// The one way to the arbitrator service ("/api/v1/arbitrator", and the party's rating under
// "/api/v1/disputes"). Every request failure becomes an ArbitratorException with one code; a
// reply whose records have the wrong kinds fails with ArbitrationReadError instead. Ids enter
// paths as one segment each: "", "." and ".." fail as "unavailable" with nothing sent.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/network/server_refusals.h"
#include "app/features/arbitration/domain/arbitration_records.h"

class HttpClient;
class HttpFailure;
struct HttpRequest;

namespace arbitration {

class ArbitratorException : public std::runtime_error, public CodedError {
public:
    explicit ArbitratorException(QString code);
    QString code() const override { return code_; }

private:
    QString code_;
};

// The code of a failed request: the body's "error"."code", or "error" itself when it is a
// text, when non-empty; else "not_found" for a 404; else "unavailable".
QString arbitratorErrorCode(const HttpFailure& failure);

class ArbitratorRepository {
public:
    virtual ~ArbitratorRepository() = default;
    virtual QCoro::Task<std::vector<ArbitrationCase>> offers() = 0;
    virtual QCoro::Task<std::vector<ArbitrationCase>> cases() = 0;
    virtual QCoro::Task<void> respond(QString assignmentId, bool accept) = 0;
    virtual QCoro::Task<ArbitrationCaseFile> openCase(QString disputeId) = 0;
    // None when the reply's data is not an object.
    virtual QCoro::Task<std::optional<ArbitratorRecommendation>> recommendation(QString disputeId) = 0;
    virtual QCoro::Task<void> writeRecommendation(QString disputeId, RecommendationInput input) = 0;
    virtual QCoro::Task<void> sendRecommendation(QString disputeId) = 0;
    virtual QCoro::Task<void> apply(ArbitratorApplicationInput input) = 0;
    virtual QCoro::Task<std::vector<ArbitrationCategory>> categories() = 0;
    virtual QCoro::Task<void> rateArbitrator(QString disputeId, int rating, QString comment) = 0;
};

class ApiArbitratorRepository : public ArbitratorRepository {
public:
    explicit ApiArbitratorRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<ArbitrationCase>> offers() override;
    QCoro::Task<std::vector<ArbitrationCase>> cases() override;
    QCoro::Task<void> respond(QString assignmentId, bool accept) override;
    QCoro::Task<ArbitrationCaseFile> openCase(QString disputeId) override;
    QCoro::Task<std::optional<ArbitratorRecommendation>> recommendation(QString disputeId) override;
    QCoro::Task<void> writeRecommendation(QString disputeId, RecommendationInput input) override;
    QCoro::Task<void> sendRecommendation(QString disputeId) override;
    QCoro::Task<void> apply(ArbitratorApplicationInput input) override;
    QCoro::Task<std::vector<ArbitrationCategory>> categories() override;
    QCoro::Task<void> rateArbitrator(QString disputeId, int rating, QString comment) override;

private:
    // The reply's "data" (null without a body); every client failure as ArbitratorException.
    QCoro::Task<json::Value> guard(QByteArray method, QString path, std::optional<json::Object> body);
    QCoro::Task<std::vector<ArbitrationCase>> caseList(QString path);
    std::shared_ptr<HttpClient> client_;
};

}  // namespace arbitration
