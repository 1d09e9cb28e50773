#pragma once

// What the deal page's flows share: the texts every flow speaks, the guard that clears a
// page flag and the two ways a write on the deal is built. Included only by the flow files.

#include <QPointer>

#include <exception>
#include <functional>
#include <optional>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/features/trades/presentation/controllers/trade_center_controller.h"
#include "app/features/trades/presentation/controllers/trade_detail_state.h"
#include "app/features/trades/presentation/controllers/trade_detail_texts.h"

namespace trade_detail_flow {

inline QString role(const Trade& t) { return t.myRole.value_or(QString()).trimmed().toLower(); }

inline QString failedText() {
    return tr2(QStringLiteral("تعذر تنفيذ الإجراء"), QStringLiteral("The action could not be completed"));
}
inline QString cancelText() { return tr2(QStringLiteral("تراجع"), QStringLiteral("Cancel")); }

inline std::optional<QString> refusalText(std::exception_ptr e) {
    return ServerRefusals::forError(e, RuntimeLocalizations::localeCode());
}

// Clears a page flag on every way out of a flow, while the page lives.
class FlagGuard {
public:
    FlagGuard(QPointer<TradeDetailScreenState> page, void (TradeDetailScreenState::*clear)(bool))
        : page_(std::move(page)), clear_(clear) {}
    ~FlagGuard() {
        if (page_) (page_.data()->*clear_)(false);
    }

private:
    QPointer<TradeDetailScreenState> page_;
    void (TradeDetailScreenState::*clear_)(bool);
};

// Reads what a flow needs before it asks anything; a failure is said (the deal's code, else
// the server's refusal, else the fallback) and gives nothing. The caller still checks its page.
template <class T>
QCoro::Task<std::optional<T>> readOrSay(std::function<QCoro::Task<T>()> read, QPointer<QObject> page, TradeDetailUi* ui,
                                        QString fallback) {
    std::optional<T> value;
    std::optional<QString> tradeCode;
    std::exception_ptr other;
    try {
        auto task = read();
        value = co_await std::move(task);
    } catch (const TradeException& e) {
        tradeCode = e.code();
    } catch (...) {
        other = std::current_exception();
    }
    if (!page) co_return std::nullopt;
    if (tradeCode) ui->showSnack(trade_detail_texts::tradeErrorMessage(*tradeCode));
    else if (other) ui->showSnack(refusalText(other).value_or(fallback));
    co_return value;
}

}  // namespace trade_detail_flow

// Deal steps. With the deal list alive they go through it, so the list marks them busy.

template <class... Args>
TradeDetailScreenState::TradeAction TradeDetailScreenState::throughList(
    QCoro::Task<Trade> (TradeCenterController::*onList)(QString, Args...),
    QCoro::Task<Trade> (TradeRepository::*onRepository)(QString, Args...), Args... args) {
    std::shared_ptr<TradeCenterController> c = deps_.center;
    std::shared_ptr<TradeRepository> r = deps_.trades;
    const QString id = tradeId_;
    return [c, r, id, onList, onRepository, args...] {
        return c ? (c.get()->*onList)(id, args...) : (r.get()->*onRepository)(id, args...);
    };
}

template <class... Args>
TradeDetailScreenState::TradeAction TradeDetailScreenState::direct(
    QCoro::Task<Trade> (TradeRepository::*write)(QString, Args...), Args... args) {
    std::shared_ptr<TradeRepository> r = deps_.trades;
    const QString id = tradeId_;
    return [r, id, write, args...] { return (r.get()->*write)(id, args...); };
}
