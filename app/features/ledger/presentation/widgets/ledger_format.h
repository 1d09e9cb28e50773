#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "app/core/money/money_amount.h"
#include "app/features/ledger/domain/ledger_records.h"
#include "app/features/ledger/domain/ledger_rules.h"

// How the ledger writes amounts, currencies, days, times and balances. `en` picks the
// English text, else Arabic; callers pass RuntimeLocalizations::isEnglish().

QString ledgerCurrencyName(const QString& code, bool en);
// Absolute value, one blank, the currency's name.
QString ledgerAmount(const std::optional<QString>& minor, const QString& currency, bool en);
QString ledgerAmountOf(const MinorUnits& minor, const QString& currency, bool en);
QString ledgerWeekday(const QDate& day, bool en);
// "today", "yesterday", "on Monday", "on 3/12"; days counted on the calendar.
QString ledgerDayPhrase(const std::optional<QDateTime>& time, bool en,
                        const QDate& today = QDate::currentDate());
// 05/03/2025 09:07 in local time, or "".
QString ledgerTime(const std::optional<QDateTime>& time);
QString ledgerTwo(int n);
// "Friday 7/3", or the text itself when it is not a date.
QString ledgerDueLabel(const std::optional<QString>& text, bool en);
QString ledgerBalanceSentence(const QString& balanceMinor, const QString& currency, bool en);
QColor ledgerBalanceColor(const QString& balanceMinor);
// The day separator of the page: "today", "yesterday", a weekday (2 to 6 days), else d/M/yyyy.
QString ledgerDayLabel(const QDate& day, bool en, const QDate& today = QDate::currentDate());

// The line's text already shows its amount (500, 500.00, 1,500, ٥٠٠).
bool ledgerTextShowsAmount(const QString& text, const std::optional<QString>& amountMinor);

// A text cut into plain pieces and written numbers, for painting numbers apart.
struct LedgerTextPiece {
    QString text;
    bool number = false;
};
std::vector<LedgerTextPiece> ledgerTextWithNumbers(const QString& text);

struct LedgerTagLook {
    QString label;
    QColor color;
};
LedgerTagLook ledgerPageBadgeTag(LedgerPageBadge badge, bool en);
LedgerTagLook ledgerLineStatusTag(const ChatLedgerLineDto& line, bool en);
LedgerTagLook ledgerLineSourceTag(const ChatLedgerLineDto& line, bool en);

// The default page title in the language: "Account" / "الحساب".
QString ledgerDefaultPageTitle(bool en);

inline constexpr QRgb kLedgerGold = 0xFFAF8B3A;
