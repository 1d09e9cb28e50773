#pragma once

// The state behind the task list and a task's screen. Every failure ends in a state (a
// TasksException keeps its code, anything else gets the generic code), so no screen is left
// loading or working. A write runs only from `ready`, shows `working`, and after an action,
// note or evidence reads the task again; an attachment is appended without a reload.

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"
#include "app/features/agents/tasks/tasks_repository.h"

namespace tasks {
// The code of a failure that is no TasksException.
inline const char kGenericErrorCode[] = "tasks_unexpected_error";
QString failureCode(std::exception_ptr error);
}  // namespace tasks

enum class TasksListPhase { loading, ready, error };

struct TasksListState {
    TasksListPhase phase = TasksListPhase::loading;
    MyTasksBundle bundle;
    std::optional<QString> errorCode;
    bool isEmpty() const { return phase == TasksListPhase::ready && bundle.isEmpty(); }
};

class TasksListController : public di::StateNotifier<TasksListState> {
public:
    explicit TasksListController(std::shared_ptr<TasksRepository> repo) : StateNotifier(TasksListState{}), repo_(std::move(repo)) {}
    QCoro::Task<void> load();
    QCoro::Task<void> refresh() { return load(); }

private:
    std::shared_ptr<TasksRepository> repo_;
};

enum class TaskDetailPhase { loading, ready, working, error };

struct TaskDetailState {
    TaskDetailPhase phase = TaskDetailPhase::loading;
    std::optional<MobileTask> task;
    std::vector<TaskComment> comments;
    std::vector<TaskProof> proofs;
    std::vector<TaskAttachment> attachments;  // recorded through this controller, oldest first
    std::optional<QString> errorCode;
    std::optional<QString> actionErrorKey;
    // A notes or evidence read that failed: its list is empty, and the screen says it could not
    // be loaded instead of "none yet".
    std::optional<QString> commentsErrorKey;
    std::optional<QString> proofsErrorKey;

    // The actions the user may take now, in the order the buttons show.
    std::vector<TaskAction> availableActions() const;
    TaskDetailState copyWith(TaskDetailPhase nextPhase, std::optional<std::vector<TaskAttachment>> nextAttachments = std::nullopt,
                             std::optional<QString> nextActionError = std::nullopt, bool clearActionError = false) const;
};

class TaskDetailController : public di::StateNotifier<TaskDetailState> {
public:
    TaskDetailController(QString taskId, std::shared_ptr<TasksRepository> repo, std::function<void()> onTasksChanged)
        : StateNotifier(TaskDetailState{}), taskId_(std::move(taskId)), repo_(std::move(repo)), onTasksChanged_(std::move(onTasksChanged)) {}
    QCoro::Task<void> load();
    QCoro::Task<void> refresh() { return load(); }

    // True when the write succeeded; false when it was refused here (nothing sent) or failed.
    QCoro::Task<bool> performAction(TaskAction action, std::optional<QString> reason);
    QCoro::Task<bool> addComment(QString text);
    QCoro::Task<bool> addProof(NewProofInput input);
    QCoro::Task<bool> addAttachment(NewAttachmentInput input);
    const QString& taskId() const { return taskId_; }

private:
    bool beginWrite();
    // A write that reloads the task once it succeeded.
    QCoro::Task<bool> finishWrite(QCoro::Task<void> write, std::shared_ptr<TasksRepository> keep);
    void publishWriteFailure(std::exception_ptr error);

    QString taskId_;
    std::shared_ptr<TasksRepository> repo_;
    std::function<void()> onTasksChanged_;
};

// Auto-disposed; loads every time it is created.
extern const di::StateNotifierProvider<TasksListController> tasksListControllerProvider;
// One per task id while a screen watches it; its writes recreate the list controller.
extern const di::StateNotifierProviderFamily<TaskDetailController, QString> taskDetailControllerProvider;
