#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

#include "app/core/money/money_write.h"
#include "app/features/trades/domain/trade.h"

class TradeDetailScreenState;

// The new-payment question of a deal page's money step: the step (funding, release, refund,
// amendment) and the deal by its title and amount, never the deal's id.
QString tradeNewPaymentWordsOf(const std::optional<Trade>& trade, const MoneyIntent& intent, const QDateTime& at);
// The same words for the page's steps, read from the deal the page shows at the question.
std::function<QString(const MoneyIntent&, const QDateTime&)> tradeNewPaymentWords(QPointer<TradeDetailScreenState> page);
