/*
 * Loads the task list and single tasks through the repository and publishes the outcome as states.
 * The coroutines can outlive their controller, so they copy what they need before the first wait
 * and check the alive token before touching members again. A write passes beginWrite(), which
 * moves the state from ready to working, and then either finishWrite(), which notifies the list
 * and reloads, or the attachment path, which edits the state in place. The providers at the end
 * start the first load and connect a task's writes to the list.
 */
#include "app/features/agents/tasks/task_controllers.h"

#include "app/core/di/live_container.h"

namespace tasks {

// Rethrowing is the way to get at the type behind an exception_ptr. The pointer must not be null;
// the callers here pass current_exception() from inside a catch block.
QString failureCode(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const TasksException& e) {
        return e.code();
    } catch (...) {
        return QString::fromLatin1(kGenericErrorCode);
    }
}

}  // namespace tasks

namespace {

// Without an errorCode the read succeeded, so empty items then mean there really are none.
template <class T>
struct TaskSideRead {
    std::vector<T> items;
    std::optional<QString> errorCode;
};

// A notes or evidence read never fails the task's load: its failure is kept beside an empty list.
template <class T>
QCoro::Task<TaskSideRead<T>> taskSideRead(QCoro::Task<std::vector<T>> read) {
    TaskSideRead<T> out;
    try {
        out.items = co_await std::move(read);
    } catch (...) {
        out.errorCode = tasks::failureCode(std::current_exception());
    }
    co_return out;
}

}  // namespace

QCoro::Task<void> TasksListController::load() {
    // Taken before the first wait. Once the screen is left the controller can be destroyed while
    // the request is still running, and setState() would then act on a dead object.
    std::weak_ptr<void> alive = aliveToken();
    setState(TasksListState{});
    // The local copy lives in the coroutine frame and keeps the repository alive until the request
    // ends, even if the controller and its member are gone.
    std::shared_ptr<TasksRepository> repo = repo_;
    TasksListState next;
    try {
        auto fetch = repo->fetchMyTasks();
        MyTasksBundle bundle = co_await std::move(fetch);
        if (alive.expired()) co_return;
        next.phase = TasksListPhase::ready;
        next.bundle = std::move(bundle);
    } catch (...) {
        if (alive.expired()) co_return;
        next.phase = TasksListPhase::error;
        next.errorCode = tasks::failureCode(std::current_exception());
    }
    setState(std::move(next));
}

std::vector<TaskAction> TaskDetailState::availableActions() const {
    // The working phase gives no actions either, so nothing is offered while a write is under way.
    if (phase != TaskDetailPhase::ready || !task) return {};
    switch (task->status) {
    // Reject stays possible until work starts: assigned and accepted both offer it, inProgress
    // offers only complete. Finished and unknown statuses fall through to the empty list.
    case TaskStatus::offered: return {TaskAction::claim};
    case TaskStatus::assigned: return {TaskAction::accept, TaskAction::reject};
    case TaskStatus::accepted: return {TaskAction::start, TaskAction::reject};
    case TaskStatus::inProgress: return {TaskAction::complete};
    case TaskStatus::done:
    case TaskStatus::failed:
    case TaskStatus::cancelled:
    case TaskStatus::unknown: break;
    }
    return {};
}

// An empty optional means "keep the current value", so it cannot also mean "remove"; that is why
// clearing the action error needs its own flag, which wins over a new error. The phase is always
// replaced, and whatever is not a parameter is carried over.
TaskDetailState TaskDetailState::copyWith(TaskDetailPhase nextPhase, std::optional<std::vector<TaskAttachment>> nextAttachments,
                                          std::optional<QString> nextActionError, bool clearActionError) const {
    TaskDetailState s = *this;
    s.phase = nextPhase;
    if (nextAttachments) s.attachments = std::move(*nextAttachments);
    if (clearActionError)
        s.actionErrorKey.reset();
    else if (nextActionError)
        s.actionErrorKey = std::move(nextActionError);
    return s;
}

QCoro::Task<void> TaskDetailController::load() {
    std::weak_ptr<void> alive = aliveToken();
    // Saved before the reset below wipes the state. The server offers no list of attachments, so a
    // reload could not bring them back.
    std::vector<TaskAttachment> remembered = state().attachments;
    setState(TaskDetailState{});
    std::shared_ptr<TasksRepository> repo = repo_;
    const QString id = taskId_;
    MobileTask task;
    try {
        auto fetch = repo->fetchTaskDetail(id);
        task = co_await std::move(fetch);
    } catch (...) {
        if (alive.expired()) co_return;
        // The attachments recorded here go with the task that could not be read.
        TaskDetailState failed;
        failed.phase = TaskDetailPhase::error;
        failed.errorCode = tasks::failureCode(std::current_exception());
        setState(std::move(failed));
        co_return;
    }
    // Checked before the side reads as well, so a screen already left costs no further requests.
    if (alive.expired()) co_return;
    // Both side reads go out together.
    auto commentsCall = repo->fetchTaskComments(id);
    auto proofsCall = repo->fetchTaskProofs(id);
    auto commentsRead = taskSideRead(std::move(commentsCall));
    auto proofsRead = taskSideRead(std::move(proofsCall));
    // Both coroutines are already running, so waiting for them in turn takes about as long as the
    // slower one: reads of 300 ms and 200 ms end after some 300 ms, not 500. Neither wait throws
    // for a failed read, as taskSideRead() turns that into an error code.
    TaskSideRead<TaskComment> comments = co_await std::move(commentsRead);
    TaskSideRead<TaskProof> proofs = co_await std::move(proofsRead);
    if (alive.expired()) co_return;
    TaskDetailState next;
    next.phase = TaskDetailPhase::ready;
    next.task = std::move(task);
    next.comments = std::move(comments.items);
    next.commentsErrorKey = std::move(comments.errorCode);
    next.proofs = std::move(proofs.items);
    next.proofsErrorKey = std::move(proofs.errorCode);
    next.attachments = std::move(remembered);
    setState(std::move(next));
}

// Works as the lock for writes: the first one leaves ready, so a second press is refused until the
// state is ready again. It also removes the message of the last failed action. After a true result
// the caller must see to it that working ends, by a failure, a reload or a new ready state.
bool TaskDetailController::beginWrite() {
    if (!state().task || state().phase != TaskDetailPhase::ready) return false;
    setState(state().copyWith(TaskDetailPhase::working, std::nullopt, std::nullopt, /*clearActionError=*/true));
    return true;
}

void TaskDetailController::publishWriteFailure(std::exception_ptr error) {
    // Goes back to ready with the task and its lists untouched, so the user can try again. The
    // code goes into actionErrorKey, as errorCode is for a task that could not be loaded.
    setState(state().copyWith(TaskDetailPhase::ready, std::nullopt, tasks::failureCode(error)));
}

// `keep` is not read in the body; holding it in the frame keeps the repository alive while the
// write runs.
QCoro::Task<bool> TaskDetailController::finishWrite(QCoro::Task<void> write, std::shared_ptr<TasksRepository> keep) {
    std::weak_ptr<void> alive = aliveToken();
    // Copied: the list is told of a change even when this controller is gone by then.
    std::function<void()> changed = onTasksChanged_;
    try {
        co_await std::move(write);
    } catch (...) {
        if (!alive.expired()) publishWriteFailure(std::current_exception());
        co_return false;
    }
    // Comes before the alive check, because the server has accepted the change and the list is out
    // of date whether or not this screen is still open.
    if (changed) changed();
    // Still true, since the write itself succeeded. load() must not be reached here, being a
    // member call on a controller that no longer exists.
    if (alive.expired()) co_return true;
    auto reload = load();
    // A reload that fails does not change the result: load() puts its failure into the state, and
    // the caller still learns that the write went through.
    co_await std::move(reload);
    co_return true;
}

QCoro::Task<bool> TaskDetailController::performAction(TaskAction action, std::optional<QString> reason) {
    if (!beginWrite()) co_return false;
    std::shared_ptr<TasksRepository> repo = repo_;
    auto write = repo->performAction(taskId_, action, std::move(reason));
    auto done = finishWrite(std::move(write), repo);
    co_return co_await std::move(done);
}

QCoro::Task<bool> TaskDetailController::addComment(QString text) {
    // The trimmed text is what gets sent, so "  ok " goes out as "ok". Text of only spaces is
    // refused before the state changes, and no working phase flashes up.
    const QString body = text.trimmed();
    if (body.isEmpty()) co_return false;
    if (!beginWrite()) co_return false;
    std::shared_ptr<TasksRepository> repo = repo_;
    auto write = repo->addComment(taskId_, body);
    auto done = finishWrite(std::move(write), repo);
    co_return co_await std::move(done);
}

QCoro::Task<bool> TaskDetailController::addProof(NewProofInput input) {
    if (!beginWrite()) co_return false;
    std::shared_ptr<TasksRepository> repo = repo_;
    auto write = repo->addProof(taskId_, std::move(input));
    auto done = finishWrite(std::move(write), repo);
    co_return co_await std::move(done);
}

// Does not use finishWrite(): a reload would not return the attachment, and the task list is not
// told of it. Failures are published in the same way as for the other writes.
QCoro::Task<bool> TaskDetailController::addAttachment(NewAttachmentInput input) {
    if (!beginWrite()) co_return false;
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<TasksRepository> repo = repo_;
    TaskAttachment stored;
    try {
        auto write = repo->addAttachment(taskId_, std::move(input));
        stored = co_await std::move(write);
    } catch (...) {
        if (!alive.expired()) publishWriteFailure(std::current_exception());
        co_return false;
    }
    if (alive.expired()) co_return true;
    // No list of attachments exists on the server: the recorded one is appended here.
    std::vector<TaskAttachment> next = state().attachments;
    next.push_back(std::move(stored));
    // Replaces the attachments and ends the working phase in a single state, so no observer sees
    // one without the other.
    setState(state().copyWith(TaskDetailPhase::ready, std::move(next)));
    co_return true;
}

const di::StateNotifierProvider<TasksListController> tasksListControllerProvider{
    "tasksListControllerProvider",
    [](di::Ref& ref) {
        auto c = std::make_shared<TasksListController>(ref.watch(tasksRepositoryProvider));
        // Runs up to its first wait before the controller is handed out, then continues although
        // the task object is dropped.
        auto task = c->load();
        Q_UNUSED(task);
        return c;
    },
    /*autoDispose=*/true};

const di::StateNotifierProviderFamily<TaskDetailController, QString> taskDetailControllerProvider{
    "taskDetailControllerProvider",
    [](di::Ref& ref, const QString& taskId) {
        // Recreates the list only when a screen holds it; otherwise there is nothing to refresh.
        auto changed = [live = di::LiveContainer(ref.container())] {
            // Looked up at call time, because a write can finish after the container is gone; the
            // pointer is then null and nothing happens.
            di::ProviderContainer* container = live.get();
            if (container && container->exists(tasksListControllerProvider.notifier)) container->invalidate(tasksListControllerProvider.notifier);
        };
        auto c = std::make_shared<TaskDetailController>(taskId, ref.watch(tasksRepositoryProvider), std::move(changed));
        auto task = c->load();
        Q_UNUSED(task);
        return c;
    },
    /*autoDispose=*/true};
