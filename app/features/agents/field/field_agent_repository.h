#pragma once

// The field agent's free-line hand-overs: the assigned tasks, one task, and recording that
// the line was handed over. HTTP in "staging", a sample that keeps its hand-overs for the run
// in "dev", refusing everything (sending nothing) in "prod".

#include <qcoro/qcorotask.h>

#include <QSet>

#include <memory>
#include <vector>

#include "app/core/di/provider.h"
#include "app/features/agents/field/field_agent_records.h"

class HttpClient;
class HttpFailure;

class FreeLineFieldAgentRepository {
public:
    virtual ~FreeLineFieldAgentRepository() = default;
    virtual QCoro::Task<std::vector<FreeLineFieldAgentTask>> fetchFreeLineFieldAgentTasks() = 0;
    virtual QCoro::Task<FreeLineFieldAgentTaskDetail> fetchFreeLineFieldAgentTaskDetail(QString reservationId) = 0;
    virtual QCoro::Task<FreeLineFieldAgentTaskDetail> acknowledgeFreeLineDelivery(QString reservationId, QString idempotencyKey) = 0;
};

class HttpFreeLineFieldAgentRepository : public FreeLineFieldAgentRepository {
public:
    enum class Operation { list, detail, acknowledge };

    explicit HttpFreeLineFieldAgentRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<FreeLineFieldAgentTask>> fetchFreeLineFieldAgentTasks() override;
    QCoro::Task<FreeLineFieldAgentTaskDetail> fetchFreeLineFieldAgentTaskDetail(QString reservationId) override;
    QCoro::Task<FreeLineFieldAgentTaskDetail> acknowledgeFreeLineDelivery(QString reservationId, QString idempotencyKey) override;

    // The code of a transport failure, by its kind and HTTP status; the body is never read.
    static QString codeFor(Operation op, const HttpFailure& failure);

private:
    std::shared_ptr<HttpClient> client_;
};

// The two sample hand-overs, place texts in the current language. A hand-over recorded here
// stays recorded for the run, as the server would keep it.
class MockFreeLineFieldAgentRepository : public FreeLineFieldAgentRepository {
public:
    QCoro::Task<std::vector<FreeLineFieldAgentTask>> fetchFreeLineFieldAgentTasks() override;
    QCoro::Task<FreeLineFieldAgentTaskDetail> fetchFreeLineFieldAgentTaskDetail(QString reservationId) override;
    QCoro::Task<FreeLineFieldAgentTaskDetail> acknowledgeFreeLineDelivery(QString reservationId, QString idempotencyKey) override;

private:
    QSet<QString> acknowledged_;
};

class UnavailableFreeLineFieldAgentRepository : public FreeLineFieldAgentRepository {
public:
    QCoro::Task<std::vector<FreeLineFieldAgentTask>> fetchFreeLineFieldAgentTasks() override;
    QCoro::Task<FreeLineFieldAgentTaskDetail> fetchFreeLineFieldAgentTaskDetail(QString reservationId) override;
    QCoro::Task<FreeLineFieldAgentTaskDetail> acknowledgeFreeLineDelivery(QString reservationId, QString idempotencyKey) override;
};

// "prod" the refusing form, "staging" HTTP over the shared client, otherwise the sample.
extern const di::Provider<std::shared_ptr<FreeLineFieldAgentRepository>> freeLineFieldAgentRepositoryProvider;
