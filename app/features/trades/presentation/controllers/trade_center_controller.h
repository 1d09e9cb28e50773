#pragma once

#include <QHash>
#include <QSet>

#include <memory>

#include "app/core/di/provider_container.h"
#include "app/features/trades/data/trade_repository_provider.h"

enum class TradeCenterStatus { initial, loading, loaded, error, unavailable };

struct TradeCenterState {
    TradeCenterStatus status = TradeCenterStatus::initial;
    std::vector<Trade> trades;
    std::optional<QString> errorCode;
    QSet<QString> busyTradeIds;

    // A null change keeps the field, so errorCode is not cleared here.
    struct Changes {
        std::optional<TradeCenterStatus> status{};
        std::optional<std::vector<Trade>> trades{};
        std::optional<QString> errorCode{};
        std::optional<QSet<QString>> busyTradeIds{};
    };
    TradeCenterState copyWith(const Changes& c) const;

    int completedCount() const;
    int inEscrowCount() const;
    int needsActionCount() const;
};

// The signed-in user's deal list, and the entry for creating deals and running per-deal
// steps that mark the deal busy in the list.
class TradeCenterController : public di::StateNotifier<TradeCenterState> {
public:
    explicit TradeCenterController(std::shared_ptr<TradeRepository> repository)
        : StateNotifier(TradeCenterState{}), repository_(std::move(repository)) {}

    QCoro::Task<void> load();
    QCoro::Task<void> refresh();
    QCoro::Task<void> search(QString text);
    QCoro::Task<TradeCreateResult> createTrade(TradeCreateDraft draft);

    QCoro::Task<Trade> acceptTrade(QString id);
    QCoro::Task<Trade> rejectTrade(QString id);
    QCoro::Task<Trade> amendTrade(QString id, json::Object changes);
    QCoro::Task<Trade> approveAmendment(QString id, QString idempotencyKey = {});
    QCoro::Task<Trade> rejectAmendment(QString id, QString reason);
    QCoro::Task<Trade> fundTrade(QString id, QString idempotencyKey, QString paymentAuthorizationToken,
                                 TradeFundingSource fundingSource = TradeFundingSource::escrow);
    QCoro::Task<Trade> acknowledgeSellerCommitment(QString id);
    QCoro::Task<Trade> markDelivered(QString id, std::optional<QString> deliveryProof = std::nullopt);
    QCoro::Task<Trade> confirmProduct(QString id, QString idempotencyKey = {});
    QCoro::Task<Trade> openDispute(QString id, QString disputeType, QString reason, QString idempotencyKey = {});

    const QString& searchText() const { return search_; }

private:
    QCoro::Task<void> fetch(bool showLoading);
    // Marks the deal busy, awaits the step, puts the returned deal in the list.
    QCoro::Task<Trade> runTradeAction(QString id, QCoro::Task<Trade> step);
    void replaceTrade(const Trade& trade);

    std::shared_ptr<TradeRepository> repository_;
    QString search_;
    // Only the newest fetch applies; deals that steps returned after a fetch started
    // win over that fetch's copy.
    quint64 fetchSeq_ = 0;
    quint64 writeSeq_ = 0;
    QHash<QString, std::pair<quint64, Trade>> stepResults_;
};

extern const di::StateNotifierProvider<TradeCenterController> tradeCenterControllerProvider;
