#pragma once

#include <QStringView>

#include <optional>

#include "app/core/money/money_amount.h"

// A typed amount that may be a small sum (2000+350, 12.50×3, 100÷4): multiplication and
// division first, each product and quotient rounded to whole minor units. None for
// anything that is not a well-formed sum with a value above zero.
std::optional<MinorUnits> evalLedgerAmount(QStringView text);
// The trimmed text holds one of + - * / × x ÷ − – (a capital X is not counted).
bool ledgerAmountIsSum(QStringView text);
// n / d rounded to the nearest integer, halves away from zero; d must not be zero.
MinorUnits ledgerRoundDiv(const MinorUnits& n, const MinorUnits& d);
