/*
 * Keeps the list of trades, the search text and the set of trades with a step in progress. Fetches
 * replace the whole list, while steps on one trade go through runTradeAction and replace a single
 * row. Two counters settle races between them: fetchSeq_ lets only the newest fetch publish, and
 * writeSeq_ numbers step results so that a fetch begun earlier can't bring back an older row.
 */
#include "app/features/trades/presentation/controllers/trade_center_controller.h"

#include <algorithm>

// A field left out keeps its value, the error code included. A loading state can thus still carry
// the code of an earlier failure.
TradeCenterState TradeCenterState::copyWith(const Changes& c) const {
    TradeCenterState s = *this;
    if (c.status) s.status = *c.status;
    if (c.trades) s.trades = *c.trades;
    if (c.errorCode) s.errorCode = *c.errorCode;
    if (c.busyTradeIds) s.busyTradeIds = *c.busyTradeIds;
    return s;
}

int TradeCenterState::completedCount() const {
    return int(std::count_if(trades.begin(), trades.end(), [](const Trade& t) { return t.status == TradeStatus::completed; }));
}

// Counts four statuses, from funded up to confirmed by the buyer; completed trades are counted
// separately.
int TradeCenterState::inEscrowCount() const {
    return int(std::count_if(trades.begin(), trades.end(), [](const Trade& t) {
        return t.status == TradeStatus::fundedAwaitingCommitment || t.status == TradeStatus::active ||
               t.status == TradeStatus::inDelivery || t.status == TradeStatus::buyerConfirmed;
    }));
}

int TradeCenterState::needsActionCount() const {
    return int(std::count_if(trades.begin(), trades.end(), [](const Trade& t) { return t.needsAction(); }));
}

QCoro::Task<void> TradeCenterController::load() { return fetch(true); }
QCoro::Task<void> TradeCenterController::refresh() { return fetch(false); }

QCoro::Task<void> TradeCenterController::search(QString text) {
    // The text is remembered, so later load and refresh calls apply the same search. Blank text
    // removes the filter.
    search_ = text.trimmed();
    return fetch(true);
}

QCoro::Task<void> TradeCenterController::fetch(bool showLoading) {
    std::weak_ptr<void> alive = aliveToken();
    // If fetch 1 answers after fetch 2 has begun, 1 no longer equals fetchSeq_ and its result or
    // error is dropped.
    const quint64 seq = ++fetchSeq_;
    // Must be read before the request goes out. With writeSeq_ at 3 here, a step finishing during
    // the fetch gets 4 and its trade replaces the fetched row; a result numbered 3 gives way to
    // the list.
    const quint64 writesBefore = writeSeq_;
    if (showLoading) setState(state().copyWith({.status = TradeCenterStatus::loading}));
    std::optional<QString> query;
    if (!search_.isEmpty()) query = search_;
    std::shared_ptr<TradeRepository> repository = repository_;
    try {
        auto task = repository->fetchTrades(query);
        TradeListResult result = co_await std::move(task);
        if (alive.expired() || seq != fetchSeq_) co_return;
        // Only rows present in the answer are replaced; a step result for a trade outside the list
        // isn't added.
        for (Trade& t : result.trades) {
            auto it = stepResults_.constFind(t.tradeId);
            if (it != stepResults_.constEnd() && it->first > writesBefore) t = it->second;
        }
        stepResults_.clear();
        // Starts from a new state instead of copyWith, which couldn't drop the code of an earlier
        // failure.
        TradeCenterState next;
        next.status = TradeCenterStatus::loaded;
        next.trades = std::move(result.trades);
        setState(std::move(next));
    } catch (const TradeException& e) {
        if (alive.expired() || seq != fetchSeq_) co_return;
        // The trades aren't passed, so the list already shown survives a failed fetch.
        setState(state().copyWith({.status = e.isUnavailable() ? TradeCenterStatus::unavailable : TradeCenterStatus::error,
                                   .errorCode = e.code()}));
    } catch (...) {
        if (alive.expired() || seq != fetchSeq_) co_return;
        setState(state().copyWith({.status = TradeCenterStatus::error, .errorCode = QStringLiteral("trade_center_failed")}));
    }
}

QCoro::Task<TradeCreateResult> TradeCenterController::createTrade(TradeCreateDraft draft) {
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<TradeRepository> repository = repository_;
    auto task = repository->createTrade(std::move(draft));
    TradeCreateResult result = co_await std::move(task);
    // The refresh is awaited, so the list has been fetched again before the caller gets the
    // result. fetch handles its own exceptions, so a failed refresh doesn't make a created trade
    // look failed. An error from creation itself reaches the caller.
    if (!alive.expired()) {
        auto r = refresh();
        co_await std::move(r);
    }
    co_return result;
}

void TradeCenterController::replaceTrade(const Trade& trade) {
    std::vector<Trade> trades = state().trades;
    for (Trade& t : trades)
        if (t.tradeId == trade.tradeId) t = trade;
    QSet<QString> busy = state().busyTradeIds;
    busy.remove(trade.tradeId);
    // Recorded even when the trade isn't in the current list, since a fetch under way may return
    // it.
    stepResults_.insert(trade.tradeId, {++writeSeq_, trade});
    setState(state().copyWith({.trades = std::move(trades), .busyTradeIds = std::move(busy)}));
}

// The id is taken by value because it is needed again after the coroutine resumes. The trade is
// marked busy before the wait, and both outcomes remove the mark if the controller still lives.
QCoro::Task<Trade> TradeCenterController::runTradeAction(QString id, QCoro::Task<Trade> step) {
    std::weak_ptr<void> alive = aliveToken();
    {
        QSet<QString> busy = state().busyTradeIds;
        busy.insert(id);
        setState(state().copyWith({.busyTradeIds = std::move(busy)}));
    }
    try {
        Trade trade = co_await std::move(step);
        if (!alive.expired()) replaceTrade(trade);
        co_return trade;
    } catch (...) {
        if (!alive.expired()) {
            // Read again instead of reusing the earlier set, as other steps may have begun or
            // ended during the wait.
            QSet<QString> busy = state().busyTradeIds;
            busy.remove(id);
            setState(state().copyWith({.busyTradeIds = std::move(busy)}));
        }
        // Passes the failure on to the caller; the list state gets no error code from a failed
        // step.
        throw;
    }
}

// This and the methods below create the repository's task first, then hand it to runTradeAction.
// The id is copied, not moved, because the second call still needs it; arguments used once can be
// moved.
QCoro::Task<Trade> TradeCenterController::acceptTrade(QString id) {
    auto step = repository_->acceptTrade(id);
    return runTradeAction(id, std::move(step));
}
QCoro::Task<Trade> TradeCenterController::rejectTrade(QString id) {
    auto step = repository_->rejectTrade(id);
    return runTradeAction(id, std::move(step));
}
QCoro::Task<Trade> TradeCenterController::amendTrade(QString id, json::Object changes) {
    auto step = repository_->amendTrade(id, std::move(changes));
    return runTradeAction(id, std::move(step));
}
QCoro::Task<Trade> TradeCenterController::approveAmendment(QString id, QString idempotencyKey) {
    auto step = repository_->approveAmendment(id, std::move(idempotencyKey));
    return runTradeAction(id, std::move(step));
}
QCoro::Task<Trade> TradeCenterController::rejectAmendment(QString id, QString reason) {
    auto step = repository_->rejectAmendment(id, std::move(reason));
    return runTradeAction(id, std::move(step));
}
QCoro::Task<Trade> TradeCenterController::fundTrade(QString id, QString key, QString token, TradeFundingSource source) {
    auto step = repository_->fundTrade(id, std::move(key), std::move(token), source);
    return runTradeAction(id, std::move(step));
}
QCoro::Task<Trade> TradeCenterController::acknowledgeSellerCommitment(QString id) {
    auto step = repository_->acknowledgeSellerCommitment(id);
    return runTradeAction(id, std::move(step));
}
QCoro::Task<Trade> TradeCenterController::markDelivered(QString id, std::optional<QString> proof) {
    auto step = repository_->markDelivered(id, std::move(proof));
    return runTradeAction(id, std::move(step));
}
QCoro::Task<Trade> TradeCenterController::confirmProduct(QString id, QString idempotencyKey) {
    auto step = repository_->confirmProduct(id, std::move(idempotencyKey));
    return runTradeAction(id, std::move(step));
}
QCoro::Task<Trade> TradeCenterController::openDispute(QString id, QString type, QString reason, QString idempotencyKey) {
    auto step = repository_->openDispute(id, std::move(type), std::move(reason), std::move(idempotencyKey));
    return runTradeAction(id, std::move(step));
}

const di::StateNotifierProvider<TradeCenterController> tradeCenterControllerProvider{
    "tradeCenterControllerProvider",
    [](di::Ref& ref) { return std::make_shared<TradeCenterController>(ref.read(tradeRepositoryProvider)); }, true};
