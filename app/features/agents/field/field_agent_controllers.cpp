/*
 * Loads the hand-over list and a single task, records a hand-over and opens the map, publishing
 * each outcome of a load or an acknowledgement as a whole new state. These coroutines take a weak
 * alive token and their own copy of the repository pointer before the first await, and check the
 * token before they touch the controller again. A recorded hand-over ends in the callback set by
 * the detail provider, which invalidates the list provider. Both providers call load() as soon as
 * they have built a controller.
 */
#include "app/features/agents/field/field_agent_controllers.h"

#include "app/features/activation/data/journey_services.h"

namespace field_agent {

// Rethrows because an exception_ptr can only be sorted by type in a catch clause. `error` must not
// be null; the callers pass std::current_exception() from inside a handler, where it is set.
QString failureCode(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const FreeLineFieldAgentException& e) {
        return e.code();
    } catch (...) {
        return QString::fromLatin1(kGenericErrorCode);
    }
}

}  // namespace field_agent

QCoro::Task<void> FieldAgentTasksController::load() {
    // The controller can be dropped while the reply is awaited, since its provider disposes
    // itself. An expired token after the await means that no member may be used.
    std::weak_ptr<void> alive = aliveToken();
    setState(FieldAgentTasksState{});
    std::shared_ptr<FreeLineFieldAgentRepository> repo = repo_;
    FieldAgentTasksState next;
    try {
        // Called inside the try, so a throw from the call itself and one from the await end in the
        // same handler.
        auto fetch = repo->fetchFreeLineFieldAgentTasks();
        std::vector<FreeLineFieldAgentTask> tasks = co_await std::move(fetch);
        if (alive.expired()) co_return;
        next.phase = FieldAgentTasksPhase::ready;
        next.tasks = std::move(tasks);
    } catch (...) {
        if (alive.expired()) co_return;
        // The list is empty here too, but isEmpty() stays false because it asks for the ready
        // phase, so a failed load is not taken for "no tasks".
        next = FieldAgentTasksState{FieldAgentTasksPhase::error, {}, field_agent::failureCode(std::current_exception())};
    }
    setState(std::move(next));
}

QCoro::Task<void> FieldAgentTaskDetailController::load() {
    std::weak_ptr<void> alive = aliveToken();
    setState(FieldAgentTaskDetailState{});
    std::shared_ptr<FreeLineFieldAgentRepository> repo = repo_;
    FieldAgentTaskDetailState next;
    try {
        auto fetch = repo->fetchFreeLineFieldAgentTaskDetail(reservationId_);
        FreeLineFieldAgentTaskDetail detail = co_await std::move(fetch);
        if (alive.expired()) co_return;
        next.phase = FieldAgentTaskDetailPhase::ready;
        next.detail = std::move(detail);
    } catch (...) {
        if (alive.expired()) co_return;
        next.phase = FieldAgentTaskDetailPhase::error;
        next.errorCode = field_agent::failureCode(std::current_exception());
    }
    setState(std::move(next));
}

QCoro::Task<bool> FieldAgentTaskDetailController::acknowledgeDelivery() {
    const FieldAgentTaskDetailState& now = state();
    if (now.phase != FieldAgentTaskDetailPhase::ready || !now.detail || now.detail->deliveryState.fieldAgentAcknowledged) co_return false;
    std::weak_ptr<void> alive = aliveToken();
    // A copy, because `now` refers to the state that the next setState replaces. It is also what
    // the page goes back to when sending fails.
    const FreeLineFieldAgentTaskDetail before = *now.detail;
    // Set before anything is awaited: a second press meets `acknowledging` and sends nothing.
    setState(FieldAgentTaskDetailState{FieldAgentTaskDetailPhase::acknowledging, before, std::nullopt, std::nullopt});
    std::shared_ptr<FreeLineFieldAgentRepository> repo = repo_;
    const QString id = reservationId_;
    // Copied like the id and the repository, so that nothing after the last setState reads a
    // member of the controller.
    std::function<void()> acknowledged = onAcknowledged_;
    FreeLineFieldAgentTaskDetail after;
    try {
        auto send = repo->acknowledgeFreeLineDelivery(id, freeLineFieldAgentAckIdempotencyKey(id));
        after = co_await std::move(send);
    } catch (...) {
        // The code goes into actionErrorCode and the phase back to ready, so the task stays loaded
        // and a new press passes the check at the top.
        if (!alive.expired())
            setState(FieldAgentTaskDetailState{FieldAgentTaskDetailPhase::ready, before, std::nullopt, field_agent::failureCode(std::current_exception())});
        co_return false;
    }
    // The hand-over is recorded even though the controller is gone, so the answer is true; the
    // state and the callback are left alone.
    if (alive.expired()) co_return true;
    setState(FieldAgentTaskDetailState{FieldAgentTaskDetailPhase::ready, std::move(after), std::nullopt, std::nullopt});
    if (acknowledged) acknowledged();
    co_return true;
}

QCoro::Task<bool> FieldAgentTaskDetailController::openDeliveryMap() {
    const std::optional<FreeLineFieldAgentTaskDetail>& detail = state().detail;
    // Asks for the detail and not for the phase, so the map also opens while an acknowledgement is
    // under way. canOpenDeliveryMap() guarantees the location and both coordinates that are
    // dereferenced below.
    if (!detail || !detail->canOpenDeliveryMap() || !mapLauncher_) co_return false;
    std::shared_ptr<FreePlanMapLauncher> launcher = mapLauncher_;
    auto open = launcher->openCoordinates(*detail->deliveryLocation->latitude, *detail->deliveryLocation->longitude);
    const bool opened = co_await std::move(open);
    co_return opened;
}

const di::StateNotifierProvider<FieldAgentTasksController> fieldAgentTasksControllerProvider{
    "fieldAgentTasksControllerProvider",
    [](di::Ref& ref) {
        auto c = std::make_shared<FieldAgentTasksController>(ref.watch(freeLineFieldAgentRepositoryProvider));
        // A QCoro task starts at once and runs on when its handle is dropped. The result reaches
        // the page through the state, not through `task`.
        auto task = c->load();
        Q_UNUSED(task);
        return c;
    },
    /*autoDispose=*/true};

const di::StateNotifierProviderFamily<FieldAgentTaskDetailController, QString> fieldAgentTaskDetailControllerProvider{
    "fieldAgentTaskDetailControllerProvider",
    [](di::Ref& ref, const QString& reservationId) {
        // Captured as a plain pointer in the callback, so the container has to outlive the
        // controller that holds it.
        di::ProviderContainer* container = &ref.container();
        // A new controller for the list, so the page beneath loads its tasks afresh.
        auto reloadList = [container] { container->invalidate(fieldAgentTasksControllerProvider.notifier); };
        auto c = std::make_shared<FieldAgentTaskDetailController>(reservationId, ref.watch(freeLineFieldAgentRepositoryProvider),
                                                                  ref.watch(freePlanMapLauncherProvider), std::move(reloadList));
        auto task = c->load();
        Q_UNUSED(task);
        return c;
    },
    /*autoDispose=*/true};
