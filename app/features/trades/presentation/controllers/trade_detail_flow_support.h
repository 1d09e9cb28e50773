#pragma once

// What the deal page's flows share: the texts every flow speaks and the guard that clears a
// page flag. It needs no more of the page than its name, so the page's own file includes it
// too; the two ways a write on the deal is built are in trade_detail_state_actions.h.

#include <QPointer>

#include <exception>
#include <functional>
#include <optional>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/features/trades/presentation/controllers/trade_center_controller.h"
#include "app/features/trades/presentation/controllers/trade_detail_texts.h"

class TradeDetailScreenState;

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
template <class Page>
class PageFlagGuard {
public:
    PageFlagGuard(QPointer<Page> page, void (Page::*clear)(bool)) : page_(std::move(page)), clear_(clear) {}
    ~PageFlagGuard() {
        if (page_) (page_.data()->*clear_)(false);
    }

private:
    QPointer<Page> page_;
    void (Page::*clear_)(bool);
};
using FlagGuard = PageFlagGuard<TradeDetailScreenState>;

// Reads what a flow needs before it asks anything; a failure is said (the deal's code, else
// the server's refusal, else the fallback) and gives nothing. The caller still checks its page.
template <class T, class Ui>
QCoro::Task<std::optional<T>> readOrSay(std::function<QCoro::Task<T>()> read, QPointer<QObject> page, Ui* ui,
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
