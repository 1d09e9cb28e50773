#pragma once

// The cash point of "dev" and the screenshot scenes: one point that keeps what the owner
// does for the run (opening it, shifts, operations, debts and payments), so every page can
// be walked without a backend. Nothing here is used in "staging" or "prod".

#include <memory>

#include "app/core/samples/sample_words.h"
#include "app/features/cashpoint/data/ccash_repositories.h"

class SampleWorld;

namespace ccash {

class CcashSampleBackend : public CcashRepository,
                           public CcashBookRepository,
                           public CcashDebtsRepository,
                           public CcashPointRepository,
                           public CcashOpsRepository {
public:
    enum class Start { newOwner, live, shiftOpen };
    explicit CcashSampleBackend(Start start = Start::newOwner);
    // The run's sample world: the point's collection wallet is its wallet, a bank transfer leaves it.
    void useWorld(std::shared_ptr<SampleWorld> world) { world_ = std::move(world); }

    QCoro::Task<CcashState> fetchState() override;
    QCoro::Task<std::optional<CcashShift>> fetchCurrentShift() override;
    QCoro::Task<std::vector<CcashShift>> fetchShifts() override;
    QCoro::Task<std::vector<CcashBookEntry>> fetchBook() override;
    QCoro::Task<std::vector<CcashCustomer>> fetchCustomers() override;
    QCoro::Task<void> openShift() override;

    QCoro::Task<CommissionPreview> previewCommission(qint64 amountMinor) override;
    QCoro::Task<void> recordTransaction(CashTxType type, qint64 amountMinor, PayChannel channel, std::optional<QString> customerName,
                                        std::optional<QString> description, QString idempotencyKey) override;
    QCoro::Task<json::Object> fetchBookSummary() override;
    QCoro::Task<QString> exportBookCsv() override;
    QCoro::Task<ShiftSettings> fetchShiftSettings() override;
    QCoro::Task<void> saveShiftSettings(bool autoOpenShifts) override;
    QCoro::Task<std::vector<ShiftTransaction>> fetchShiftTransactions(QString shiftId) override;
    QCoro::Task<ShiftBookSummary> fetchShiftBookSummary(QString shiftId) override;
    QCoro::Task<ShiftCloseResult> closeShiftWithCount(QString shiftId, qint64 countedCashMinor) override;

    QCoro::Task<std::vector<CcashDebt>> fetchDebts() override;
    QCoro::Task<CustomerStatement> fetchCustomerStatement(QString customerId) override;
    QCoro::Task<void> settleDebt(QString debtId, qint64 settledMinor) override;
    QCoro::Task<void> createDebt(QString customerId, std::optional<QString> description, qint64 originalMinor) override;

    QCoro::Task<VerificationLevel> fetchVerificationLevel() override;
    QCoro::Task<std::optional<LastPayment>> fetchLastPayment() override;
    QCoro::Task<std::vector<CcashAlert>> fetchAlerts() override;
    QCoro::Task<qint64> sweepAlerts() override;
    QCoro::Task<MapSettings> fetchMapSettings() override;
    QCoro::Task<void> saveMapSettings(MapSettingsChange change) override;
    QCoro::Task<QrAnalytics> fetchQrAnalytics() override;
    QCoro::Task<QrPoster> fetchPoster() override;
    QCoro::Task<void> setQrPaused(bool paused) override;
    QCoro::Task<void> setQrContact(std::optional<QString> contactPhone) override;
    QCoro::Task<bool> setPointName(QString newName) override;
    QCoro::Task<std::vector<NearbyPoint>> fetchNearby() override;
    QCoro::Task<void> createPointProfile(PointProfileDraft draft) override;
    QCoro::Task<VibanQuote> quoteTransfer(qint64 amountMinor) override;
    QCoro::Task<void> transferToBank(qint64 amountMinor, QString fromVaultId, QString idempotencyKey) override;

    QCoro::Task<std::vector<CcashWallet>> fetchWallets() override;
    QCoro::Task<void> reorderWallets(std::vector<QString> vaultIdsInOrder) override;
    QCoro::Task<void> setVibanOverflow(QString vaultId, bool enabled) override;
    QCoro::Task<void> setFillCap(QString vaultId, std::optional<qint64> fillCapMinor) override;
    QCoro::Task<void> setCollectionState(QString vaultId, bool enabled) override;
    QCoro::Task<RoutingPlan> routingPreview(qint64 amountMinor) override;
    QCoro::Task<std::vector<CcashWorker>> fetchWorkers() override;
    QCoro::Task<std::vector<CcashWorkerAction>> fetchWorkerActions() override;
    QCoro::Task<CcashWorker> addWorker(QString displayName, std::vector<WorkerPerm> permissions, std::optional<QString> phone) override;
    QCoro::Task<void> updateWorker(QString workerId, WorkerUpdate update) override;

private:
    std::shared_ptr<SampleWorld> world_;
    // Books a move in the world when there is one; its refusal fails as the server would.
    void bookInWorld(int move, qint64 amountMinor, const QString& counterpartyAr, const QString& counterpartyEn);
    struct SampleTx {
        QString shiftId;
        CashTxType type;
        qint64 amountMinor;
        PayChannel channel;
        std::optional<QString> customerName;
        std::optional<QString> description;
        QString at;
    };
    struct SampleDebt {
        CcashDebt debt;
        std::vector<CustomerStatementLine> lines;
    };
    static qint64 commissionOf(qint64 amountMinor);
    qint64 expectedCash(const QString& shiftId) const;
    void addTx(SampleTx tx);
    void seedOps();
    void renumberWallets();
    qint64 availableOf(const CcashWallet& w) const;
    // The wallets as the owner sees them now: the world's balance and the room left under each cap.
    std::vector<CcashWallet> liveWallets() const;

    CcashState state_;
    QString pointName_;
    bool qrPaused_ = false;
    std::optional<QString> contact_;
    MapSettings map_;
    bool autoOpen_ = false;
    std::vector<CcashShift> shifts_;  // newest first
    std::vector<SampleTx> txs_;       // newest first
    std::vector<CcashCustomer> customers_;
    std::vector<SampleDebt> debts_;
    std::vector<CcashWallet> wallets_;
    std::vector<CcashWorker> workers_;
    std::vector<CcashWorkerAction> actions_;
    int nextId_ = 100;
    // The sample texts in both forms: every fetch hands them out in the language shown then.
    SampleWords words_;
    std::optional<QString> shownOf(const std::optional<QString>& text) const { return text ? std::optional(words_.shown(*text)) : std::nullopt; }
};

}  // namespace ccash
