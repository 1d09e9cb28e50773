#include "app/features/contracts/presentation/controllers/custody_controllers.h"

namespace {

// The code a failed step shows: the feature's own, or the generic one for anything else
// (logged, since it is a fault rather than a refusal).
QString custodyCodeOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const CustodyException& e) {
        return e.code();
    } catch (...) {
        di::reportError(std::current_exception(), QStringLiteral("custody"));
    }
    return kCustodyUnexpectedError;
}

template <class C>
void custodyMarkOnDispose(di::Ref& ref, const std::shared_ptr<C>& controller) {
    std::weak_ptr<C> weak = controller;
    ref.onDispose([weak] {
        if (auto c = weak.lock()) c->markDisposed();
    });
}

// Invalidates the inventory, so a "My custody" page further back reloads from scratch.
std::function<void()> custodyInvalidateInventory(di::Ref& ref) {
    di::ProviderContainer* container = &ref.container();
    return [container] { container->invalidate(custodyInventoryControllerProvider.notifier); };
}

}  // namespace

QCoro::Task<void> CustodyInventoryController::load() {
    const std::weak_ptr<void> alive = aliveToken();
    setState(CustodyInventoryState{});
    std::optional<std::vector<CustodyLine>> lines;
    std::exception_ptr failure;
    try {
        auto task = repository_->fetchMyInventory();
        lines = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!stillHere(alive, this)) co_return;
    if (lines) setState(CustodyInventoryState{CustodyListPhase::ready, std::move(*lines), std::nullopt});
    else setState(CustodyInventoryState{CustodyListPhase::error, {}, custodyCodeOf(failure)});
}

QCoro::Task<void> CustodyHandoffsController::load() {
    const std::weak_ptr<void> alive = aliveToken();
    setState(CustodyHandoffsState{});
    std::optional<std::vector<CustodyHandoff>> handoffs;
    std::exception_ptr failure;
    try {
        auto task = repository_->fetchPendingHandoffs();
        handoffs = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!stillHere(alive, this)) co_return;
    CustodyHandoffsState next;
    if (handoffs) {
        next.phase = CustodyListPhase::ready;
        next.handoffs = std::move(*handoffs);
    } else {
        next.phase = CustodyListPhase::error;
        next.errorCode = custodyCodeOf(failure);
    }
    setState(std::move(next));
}

QCoro::Task<bool> CustodyHandoffsController::receive(QString handoffId) {
    if (state().submitting || state().phase != CustodyListPhase::ready) co_return false;
    const std::weak_ptr<void> alive = aliveToken();
    CustodyHandoffsState busy;
    busy.phase = CustodyListPhase::ready;
    busy.handoffs = state().handoffs;
    busy.submitting = true;
    setState(std::move(busy));
    std::exception_ptr failure;
    try {
        auto task = repository_->receiveHandoff(handoffId);
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!stillHere(alive, this)) co_return false;
    if (failure) {
        CustodyHandoffsState failed;
        failed.phase = CustodyListPhase::ready;
        failed.handoffs = state().handoffs;
        failed.actionErrorCode = custodyCodeOf(failure);
        setState(std::move(failed));
        co_return false;
    }
    runAfterSuccess();
    if (!stillHere(alive, this)) co_return false;
    auto reload = load();
    co_await std::move(reload);
    co_return true;
}

QCoro::Task<void> CustodyItemController::load() {
    const std::weak_ptr<void> alive = aliveToken();
    setState(CustodyItemState{});
    std::optional<CustodyLineHistory> history;
    std::exception_ptr failure;
    try {
        auto task = repository_->fetchLineHistory(inventoryId_);
        history = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!stillHere(alive, this)) co_return;
    CustodyItemState next;
    if (history) {
        next.phase = CustodyItemPhase::ready;
        next.history = std::move(history);
    } else {
        next.phase = CustodyItemPhase::error;
        next.errorCode = custodyCodeOf(failure);
    }
    setState(std::move(next));
}

QCoro::Task<bool> CustodyItemController::fileReport(NewIncidentInput input) {
    if (!state().history || state().phase != CustodyItemPhase::ready) co_return false;
    const std::weak_ptr<void> alive = aliveToken();
    CustodyItemState busy;
    busy.phase = CustodyItemPhase::working;
    busy.history = state().history;
    setState(std::move(busy));
    std::exception_ptr failure;
    try {
        auto task = repository_->fileIncident(inventoryId_, std::move(input));
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!stillHere(alive, this)) co_return false;
    if (failure) {
        CustodyItemState failed;
        failed.phase = CustodyItemPhase::ready;
        failed.history = state().history;
        failed.actionErrorCode = custodyCodeOf(failure);
        setState(std::move(failed));
        co_return false;
    }
    runAfterSuccess();
    if (!stillHere(alive, this)) co_return false;
    auto reload = load();
    co_await std::move(reload);
    co_return true;
}

std::shared_ptr<CustodyInventoryController> buildCustodyInventoryController(di::Ref& ref) {
    auto controller = std::make_shared<CustodyInventoryController>(ref.watch(custodyRepositoryProvider));
    custodyMarkOnDispose(ref, controller);
    controller->load();
    return controller;
}

std::shared_ptr<CustodyHandoffsController> buildCustodyHandoffsController(di::Ref& ref) {
    auto controller = std::make_shared<CustodyHandoffsController>(ref.watch(custodyRepositoryProvider), custodyInvalidateInventory(ref));
    custodyMarkOnDispose(ref, controller);
    controller->load();
    return controller;
}

std::shared_ptr<CustodyItemController> buildCustodyItemController(di::Ref& ref, const QString& inventoryId) {
    auto controller =
        std::make_shared<CustodyItemController>(ref.watch(custodyRepositoryProvider), inventoryId, custodyInvalidateInventory(ref));
    custodyMarkOnDispose(ref, controller);
    controller->load();
    return controller;
}
