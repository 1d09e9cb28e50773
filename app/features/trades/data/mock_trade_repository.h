#pragma once

#include <QHash>

#include <functional>
#include <vector>

#include "app/features/trades/data/trade_repository.h"

class SampleWorld;

// The sample dispute an arbitrator ruled, on the deal "trade-demo-ruled".
inline constexpr const char* kMockRuledDisputeId = "dispute-ruled-1";

// The deal API in memory, for the "dev" environment and tests: two seed deals (the run adds a
// third, paid and under way, whose buyer can ask an expert, and with the sample world a fourth:
// the completed sale whose price the deal wallet holds), changes kept for the instance's
// lifetime, answers without delay.
class MockTradeRepository : public TradeRepository {
public:
    using Now = std::function<QDateTime()>;
    // `webHost`: the public web host of the share links.
    explicit MockTradeRepository(QString webHost = QStringLiteral("corvelpay.com"), Now now = nullptr, bool paidSample = false);

    QCoro::Task<Trade> fetchTrade(QString id) override;
    QCoro::Task<TradeListResult> fetchTrades(std::optional<QString> search) override;
    QCoro::Task<TradeCreateResult> createTrade(TradeCreateDraft draft) override;
    QCoro::Task<Trade> acceptTrade(QString id) override;
    QCoro::Task<Trade> rejectTrade(QString id) override;
    QCoro::Task<Trade> amendTrade(QString id, json::Object changes) override;
    QCoro::Task<Trade> approveAmendment(QString id, QString idempotencyKey = {}) override;
    QCoro::Task<Trade> rejectAmendment(QString id, QString reason) override;
    QCoro::Task<Trade> fundTrade(QString id, QString idempotencyKey, QString paymentAuthorizationToken,
                                 TradeFundingSource fundingSource) override;
    QCoro::Task<Trade> acknowledgeSellerCommitment(QString id) override;
    QCoro::Task<Trade> markDelivered(QString id, std::optional<QString> deliveryProof) override;
    QCoro::Task<Trade> confirmProduct(QString id, QString idempotencyKey = {}) override;
    QCoro::Task<Trade> openDispute(QString id, QString disputeType, QString reason, QString idempotencyKey = {}) override;
    QCoro::Task<DisputeFile> fetchDisputeFile(QString disputeId) override;
    QCoro::Task<void> sendDisputeMessage(QString disputeId, QString message, QString senderRole) override;
    QCoro::Task<void> requestDisputeAppeal(QString disputeId, QString reason) override;
    QCoro::Task<BuyerCancelPreview> buyerCancelPreview(QString id) override;
    QCoro::Task<Trade> buyerCancel(QString id) override;
    QCoro::Task<Trade> cancelUnpaid(QString id) override;
    QCoro::Task<QString> fetchShareLink(QString id) override;
    QCoro::Task<BuyerReturnPreview> buyerReturnPreview(QString id) override;
    QCoro::Task<void> buyerReturn(QString id) override;
    QCoro::Task<Trade> returnReceived(QString id, QString idempotencyKey = {}) override;
    QCoro::Task<Trade> returnRefuse(QString id, QString reason) override;
    QCoro::Task<Trade> inspectionReturnReceived(QString id, QString idempotencyKey = {}) override;
    QCoro::Task<Trade> remindCounterparty(QString id) override;
    QCoro::Task<Trade> extendExpiry(QString id, int hours) override;
    QCoro::Task<QString> renewTrade(QString id) override;
    QCoro::Task<QString> reorderTrade(QString id) override;
    QCoro::Task<std::vector<TradePartnerDto>> fetchPartners(bool lapsed) override;

    const std::vector<Trade>& trades() const { return trades_; }
    // A deal a shopper starts in a sample showroom other than the dev store: that store sells,
    // the signed-in person buys, and it waits for the store's acceptance as the store's deals
    // do. `descriptionAr`/`En` follow the language shown. Gives the deal's id.
    QString addShowroomDeal(const QString& sellerAr, const QString& descriptionAr, const QString& descriptionEn,
                            qint64 amountMinor);
    // A deal a sample contract opens behind itself (its escrow, or a certified witness's fee):
    // party A pays and party B performs, the signed-in person being party A unless `personPays`
    // is false. It joins the deal list; its title and the other side's name follow the language shown, and
    // the activity names its money by the title, as the contract page does. Opening an id
    // already known changes nothing.
    struct ContractDeal {
        QString id;
        QString amountMinor;
        QString titleAr, titleEn;
        QString otherAr, otherEn;  // the other side's name
        bool service = false;
        bool personPays = true;
    };
    void addContractDeal(const ContractDeal& deal);
    // The run's sample world: paying a deal from the wallet holds the money there, and the
    // buyer's confirmation releases it to the seller.
    // Its deals' stages are kept in the world too, so the chat's list shows the same stage.
    void useWorld(std::shared_ptr<SampleWorld> world);

    // The person's record as their deal list tells it, of their own sales only: every "dev" page
    // that counts their deals (the store's home, its book, the trust card) counts these.
    struct Record {
        qint64 total = 0, completed = 0, disputed = 0, cancelled = 0, funded = 0;
        qint64 completedValueMinor = 0;
    };
    static Record recordOf(const std::vector<Trade>& deals);
    // The same of the whole list as `trades` answers it now.
    static QCoro::Task<Record> recordOfList(std::shared_ptr<TradeRepository> trades);

    // The contract page read its contract again: on a contract's escrow the person paid, the
    // other party (the samples' other side) commits, then delivers, one step at each reading
    // after the one that showed the payment held.
    void contractPageRead(const QString& tradeId);
    // The pictures given to a dispute in this run, oldest first; the file of a dispute the
    // person opened shows them on their side.
    void keepDisputeEvidence(const QString& disputeId, const QString& url) { disputeEvidence_[disputeId].push_back(url); }
    std::vector<QString> disputeEvidence(const QString& disputeId) const { return disputeEvidence_.value(disputeId); }

private:
    const Trade& find(const QString& id) const;  // throws "trade_not_found"
    Trade named(Trade t) const;
    Trade change(const QString& id, const Trade::Changes& changes);
    QString shareLink(const QString& tail) const;
    // The public number of a deal made in this run: "KX-", the day it was made, its kind and count.
    QString madeNumber(char kind, int n) const;

    // Asks the user as the shared client asks before a money exit; a cancelled prompt is
    // refused as the server refuses it, and nothing changes.
    QCoro::Task<> askForMoneyExit(QString action, QString id);
    // Books a move of the deal's amount in the world; a refusal fails as the deal API would.
    void book(const Trade& trade, int move, bool fromDealWallet = false);
    void refundHeld(const Trade& trade);

    QString webHost_;
    Now now_;
    std::shared_ptr<SampleWorld> world_;
    std::vector<Trade> trades_;
    // The deals the merchant store samples start, opened by id (not in the list until started).
    std::vector<Trade> storeDeals_;
    // The words of the deals opened in this run (a showroom's, a contract's), by deal id.
    struct DealWords {
        std::pair<QString, QString> description;  // {Arabic, English}
        std::optional<std::pair<QString, QString>> seller;
        bool namesMoney = false;  // the activity names the deal's money by its description
    };
    QHash<QString, DealWords> dealWords_;
    QHash<QString, int> readsSincePaid_;  // see contractPageRead
    int counter_ = 1;
    std::vector<DisputeMessageItem> disputeMessages_;
    // What the user wrote and when, per dispute opened in this run.
    struct OpenedDispute {
        QString reason;
        QDateTime openedAt;
    };
    QHash<QString, OpenedDispute> openedDisputes_;
    QHash<QString, std::vector<QString>> disputeEvidence_;
    DisputeFileStatus disputeStatus_ = DisputeFileStatus::open;
    bool returnDeclared_ = false;
};
