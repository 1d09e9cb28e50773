#pragma once

// What the book's pages compute, apart from widgets: the amount text, the category look,
// plurals, the daily scale, the brief card's lines, the date bounds, the entry's time and the
// CSV statement. Tested as tables.

#include <QColor>
#include <QDate>
#include <QString>

#include <exception>
#include <optional>
#include <vector>

#include "app/features/merchant/books/domain/books_records.h"
#include "app/features/merchant/books/domain/collect_records.h"

namespace books {

// Minor units as "487.50": two decimals, a point, no grouping, "-" when negative, no currency.
QString money(qint64 minor);

QString categoryLabel(LedgerCategory c);
QColor categoryColor(LedgerCategory c);
QString categoryIcon(LedgerCategory c);
// The chips of the filter bar, in their order (deposit and other have none).
const std::vector<LedgerCategory>& filterChipCategories();

// "The store interface is not available..." for exactly "not_found", else the generic text.
QString loadFailureText(std::exception_ptr error);
QString genericFailureText();

// The best seller's sales in words (explicit 0, 1, 2, then the Arabic "few" range 3 to 10).
QString salesInWords(qint64 n, bool english);
// "★" rating times, then "☆" up to five.
QString stars(qint64 rating);
// |changePct| rounded half away from zero.
qint64 changeChipNumber(double changePct);

// The days that had business: deals, sales, advertising or refunds (fees alone do not count).
std::vector<DailySummary> activeDays(const std::vector<DailySummary>& days);
// The largest |net| of the days, at least 1.
qint64 dailyScale(const std::vector<DailySummary>& days);
// |net| / scale, kept within 0.02 and 1.0.
double dayFraction(qint64 netMinor, qint64 scale);

// The brief card shows only when something is due, overdue or collected today.
bool briefVisible(const DailyBrief& brief);
struct BriefLine {
    QString label;
    QString value;
    bool highlighted = false;
};
std::vector<BriefLine> briefLines(const DailyBrief& brief);

QString trustLevelLabel(const QString& level);
// The export's row count: 0 for a blank text, else the trimmed text's lines less the header.
int exportRowCount(const QString& csv);

// The hh:mm at characters 11 to 15 as received; "" for a shorter text.
QString entryTime(const QString& createdAt);
// "yyyy-mm-dd hh:mm" for a text longer than 15 characters, else as received.
QString entryWhen(const QString& createdAt);
// "from 500.00 less 12.50 fee" when both amounts are given.
std::optional<QString> entryBreakdown(const MerchantLedgerEntry& e);
// The row's second line: source label, party, deal number (non-empty ones), else the narrative.
QString entryFacts(const MerchantLedgerEntry& e);
// "+487.50" or "-50.00": the sign from the direction, never from the amount.
QString signedAmount(const MerchantLedgerEntry& e);

// A day's bound for the ledger query: its UTC midnight with milliseconds and "Z".
std::optional<QString> isoBound(const std::optional<QDate>& day);
// The range button's label: "All time" without a range.
QString rangeLabel(const std::optional<std::pair<QDate, QDate>>& range);

// The statement of the loaded days, one line per entry under the header, "\n" between lines.
QString statementCsv(const std::vector<LedgerDay>& days);
// One cell as written: free text that a spreadsheet would run as a formula gets a leading
// apostrophe; quoted when `alwaysQuoted` or when it holds a comma, quote or line break, a
// quote inside doubled.
QString csvCell(const QString& value, bool alwaysQuoted, bool freeText);

// Days merged as the movements list grows: a day already held keeps its place and totals
// and gains the new entries; other days are appended.
void mergeDays(std::vector<LedgerDay>& held, const std::vector<LedgerDay>& incoming);

// --- Customers and credit ---

// "—" when absent; else the text as an integer (0 when it does not parse) as money and the
// display currency: a plan's and a customer's amounts (never grouped).
QString planMoney(const std::optional<QString>& minor, const QString& currency);
QColor healthTone(const QString& health);
QString clientSortLabel(ClientSort s);
QString overdueInstalments(qint64 n);
// "Next instalment: ..." and "Overdue: n instalments", the present parts; none without either.
std::optional<QString> debtorSubtitle(const MerchantClient& c);

}  // namespace books
