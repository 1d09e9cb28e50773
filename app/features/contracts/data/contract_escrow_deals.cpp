/*
 * Two ways to drive a contract's escrow deal. TradeApiEscrowDeals holds no state and hands each
 * operation to the trade repository, whose result or exception reaches the caller unchanged.
 * MockContractEscrowDeals keeps its deals in memory: open() must come first for an id, and the
 * later calls overwrite that deal's status and return a copy.
 */
#include "app/features/contracts/data/contract_escrow_deals.h"
#include "app/core/samples/sample_money_exit.h"

QCoro::Task<Trade> TradeApiEscrowDeals::fetchTrade(QString id) {
    auto t = trades_->fetchTrade(id);
    co_return co_await std::move(t);
}

QCoro::Task<Trade> TradeApiEscrowDeals::fundTrade(QString id, QString key, QString token) {
    auto t = trades_->fundTrade(id, key, token);
    co_return co_await std::move(t);
}

QCoro::Task<Trade> TradeApiEscrowDeals::acknowledgeSellerCommitment(QString id) {
    auto t = trades_->acknowledgeSellerCommitment(id);
    co_return co_await std::move(t);
}

QCoro::Task<Trade> TradeApiEscrowDeals::markDelivered(QString id) {
    auto t = trades_->markDelivered(id);
    co_return co_await std::move(t);
}

QCoro::Task<Trade> TradeApiEscrowDeals::confirmProduct(QString id, QString idempotencyKey) {
    auto t = trades_->confirmProduct(id, idempotencyKey);
    co_return co_await std::move(t);
}

void MockContractEscrowDeals::open(const QString& id, const QString& amountMinor) {
    // Opening an id again keeps the deal as it stands; without this check a second open would put
    // a funded deal back to awaiting funding.
    if (deals_.contains(id)) return;
    Trade t;
    t.tradeId = id;
    t.status = TradeStatus::awaitingFunding;
    t.amountMinor = amountMinor;
    deals_.insert(id, t);
}

// The reference points into deals_, so use it before anything is inserted there.
Trade& MockContractEscrowDeals::deal(const QString& id) {
    auto it = deals_.find(id);
    if (it == deals_.end()) throw TradeException(QStringLiteral("trade_not_found"));
    return *it;
}

Trade MockContractEscrowDeals::moved(const QString& id, TradeStatus to) {
    Trade& t = deal(id);
    t.status = to;
    return t;
}

QCoro::Task<Trade> MockContractEscrowDeals::fetchTrade(QString id) { co_return Trade(deal(id)); }

QCoro::Task<Trade> MockContractEscrowDeals::fundTrade(QString id, QString, QString) { co_return moved(id, TradeStatus::fundedAwaitingCommitment); }

QCoro::Task<Trade> MockContractEscrowDeals::acknowledgeSellerCommitment(QString id) { co_return moved(id, TradeStatus::active); }

QCoro::Task<Trade> MockContractEscrowDeals::markDelivered(QString id) { co_return moved(id, TradeStatus::inDelivery); }

QCoro::Task<Trade> MockContractEscrowDeals::confirmProduct(QString id, QString) {
    // The authorization is awaited before the status changes, so a refusal leaves the deal as it
    // was.
    auto asked = sampleMoneyExitAuthorized(QStringLiteral("TRADE_RELEASE"), id);
    if (!co_await std::move(asked)) throw TradeException(QString::fromLatin1(kSampleMoneyExitCancelled), MoneyOutcome::refused);
    co_return moved(id, TradeStatus::completed);
}
