/*
 * Loads the contract list and runs the actions on its entries, publishing each change through
 * setState. An action on an entry marks its contract busy, awaits the repository and re-reads the
 * list; if it fails, the mark is removed and the exception goes on to the caller. After a
 * suspension, a coroutine checks its alive token before it touches the controller, which may be
 * gone by then. The templates provider works apart from the controller and is invalidated when the
 * language changes.
 */
#include "app/features/contracts/presentation/controllers/contract_center_controller.h"

#include <QTimer>

#include <algorithm>

#include "app/core/l10n/runtime_localizations.h"

// The contract list is not among the changes, so the loading and error states made this way still
// hold the contracts read before.
ContractCenterState ContractCenterState::copyWith(const Changes& c) const {
    ContractCenterState s = *this;
    if (c.status) s.status = *c.status;
    if (c.errorCode) s.errorCode = *c.errorCode;
    if (c.busyContractIds) s.busyContractIds = *c.busyContractIds;
    return s;
}

int ContractCenterState::activeCount() const {
    return int(std::count_if(contracts.begin(), contracts.end(), [](const Contract& c) { return c.status == ContractStatus::active; }));
}

int ContractCenterState::pendingCount() const {
    return int(std::count_if(contracts.begin(), contracts.end(), [](const Contract& c) { return c.status == ContractStatus::pending; }));
}

QCoro::Task<void> ContractCenterController::load() { return fetch(true); }

void ContractCenterController::follow(const Contract& contract) {
    ContractCenterState next = state();
    for (Contract& c : next.contracts) {
        if (c.id != contract.id) continue;
        // An equal contract ends the search without publishing a new state; an id that is not in
        // the list changes nothing either.
        if (c == contract) return;
        c = contract;
        setState(std::move(next));
        return;
    }
}
QCoro::Task<void> ContractCenterController::refresh() { return fetch(false); }

// Failures end up in the state, not with the caller: a ContractException gives its own code,
// anything else "contract_center_failed". The actions rely on this, as they await a refresh with
// no try around it.
QCoro::Task<void> ContractCenterController::fetch(bool showLoading) {
    std::weak_ptr<void> alive = aliveToken();
    if (showLoading) setState(state().copyWith({.status = ContractCenterStatus::loading}));
    // The local shared_ptr keeps the repository alive across the await even if the controller goes
    // away meanwhile.
    std::shared_ptr<ContractRepository> repository = repository_;
    try {
        auto task = repository->fetchContracts();
        std::vector<Contract> contracts = co_await std::move(task);
        if (alive.expired()) co_return;
        // Built anew because copyWith cannot clear an errorCode left by an earlier failure.
        ContractCenterState next;
        next.status = ContractCenterStatus::loaded;
        next.contracts = std::move(contracts);
        setState(std::move(next));
    } catch (const ContractException& e) {
        if (alive.expired()) co_return;
        setState(state().copyWith({.status = ContractCenterStatus::error, .errorCode = e.code()}));
    } catch (...) {
        if (alive.expired()) co_return;
        setState(state().copyWith({.status = ContractCenterStatus::error, .errorCode = QStringLiteral("contract_center_failed")}));
    }
}

// A failure to create goes to the caller and skips the refresh. Once the contract exists, a failed
// send only leaves sent false, so the caller still gets the creation result. With a non-empty
// share token nothing is sent and sent is false as well, so ask awaitsInvite() before reading
// false as a failure.
QCoro::Task<ContractCreateFlowOutcome> ContractCenterController::createAndSend(ContractCreateDraft draft) {
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<ContractRepository> repository = repository_;
    auto create = repository->createContract(std::move(draft));
    ContractCreateFlowOutcome outcome;
    outcome.result = co_await std::move(create);
    if (!outcome.awaitsInvite()) {
        try {
            auto send = repository->sendContract(outcome.result.contractId);
            co_await std::move(send);
            outcome.sent = true;
        } catch (...) {
            outcome.sent = false;
        }
    }
    if (!alive.expired()) {
        auto r = refresh();
        co_await std::move(r);
    }
    co_return outcome;
}

QCoro::Task<std::optional<QString>> ContractCenterController::requestSignOtp(QString id) {
    std::shared_ptr<ContractRepository> repository = repository_;
    auto task = repository->requestSignOtp(std::move(id));
    co_return co_await std::move(task);
}

void ContractCenterController::markBusy(const QString& id, bool busy) {
    QSet<QString> ids = state().busyContractIds;
    if (busy) ids.insert(id);
    else ids.remove(id);
    setState(state().copyWith({.busyContractIds = std::move(ids)}));
}

// The shared path of the actions without a result. The caller has already made the repository call
// when it passes step in, so the busy mark is set after that call.
QCoro::Task<void> ContractCenterController::runAction(QString id, QCoro::Task<void> step) {
    std::weak_ptr<void> alive = aliveToken();
    markBusy(id, true);
    try {
        co_await std::move(step);
    } catch (...) {
        if (!alive.expired()) markBusy(id, false);
        throw;
    }
    // The step has succeeded by now, so a vanished controller means a normal return, not an error.
    if (alive.expired()) co_return;
    auto r = refresh();
    co_await std::move(r);
    // A refresh that fails keeps the busy set through copyWith, so without this line the contract
    // would stay busy.
    if (!alive.expired()) markBusy(id, false);
}

QCoro::Task<ContractSignOutcome> ContractCenterController::signContract(QString id, QString code) {
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<ContractRepository> repository = repository_;
    markBusy(id, true);
    ContractSignOutcome outcome;
    try {
        auto task = repository->signContract(id, std::move(code));
        outcome = co_await std::move(task);
    } catch (...) {
        if (!alive.expired()) markBusy(id, false);
        throw;
    }
    // The signing is done at this point, so its outcome is returned even when no controller is
    // left to refresh.
    if (alive.expired()) co_return outcome;
    auto r = refresh();
    co_await std::move(r);
    if (!alive.expired()) markBusy(id, false);
    co_return outcome;
}

QCoro::Task<void> ContractCenterController::sendContract(QString id) {
    auto step = repository_->sendContract(id);
    return runAction(id, std::move(step));
}

QCoro::Task<void> ContractCenterController::cancelContract(QString id) {
    auto step = repository_->cancelContract(id);
    return runAction(id, std::move(step));
}

QCoro::Task<void> ContractCenterController::addWitness(QString id, QString phone) {
    auto step = repository_->addWitness(id, std::move(phone));
    return runAction(id, std::move(step));
}

QCoro::Task<void> ContractCenterController::inviteParty(QString id, std::optional<QString> accountNumber, std::optional<QString> phone) {
    // id is not moved, because runAction still needs it as the busy key; the other arguments are
    // not read again.
    auto step = repository_->inviteParty(id, std::move(accountNumber), std::move(phone));
    return runAction(id, std::move(step));
}

const di::StateNotifierProvider<ContractCenterController> contractCenterControllerProvider{
    "contractCenterControllerProvider",
    [](di::Ref& ref) { return std::make_shared<ContractCenterController>(ref.read(contractRepositoryProvider)); }, true};

const di::FutureProvider<std::vector<ContractTemplate>> contractTemplatesProvider{
    "contractTemplatesProvider",
    [](di::Ref& ref) {
        // The templates' names and descriptions come in the language of the moment: a switch
        // reads them again once the new language is in force.
        di::ProviderContainer* c = &ref.container();
        std::weak_ptr<void> alive = ref.buildToken();
        auto* languageWatch = new QObject;
        QObject::connect(&LanguageSignal::instance(), &LanguageSignal::changed, languageWatch, [c, alive] {
            QTimer::singleShot(0, [c, alive] {
                // The timer has no context object, so deleting languageWatch does not cancel a
                // call already queued; the token is checked for that case before the container is
                // used.
                if (!alive.expired()) c->invalidate(contractTemplatesProvider);
            });
        });
        // languageWatch is the context of the connection, so deleting it also disconnects the
        // lambda. Without this, each rebuild would leave one more connection behind.
        ref.onDispose([languageWatch] { delete languageWatch; });
        return contract_templates_detail::fetch(ref.watch(contractRepositoryProvider));
    },
    true};
