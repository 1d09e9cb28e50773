/*
 * Declares the asynchronous contract operations as pure virtual functions, so callers depend on
 * this interface and not on where the answers come from. Arguments are taken by value, which lets
 * a coroutine keep its own copies while it is suspended. Operations with a void task report
 * nothing but completion or an exception.
 */
#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

#include "app/features/contracts/domain/contract.h"
#include "app/features/contracts/domain/contract_exception.h"

// The contract API. Every failure is a ContractException.
class ContractRepository {
public:
    virtual ~ContractRepository() = default;

    virtual QCoro::Task<std::vector<ContractTemplate>> fetchTemplates() = 0;
    virtual QCoro::Task<std::vector<Contract>> fetchContracts() = 0;
    virtual QCoro::Task<ContractDetail> fetchContract(QString id) = 0;
    virtual QCoro::Task<QString> fetchPrintDocument(QString id) = 0;

    // Takes the same draft type as createContract, so one draft can be previewed and then created.
    virtual QCoro::Task<QString> previewContractText(ContractCreateDraft draft) = 0;
    virtual QCoro::Task<ContractCreateResult> createContract(ContractCreateDraft draft) = 0;
    virtual QCoro::Task<void> sendContract(QString id) = 0;
    virtual QCoro::Task<void> cancelContract(QString id) = 0;

    // The signature accepts an account number, a phone, both or neither; an implementation must
    // cope with each combination.
    virtual QCoro::Task<void> inviteParty(QString id, std::optional<QString> accountNumber, std::optional<QString> phone) = 0;
    virtual QCoro::Task<ContractInvite> fetchInvite(QString shareToken) = 0;
    virtual QCoro::Task<QString> joinByShareToken(QString shareToken) = 0;

    // An empty optional is a normal result here, distinct from a failure, which is thrown.
    virtual QCoro::Task<std::optional<QString>> requestSignOtp(QString id) = 0;
    virtual QCoro::Task<ContractSignOutcome> signContract(QString id, QString code) = 0;
    virtual QCoro::Task<void> addWitness(QString id, QString witnessPhone) = 0;
    virtual QCoro::Task<WitnessServiceInfo> fetchWitnessService() = 0;
    virtual QCoro::Task<CertifiedWitnessRequest> requestCertifiedWitness(QString id) = 0;

    virtual QCoro::Task<QString> proposeAmendment(QString id, QString body, QString changeDescription) = 0;
    virtual QCoro::Task<void> updateMilestone(QString id, QString milestoneId, QString status) = 0;
    virtual QCoro::Task<void> requestTermination(QString id, QString reason) = 0;
    virtual QCoro::Task<void> withdrawTermination(QString id) = 0;
    virtual QCoro::Task<void> declineTermination(QString id) = 0;
    // The escrow goes back to the payer: a money write, keyed once per intent by the caller.
    virtual QCoro::Task<void> acceptTermination(QString id, QString idempotencyKey = {}) = 0;
    // As with requestSignOtp, callers must handle success without a value.
    virtual QCoro::Task<std::optional<QString>> ensureEscrow(QString id) = 0;
};
