/*
 * Turns the records of the merchant's books into what the pages show and export: labels, colours,
 * amounts, dates, chart fractions, brief lines and CSV text. The functions keep no changing state;
 * texts in two languages go through tr2, and most amounts through money. For the chart, dailyScale
 * finds the largest day and dayFraction measures a day against it. For the ledger, mergeDays joins
 * pages of entries and statementCsv writes the joined days out.
 */
#include "app/features/merchant/domain/merchant_records.h"
#include "app/core/contracts/contract_read.h"
#include "app/features/merchant/books/presentation/books_rules.h"

#include "app/core/l10n/level_words.h"

#include <QDateTime>

#include "app/core/l10n/bidi_text.h"
#include "app/core/money/display_formats.h"
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/core/l10n/runtime_localizations.h"

namespace books {

QString money(qint64 minor) { return plainMoneyText(MinorUnits(minor)); }

namespace {

struct BooksCategoryLook {
    LedgerCategory category;
    const char* en;
    const char* ar;
    const char* icon;
    QRgb color;
};

// One row for each look, with colours as opaque ARGB. The row for other must stay at index 8,
// because booksLookOf falls back to that position. A new category belongs before it, with the
// index there raised to match.
const BooksCategoryLook kBooksCategoryLooks[] = {
    {LedgerCategory::sale, "Sales", "مبيعات", "sell", 0xFF69F0AE},
    {LedgerCategory::escrow, "Escrow", "ضمان", "lock", 0xFFAF8B3A},
    {LedgerCategory::refund, "Refunds", "استرداد", "undo", 0xFF40C4FF},
    {LedgerCategory::dispute, "Disputes", "نزاعات", "gavel", 0xFFFF5252},
    {LedgerCategory::fee, "Fees", "رسوم", "percent", 0xFFFFAB40},
    {LedgerCategory::settlement, "Settlements", "تسويات", "account_balance", 0xFF64FFDA},
    {LedgerCategory::transfer, "Transfers", "تحويلات", "swap_horiz", 0xFFE040FB},
    {LedgerCategory::deposit, "Deposits", "إيداع", "south_west", 0xFF69F0AE},
    {LedgerCategory::other, "Other", "أخرى", "receipt_long", 0xFF8C95A7},
};

// A category without a row gets the look of other, so the label, colour and icon functions have
// something to show for any value.
const BooksCategoryLook& booksLookOf(LedgerCategory c) {
    for (const BooksCategoryLook& l : kBooksCategoryLooks) {
        if (l.category == c) return l;
    }
    return kBooksCategoryLooks[8];
}

QString booksCountAndMoney(qint64 count, qint64 minor) { return QString::number(count) + QStringLiteral(" · ") + money(minor); }

}  // namespace

QString categoryLabel(LedgerCategory c) {
    const BooksCategoryLook& l = booksLookOf(c);
    return tr2(QString::fromUtf8(l.ar), QString::fromLatin1(l.en));
}

QColor categoryColor(LedgerCategory c) { return QColor::fromRgba(booksLookOf(c).color); }

QString categoryIcon(LedgerCategory c) { return QString::fromLatin1(booksLookOf(c).icon); }

// Deposit and other have no chip here, though they do have a look. The list is built once, so the
// returned reference stays valid.
const std::vector<LedgerCategory>& filterChipCategories() {
    static const std::vector<LedgerCategory> chips{LedgerCategory::sale,    LedgerCategory::fee,        LedgerCategory::refund,
                                                   LedgerCategory::escrow,  LedgerCategory::dispute,    LedgerCategory::settlement,
                                                   LedgerCategory::transfer};
    return chips;
}

QString genericFailureText() {
    return tr2(QStringLiteral("تعذّر جلب بيانات المتجر. حاول مرة أخرى."), QStringLiteral("Could not load your store data. Try again."));
}

// Rethrows the stored exception to learn its type. Only a MerchantDataException with the code
// not_found gets its own text; a null pointer, another code or another exception type,
// MerchantReadError included, ends in the general one. Nothing is thrown on to the caller.
QString loadFailureText(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const MerchantDataException& e) {
        if (e.code() == u"not_found") {
            return tr2(QStringLiteral("واجهة المتجر غير متاحة لحسابك حاليًا."),
                       QStringLiteral("The store interface is not available for your account yet."));
        }
    } catch (...) {
    }
    return genericFailureText();
}

QString salesInWords(qint64 n, bool english) {
    if (english) {
        if (n == 0) return QStringLiteral("no sales");
        if (n == 1) return QStringLiteral("1 sale");
        return QString::number(n) + QStringLiteral(" sales");
    }
    if (n == 0) return QStringLiteral("لا مبيعات");
    if (n == 1) return QStringLiteral("بيعة واحدة");
    if (n == 2) return QStringLiteral("بيعتان");
    // Arabic picks the noun by the last two digits: 103 leaves 3 and takes the plural, while 111
    // leaves 11 and takes the singular. 0, 1 and 2 were handled above as whole phrases without a
    // digit, but 102 leaves 2 and comes out as the number with the singular.
    const qint64 lastTwo = std::llabs(n) % 100;
    if (lastTwo >= 3 && lastTwo <= 10) return QString::number(n) + QStringLiteral(" مبيعات");
    return QString::number(n) + QStringLiteral(" بيعة");
}

// Five characters in every case: 3 gives three full and two hollow stars, and 7 is held to five
// full ones.
QString stars(qint64 rating) {
    const qint64 full = std::clamp<qint64>(rating, 0, 5);
    return QString(int(full), QChar(0x2605)) + QString(int(5 - full), QChar(0x2606));
}

// The sign is dropped, so the chip has to show the direction by other means. Halves round up:
// -12.5 gives 13.
qint64 changeChipNumber(double changePct) { return static_cast<qint64>(std::round(std::fabs(changePct))); }

// A day stays if it has a completed trade, sales, ad spend or refunds, so a day with costs alone
// is still listed. The order of the days is kept.
std::vector<DailySummary> activeDays(const std::vector<DailySummary>& days) {
    std::vector<DailySummary> out;
    for (const DailySummary& d : days) {
        if (d.tradesCompleted > 0 || d.grossSalesMinor != 0 || d.adSpendMinor != 0 || d.refundsMinor != 0) out.push_back(d);
    }
    return out;
}

// The largest daily profit or loss by size, so days of -900 and 400 give 900. Starting at 1 keeps
// the result usable as a divisor for an empty list or for days that are all zero.
qint64 dailyScale(const std::vector<DailySummary>& days) {
    qint64 scale = 1;
    for (const DailySummary& d : days) scale = std::max(scale, d.netProfitMinor < 0 ? -d.netProfitMinor : d.netProfitMinor);
    return scale;
}

double dayFraction(qint64 netMinor, qint64 scale) {
    const double f = std::fabs(double(netMinor)) / double(std::max<qint64>(scale, 1));
    // The lower bound leaves a sliver to draw for a day at zero, and the upper one holds a day
    // larger than the scale to full size. With a scale of 1000, -250 gives 0.25 and 0 gives 0.02.
    // The sign is lost here.
    return std::clamp(f, 0.02, 1.0);
}

// Only the three counts decide. A biggest open amount alone does not bring up the brief, although
// briefLines would list it.
bool briefVisible(const DailyBrief& b) { return b.dueTodayCount != 0 || b.overdueCount != 0 || b.paidTodayCount != 0; }

// The first three lines are present even with a count of 0, and the fourth only when a name is
// known. The overdue line alone passes the third field, which is true once something is overdue.
std::vector<BriefLine> briefLines(const DailyBrief& b) {
    std::vector<BriefLine> lines;
    lines.push_back({tr2(QStringLiteral("مستحقّ اليوم"), QStringLiteral("Due today")), booksCountAndMoney(b.dueTodayCount, b.dueTodayTotal)});
    lines.push_back({tr2(QStringLiteral("متأخّر"), QStringLiteral("Overdue")), booksCountAndMoney(b.overdueCount, b.overdueTotal),
                     b.overdueCount > 0});
    lines.push_back(
        {tr2(QStringLiteral("حُصِّل اليوم"), QStringLiteral("Collected today")), booksCountAndMoney(b.paidTodayCount, b.paidTodayTotal)});
    if (b.biggestOpenName) {
        lines.push_back({tr2(QStringLiteral("أكبر مبلغ مفتوح"), QStringLiteral("Biggest open amount")),
                         *b.biggestOpenName + QStringLiteral(" · ") + moneyRun(money(b.biggestOpenMnr))});
    }
    return lines;
}

QString trustLevelLabel(const QString& level) { return levelWords(level); }

int exportRowCount(const QString& csv) {
    const QString trimmed = csv.trimmed();
    if (trimmed.isEmpty()) return 0;
    // Counts line breaks, which leaves out the header: a header and two rows have two breaks and
    // give 2. Trimming first keeps a closing line break from counting as a row.
    return int(trimmed.count(u'\n'));
}

// Cuts the clock out by position: 2024-05-01T09:30:00Z gives 09:30. The time is the one written in
// the text, with no change of time zone, and a text too short to hold it gives an empty string.
QString entryTime(const QString& createdAt) { return createdAt.size() < 16 ? QString() : createdAt.mid(11, 5); }

// Keeps the date and time to the minute with a space for the T, so 2024-05-01T09:30:00Z becomes
// 2024-05-01 09:30. A shorter text, such as a bare date, is returned unchanged.
QString entryWhen(const QString& createdAt) {
    if (createdAt.size() <= 15) return createdAt;
    QString head = createdAt.left(16);
    const qsizetype t = head.indexOf(u'T');
    if (t >= 0) head[t] = u' ';
    return head;
}

std::optional<QString> entryBreakdown(const MerchantLedgerEntry& e) {
    // Both figures are needed, since the sentence names the gross and the fee together. A fee of 0
    // still counts as given.
    if (!e.grossMinor || !e.feeMinor) return std::nullopt;
    return tr2(QStringLiteral("من ") + moneyRun(money(*e.grossMinor)) + QStringLiteral(" ناقص رسوم ") + moneyRun(money(*e.feeMinor)),
               QStringLiteral("from ") + moneyRun(money(*e.grossMinor)) + QStringLiteral(" less ") + moneyRun(money(*e.feeMinor)) + QStringLiteral(" fee"));
}

// Joins whichever of source, counterparty and deal number are present and not empty, in that
// order. The narrative is used only when all three are missing.
QString entryFacts(const MerchantLedgerEntry& e) {
    QStringList parts;
    for (const std::optional<QString>* f : {&e.sourceLabel, &e.counterparty, &e.dealNumber}) {
        if (*f && !(*f)->isEmpty()) parts << **f;
    }
    return parts.isEmpty() ? e.narrative : parts.join(QStringLiteral(" · "));
}

// The sign comes from the direction flag and not from the number, so amountMinor is expected
// without a sign of its own.
QString signedAmount(const MerchantLedgerEntry& e) { return (e.isIncoming ? QStringLiteral("+") : QStringLiteral("-")) + money(e.amountMinor); }

std::optional<QString> isoBound(const std::optional<QDate>& day) {
    if (!day || !day->isValid()) return std::nullopt;
    return QDateTime(*day, QTime(0, 0), QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

QString rangeLabel(const std::optional<std::pair<QDate, QDate>>& range) {
    if (!range) return tr2(QStringLiteral("كل المدّة"), QStringLiteral("All time"));
    // Dates read left to right in both languages, so the range runs first to last.
    return bidi::ltr(ContractRead::datePartOf(*isoBound(range->first)) + QStringLiteral(" → ") + ContractRead::datePartOf(*isoBound(range->second)));
}

// The apostrophe goes in before the quoting, so it ends up inside the quotes: =A1 as quoted free
// text becomes "'=A1". Inner quotes are doubled, so a"b becomes "a""b". Quotes are added on
// request, or when the value holds a comma, a quote or a line break.
QString csvCell(const QString& value, bool alwaysQuoted, bool freeText) {
    QString v = value;
    // A spreadsheet runs a cell that starts like a formula; our own dates and amounts never do.
    if (freeText && !v.isEmpty()) {
        const QChar first = v.front();
        if (first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r') v.prepend(u'\'');
    }
    const bool needsQuotes = alwaysQuoted || v.contains(u',') || v.contains(u'"') || v.contains(u'\n') || v.contains(u'\r');
    if (!needsQuotes) return v;
    v.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + v + u'"';
}

QString statementCsv(const std::vector<LedgerDay>& days) {
    QStringList lines{QStringLiteral("date,time,category,type,title,counterparty,deal,direction,amount")};
    for (const LedgerDay& day : days) {
        for (const MerchantLedgerEntry& e : day.entries) {
            // The cells must follow the order of the header above. The amount is written without a
            // sign because the direction column carries it, and only values that come from records
            // as free text get the formula guard.
            const QStringList cells{csvCell(day.date, false, false),
                                    csvCell(entryTime(e.createdAt), false, false),
                                    ledgerCategoryName(e.category),
                                    csvCell(e.entryType, false, true),
                                    csvCell(e.title(), true, true),
                                    csvCell(e.counterparty.value_or(QString()), true, true),
                                    csvCell(e.dealNumber.value_or(QString()), true, true),
                                    e.isIncoming ? QStringLiteral("in") : QStringLiteral("out"),
                                    money(e.amountMinor)};
            lines << cells.join(u',');
        }
    }
    return lines.join(u'\n');
}

// Days are matched by their date text, and a day not yet held goes to the end, so pages must be
// merged in the order they are to be shown. Entries are not compared with those already held:
// merging the same page twice would list its entries twice.
void mergeDays(std::vector<LedgerDay>& held, const std::vector<LedgerDay>& incoming) {
    for (const LedgerDay& day : incoming) {
        auto it = std::find_if(held.begin(), held.end(), [&](const LedgerDay& d) { return d.date == day.date; });
        if (it == held.end()) {
            held.push_back(day);
            continue;
        }
        // The day continued from the page before keeps its first totals.
        it->entries.insert(it->entries.end(), day.entries.begin(), day.entries.end());
    }
}

}  // namespace books
