/*
 * Builds closures that carry out one write on the deal later, when the page chooses to run them.
 * The list builders take two member pointers, one for the controller and one for the repository,
 * and the closure picks between them by whether the list existed when it was built. The direct
 * builders know only the repository. The keyed forms leave the key open as the call's argument, so
 * a caller can run the same closure again with the same key.
 */
#pragma once

// The two ways a write on the deal is built, for the page's flow files.

#include "app/features/trades/presentation/controllers/trade_center_controller.h"
#include "app/features/trades/presentation/controllers/trade_detail_state.h"

// Deal steps. With the deal list alive they go through it, so the list marks them busy.

template <class... Args>
TradeDetailScreenState::TradeAction TradeDetailScreenState::throughList(
    QCoro::Task<Trade> (TradeCenterController::*onList)(QString, Args...),
    QCoro::Task<Trade> (TradeRepository::*onRepository)(QString, Args...), Args... args) {
    // Copies rather than `this`: the closure reads nothing of the page state afterwards, and the
    // shared pointers keep their targets alive as long as it exists.
    std::shared_ptr<TradeCenterController> c = deps_.center;
    std::shared_ptr<TradeRepository> r = deps_.trades;
    const QString id = tradeId_;
    return [c, r, id, onList, onRepository, args...] {
        return c ? (c.get()->*onList)(id, args...) : (r.get()->*onRepository)(id, args...);
    };
}

// Args is deduced from the member pointer and from the values, so a value needs the parameter's
// exact type: a string literal for a QString does not compile.
template <class... Args>
TradeDetailScreenState::TradeAction TradeDetailScreenState::direct(
    QCoro::Task<Trade> (TradeRepository::*write)(QString, Args...), Args... args) {
    std::shared_ptr<TradeRepository> r = deps_.trades;
    const QString id = tradeId_;
    return [r, id, write, args...] { return (r.get()->*write)(id, args...); };
}

template <class... Args>
TradeDetailScreenState::KeyedTradeAction TradeDetailScreenState::keyedThroughList(
    QCoro::Task<Trade> (TradeCenterController::*onList)(QString, QString, Args...),
    QCoro::Task<Trade> (TradeRepository::*onRepository)(QString, QString, Args...), Args... args) {
    std::shared_ptr<TradeCenterController> c = deps_.center;
    std::shared_ptr<TradeRepository> r = deps_.trades;
    const QString id = tradeId_;
    return [c, r, id, onList, onRepository, args...](QString key) {
        return c ? (c.get()->*onList)(id, key, args...) : (r.get()->*onRepository)(id, key, args...);
    };
}

inline TradeDetailScreenState::KeyedTradeAction TradeDetailScreenState::keyedDirect(
    QCoro::Task<Trade> (TradeRepository::*write)(QString, QString)) {
    std::shared_ptr<TradeRepository> r = deps_.trades;
    const QString id = tradeId_;
    return [r, id, write](QString key) { return (r.get()->*write)(id, key); };
}
