#pragma once

#include <QDateTime>
#include <QString>

#include "app/core/money/money_amount.h"

#include <optional>

// Display helpers shared by every screen; all follow the runtime language.

// "EGP" (or an empty code) as the currency's name: "جنيه" / "EGP"; any other code
// comes back trimmed. Case-sensitive: "egp" stays "egp".
QString displayCurrency(const QString& code);
// The currency as the deal cards and pages name it in full: "EGP" is "Egyptian pound" /
// "جنيه مصري"; any other code comes back as stored.
QString currencyFullName(const QString& code);

// Money as the product writes it, in both languages: formatMinorUnits, a space, and
// displayCurrency ("1,500.00 EGP", "1,500.00 جنيه").
QString displayMoney(const MinorUnits& amount, const QString& currency = QStringLiteral("EGP"));
// displayMoney for an amount inside a sentence or a label (moneyRun of it).
QString moneyInText(const MinorUnits& amount, const QString& currency = QStringLiteral("EGP"));
// A money text of any form ("1,500.00 جنيه", "EGP 1500.00", "صُرف 50 من 100 ج.م") with each amount
// made one left-to-right isolate and the words left outside: the sign and the digits do not join
// the words around them, and the currency word keeps its side in the reading order (in Arabic,
// "1,500.00 جنيه" shows the word left of the digits). A text that already holds an isolate is
// returned as it is.
QString moneyRun(const QString& money);
// A money text for a widget that draws left to right (a figure column): a text with Arabic words
// is one right-to-left isolate of its moneyRun, so its currency word stays left of the digits as
// in a sentence; any other text is one left-to-right isolate.
QString moneyLeftToRight(const QString& money);

// The plain money text: the pounds with exactly two decimals and no grouping ("1500.00",
// "-0.05"). The pages whose texts name it use it (ledger, product sheets, net cards).
QString plainMoneyText(const MinorUnits& amount);
// An amount with the short Egyptian pound mark where those pages write it: "EGP 1500.00" in
// English, "1500.00 ج.م" in Arabic; the amount itself stays one left-to-right run.
QString egpMarkedAmount(const QString& amount);

// An Egyptian mobile wallet number in its local form "01xxxxxxxxx" where it can be
// recognised; other numbers keep a leading "+" and lose their separators.
QString formatWalletNumber(const QString& text);

// "5 March · 3:07 PM", "5 March 2024 · 12:30 AM", "5 مارس · 3:07 م": local time, the
// year only when it is not the current one, ASCII digits in both languages.
QString displayDateTime(const QDateTime& time);
// The same against a given "now" (whose local year counts as the current year).
QString displayDateTime(const QDateTime& time, const QDateTime& now);

// An ISO 8601 text shown with displayDateTime; nothing for a null or unreadable text.
// A time with "Z" or an offset is converted to local time; one without is local.
std::optional<QString> displayDateTimeOf(const QString& text);
