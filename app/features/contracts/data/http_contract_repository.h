#pragma once

#include <memory>

#include "app/core/network/http_client.h"
#include "app/features/contracts/data/contract_repository.h"

// The contract API over the shared client (token, refresh, money-exit prompt, refusal texts).
class HttpContractRepository : public ContractRepository {
public:
    // A development sign code in a reply is passed on only when `acceptDevCodes` (the "dev"
    // environment); elsewhere the user must read the code from the message.
    explicit HttpContractRepository(std::shared_ptr<HttpClient> client, bool acceptDevCodes = false)
        : client_(std::move(client)), acceptDevCodes_(acceptDevCodes) {}

    // The failure's code: the body's top-level "code" over "error.code", by status.
    static QString mapError(const HttpFailure& failure);
    // An id as one path segment; "/", "?", "#", "." and ".." (and the empty id) are refused.
    static QString idSegment(const QString& id);

    QCoro::Task<std::vector<ContractTemplate>> fetchTemplates() override;
    QCoro::Task<std::vector<Contract>> fetchContracts() override;
    QCoro::Task<ContractDetail> fetchContract(QString id) override;
    QCoro::Task<QString> fetchPrintDocument(QString id) override;
    QCoro::Task<QString> previewContractText(ContractCreateDraft draft) override;
    QCoro::Task<ContractCreateResult> createContract(ContractCreateDraft draft) override;
    QCoro::Task<void> sendContract(QString id) override;
    QCoro::Task<void> cancelContract(QString id) override;
    QCoro::Task<void> inviteParty(QString id, std::optional<QString> accountNumber, std::optional<QString> phone) override;
    QCoro::Task<ContractInvite> fetchInvite(QString shareToken) override;
    QCoro::Task<QString> joinByShareToken(QString shareToken) override;
    QCoro::Task<std::optional<QString>> requestSignOtp(QString id) override;
    QCoro::Task<ContractSignOutcome> signContract(QString id, QString code) override;
    QCoro::Task<void> addWitness(QString id, QString witnessPhone) override;
    QCoro::Task<WitnessServiceInfo> fetchWitnessService() override;
    QCoro::Task<CertifiedWitnessRequest> requestCertifiedWitness(QString id) override;
    QCoro::Task<QString> proposeAmendment(QString id, QString body, QString changeDescription) override;
    QCoro::Task<void> updateMilestone(QString id, QString milestoneId, QString status) override;
    QCoro::Task<void> requestTermination(QString id, QString reason) override;
    QCoro::Task<void> withdrawTermination(QString id) override;
    QCoro::Task<void> declineTermination(QString id) override;
    QCoro::Task<void> acceptTermination(QString id, QString idempotencyKey = {}) override;
    QCoro::Task<std::optional<QString>> ensureEscrow(QString id) override;

private:
    QCoro::Task<HttpResponse> call(HttpRequest request);
    // POST to /api/v1/contracts/<id><tail>, the reply unread.
    QCoro::Task<HttpResponse> postOn(QString id, QString tail, std::optional<json::Value> body);

    std::shared_ptr<HttpClient> client_;
    bool acceptDevCodes_ = false;
};
