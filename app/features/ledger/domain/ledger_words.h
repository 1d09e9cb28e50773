#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

#include "app/core/money/money_amount.h"

// Debt phrases written in chat messages, in Egyptian Arabic and with digits: a side word
// (who owes whom, from the sender's view) next to an amount, an optional currency word and
// an optional page name after "حساب". Pure functions; they never throw.

enum class LedgerWordSide {
    senderIsOwed,  // عليك 500 from me: the other person owes me
    senderOwes,    // ليك 500 from me: I owe the other person
};

struct LedgerWord {
    int start = 0;  // UTF-16 offset of the phrase's first character
    int end = 0;    // UTF-16 offset just after the phrase (a page name is outside)
    LedgerWordSide side = LedgerWordSide::senderIsOwed;
    MinorUnits amountMinor;  // > 0
    std::optional<QString> currency;
    std::optional<QString> pageName;
};

struct LedgerAmountGuess {
    MinorUnits amountMinor;  // > 0
    std::optional<QString> currency;
};

// Texts longer than this are not read at all.
inline constexpr int kLedgerTextLimit = 2000;

std::vector<LedgerWord> findLedgerWords(QStringView text);
std::optional<LedgerAmountGuess> firstLedgerAmount(QStringView text);
// Marks removed, letter variants unified, lower case, digits folded to 0-9.
QString ledgerNorm(QStringView text);
// The normal form with white-space runs made one blank, trimmed (digits kept as typed).
QString ledgerFold(QStringView text);
// Arabic-Indic and extended Arabic-Indic digits to 0-9, "٫" to ".", "٬" to ",".
QString ledgerLatinDigits(QStringView text);

// The ledger direction a word gives for the reader: "OWES_ME" when the other person owes.
QString ledgerDirectionOf(LedgerWordSide side, bool sentByMe);
