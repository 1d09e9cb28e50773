#pragma once

// The personal tasks service: the user's task list, one task with its notes and evidence,
// and the writes on it. HTTP in "staging", an in-memory sample in "dev", refusing in "prod".

#include <qcoro/qcorotask.h>

#include <QHash>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider.h"
#include "app/features/agents/tasks/task_records.h"

class HttpClient;
class HttpFailure;

class TasksRepository {
public:
    virtual ~TasksRepository() = default;
    virtual QCoro::Task<MyTasksBundle> fetchMyTasks() = 0;
    virtual QCoro::Task<MobileTask> fetchTaskDetail(QString taskId) = 0;
    virtual QCoro::Task<std::vector<TaskComment>> fetchTaskComments(QString taskId) = 0;
    virtual QCoro::Task<std::vector<TaskProof>> fetchTaskProofs(QString taskId) = 0;
    virtual QCoro::Task<void> performAction(QString taskId, TaskAction action, std::optional<QString> reason) = 0;
    virtual QCoro::Task<void> addComment(QString taskId, QString body) = 0;
    virtual QCoro::Task<void> addProof(QString taskId, NewProofInput input) = 0;
    virtual QCoro::Task<TaskAttachment> addAttachment(QString taskId, NewAttachmentInput input) = 0;
};

class HttpTasksRepository : public TasksRepository {
public:
    explicit HttpTasksRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<MyTasksBundle> fetchMyTasks() override;
    QCoro::Task<MobileTask> fetchTaskDetail(QString taskId) override;
    QCoro::Task<std::vector<TaskComment>> fetchTaskComments(QString taskId) override;
    QCoro::Task<std::vector<TaskProof>> fetchTaskProofs(QString taskId) override;
    QCoro::Task<void> performAction(QString taskId, TaskAction action, std::optional<QString> reason) override;
    QCoro::Task<void> addComment(QString taskId, QString body) override;
    QCoro::Task<void> addProof(QString taskId, NewProofInput input) override;
    QCoro::Task<TaskAttachment> addAttachment(QString taskId, NewAttachmentInput input) override;

    // The code of a transport failure by its kind and status; the body is never read. On a
    // per-task operation a 404 is the task missing, on the list the service withheld.
    static QString codeFor(const HttpFailure& failure, bool notFoundIsTask);

private:
    std::shared_ptr<HttpClient> client_;
};

// Two sample tasks kept in memory for the run; never waits, never fails.
class MockTasksRepository : public TasksRepository {
public:
    static inline const QString kAssignedId = QStringLiteral("TSK-5101");
    static inline const QString kClaimableId = QStringLiteral("TSK-5102");

    MockTasksRepository();
    QCoro::Task<MyTasksBundle> fetchMyTasks() override;
    QCoro::Task<MobileTask> fetchTaskDetail(QString taskId) override;
    QCoro::Task<std::vector<TaskComment>> fetchTaskComments(QString taskId) override;
    QCoro::Task<std::vector<TaskProof>> fetchTaskProofs(QString taskId) override;
    QCoro::Task<void> performAction(QString taskId, TaskAction action, std::optional<QString> reason) override;
    QCoro::Task<void> addComment(QString taskId, QString body) override;
    QCoro::Task<void> addProof(QString taskId, NewProofInput input) override;
    QCoro::Task<TaskAttachment> addAttachment(QString taskId, NewAttachmentInput input) override;

private:
    MobileTask taskFor(const QString& id) const;
    QHash<QString, TaskStatus> statuses_;
    QHash<QString, std::vector<TaskComment>> comments_;
    QHash<QString, std::vector<TaskProof>> proofs_;
};

// Every operation fails with "tasks_not_authorized"; nothing is sent.
class UnavailableTasksRepository : public TasksRepository {
public:
    QCoro::Task<MyTasksBundle> fetchMyTasks() override;
    QCoro::Task<MobileTask> fetchTaskDetail(QString taskId) override;
    QCoro::Task<std::vector<TaskComment>> fetchTaskComments(QString taskId) override;
    QCoro::Task<std::vector<TaskProof>> fetchTaskProofs(QString taskId) override;
    QCoro::Task<void> performAction(QString taskId, TaskAction action, std::optional<QString> reason) override;
    QCoro::Task<void> addComment(QString taskId, QString body) override;
    QCoro::Task<void> addProof(QString taskId, NewProofInput input) override;
    QCoro::Task<TaskAttachment> addAttachment(QString taskId, NewAttachmentInput input) override;
};

// Lives for the run: "prod" the refusing form, "staging" HTTP over the shared client, otherwise the mock.
extern const di::Provider<std::shared_ptr<TasksRepository>> tasksRepositoryProvider;
