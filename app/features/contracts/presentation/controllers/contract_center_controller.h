/*
 * Declares the state behind the contract list, the controller that replaces it, and the providers
 * for that controller and for the contract templates. The coroutines take ids and drafts by value,
 * so the arguments live on in the coroutine across a suspension. Actions on a listed contract show
 * up in the busy ids while they run, and reads show up in the status.
 */
#pragma once

#include <QSet>

#include <memory>

#include "app/core/di/provider_container.h"
#include "app/features/contracts/data/contract_repository_provider.h"

enum class ContractCenterStatus { initial, loading, loaded, error };

struct ContractCenterState {
    ContractCenterStatus status = ContractCenterStatus::initial;
    std::vector<Contract> contracts;
    // Loading keeps an old code, and the next successful read drops it, so it is to be read
    // together with status.
    std::optional<QString> errorCode;
    QSet<QString> busyContractIds;

    // An absent change keeps the member, so errorCode is never cleared here.
    struct Changes {
        std::optional<ContractCenterStatus> status{};
        std::optional<QString> errorCode{};
        std::optional<QSet<QString>> busyContractIds{};
    };
    ContractCenterState copyWith(const Changes& c) const;

    int activeCount() const;
    int pendingCount() const;
};

struct ContractCreateFlowOutcome {
    ContractCreateResult result;
    bool sent = false;
    // An empty token counts as none. When this is true, createAndSend has left the contract
    // unsent, and sent is false without any failure.
    bool awaitsInvite() const { return result.shareToken && !result.shareToken->isEmpty(); }
};

// The contract list, and the one way to run the actions that change a list entry.
class ContractCenterController : public di::StateNotifier<ContractCenterState> {
public:
    explicit ContractCenterController(std::shared_ptr<ContractRepository> repository)
        : StateNotifier(ContractCenterState{}), repository_(std::move(repository)) {}

    QCoro::Task<void> load();
    QCoro::Task<void> refresh();
    QCoro::Task<ContractCreateFlowOutcome> createAndSend(ContractCreateDraft draft);
    QCoro::Task<std::optional<QString>> requestSignOtp(QString id);
    QCoro::Task<ContractSignOutcome> signContract(QString id, QString code);
    QCoro::Task<void> sendContract(QString id);
    QCoro::Task<void> cancelContract(QString id);
    QCoro::Task<void> addWitness(QString id, QString phone);
    QCoro::Task<void> inviteParty(QString id, std::optional<QString> accountNumber, std::optional<QString> phone);
    // A contract read again by its page: the list's card shows it as read, without a refresh.
    void follow(const Contract& contract);

private:
    QCoro::Task<void> fetch(bool showLoading);
    // step has to be the repository call for this same id, since id decides which entry is shown
    // as busy.
    QCoro::Task<void> runAction(QString id, QCoro::Task<void> step);
    void markBusy(const QString& id, bool busy);

    std::shared_ptr<ContractRepository> repository_;
};

extern const di::StateNotifierProvider<ContractCenterController> contractCenterControllerProvider;

namespace contract_templates_detail {
// Taking the shared_ptr by value keeps the repository alive in the coroutine until the templates
// arrive.
inline QCoro::Task<std::vector<ContractTemplate>> fetch(std::shared_ptr<ContractRepository> repository) {
    auto task = repository->fetchTemplates();
    co_return co_await std::move(task);
}
}  // namespace contract_templates_detail

extern const di::FutureProvider<std::vector<ContractTemplate>> contractTemplatesProvider;
