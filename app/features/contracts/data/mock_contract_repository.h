#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/core/samples/sample_words.h"
#include "app/features/contracts/data/contract_repository.h"
#include "app/features/trades/data/mock_trade_repository.h"

// Sample templates and contracts in memory, for the development environment only.
class MockContractRepository : public ContractRepository {
public:
    static constexpr const char* kSignCode = "907315";
    static constexpr const char* kShareTokenPrefix = "mock-share-";

    MockContractRepository();

    // The signed-in user (id, phone) stands where the samples name their own user.
    using SignedInUser = std::function<std::pair<QString, QString>()>;
    void useSignedInUser(SignedInUser me) { me_ = std::move(me); }
    // The signed-in user's one name, where a sample names its own user as a party.
    using MyName = std::function<QString()>;
    void useMyName(MyName name) { myName_ = std::move(name); }
    // Whether the signed-in user's identity is checked, for their own party row.
    void useMyVerified(std::function<bool()> verified) { myVerified_ = std::move(verified); }
    // The development run's second sample: an active contract the user pays into escrow.
    void addActiveSample();
    // Opens the escrow and fee deals the samples open behind a contract, in the deals' samples
    // (the dev run's deal API), so the contract page and the deal page read one deal.
    using DealOpener = std::function<void(const MockTradeRepository::ContractDeal&)>;
    void useDealOpener(DealOpener open) { openDeal_ = std::move(open); }
    // The stage of an opened deal as the deal API spells it ("Completed", ...): a contract
    // whose escrow was released is complete.
    using DealStage = std::function<std::optional<QString>(const QString& tradeId)>;
    void useDealStage(DealStage stage) { dealStage_ = std::move(stage); }
    // Told each time the contract page reads a contract with an escrow deal, so the samples'
    // other side can take its next step on that deal.
    void useOtherSide(std::function<void(const QString& tradeId)> read) { otherSide_ = std::move(read); }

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
    struct Record {
        Contract contract;
        QString body;
        std::vector<ContractSignature> signatures;
        QString shareToken{};
        std::optional<QString> location{};
        std::optional<QString> deliveryType{};
        std::vector<ContractMilestone> milestones{};
        bool otherSignsAfterMe = false;
        std::vector<ContractAuditEvent> log{};  // oldest first: one row for each thing done
    };
    // Throws CONTRACT_NOT_FOUND.
    Record& record(const QString& id);
    // The contract an invitation link names; throws CONTRACT_NOT_FOUND.
    Record& recordOfToken(const QString& token);
    QString textOf(const ContractCreateDraft& draft) const;
    // Records a signature in `role`; true when it completed the contract, which is then active.
    static bool addSignature(Record& r, ContractPartyRole role);
    static QString stripPrefix(QString token);
    static QString shareTokenOf(const QString& contractId);
    Contract shown(Contract c) const;
    // Follows the escrow deal: released, the active contract is complete.
    void settle(Record& r) const;
    QString shownId(const QString& id) const;
    QString shownPhone(const QString& phone) const;

    // The samples' own texts (templates, titles, names, bodies, milestones) in both languages: a
    // read gives them in the language shown, whichever language the run began in.
    SampleWords words_;
    std::vector<ContractTemplate> templates_;
    std::vector<Record> records_;  // newest first
    int counter_ = 1;
    SignedInUser me_;
    MyName myName_;
    DealOpener openDeal_;
    DealStage dealStage_;
    std::function<bool()> myVerified_;
    std::function<void(const QString&)> otherSide_;
};
