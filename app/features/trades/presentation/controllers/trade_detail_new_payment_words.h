#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

#include "app/core/money/money_write.h"
#include "app/features/trades/domain/trade.h"

// The new-payment question of a deal page's money step: the step (funding, release, refund,
// amendment) and the deal by its title and amount, never the deal's id.
QString tradeNewPaymentWordsOf(const std::optional<Trade>& trade, const MoneyIntent& intent, const QDateTime& at);
// The same words for the page's steps, of the deal `shown` gives at the question (none once the
// page has gone).
std::function<QString(const MoneyIntent&, const QDateTime&)> tradeNewPaymentWords(std::function<std::optional<Trade>()> shown);
// The same-payment question of the page's steps: the step's amount, else the deal's.
std::function<QString(const MoneyIntent&, const QDateTime&)> tradeSamePaymentWords(std::function<std::optional<Trade>()> shown);
