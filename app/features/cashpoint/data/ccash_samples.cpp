/*
 * Plays the backend of the cash point in memory: the constructor seeds lists of shifts, entries,
 * customers, debts, wallets and workers, and the coroutines read and change them. Shifts and
 * entries are kept newest first, and several methods rely on that order. Money is stored as
 * decimal text in minor units and turned into qint64 for sums. Reads hand out copies, with texts
 * passed through `words_` on the way and wallet figures worked out afresh. When a sample world is
 * present, the balance of "vault-1" belongs to that world, so balances must be read through
 * availableOf and not from the stored text.
 */
#include "app/features/cashpoint/data/ccash_samples.h"

#include "app/core/samples/sample_money_exit.h"
#include "app/core/samples/sample_world.h"

#include <algorithm>
#include <utility>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/cashpoint/domain/ccash_point_rules.h"
#include "app/features/cashpoint/domain/ccash_read.h"

namespace ccash {

namespace {

// Gives the moment `minutesAgo` minutes before now as UTC text with milliseconds and a closing Z;
// sampleAt(120) is two hours ago, sampleAt(0) is now. The Z matters: fetchBookSummary parses this
// text and needs it read as UTC before turning it into a local date.
QString sampleAt(qint64 minutesAgo) {
    return QDateTime::currentDateTimeUtc().addSecs(-minutesAgo * 60).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

// The point's MEEZA wallet: the owner's own wallet of the sample world.
constexpr const char* kWorldVault = "vault-1";

// The types that count as money coming in. digitalToCash is left out although it adds to the
// drawer, so expectedCash names it separately. debtSettlement is included, so summaries that show
// settlements on their own must test for it first.
bool sampleComesIn(CashTxType t) {
    return t == CashTxType::collection || t == CashTxType::partialPayment || t == CashTxType::debtSettlement;
}

}  // namespace

// The seeded figures depend on each other, and a change to one needs the matching change
// elsewhere. A customer's debt total equals what remains on that customer's debts, and the lines
// of a debt add up to its remaining amount.
CcashSampleBackend::CcashSampleBackend(Start start) {
    pointName_ = words_(QStringLiteral("كشك الأمل"), QStringLiteral("Al Amal Kiosk"));
    seedOps();
    customers_ = {
        {QStringLiteral("cust-1"), words_(QStringLiteral("منى عادل"), QStringLiteral("Mona Adel")), QStringLiteral("01012345678"), QStringLiteral("45000"), QStringLiteral("debtor")},
        {QStringLiteral("cust-2"), words_(QStringLiteral("كريم نبيل"), QStringLiteral("Karim Nabil")), QStringLiteral("01198765432"), QStringLiteral("12050"), QStringLiteral("late")},
        {QStringLiteral("cust-3"), std::nullopt, QStringLiteral("01234567890"), QStringLiteral("0"), QStringLiteral("clear")},
    };
    // 60000 owed less 15000 paid leaves 45000, the same figure as cust-1's total above and the sum
    // of the two statement lines below.
    CcashDebt mona;
    mona.id = QStringLiteral("debt-1");
    mona.customerId = QStringLiteral("cust-1");
    mona.originalMinor = QStringLiteral("60000");
    mona.paidMinor = QStringLiteral("15000");
    mona.remainingMinor = QStringLiteral("45000");
    mona.status = QStringLiteral("PARTIAL");
    mona.customerName = words_(QStringLiteral("منى عادل"), QStringLiteral("Mona Adel"));
    mona.customerPhone = QStringLiteral("01012345678");
    // Plain ISO dates, year first, because fetchAlerts compares them as text. This one lies ahead,
    // so the debt is not overdue.
    mona.dueDate = QDate::currentDate().addDays(10).toString(Qt::ISODate);
    CcashDebt karim;
    karim.id = QStringLiteral("debt-2");
    karim.customerId = QStringLiteral("cust-2");
    karim.originalMinor = QStringLiteral("12050");
    karim.remainingMinor = QStringLiteral("12050");
    karim.status = QStringLiteral("OPEN");
    karim.customerName = words_(QStringLiteral("كريم نبيل"), QStringLiteral("Karim Nabil"));
    karim.customerPhone = QStringLiteral("01198765432");
    // Three days past, so the overdue alert has something to show from the start: one debt of
    // 12050.
    karim.dueDate = QDate::currentDate().addDays(-3).toString(Qt::ISODate);
    debts_ = {
        {mona,
         {{QStringLiteral("60000"), words_(QStringLiteral("دَين"), QStringLiteral("Debt")), sampleAt(60 * 24 * 6), words_(QStringLiteral("بضاعة الشهر"), QStringLiteral("This month's goods"))},
          {QStringLiteral("-15000"), words_(QStringLiteral("سداد"), QStringLiteral("Repayment")), sampleAt(60 * 24 * 2), std::nullopt}}},
        {karim, {{QStringLiteral("12050"), words_(QStringLiteral("دَين"), QStringLiteral("Debt")), sampleAt(60 * 24 * 9), words_(QStringLiteral("شحن رصيد"), QStringLiteral("Credit top-up"))}}},
    };
    // Two closed shifts of the days before.
    CcashShift older{QStringLiteral("shift-1"), QStringLiteral("CLOSED"), sampleAt(60 * 24 * 2 + 600), sampleAt(60 * 24 * 2),
                     QStringLiteral("0"), QStringLiteral("184500")};
    // Open for nine hours and closed a day ago. Its closing cash of 96000 matches its entries
    // below: 100500 collected in cash less 4500 of expenses, while the 50000 by QR never enters
    // the drawer.
    CcashShift yesterday{QStringLiteral("shift-2"), QStringLiteral("CLOSED"), sampleAt(60 * 24 + 540), sampleAt(60 * 24),
                         QStringLiteral("0"), QStringLiteral("96000")};
    // Newest first, the order openShift keeps by inserting at the front.
    shifts_ = {yesterday, older};
    // Also newest first, and each time falls inside the opening hours of the shift it names.
    txs_ = {
        {QStringLiteral("shift-2"), CashTxType::expense, 4500, PayChannel::cash, std::nullopt, words_(QStringLiteral("أكياس وورق"), QStringLiteral("Bags and paper")), sampleAt(60 * 24 + 60)},
        {QStringLiteral("shift-2"), CashTxType::collection, 50000, PayChannel::meezaQr, words_(QStringLiteral("منى عادل"), QStringLiteral("Mona Adel")), std::nullopt, sampleAt(60 * 24 + 200)},
        {QStringLiteral("shift-2"), CashTxType::collection, 100500, PayChannel::cash, words_(QStringLiteral("كريم نبيل"), QStringLiteral("Karim Nabil")), words_(QStringLiteral("فاتورة كهرباء"), QStringLiteral("Electricity bill")),
         sampleAt(60 * 24 + 300)},
        {QStringLiteral("shift-1"), CashTxType::debtSettlement, 15000, PayChannel::cash, words_(QStringLiteral("منى عادل"), QStringLiteral("Mona Adel")), std::nullopt, sampleAt(60 * 24 * 2 + 100)},
    };
    // Every start but newOwner has a working point. These four fields are set together here and in
    // createPointProfile, since different reads look at different ones: alerts at the active
    // state, the last payment at the profile, the analytics at the QR flag.
    if (start != Start::newOwner) {
        state_.state = QStringLiteral("ACTIVE");
        state_.hasProfile = true;
        state_.hasActiveWallet = true;
        state_.qrEffective = true;
    }
    // A point not opened yet is not open to anyone.
    map_.pointOpen = state_.isActive();
    // The open shift goes in front of the closed ones. Its expected cash is 25000, as the 12000 by
    // instapay counts as digital.
    if (start == Start::shiftOpen) {
        shifts_.insert(shifts_.begin(), CcashShift{QStringLiteral("shift-3"), QStringLiteral("OPEN"), sampleAt(120), std::nullopt,
                                                   QStringLiteral("0"), std::nullopt});
        // addTx inserts at the front, so the older entry has to be added first.
        addTx({QStringLiteral("shift-3"), CashTxType::collection, 25000, PayChannel::cash, words_(QStringLiteral("منى عادل"), QStringLiteral("Mona Adel")), std::nullopt, sampleAt(45)});
        addTx({QStringLiteral("shift-3"), CashTxType::collection, 12000, PayChannel::instapay, std::nullopt, words_(QStringLiteral("شحن"), QStringLiteral("Top-up")), sampleAt(20)});
    }
}

// Half a percent in whole minor units, rounded down, with a floor of 50 and nothing for zero or
// negative amounts. 12000 gives 60; 5000 would give 25 and is raised to 50. The floor stops
// mattering at 10000.
qint64 CcashSampleBackend::commissionOf(qint64 amountMinor) { return amountMinor <= 0 ? 0 : std::max<qint64>(50, amountMinor / 200); }

// New entries go to the front; fetchBook depends on this to return the latest ones when it cuts
// the list.
void CcashSampleBackend::addTx(SampleTx tx) { txs_.insert(txs_.begin(), std::move(tx)); }

// What the drawer should hold from the shift's entries alone. Only the cash channel counts;
// incoming types and digitalToCash add, every other type takes away. For "shift-2" that is 100500
// - 4500 = 96000. An id without entries gives 0.
qint64 CcashSampleBackend::expectedCash(const QString& shiftId) const {
    qint64 cash = 0;
    for (const SampleTx& t : txs_) {
        if (t.shiftId != shiftId || t.channel != PayChannel::cash) continue;
        if (sampleComesIn(t.type) || t.type == CashTxType::digitalToCash) cash += t.amountMinor;
        else cash -= t.amountMinor;
    }
    return cash;
}

// The task carries a copy, and as_const keeps the stored state from being moved from.
QCoro::Task<CcashState> CcashSampleBackend::fetchState() { co_return std::as_const(state_); }

// The first open shift is the only one, because openShift refuses to add a second.
QCoro::Task<std::optional<CcashShift>> CcashSampleBackend::fetchCurrentShift() {
    for (const CcashShift& s : shifts_)
        if (s.isOpen()) co_return s;
    co_return std::nullopt;
}

QCoro::Task<std::vector<CcashShift>> CcashSampleBackend::fetchShifts() { co_return std::as_const(shifts_); }

// Turns the newest entries into book lines, at most 50. The note is the description, or the
// customer's name when there is none. Types that are neither incoming nor an expense get no
// direction here and keep the default of the record.
QCoro::Task<std::vector<CcashBookEntry>> CcashSampleBackend::fetchBook() {
    std::vector<CcashBookEntry> out;
    for (const SampleTx& t : txs_) {
        CcashBookEntry e;
        e.type = wireOf(t.type);
        e.typeLabel = labelOf(t.type);
        e.amountMinor = QString::number(t.amountMinor);
        e.moneyKind = t.channel == PayChannel::cash ? QStringLiteral("cash") : QStringLiteral("digital");
        e.at = t.at;
        e.notes = t.description ? t.description : t.customerName;
        words_.follow(e.notes);
        if (sampleComesIn(t.type)) e.direction = QStringLiteral("in");
        else if (t.type == CashTxType::expense) e.direction = QStringLiteral("out");
        out.push_back(e);
        // Tested after the push, so the list stops at exactly 50 entries.
        if (out.size() == 50) break;
    }
    co_return out;
}

// The names are adjusted on the copy; the stored customers stay as they were.
QCoro::Task<std::vector<CcashCustomer>> CcashSampleBackend::fetchCustomers() {
    std::vector<CcashCustomer> out = customers_;
    for (CcashCustomer& c : out) words_.follow(c.name);
    co_return out;
}

// Keeps the rule that at most one shift is open. The check runs before the insert, so a refusal
// changes nothing.
QCoro::Task<void> CcashSampleBackend::openShift() {
    for (const CcashShift& s : shifts_)
        if (s.isOpen()) throw CcashException(QStringLiteral("SHIFT_ALREADY_OPEN"));
    // `nextId_` also numbers debts and workers, so new ids have gaps within a kind but do not
    // repeat. recordTransaction takes the shift it has just opened from the front of the list, so
    // the insert position must stay.
    shifts_.insert(shifts_.begin(), CcashShift{QStringLiteral("shift-%1").arg(nextId_++), QStringLiteral("OPEN"), sampleAt(0), std::nullopt,
                                               QStringLiteral("0"), std::nullopt});
    co_return;
}

// Uses the same formula as the summaries, so the previewed fee equals the one counted later: 50000
// gives a fee of 250 and 49750 net.
QCoro::Task<CommissionPreview> CcashSampleBackend::previewCommission(qint64 amountMinor) {
    const qint64 fee = commissionOf(amountMinor);
    co_return CommissionPreview{QString::number(fee), QString::number(amountMinor - fee)};
}

// Adds one entry under the open shift. It touches the entry list only: an entry of type
// debtSettlement does not lower a debt, which is settleDebt's work. With no open shift and
// automatic opening off, the entry is kept without a shift, so it appears in the book and the
// day's summary but in no shift's list.
QCoro::Task<void> CcashSampleBackend::recordTransaction(CashTxType type, qint64 amountMinor, PayChannel channel,
                                                        std::optional<QString> customerName, std::optional<QString> description, QString) {
    QString shift;
    for (const CcashShift& s : shifts_)
        if (s.isOpen()) shift = s.id;
    if (shift.isEmpty() && autoOpen_) {
        auto t = openShift();
        // The opening must be finished before the next line reads the front of `shifts_`; until
        // then the front is an older, closed shift.
        co_await std::move(t);
        shift = shifts_.front().id;
    }
    // Only the point's own book: the sheet promises that no money moves (real collections
    // come through the payment code), so nothing is booked in the wallet.
    addTx({shift, type, amountMinor, channel, std::move(customerName), std::move(description), sampleAt(0)});
}

// Books a move in the sample world and does nothing when there is none. `move` must be a
// SampleMove value, since it is cast back without a check. A refusal by the world is passed on as
// a CcashException with the same code and the outcome "refused", so callers see one kind of
// failure.
void CcashSampleBackend::bookInWorld(int move, qint64 amountMinor, const QString& counterpartyAr, const QString& counterpartyEn) {
    if (!world_) return;
    try {
        world_->book(SampleMove(move), amountMinor, counterpartyAr, counterpartyEn);
    } catch (const SampleWorldRefusal& r) {
        throw CcashException(r.code, MoneyOutcome::refused);
    }
}

// Sums today's entries over all shifts. Settlements are kept apart from collections, and fees are
// counted on the channels other than cash. Soon after a shiftOpen start this gives collections of
// 37000 and fees of 60, from the one instapay entry of 12000, provided both entries fall on
// today's date.
QCoro::Task<json::Object> CcashSampleBackend::fetchBookSummary() {
    const QDate today = QDate::currentDate();
    qint64 in = 0, out = 0, settled = 0, fees = 0;
    for (const SampleTx& t : txs_) {
        // The stored time is UTC while "today" is the user's day, so it is converted before the
        // comparison. In a zone two hours ahead, an entry at 23:30 UTC belongs to the next day.
        if (QDateTime::fromString(t.at, Qt::ISODateWithMs).toLocalTime().date() != today) continue;
        // Must come before the sampleComesIn test, which is true for settlements as well and would
        // count them as collections.
        if (t.type == CashTxType::debtSettlement) settled += t.amountMinor;
        else if (sampleComesIn(t.type)) in += t.amountMinor;
        else if (t.type == CashTxType::expense) out += t.amountMinor;
        if (t.channel != PayChannel::cash) fees += commissionOf(t.amountMinor);
    }
    co_return json::Object{{QStringLiteral("collectionsMinor"), json::Value(in)},
                           {QStringLiteral("debtsSettledMinor"), json::Value(settled)},
                           {QStringLiteral("expensesMinor"), json::Value(out)},
                           {QStringLiteral("feesMinor"), json::Value(fees)}};
}

// Exports the whole list, newest first, without the limit of 50 that fetchBook has. The column
// order of the header line must match the order in the loop.
QCoro::Task<QString> CcashSampleBackend::exportBookCsv() {
    QString csv = QStringLiteral("date,type,amount_minor,channel,customer,note\n");
    // Quotes free text so that commas and line breaks stay inside one cell, and doubles the quotes
    // within it: 5" tape becomes "5"" tape". A missing value becomes an empty quoted cell, which
    // keeps the number of columns the same.
    const auto cell = [](const std::optional<QString>& v) {
        QString s = v.value_or(QString());
        s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + s + QLatin1Char('"');
    };
    for (const SampleTx& t : txs_)
        csv += t.at + QLatin1Char(',') + wireOf(t.type) + QLatin1Char(',') + QString::number(t.amountMinor) + QLatin1Char(',') +
               wireOf(t.channel) + QLatin1Char(',') + cell(shownOf(t.customerName)) + QLatin1Char(',') + cell(shownOf(t.description)) + QLatin1Char('\n');
    co_return csv;
}

QCoro::Task<ShiftSettings> CcashSampleBackend::fetchShiftSettings() { co_return ShiftSettings{autoOpen_}; }

QCoro::Task<void> CcashSampleBackend::saveShiftSettings(bool autoOpenShifts) {
    autoOpen_ = autoOpenShifts;
    co_return;
}

// Keeps the newest-first order of the list. An unknown shift id gives an empty list, not an error.
QCoro::Task<std::vector<ShiftTransaction>> CcashSampleBackend::fetchShiftTransactions(QString shiftId) {
    std::vector<ShiftTransaction> out;
    for (const SampleTx& t : txs_)
        if (t.shiftId == shiftId)
            out.push_back({QString::number(t.amountMinor), wireOf(t.type), wireOf(t.channel), shownOf(t.customerName), shownOf(t.description), t.at});
    co_return out;
}

// The same split as fetchBookSummary, taken by shift and not by day, with a count of cash and
// digital entries. For "shift-2": collections 150500, expenses 4500, two cash entries, one digital
// entry and fees of 250.
QCoro::Task<ShiftBookSummary> CcashSampleBackend::fetchShiftBookSummary(QString shiftId) {
    ShiftBookSummary s;
    qint64 in = 0, out = 0, settled = 0, fees = 0;
    for (const SampleTx& t : txs_) {
        if (t.shiftId != shiftId) continue;
        if (t.type == CashTxType::debtSettlement) settled += t.amountMinor;
        else if (sampleComesIn(t.type)) in += t.amountMinor;
        else if (t.type == CashTxType::expense) out += t.amountMinor;
        if (t.channel == PayChannel::cash) ++s.cashOps;
        else {
            ++s.digitalOps;
            fees += commissionOf(t.amountMinor);
        }
    }
    s.collectionsMinor = QString::number(in);
    s.expensesMinor = QString::number(out);
    s.debtsSettledMinor = QString::number(settled);
    s.feesMinor = QString::number(fees);
    co_return s;
}

// Closes the shift and compares the counted cash with the expected cash. For the seeded open
// shift, a count of 24000 against 25000 expected gives a difference of -1000, with 12000 reported
// as digital.
QCoro::Task<ShiftCloseResult> CcashSampleBackend::closeShiftWithCount(QString shiftId, qint64 countedCashMinor) {
    qint64 digital = 0;
    // Only incoming digital entries are summed; an expense paid digitally does not lower this
    // figure.
    for (const SampleTx& t : txs_)
        if (t.shiftId == shiftId && t.channel != PayChannel::cash && sampleComesIn(t.type)) digital += t.amountMinor;
    const qint64 expected = expectedCash(shiftId);
    bool found = false;
    for (CcashShift& s : shifts_) {
        // An unknown id and a shift already closed both fall through to "SHIFT_NOT_OPEN", so a
        // second close cannot overwrite the first count.
        if (s.id != shiftId || !s.isOpen()) continue;
        s.status = QStringLiteral("CLOSED");
        s.closedAt = sampleAt(0);
        s.closingCashMinor = QString::number(countedCashMinor);
        found = true;
    }
    if (!found) throw CcashException(QStringLiteral("SHIFT_NOT_OPEN"));
    co_return ShiftCloseResult{QString::number(expected), QString::number(digital), QString::number(countedCashMinor - expected),
                               QStringLiteral("0")};
}

// Lists only debts with something left. Settled ones stay in `debts_`, because the customer's
// statement still needs their lines.
QCoro::Task<std::vector<CcashDebt>> CcashSampleBackend::fetchDebts() {
    std::vector<CcashDebt> out;
    for (const SampleDebt& d : debts_)
        if (d.debt.remainingMinor.toLongLong() > 0) out.push_back(d.debt);
    for (CcashDebt& d : out) words_.follow(d.customerName);
    co_return out;
}

// Joins the lines of all the customer's debts, settled ones included, debt after debt and not
// sorted by time across them. For "cust-1" it gives 45000 outstanding and 15000 paid.
QCoro::Task<CustomerStatement> CcashSampleBackend::fetchCustomerStatement(QString customerId) {
    CustomerStatement s;
    qint64 owed = 0, paid = 0;
    bool any = false;
    for (const SampleDebt& d : debts_) {
        if (d.debt.customerId != customerId) continue;
        any = true;
        owed += d.debt.remainingMinor.toLongLong();
        paid += d.debt.paidMinor.toLongLong();
        s.lines.insert(s.lines.end(), d.lines.begin(), d.lines.end());
    }
    for (CustomerStatementLine& l : s.lines) {
        words_.follow(l.kindLabel);
        words_.follow(l.description);
    }
    // A customer without debts keeps the default totals of CustomerStatement and gets no lines.
    if (any) {
        s.outstandingMinor = QString::number(owed);
        s.paidMinor = QString::number(paid);
    }
    co_return s;
}

// Books a repayment on one debt and keeps its remaining amount, paid amount, status, lines and the
// customer's total in step. Paying 20000 on "debt-1" leaves 25000 with 35000 paid and the status
// PARTIAL; paying the full 45000 makes it SETTLED. It adds nothing to the shift's entries, so
// expectedCash does not change.
QCoro::Task<void> CcashSampleBackend::settleDebt(QString debtId, qint64 settledMinor) {
    for (SampleDebt& d : debts_) {
        if (d.debt.id != debtId) continue;
        const qint64 remaining = d.debt.remainingMinor.toLongLong();
        // Checked before the first write, so a refused payment leaves the debt and the customer
        // untouched.
        if (settledMinor > remaining) throw CcashException(QStringLiteral("AMOUNT_EXCEEDS_REMAINING"));
        d.debt.remainingMinor = QString::number(remaining - settledMinor);
        d.debt.paidMinor = QString::number(d.debt.paidMinor.toLongLong() + settledMinor);
        d.debt.status = remaining == settledMinor ? QStringLiteral("SETTLED") : QStringLiteral("PARTIAL");
        // The line is negative so that the lines of a debt keep adding up to what remains.
        d.lines.push_back({QString::number(-settledMinor), words_(QStringLiteral("سداد"), QStringLiteral("Repayment")), sampleAt(0), std::nullopt});
        // The customer's total is stored a second time and has to follow the debt. A missing total
        // reads as zero, and the result never drops below zero.
        for (CcashCustomer& c : customers_)
            if (c.id == d.debt.customerId) c.debtMinor = QString::number(std::max<qint64>(0, c.debtMinor.value_or(QStringLiteral("0")).toLongLong() - settledMinor));
        co_return;
    }
    throw CcashException(QStringLiteral("not_found"));
}

// Needs an open shift, though the debt itself does not record which one. The new debt gets no due
// date, and fetchAlerts passes over debts without one.
QCoro::Task<void> CcashSampleBackend::createDebt(QString customerId, std::optional<QString> description, qint64 originalMinor) {
    bool open = false;
    for (const CcashShift& s : shifts_) open = open || s.isOpen();
    if (!open) throw NoOpenShiftException();
    CcashDebt d;
    d.id = QStringLiteral("debt-%1").arg(nextId_++);
    d.customerId = customerId;
    d.originalMinor = d.remainingMinor = QString::number(originalMinor);
    d.status = QStringLiteral("OPEN");
    // Copies the name and phone onto the debt and raises the customer's stored total by the same
    // amount, the counterpart of the lowering in settleDebt.
    for (CcashCustomer& c : customers_) {
        if (c.id != customerId) continue;
        d.customerName = c.name;
        d.customerPhone = c.phone;
        c.debtMinor = QString::number(c.debtMinor.value_or(QStringLiteral("0")).toLongLong() + originalMinor);
        c.status = QStringLiteral("debtor");
    }
    debts_.push_back({d, {{QString::number(originalMinor), words_(QStringLiteral("دَين"), QStringLiteral("Debt")), sampleAt(0), description}}});
    co_return;
}

QCoro::Task<VerificationLevel> CcashSampleBackend::fetchVerificationLevel() {
    // One verification level on every page: the world's person's, when there is a world.
    // With a world the point is opened in this run and has collected nothing yet.
    if (world_) co_return VerificationLevel{world_->me().kycLevel, QStringLiteral("5000000"), QStringLiteral("0"), QStringLiteral("5000000")};
    // The figures must stay consistent: 5000000 less 1845000 is 3155000.
    co_return VerificationLevel{1, QStringLiteral("5000000"), QStringLiteral("1845000"), QStringLiteral("3155000")};
}

QCoro::Task<std::optional<LastPayment>> CcashSampleBackend::fetchLastPayment() {
    // A point opened in this run has had no payment: the wallet's activity shows none.
    if (!state_.hasProfile || world_) co_return std::nullopt;
    // The net follows commissionOf: 50000 less 250 is 49750.
    co_return LastPayment{QStringLiteral("50000"), QStringLiteral("49750"), QStringLiteral("MEEZA_QR"), sampleAt(90)};
}

// Works out the alerts at each call from the wallets and debts, so they disappear once a cap is
// raised or a debt is paid. A point that is not active gets none, whatever its wallets hold.
QCoro::Task<std::vector<CcashAlert>> CcashSampleBackend::fetchAlerts() {
    if (!state_.isActive()) co_return std::vector<CcashAlert>{};
    std::vector<CcashAlert> out;
    // The `nearCap` flag is computed in liveWallets; the stored wallets do not carry a current
    // one.
    for (const CcashWallet& w : liveWallets())
        if (w.nearCap) out.push_back({QStringLiteral("wallet_near_cap"), std::nullopt, std::nullopt, w.label});
    // The overdue debts as the credit book holds them.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    qint64 overdue = 0, overdueMinor = 0;
    for (const SampleDebt& d : debts_) {
        const qint64 left = d.debt.remainingMinor.toLongLong();
        // Comparing text works because ISO dates sort as the days do. A debt due today is not
        // overdue yet.
        if (left > 0 && d.debt.dueDate && *d.debt.dueDate < today) {
            ++overdue;
            overdueMinor += left;
        }
    }
    if (overdue > 0) out.push_back({QStringLiteral("overdue_debts"), overdue, QString::number(overdueMinor), std::nullopt});
    co_return out;
}

QCoro::Task<qint64> CcashSampleBackend::sweepAlerts() { co_return 0; }

QCoro::Task<MapSettings> CcashSampleBackend::fetchMapSettings() {
    // open on the map only while the point is live: the settings and the home's banner say one thing
    MapSettings m = map_;
    m.pointOpen = map_.pointOpen && state_.isActive();
    co_return m;
}

QCoro::Task<void> CcashSampleBackend::saveMapSettings(MapSettingsChange change) {
    // Refuses before any field is written, so a change that also hides the phone is rejected as a
    // whole. Closing the point is allowed in any state.
    if (change.pointOpen && *change.pointOpen && !state_.isActive()) throw CcashException(QStringLiteral("point_not_ready"));
    if (change.tempHidden) map_.tempHidden = *change.tempHidden;
    if (change.showPhone) map_.showPhone = *change.showPhone;
    if (change.pointOpen) map_.pointOpen = *change.pointOpen;
    co_return;
}

QCoro::Task<QrAnalytics> CcashSampleBackend::fetchQrAnalytics() {
    // A point not opened yet has had no code to scan.
    if (world_ || !state_.qrEffective) co_return QrAnalytics{};
    co_return QrAnalytics{42, 31, 28, 2, 1, sampleAt(90)};
}

// Built anew at each call, so a pause, a new contact or a new name shows at the next fetch.
// posterAsReady comes last because it fits the finished poster to the state of the point.
QCoro::Task<QrPoster> CcashSampleBackend::fetchPoster() {
    QrPoster p;
    p.paused = qrPaused_;
    p.verified = true;
    p.pointName = words_.shown(pointName_);
    p.pointCode = QStringLiteral("CP-4821");
    p.qrUrl = QStringLiteral("https://pay.corvel.app/p/CP-4821");
    p.contactPhone = contact_;
    p.instructions = tr2(QStringLiteral("امسح الرمز بتطبيقك\nاكتب المبلغ وأكّد"), QStringLiteral("Scan the code with your app\nEnter the amount and confirm"));
    p.safetyPhrase = tr2(QStringLiteral("لا تعطِ رمز التحقق لأحد"), QStringLiteral("Never give the verification code to anyone"));
    // What a point not ready shows is the home's rule too.
    co_return posterAsReady(std::move(p), state_);
}

QCoro::Task<void> CcashSampleBackend::setQrPaused(bool paused) {
    qrPaused_ = paused;
    co_return;
}

QCoro::Task<void> CcashSampleBackend::setQrContact(std::optional<QString> contactPhone) {
    contact_ = std::move(contactPhone);
    co_return;
}

// The name is in force at once, so the answer is never "waits for review" here.
QCoro::Task<bool> CcashSampleBackend::setPointName(QString newName) {
    pointName_ = std::move(newName);
    co_return true;
}

// A fixed list that does not depend on the user's own point. The second one is marked closed so
// that both appearances can be seen.
QCoro::Task<std::vector<NearbyPoint>> CcashSampleBackend::fetchNearby() {
    NearbyPoint a;
    a.shopId = QStringLiteral("shop-7");
    a.verified = true;
    a.pointName = tr2(QStringLiteral("مكتبة النور"), QStringLiteral("Al Nour Bookshop"));
    a.city = tr2(QStringLiteral("مدينة نصر"), QStringLiteral("Nasr City"));
    a.governorate = tr2(QStringLiteral("القاهرة"), QStringLiteral("Cairo"));
    a.workingHours = QStringLiteral("9:00–23:00");
    NearbyPoint b;
    b.shopId = QStringLiteral("shop-9");
    b.open = false;
    b.pointName = tr2(QStringLiteral("صيدلية الشفاء"), QStringLiteral("Al Shifa Pharmacy"));
    b.city = tr2(QStringLiteral("المعادي"), QStringLiteral("Maadi"));
    b.governorate = tr2(QStringLiteral("القاهرة"), QStringLiteral("Cairo"));
    co_return std::vector<NearbyPoint>{a, b};
}

// Takes a newOwner point to a live one in a single step; a second profile is refused. The point
// counts as open even when the draft keeps it off the map, which is stored as `tempHidden`.
QCoro::Task<void> CcashSampleBackend::createPointProfile(PointProfileDraft draft) {
    if (state_.hasProfile) throw CcashException(QStringLiteral("already_exists"));
    pointName_ = draft.shopName;
    map_.pointOpen = true;
    map_.tempHidden = !draft.showOnMap;
    state_.hasProfile = true;
    state_.hasActiveWallet = true;
    state_.qrEffective = true;
    state_.state = QStringLiteral("ACTIVE");
    co_return;
}

QCoro::Task<VibanQuote> CcashSampleBackend::quoteTransfer(qint64 amountMinor) {
    // One thousandth of the amount, held between 300 and 1500: 100000 gives 100 and is raised to
    // 300, 1000000 gives 1000, and 3000000 is cut to 1500.
    const qint64 fee = std::min<qint64>(1500, std::max<qint64>(300, amountMinor / 1000));
    co_return VibanQuote{QString::number(amountMinor), QString::number(fee), QString::number(amountMinor - fee)};
}

// Asks for authorization, then checks the wallet and the amount, and only then takes the money.
// Each refusal carries MoneyOutcome::refused, which tells the caller that nothing has left. The
// whole amount is deducted, as the fee quoted by quoteTransfer lies inside it.
QCoro::Task<void> CcashSampleBackend::transferToBank(qint64 amountMinor, QString fromVaultId, QString) {
    auto askPin = sampleMoneyExitAuthorized(QStringLiteral("WALLET_OUT"), QStringLiteral("self"));
    const bool authorized = co_await std::move(askPin);
    if (!authorized) throw CcashException(QString::fromLatin1(kSampleMoneyExitCancelled), MoneyOutcome::refused);
    // Looked up only after the wait above. While the coroutine is suspended, reorderWallets may
    // replace the vector, and an iterator taken earlier would no longer be valid.
    const auto from = std::find_if(wallets_.begin(), wallets_.end(), [&](const CcashWallet& w) { return w.vaultId == fromVaultId; });
    if (from == wallets_.end()) throw CcashException(QStringLiteral("not_found"), MoneyOutcome::refused);
    // The money leaves the wallet it was asked from, never more than that wallet holds.
    if (amountMinor <= 0 || amountMinor > availableOf(*from)) throw CcashException(QStringLiteral("insufficient_funds"), MoneyOutcome::refused);
    // The world holds the real balance of this wallet, so the move is booked there. Lowering the
    // stored text would change nothing visible, because availableOf does not read it in that case.
    if (world_ && fromVaultId == QLatin1String(kWorldVault))
        bookInWorld(int(SampleMove::withdrawal), amountMinor, QStringLiteral("الحساب البنكي"), QStringLiteral("Bank account"));
    else
        from->availableMinor = QString::number(from->availableMinor.toLongLong() - amountMinor);
    co_return;
}

// --- Wallets and workers ---

void CcashSampleBackend::seedOps() {
    CcashWallet first;
    first.vaultId = QStringLiteral("vault-1");
    first.walletType = QStringLiteral("MEEZA");
    // The owner's own wallet: with a sample world its figure is the world's (see availableOf);
    // this one, the world's opening balance, is what the scenes show.
    first.availableMinor = QStringLiteral("2134000");
    first.label = words_(QStringLiteral("محفظة الكشك"), QStringLiteral("Kiosk wallet"));
    first.fillCapMinor = QStringLiteral("2500000");
    CcashWallet second;
    second.vaultId = QStringLiteral("vault-2");
    second.walletType = QStringLiteral("COLLECTION");
    second.availableMinor = QStringLiteral("120050");
    // Paused, so routingPreview passes over it until setCollectionState turns it on.
    second.paused = true;
    CcashWallet bank;
    bank.vaultId = QStringLiteral("vault-3");
    bank.walletType = QStringLiteral("VIBAN");
    bank.availableMinor = QStringLiteral("2300000");
    wallets_ = {first, second, bank};
    // Sets priority and the default flag from the list order; the wallets above leave both to this
    // call.
    renumberWallets();
    workers_ = {{QStringLiteral("worker-1"), words_(QStringLiteral("سامح فؤاد"), QStringLiteral("Sameh Fouad")), QStringLiteral("482913"), QStringLiteral("active"),
                 {{QStringLiteral("record_ops"), true}, {QStringLiteral("open_shift"), true}, {QStringLiteral("close_shift"), false}},
                 QStringLiteral("01099887766")}};
    actions_ = {{QStringLiteral("RECORD_OP"), sampleAt(80), words_(QStringLiteral("سامح فؤاد"), QStringLiteral("Sameh Fouad"))}, {QStringLiteral("OPEN_SHIFT"), sampleAt(130), words_(QStringLiteral("سامح فؤاد"), QStringLiteral("Sameh Fouad"))}};
}

// Makes priority follow position, counted from 1, with the first wallet as the default. It has to
// run after each change of order, or the numbers shown would no longer match the order in which
// routingPreview fills the wallets.
void CcashSampleBackend::renumberWallets() {
    for (std::size_t i = 0; i < wallets_.size(); ++i) {
        wallets_[i].priority = qint64(i) + 1;
        wallets_[i].isDefaultFirst = i == 0;
    }
}

// The one place that decides whose figure counts. With a world, the stored text of "vault-1" goes
// out of date as money moves, so no check or display should read it directly.
qint64 CcashSampleBackend::availableOf(const CcashWallet& w) const {
    if (world_ && w.vaultId == QLatin1String(kWorldVault)) return world_->availableMinor();
    return w.availableMinor.toLongLong();
}

// Returns copies with the current balance, the room under the cap and the near-cap flag filled in.
// The stored wallets are left alone, so the derived values cannot go stale in them.
std::vector<CcashWallet> CcashSampleBackend::liveWallets() const {
    std::vector<CcashWallet> out = wallets_;
    for (CcashWallet& w : out) {
        const qint64 available = availableOf(w);
        w.availableMinor = QString::number(available);
        words_.follow(w.label);
        const std::optional<qint64> cap = w.fillCapMinor ? std::optional<qint64>(w.fillCapMinor->toLongLong()) : std::nullopt;
        // A balance above the cap gives no room, not a negative one.
        const qint64 room = cap ? std::max<qint64>(0, *cap - available) : 0;
        // Empty means that there is no cap; "0" means that the wallet is full. routingPreview
        // depends on the difference.
        w.fillCapacityMinor = cap ? std::optional<QString>(QString::number(room)) : std::nullopt;
        // True when less than a fifth of the cap is free. For the seeded "vault-1" the room is
        // 2500000 - 2134000 = 366000, and five times that is 1830000, below the cap, so the flag
        // is set. Multiplying avoids a rounded division.
        w.nearCap = cap && room * 5 < *cap;
    }
    return out;
}

QCoro::Task<std::vector<CcashWallet>> CcashSampleBackend::fetchWallets() { co_return liveWallets(); }

// Builds the new order in a separate list, so a refusal leaves the old one in place. Unknown ids
// add nothing: naming two of the three wallets gives a list of 2 against 3 and is refused.
QCoro::Task<void> CcashSampleBackend::reorderWallets(std::vector<QString> vaultIdsInOrder) {
    std::vector<CcashWallet> next;
    for (const QString& id : vaultIdsInOrder)
        for (const CcashWallet& w : wallets_)
            if (w.vaultId == id) next.push_back(w);
    if (next.size() != wallets_.size()) throw CcashException(QStringLiteral("INVALID_ORDER"));
    wallets_ = std::move(next);
    renumberWallets();
    co_return;
}

// Changes bank wallets only; for another wallet or an unknown id the call ends without effect.
// routingPreview reads the flag.
QCoro::Task<void> CcashSampleBackend::setVibanOverflow(QString vaultId, bool enabled) {
    for (CcashWallet& w : wallets_)
        if (w.vaultId == vaultId && w.isViban()) w.vibanOverflowEnabled = enabled;
    co_return;
}

QCoro::Task<void> CcashSampleBackend::setFillCap(QString vaultId, std::optional<qint64> fillCapMinor) {
    // 5000000 itself is still accepted. An empty cap skips the test and removes the limit below.
    if (fillCapMinor && *fillCapMinor > 5000000) throw CcashException(QStringLiteral("FORBIDDEN"));
    for (CcashWallet& w : wallets_) {
        if (w.vaultId != vaultId) continue;
        w.fillCapMinor = fillCapMinor ? std::optional<QString>(QString::number(*fillCapMinor)) : std::nullopt;
    }
    co_return;
}

QCoro::Task<void> CcashSampleBackend::setCollectionState(QString vaultId, bool enabled) {
    for (CcashWallet& w : wallets_)
        if (w.vaultId == vaultId) w.paused = !enabled;
    co_return;
}

// Fills the wallets in priority order, each up to its room, and reports what is left. With the
// seeded balances and no overflow, 500000 puts 366000 into "vault-1", passes over the paused
// wallet and the bank account, and leaves 134000 unrouted. With overflow switched on, the bank
// account takes those 134000 and the plan is complete.
QCoro::Task<RoutingPlan> CcashSampleBackend::routingPreview(qint64 amountMinor) {
    RoutingPlan plan;
    qint64 left = amountMinor;
    for (const CcashWallet& w : liveWallets()) {
        // An amount of zero or less ends here, giving a plan without steps that counts as fully
        // routed.
        if (left <= 0) break;
        if (w.paused || w.frozen) continue;
        if (w.isViban() && !w.vibanOverflowEnabled) continue;
        // A wallet without a cap can take everything that is left.
        const qint64 room = w.fillCapacityMinor ? w.fillCapacityMinor->toLongLong() : left;
        const qint64 share = std::min(left, room);
        // A full wallet gets no step in the plan; the next one is tried.
        if (share <= 0) continue;
        plan.steps.push_back({QString::number(share), w.isViban() ? tr2(QStringLiteral("فيضان إلى الحساب البنكي"), QStringLiteral("Overflow to the bank account")) : tr2(QStringLiteral("أوّل محفظة تتّسع"), QStringLiteral("First wallet with room")),
                              w.priority, w.label, w.walletType});
        left -= share;
    }
    plan.fullyRouted = left <= 0;
    plan.unroutedMinor = QString::number(std::max<qint64>(0, left));
    co_return plan;
}

QCoro::Task<std::vector<CcashWorker>> CcashSampleBackend::fetchWorkers() {
    std::vector<CcashWorker> out = workers_;
    for (CcashWorker& w : out) words_.follow(w.displayName);
    co_return out;
}

// The list is the seeded one; the calls that change shifts, entries or workers do not add to it.
QCoro::Task<std::vector<CcashWorkerAction>> CcashSampleBackend::fetchWorkerActions() {
    std::vector<CcashWorkerAction> out = actions_;
    for (CcashWorkerAction& a : out) words_.follow(a.workerName);
    co_return out;
}

QCoro::Task<CcashWorker> CcashSampleBackend::addWorker(QString displayName, std::vector<WorkerPerm> permissions, std::optional<QString> phone) {
    CcashWorker w;
    w.id = QStringLiteral("worker-%1").arg(nextId_++);
    w.displayName = displayName;
    // Uses `nextId_` after its increase. The remainder plus 100000 lies between 100000 and 999999,
    // so the code has six digits without leading zeros; a counter at 11 gives 187109.
    w.verifyCode = QString::number(100000 + (nextId_ * 7919) % 900000);
    w.phone = phone;
    for (const auto& [k, v] : permissionMap(permissions)) w.permissions.emplace_back(k, v.toBool());
    workers_.push_back(w);
    co_return w;
}

// Changes only the fields that are given and stops at the matching worker. An unknown id is an
// error here, unlike in the wallet setters, which end without a word.
QCoro::Task<void> CcashSampleBackend::updateWorker(QString workerId, WorkerUpdate update) {
    for (CcashWorker& w : workers_) {
        if (w.id != workerId) continue;
        if (update.displayName) w.displayName = *update.displayName;
        if (update.phone) w.phone = update.phone;
        if (update.status) w.status = *update.status;
        if (update.permissions) {
            // Cleared first because the new permissions replace the old set; appending alone would
            // leave two entries for the same key.
            w.permissions.clear();
            for (const auto& [k, v] : permissionMap(*update.permissions)) w.permissions.emplace_back(k, v.toBool());
        }
        co_return;
    }
    throw CcashException(QStringLiteral("not_found"));
}

}  // namespace ccash
