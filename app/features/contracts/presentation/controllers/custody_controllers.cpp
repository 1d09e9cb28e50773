/*
 * Loads custody data for three kinds of page, an inventory, pending handoffs and a single item,
 * and runs the actions that change them. Each load publishes a default state, waits for the
 * repository and then publishes either the data or an error code. An action marks its state busy,
 * waits, and on success runs the provider's callback and loads again, while a failure puts the
 * page back with an action error. Since a page can go away during any wait, a token is taken
 * beforehand and checked before the next state is published. The builders at the end create the
 * controllers, tie them to their provider's disposal and start the first load.
 */
#include "app/features/contracts/presentation/controllers/custody_controllers.h"

namespace {

// The code a failed step shows: the feature's own, or the generic one for anything else
// (logged, since it is a fault rather than a refusal).
QString custodyCodeOf(std::exception_ptr error) {
    // An exception_ptr can't be inspected directly, so it is thrown again to sort it by type. The
    // pointer must not be null; callers pass it only after an attempt that gave no value.
    try {
        std::rethrow_exception(error);
    } catch (const CustodyException& e) {
        return e.code();
    } catch (...) {
        di::reportError(std::current_exception(), QStringLiteral("custody"));
    }
    return kCustodyUnexpectedError;
}

// The hook holds only a weak pointer, so registering it doesn't keep the controller alive; if the
// controller is already gone, the hook does nothing.
template <class C>
void custodyMarkOnDispose(di::Ref& ref, const std::shared_ptr<C>& controller) {
    std::weak_ptr<C> weak = controller;
    ref.onDispose([weak] {
        if (auto c = weak.lock()) c->markDisposed();
    });
}

// Invalidates the inventory, so a "My custody" page further back reloads from scratch.
std::function<void()> custodyInvalidateInventory(di::Ref& ref) {
    // The returned function keeps a plain pointer to the container and not the ref, so the
    // container has to outlive every controller holding the function.
    di::ProviderContainer* container = &ref.container();
    return [container] { container->invalidate(custodyInventoryControllerProvider.notifier); };
}

// Holds one of the two: value after a normal return, failure after an exception. Callers test
// value first and read failure only when it is empty.
template <class T>
struct CustodyAttempt {
    std::optional<T> value;
    std::exception_ptr failure;
};

// Awaits a repository call and keeps whatever it threw, so each caller publishes a state
// on every path.
template <class T>
QCoro::Task<CustodyAttempt<T>> custodyAttempt(QCoro::Task<T> task) {
    CustodyAttempt<T> out;
    try {
        out.value = co_await std::move(task);
    } catch (...) {
        out.failure = std::current_exception();
    }
    co_return out;
}

// A step's failure, if any (a task's result cannot itself be an exception_ptr).
struct CustodyStep {
    std::exception_ptr failure;
};

// The counterpart of custodyAttempt for calls that return nothing, where a null failure means
// success.
QCoro::Task<CustodyStep> custodyAttemptStep(QCoro::Task<void> task) {
    CustodyStep out;
    try {
        co_await std::move(task);
    } catch (...) {
        out.failure = std::current_exception();
    }
    co_return out;
}

// After a confirmed step: the provider's action, then a fresh load; true unless the
// controller went away in between.
template <class C>
QCoro::Task<bool> afterSuccessThenLoad(C* controller) {
    // Taken before the callback runs, because the callback may dispose of this controller. The
    // token is tested first, as isDisposed() can't be called on a destroyed object.
    const std::weak_ptr<void> alive = controller->aliveToken();
    controller->runAfterSuccess();
    if (alive.expired() || controller->isDisposed()) co_return false;
    auto reload = controller->load();
    co_await std::move(reload);
    // True speaks for the confirmed step, not for the reload: if the reload fails, the page shows
    // that error and the caller still learns that the step went through.
    co_return true;
}

}  // namespace

// Starts from a default state each time, so data or an error from an earlier load is not shown
// while the new one runs.
QCoro::Task<void> CustodyInventoryController::load() {
    const std::weak_ptr<void> alive = aliveToken();
    setState(CustodyInventoryState{});
    auto attempt = custodyAttempt(repository_->fetchMyInventory());
    CustodyAttempt<std::vector<CustodyLine>> result = co_await std::move(attempt);
    if (!stillHere(alive, this)) co_return;
    if (result.value) setState(CustodyInventoryState{CustodyListPhase::ready, std::move(*result.value), std::nullopt});
    else setState(CustodyInventoryState{CustodyListPhase::error, {}, custodyCodeOf(result.failure)});
}

QCoro::Task<void> CustodyHandoffsController::load() {
    const std::weak_ptr<void> alive = aliveToken();
    setState(CustodyHandoffsState{});
    auto attempt = custodyAttempt(repository_->fetchPendingHandoffs());
    CustodyAttempt<std::vector<CustodyHandoff>> result = co_await std::move(attempt);
    if (!stillHere(alive, this)) co_return;
    CustodyHandoffsState next;
    next.phase = result.value ? CustodyListPhase::ready : CustodyListPhase::error;
    if (result.value) next.handoffs = std::move(*result.value);
    else next.errorCode = custodyCodeOf(result.failure);
    setState(std::move(next));
}

// Copies the current list into a fresh ready state, so the handoffs stay visible while one is
// being received and after a refusal. It is meant for a page that is already ready, which
// receive() checks first.
CustodyHandoffsState CustodyHandoffsController::readyWith(bool submitting, std::optional<QString> actionErrorCode) const {
    CustodyHandoffsState next;
    next.phase = CustodyListPhase::ready;
    next.handoffs = state().handoffs;
    next.submitting = submitting;
    next.actionErrorCode = std::move(actionErrorCode);
    return next;
}

QCoro::Task<bool> CustodyHandoffsController::receive(QString handoffId) {
    // One handoff at a time: a second tap during a running step is refused with false and changes
    // nothing.
    if (state().submitting || state().phase != CustodyListPhase::ready) co_return false;
    const std::weak_ptr<void> alive = aliveToken();
    setState(readyWith(true, std::nullopt));
    auto attempt = custodyAttemptStep(repository_->receiveHandoff(handoffId));
    const std::exception_ptr failure = (co_await std::move(attempt)).failure;
    if (!stillHere(alive, this)) co_return false;
    // Every failure ends the busy state, so the buttons come back.
    if (failure) {
        // The code goes into actionErrorCode and the phase stays ready, so a failed step doesn't
        // replace the list with an error page.
        setState(readyWith(false, custodyCodeOf(failure)));
        co_return false;
    }
    // The reload publishes a new state, which also ends the busy flag set above.
    auto reload = afterSuccessThenLoad(this);
    co_return co_await std::move(reload);
}

QCoro::Task<void> CustodyItemController::load() {
    const std::weak_ptr<void> alive = aliveToken();
    setState(CustodyItemState{});
    auto attempt = custodyAttempt(repository_->fetchLineHistory(inventoryId_));
    CustodyAttempt<CustodyLineHistory> result = co_await std::move(attempt);
    if (!stillHere(alive, this)) co_return;
    CustodyItemState next;
    next.phase = result.value ? CustodyItemPhase::ready : CustodyItemPhase::error;
    // The history is moved into the new state, so the next check looks at next.history and not at
    // the result.
    next.history = std::move(result.value);
    if (!next.history) next.errorCode = custodyCodeOf(result.failure);
    setState(std::move(next));
}

// Keeps the loaded history through a change of phase, so the item stays on view while a report is
// sent or after it fails.
CustodyItemState CustodyItemController::withHistory(CustodyItemPhase phase, std::optional<QString> actionErrorCode) const {
    CustodyItemState next;
    next.phase = phase;
    next.history = state().history;
    next.actionErrorCode = std::move(actionErrorCode);
    return next;
}

// Needs a loaded history and the ready phase. The working phase set below therefore refuses a
// second report until this one has ended, and a failure returns to ready so the user can try
// again.
QCoro::Task<bool> CustodyItemController::fileReport(NewIncidentInput input) {
    if (!state().history || state().phase != CustodyItemPhase::ready) co_return false;
    const std::weak_ptr<void> alive = aliveToken();
    setState(withHistory(CustodyItemPhase::working, std::nullopt));
    auto attempt = custodyAttemptStep(repository_->fileIncident(inventoryId_, std::move(input)));
    const std::exception_ptr failure = (co_await std::move(attempt)).failure;
    if (!stillHere(alive, this)) co_return false;
    if (failure) {
        setState(withHistory(CustodyItemPhase::ready, custodyCodeOf(failure)));
        co_return false;
    }
    auto reload = afterSuccessThenLoad(this);
    co_return co_await std::move(reload);
}

// The first load is started but not awaited: the task runs up to its first real wait, and the
// controller is returned while the reply is outstanding. The disposal hook is registered before
// that, so a late reply finds the controller marked.
std::shared_ptr<CustodyInventoryController> buildCustodyInventoryController(di::Ref& ref) {
    auto controller = std::make_shared<CustodyInventoryController>(ref.watch(custodyRepositoryProvider));
    custodyMarkOnDispose(ref, controller);
    controller->load();
    return controller;
}

// Receiving a handoff changes what the user holds, so this controller gets the callback that
// invalidates the inventory; it runs after each confirmed receipt.
std::shared_ptr<CustodyHandoffsController> buildCustodyHandoffsController(di::Ref& ref) {
    auto controller = std::make_shared<CustodyHandoffsController>(ref.watch(custodyRepositoryProvider), custodyInvalidateInventory(ref));
    custodyMarkOnDispose(ref, controller);
    controller->load();
    return controller;
}

// Built for one inventory id, which both the history load and the incident report use. A filed
// report invalidates the inventory as well.
std::shared_ptr<CustodyItemController> buildCustodyItemController(di::Ref& ref, const QString& inventoryId) {
    auto controller =
        std::make_shared<CustodyItemController>(ref.watch(custodyRepositoryProvider), inventoryId, custodyInvalidateInventory(ref));
    custodyMarkOnDispose(ref, controller);
    controller->load();
    return controller;
}

const di::StateNotifierProvider<CustodyInventoryController> custodyInventoryControllerProvider{
    "custodyInventoryControllerProvider", buildCustodyInventoryController, /*autoDispose=*/true};

const di::StateNotifierProvider<CustodyHandoffsController> custodyHandoffsControllerProvider{
    "custodyHandoffsControllerProvider", buildCustodyHandoffsController, /*autoDispose=*/true};

// A family keyed by the inventory id, which is passed on to the builder as its second argument.
const di::ProviderFamily<std::shared_ptr<CustodyItemController>, QString> custodyItemControllerProvider{
    "custodyItemControllerProvider", buildCustodyItemController, /*autoDispose=*/true};
