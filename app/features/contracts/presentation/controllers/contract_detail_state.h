#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/money/money_write.h"
#include "app/features/contracts/data/contract_repository.h"
#include "app/features/contracts/presentation/controllers/contract_page_rules.h"
#include "app/features/trades/data/trade_inspection_repository.h"
#include "app/features/contracts/data/contract_escrow_deals.h"
#include "app/features/wallet/data/wallet_auth_repository.h"

class ContractCenterController;

struct ContractPageDialog {
    QString title;
    QString message;
    QString cancelLabel;
    QString confirmLabel;
    bool danger = false;
};

struct ContractAmendmentInput {
    QString body;
    QString changeDescription;
};

// What the page's flows need of the screen; tests answer with fakes.
class ContractDetailUi {
public:
    virtual ~ContractDetailUi() = default;
    virtual void showSnack(const QString& text) = 0;
    virtual QCoro::Task<bool> confirm(ContractPageDialog dialog) = 0;
    virtual QCoro::Task<std::optional<QString>> askWitnessPhone() = 0;
    // The sheet checks the change description itself and stays open while it is too short.
    virtual QCoro::Task<std::optional<ContractAmendmentInput>> askAmendment(QString body) = 0;
    virtual QCoro::Task<std::optional<QString>> askTerminationReason() = 0;
    virtual QCoro::Task<std::optional<QString>> enterWalletPin(bool create) = 0;
    virtual QCoro::Task<std::optional<ContractSignOutcome>> signSheet(QString contractId, QString contractNumber) = 0;
    virtual QCoro::Task<bool> inviteSheet(QString contractId, QString title, QString roleLabel, std::optional<QString> shareToken) = 0;
    virtual QCoro::Task<void> verifyIdentity(QString message) = 0;
    virtual QCoro::Task<void> share(QString text) = 0;
    virtual QCoro::Task<void> presentPrintCopy(QString contractNumber, QString html) = 0;
    virtual void openContract(const QString& contractId) = 0;
    virtual void openTrade(const Trade& trade) = 0;
    virtual void changed() = 0;
};

struct ContractDetailDeps {
    std::shared_ptr<ContractRepository> contracts;
    std::shared_ptr<ContractCenterController> center;
    std::shared_ptr<ContractEscrowDeals> trades;
    std::shared_ptr<TradeInspectionRepository> inspections;
    std::shared_ptr<WalletAuthRepository> walletAuth;
    contract_page::User user;
    // The session's money intents: a contract page opened again finds its kept keys.
    std::shared_ptr<MoneyIntents> intents;
};

// The contract page's state and flows, without widgets.
class ContractDetailState : public QObject {
    Q_OBJECT
public:
    ContractDetailState(QString contractId, std::optional<Contract> initial, ContractDetailDeps deps, ContractDetailUi* ui,
                        QObject* parent = nullptr);

    const QString& contractId() const { return contractId_; }
    const std::optional<ContractDetail>& detail() const { return detail_; }
    const std::optional<Contract>& contract() const { return contract_; }
    bool loading() const { return loading_; }
    const std::optional<QString>& errorCode() const { return errorCode_; }
    bool busy() const { return busy_; }
    bool escrowBusy() const { return escrowBusy_; }
    bool escrowLoadFailed() const { return escrowLoadFailed_; }
    bool certifiedRequesting() const { return certifiedRequesting_; }
    const std::optional<Trade>& escrowDeal() const { return escrowDeal_; }
    const std::optional<WitnessServiceInfo>& witnessService() const { return witnessService_; }
    const contract_page::User& user() const { return deps_.user; }
    ContractRoleLabels roleLabels() const;
    contract_page::Flags flags() const;
    contract_page::PageInputs inputs() const;
    bool isPayer() const;

    QCoro::Task<void> load();
    QCoro::Task<void> loadEscrow();
    // The escrow section's "Try again".
    QCoro::Task<void> retryEscrow();
    QCoro::Task<void> send();
    QCoro::Task<void> sign();
    QCoro::Task<void> signAndSend();
    QCoro::Task<void> inviteParty();
    QCoro::Task<void> cancel();
    QCoro::Task<void> share();
    QCoro::Task<void> openPrintCopy();
    QCoro::Task<void> moveMilestone(QString milestoneId, QString newStatus);
    QCoro::Task<void> addWitness();
    QCoro::Task<void> requestCertifiedWitness();
    QCoro::Task<void> proposeAmendment();
    QCoro::Task<void> requestTermination();
    QCoro::Task<void> withdrawTermination();
    QCoro::Task<void> declineTermination();
    QCoro::Task<void> acceptTermination();
    QCoro::Task<void> fundEscrow();
    QCoro::Task<void> commitEscrow();
    QCoro::Task<void> deliverEscrow();
    QCoro::Task<void> confirmEscrow();
    void openEscrowTrade();
    // Tells the screen to rebuild.
    void changedSignal();
    // The wallet-PIN payment of a deal; nothing when the user stopped or a step failed.
    QCoro::Task<std::optional<Trade>> fundTradeWithPin(MinorUnits amount, QString tradeId);

    enum class Op { send, cancel, milestone, witness, amendment, requestTermination, withdrawTermination, declineTermination, acceptTermination };

private:
    // One contract action under the busy flag: its message, then the reload; no reload after
    // a failure. The action's own success message is `success` (empty for none).
    QCoro::Task<bool> runBusy(Op op, QString arg1, QString arg2, QString success);
    QCoro::Task<void> runOp(Op op, QString arg1, QString arg2);
    enum class EscrowOp { commit, deliver, confirm };
    QCoro::Task<void> runEscrowAction(EscrowOp op, QString success);
    QCoro::Task<Trade> escrowStep(EscrowOp op, QString tradeId, bool startInspection);
    static QCoro::Task<Trade> releaseEscrow(std::shared_ptr<ContractEscrowDeals> trades,
                                            std::shared_ptr<TradeInspectionRepository> inspections, QString tradeId,
                                            bool startInspection, QString key);
    // Speaks a money write's outcome: done and unknown reload the page, a refusal is the server's text.
    QCoro::Task<bool> speakMoneyOutcome(MoneyOutcome outcome, std::exception_ptr error, QString success);
    void setBusy(bool busy);
    static QString releaseKeyFor(const MoneyIntent& intent);

    QString contractId_;
    ContractDetailDeps deps_;
    ContractDetailUi* ui_;
    std::optional<ContractDetail> detail_;
    std::optional<Contract> contract_;
    bool loading_ = true;
    std::optional<QString> errorCode_;
    bool busy_ = false;
    std::optional<Trade> escrowDeal_;
    bool escrowBusy_ = false;
    bool escrowLoadFailed_ = false;
    std::optional<WitnessServiceInfo> witnessService_;
    bool certifiedRequesting_ = false;
    // Money writes, each keeping its key until a definite answer.
    MoneyWrite escrowHold_;
    MoneyWrite escrowRelease_{&ContractDetailState::releaseKeyFor};
    MoneyWrite termination_;
    std::optional<QString> lastAmendmentId_;
};

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString contractNewPaymentWords(const MoneyIntent& intent, const QDateTime& at);
