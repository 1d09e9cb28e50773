#include "app/features/contracts/data/contract_escrow_deals.h"
#include "app/core/samples/sample_money_exit.h"
#include "app/core/samples/sample_world.h"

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

void MockContractEscrowDeals::open(const QString& id, const QString& amountMinor, const QString& nameAr, const QString& nameEn) {
    if (deals_.contains(id)) return;
    names_.insert(id, {nameAr.isEmpty() ? id : nameAr, nameEn.isEmpty() ? (nameAr.isEmpty() ? id : nameAr) : nameEn});
    Trade t;
    t.tradeId = id;
    t.status = TradeStatus::awaitingFunding;
    t.amountMinor = amountMinor;
    deals_.insert(id, t);
}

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

void MockContractEscrowDeals::book(const Trade& deal, int move) {
    if (!world_) return;
    const std::pair<QString, QString> name = names_.value(deal.tradeId, {deal.tradeId, deal.tradeId});
    try {
        world_->book(SampleMove(move), deal.amountMinor.value_or(QString()).toLongLong(), name.first, name.second, deal.tradeId);
    } catch (const SampleWorldRefusal& r) {
        // in the deal API's spelling, which the contract page speaks
        throw TradeException(r.code == u"insufficient_funds" ? QStringLiteral("INSUFFICIENT_FUNDS") : r.code);
    }
}

QCoro::Task<Trade> MockContractEscrowDeals::fundTrade(QString id, QString, QString) {
    // paid once: the same payment again (a retry) moves nothing more
    if (deal(id).status == TradeStatus::awaitingFunding) book(deal(id), int(SampleMove::dealFund));
    co_return moved(id, TradeStatus::fundedAwaitingCommitment);
}

QCoro::Task<Trade> MockContractEscrowDeals::acknowledgeSellerCommitment(QString id) { co_return moved(id, TradeStatus::active); }

QCoro::Task<Trade> MockContractEscrowDeals::markDelivered(QString id) { co_return moved(id, TradeStatus::inDelivery); }

QCoro::Task<Trade> MockContractEscrowDeals::confirmProduct(QString id, QString) {
    auto asked = sampleMoneyExitAuthorized(QStringLiteral("TRADE_RELEASE"), id);
    if (!co_await std::move(asked)) throw TradeException(QString::fromLatin1(kSampleMoneyExitCancelled), MoneyOutcome::refused);
    // the held value goes to the other party; a deal the wallet never paid releases nothing
    if (world_ && world_->heldFor(id)) book(deal(id), int(SampleMove::dealRelease));
    co_return moved(id, TradeStatus::completed);
}
