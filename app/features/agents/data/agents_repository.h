#pragma once

#include <QHash>

// The agents service: places near a position, a place's reviews and writing a review. HTTP
// in "staging", a fixed sample in "dev", refusing everything in "prod".

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/core/di/provider.h"
#include "app/features/agents/domain/agents_records.h"

class HttpClient;
class HttpFailure;

class AgentsRepository {
public:
    virtual ~AgentsRepository() = default;
    virtual QCoro::Task<NearbyAgentsBundle> fetchNearby(double latitude, double longitude) = 0;
    virtual QCoro::Task<AgentReviewsBundle> fetchReviews(QString placeId) = 0;
    virtual QCoro::Task<AgentReview> submitReview(QString placeId, NewAgentReview review) = 0;
};

class HttpAgentsRepository : public AgentsRepository {
public:
    enum class Operation { nearby, reviews, submit };

    explicit HttpAgentsRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<NearbyAgentsBundle> fetchNearby(double latitude, double longitude) override;
    QCoro::Task<AgentReviewsBundle> fetchReviews(QString placeId) override;
    QCoro::Task<AgentReview> submitReview(QString placeId, NewAgentReview review) override;

    // The code of a transport failure, by its kind and HTTP status; the body is never read.
    static QString codeFor(Operation op, const HttpFailure& failure);
    // Shortest text that reads back as the same number, always with a digit after the point.
    static QString coordinateText(double value);

private:
    std::shared_ptr<HttpClient> client_;
};

// No state: the same two places and reviews every time, texts in the current language.
class MockAgentsRepository : public AgentsRepository {
public:
    QCoro::Task<NearbyAgentsBundle> fetchNearby(double latitude, double longitude) override;
    // A review sent in this run is listed first, as the server lists it.
    QCoro::Task<AgentReviewsBundle> fetchReviews(QString placeId) override;
    QCoro::Task<AgentReview> submitReview(QString placeId, NewAgentReview review) override;

private:
    QHash<QString, std::vector<AgentReview>> sent_;
};

// The two sample places, in the current language.
std::vector<AgentPlace> mockAgentPlaces();

class UnavailableAgentsRepository : public AgentsRepository {
public:
    QCoro::Task<NearbyAgentsBundle> fetchNearby(double latitude, double longitude) override;
    QCoro::Task<AgentReviewsBundle> fetchReviews(QString placeId) override;
    QCoro::Task<AgentReview> submitReview(QString placeId, NewAgentReview review) override;
};

// "prod" the refusing repository, "staging" HTTP over the shared client, otherwise the mock.
extern const di::Provider<std::shared_ptr<AgentsRepository>> agentsRepositoryProvider;
