/*
 * Turns the parsed JSON of the merchant's books into typed records: ledger pages, reviews, daily
 * figures, reports, money held in deals, instalment plans, customers, stats, trust and campaign
 * results. A container's factory calls the factories of its parts, so MerchantLedgerPage::fromData
 * builds days, and each day builds its own entries. Field access goes through the MerchantStrict
 * and ContractRead helpers, with a fallback given here where a field may yield nothing. Ledger,
 * daily and report sums become integers, while sums of held deals, plans, customers and campaigns
 * stay as text. The factories keep no shared mutable state and can be called in any order.
 */
#include "app/features/merchant/domain/merchant_read.h"
#include "app/core/contracts/contract_read.h"
#include "app/features/merchant/domain/merchant_records.h"
#include "app/features/merchant/books/domain/books_records.h"

#include <cmath>
#include <limits>

namespace {

// An optionally signed run of ASCII digits that fits 64 bits; nothing otherwise.
std::optional<qint64> booksStrictInteger(const QString& s) {
    // This test has to come before s[0], which must not be read on an empty string.
    if (s.isEmpty()) return std::nullopt;
    int i = (s[0] == u'-' || s[0] == u'+') ? 1 : 0;
    // A lone "-" or "+" has no digits and is refused.
    if (i == s.size()) return std::nullopt;
    // toLongLong ignores surrounding white space, so the characters are checked here first: " 12"
    // and "12.0" both give nothing.
    for (int k = i; k < s.size(); ++k) {
        if (s[k] < u'0' || s[k] > u'9') return std::nullopt;
    }
    bool ok = false;
    const qint64 n = s.toLongLong(&ok);
    // Only range can still fail at this point: "9223372036854775808" is all digits but one above
    // the largest qint64, so it gives nothing rather than a wrapped number.
    if (!ok) return std::nullopt;
    return n;
}

// Takes JSON numbers only: 12 is read, but the text "12" gives 0. Use booksIntegerOfValue where
// digits in text must count as well.
qint64 booksNumberOrZero(const json::Value& v) { return v.isNumber() ? ContractRead::clampedWholeOf(v).value_or(0) : 0; }

}  // namespace

// --- Ledger ---

QString ledgerCategoryWire(LedgerCategory c) { return ledgerCategoryName(c).toUpper(); }

// These names are also the wire format, since ledgerCategoryWire upper-cases them and
// ledgerCategoryFromWire compares against the result. Renaming one changes which server values are
// recognised.
QString ledgerCategoryName(LedgerCategory c) {
    // There is no default label, so a compiler that warns about unhandled enum values can point
    // out a new category. Until it gets a case, it would be named "other".
    switch (c) {
    case LedgerCategory::sale: return QStringLiteral("sale");
    case LedgerCategory::escrow: return QStringLiteral("escrow");
    case LedgerCategory::refund: return QStringLiteral("refund");
    case LedgerCategory::dispute: return QStringLiteral("dispute");
    case LedgerCategory::fee: return QStringLiteral("fee");
    case LedgerCategory::settlement: return QStringLiteral("settlement");
    case LedgerCategory::transfer: return QStringLiteral("transfer");
    case LedgerCategory::deposit: return QStringLiteral("deposit");
    case LedgerCategory::other: break;
    }
    return QStringLiteral("other");
}

// Finds the category by comparing with the wire name of each one in kLedgerCategories, so a new
// category must be in that list to be read. The match is exact and case-sensitive: "SALE" gives
// sale, while "sale", an unknown word or a non-string gives other.
LedgerCategory ledgerCategoryFromWire(const json::Value& v) {
    if (!v.isString()) return LedgerCategory::other;
    for (LedgerCategory c : kLedgerCategories) {
        if (c != LedgerCategory::other && v.toString() == ledgerCategoryWire(c)) return c;
    }
    return LedgerCategory::other;
}

// Picks the first title that is not blank, the deal's before the source's, and trims it. With a
// dealTitle of "  " and a sourceTitle of " Invoice 7 " the result is "Invoice 7". The narrative is
// the last resort and is returned untrimmed, even when empty.
QString MerchantLedgerEntry::title() const {
    if (dealTitle && !dealTitle->trimmed().isEmpty()) return dealTitle->trimmed();
    if (sourceTitle && !sourceTitle->trimmed().isEmpty()) return sourceTitle->trimmed();
    return narrative;
}

MerchantLedgerEntry MerchantLedgerEntry::fromJson(const json::Object& o) {
    MerchantLedgerEntry e;
    e.id = MerchantStrict::text(o, u"id").value_or(QString());
    e.entryType = MerchantStrict::text(o, u"entryType").value_or(QString());
    e.category = ledgerCategoryFromWire(o.value(u"category"));
    // Debit and credit must be read before the direction and the amount below, which fall back on
    // them.
    e.debitMinor = ContractRead::integerOf(o.value(u"debitMinor"));
    e.creditMinor = ContractRead::integerOf(o.value(u"creditMinor"));
    const json::Value& direction = o.value(u"direction");
    // A direction that is present decides alone, and only the exact string "in" means incoming:
    // "IN" or a number gives false even with a credit above 0. The credit is consulted only when
    // direction is null.
    e.isIncoming = direction.isNull() ? e.creditMinor > 0 : (direction.isString() && direction.toString() == u"in");
    // A given amountMinor wins, even when it is 0. Without it, credit 0 and debit 500 give 500,
    // and credit 700 with debit 200 gives 700, not the difference of 500.
    const json::Value& amount = o.value(u"amountMinor");
    // Credits and debits are never netted: the one that is set is the amount.
    e.amountMinor = !amount.isNull() ? ContractRead::integerOf(amount) : (e.creditMinor >= 1 ? e.creditMinor : e.debitMinor);
    e.balanceAfterMinor = ContractRead::integerOf(o.value(u"balanceAfterMinor"));
    e.narrative = MerchantStrict::text(o, u"narrative").value_or(QString());
    e.createdAt = MerchantStrict::text(o, u"createdAt").value_or(QString());
    e.tradeId = MerchantStrict::text(o, u"tradeId");
    e.dealNumber = MerchantStrict::text(o, u"dealNumber");
    e.dealTitle = MerchantStrict::text(o, u"dealTitle");
    e.counterparty = MerchantStrict::text(o, u"counterparty");
    // Gross and fee are assigned only when the value is not null, so an entry without them keeps
    // the members' defaults and is not given a figure the server did not send.
    if (const json::Value& g = o.value(u"grossMinor"); !g.isNull()) e.grossMinor = ContractRead::integerOf(g);
    if (const json::Value& f = o.value(u"feeMinor"); !f.isNull()) e.feeMinor = ContractRead::integerOf(f);
    e.sourceLabel = MerchantStrict::text(o, u"sourceLabel");
    e.sourceTitle = MerchantStrict::text(o, u"sourceTitle");
    e.walletType = MerchantStrict::text(o, u"walletType");
    e.txGroupId = MerchantStrict::text(o, u"txGroupId");
    return e;
}

// A value that is not an object gives default totals, so a missing period does not stop the page
// from being read.
LedgerTotals LedgerTotals::fromJson(const json::Value& v) {
    if (!v.isObject()) return {};
    const json::Object& o = v.toObject();
    // The braces fill the members by position, so this order must follow the declaration of
    // LedgerTotals. Swapping two sums there would still compile and mix up the figures. The net is
    // the server's own and is not worked out from in and out.
    return {ContractRead::integerOf(o.value(u"inMinor")), ContractRead::integerOf(o.value(u"outMinor")), ContractRead::integerOf(o.value(u"netMinor")), MerchantStrict::whole(o, u"count").value_or(0)};
}

LedgerBalances LedgerBalances::fromJson(const json::Value& v) {
    if (!v.isObject()) return {};
    const json::Object& o = v.toObject();
    // Filled by position too: available, in deals, pending, as LedgerBalances declares them.
    return {ContractRead::integerOf(o.value(u"availableMinor")), ContractRead::integerOf(o.value(u"inDealsMinor")), ContractRead::integerOf(o.value(u"pendingMinor"))};
}

// The day's totals are read as sent and not added up from its entries, so the two can differ if
// the server's figures do. Items that are not objects are skipped, and the others keep the order
// they came in.
LedgerDay LedgerDay::fromJson(const json::Object& o) {
    LedgerDay d;
    d.date = MerchantStrict::text(o, u"date").value_or(QString());
    d.inMinor = ContractRead::integerOf(o.value(u"inMinor"));
    d.outMinor = ContractRead::integerOf(o.value(u"outMinor"));
    d.netMinor = ContractRead::integerOf(o.value(u"netMinor"));
    for (const json::Value& item : MerchantStrict::list(o, u"entries")) {
        if (item.isObject()) d.entries.push_back(MerchantLedgerEntry::fromJson(item.toObject()));
    }
    return d;
}

// Reads the same kind of entry in two shapes, one flat list and one grouped by day. Each comes
// from its own key and nothing here compares them or derives one from the other, so either may be
// empty while the other is filled.
MerchantLedgerPage MerchantLedgerPage::fromData(const json::Object& data) {
    MerchantLedgerPage p;
    p.entries = ContractRead::listOf(data.value(u"entries"), &MerchantLedgerEntry::fromJson);
    p.nextCursor = MerchantStrict::text(data, u"nextCursor");
    p.balances = LedgerBalances::fromJson(data.value(u"balances"));
    // With no summary there are no period objects to find, and today, week and month all come out
    // as default totals.
    const json::Object& summary = ContractRead::objectOrEmptyOf(data.value(u"summary"));
    p.today = LedgerTotals::fromJson(summary.value(u"today"));
    p.week = LedgerTotals::fromJson(summary.value(u"week"));
    p.month = LedgerTotals::fromJson(summary.value(u"month"));
    for (const json::Value& item : MerchantStrict::list(data, u"days")) {
        if (item.isObject()) p.days.push_back(LedgerDay::fromJson(item.toObject()));
    }
    return p;
}

// --- Reviews, brief, summaries, reports ---

MerchantReview MerchantReview::fromJson(const json::Object& o) {
    MerchantReview r;
    // A rating that yields nothing becomes 0, so 0 stands for "no rating read". The value is not
    // checked against a range of stars.
    r.rating = MerchantStrict::whole(o, u"rating").value_or(0);
    // The keys of a review are in snake case, unlike those of the ledger. Only the date part of
    // the creation time is kept.
    r.date = ContractRead::datePartOf(MerchantStrict::text(o, u"created_at").value_or(QString()));
    r.comment = MerchantStrict::text(o, u"comment");
    r.buyerName = MerchantStrict::text(o, u"buyer_name");
    return r;
}

// Expects an object with the rows under "reviews". Anything else gives an empty list, whereas
// DailySummary::listFromData throws on data of the wrong kind.
std::vector<MerchantReview> MerchantReview::listFromData(const json::Value& data) {
    std::vector<MerchantReview> out;
    if (!data.isObject()) return out;
    for (const json::Value& item : MerchantStrict::list(data.toObject(), u"reviews")) {
        if (item.isObject()) out.push_back(fromJson(item.toObject()));
    }
    return out;
}

DailyBrief DailyBrief::fromJson(const json::Object& o) {
    DailyBrief b;
    b.dueTodayCount = MerchantStrict::whole(o, u"dueTodayCount").value_or(0);
    b.dueTodayTotal = ContractRead::integerOf(o.value(u"dueTodayTotal"));
    b.overdueCount = MerchantStrict::whole(o, u"overdueCount").value_or(0);
    b.overdueTotal = ContractRead::integerOf(o.value(u"overdueTotal"));
    b.paidTodayCount = MerchantStrict::whole(o, u"paidTodayCount").value_or(0);
    b.paidTodayTotal = ContractRead::integerOf(o.value(u"paidTodayTotal"));
    b.biggestOpenMnr = ContractRead::integerOf(o.value(u"biggestOpenMnr"));
    // Left without a fallback, so "no name" stays distinct from an empty name, while the counts
    // and sums above always hold a number.
    b.biggestOpenName = MerchantStrict::text(o, u"biggestOpenName");
    return b;
}

DailySummary DailySummary::fromJson(const json::Object& o) {
    DailySummary s;
    s.summaryDate = ContractRead::datePartOf(MerchantStrict::text(o, u"summaryDate").value_or(QString()));
    s.tradesCompleted = MerchantStrict::whole(o, u"tradesCompleted").value_or(0);
    s.grossSalesMinor = ContractRead::integerOf(o.value(u"grossSalesMinor"));
    s.platformFeesMinor = ContractRead::integerOf(o.value(u"platformFeesMinor"));
    s.adSpendMinor = ContractRead::integerOf(o.value(u"adSpendMinor"));
    s.refundsMinor = ContractRead::integerOf(o.value(u"refundsMinor"));
    s.netProfitMinor = ContractRead::integerOf(o.value(u"netProfitMinor"));
    // The rating stays unset when there is none, so a day without ratings is not shown as one
    // rated 0.
    s.avgRating = MerchantStrict::real(o, u"avgRating");
    // The server's own change against the day before, under either of its names.
    const json::Value& pct = ContractRead::firstOf(o, {"changePct", "changeVsPrevDayPct"});
    // The change may come as a number or as text, so 12.5 and "12.5" both give 12.5. A null leaves
    // changePct unset, which differs from a change of 0.
    if (pct.isNumber()) {
        s.changePct = pct.toDouble();
    } else if (!pct.isNull()) {
        bool ok = false;
        const double d = ContractRead::anyTextOf(pct, {}).trimmed().toDouble(&ok);
        if (ok && std::isfinite(d)) s.changePct = d;
    }
    return s;
}

// Null means no summaries and gives an empty list, but any other value that is not an array throws
// MerchantReadError, so a reply of the wrong shape is not taken for a quiet period. Inside the
// array, items that are not objects are skipped.
std::vector<DailySummary> DailySummary::listFromData(const json::Value& data) {
    std::vector<DailySummary> out;
    if (data.isNull()) return out;
    if (!data.isArray()) throw MerchantReadError(QStringLiteral("data"));
    for (const json::Value& item : data.toArray()) {
        if (item.isObject()) out.push_back(fromJson(item.toObject()));
    }
    return out;
}

// Flattens the nested report into one record. The outer groups have camel case names and the
// fields inside them snake case, so both spellings must be kept as they are. A missing group is
// read as an empty object, which lets its counts fall to 0 without a check per field.
MerchantReports MerchantReports::fromJson(const json::Object& o) {
    MerchantReports r;
    // A null windowDays keeps the default the record declares. One that is present but yields no
    // whole number becomes 0 instead.
    if (!o.value(u"windowDays").isNull()) r.windowDays = MerchantStrict::whole(o, u"windowDays").value_or(0);
    const json::Object& deals = ContractRead::objectOrEmptyOf(o.value(u"deals"));
    r.dealsTotal = MerchantStrict::whole(deals, u"total").value_or(0);
    r.dealsCompleted = MerchantStrict::whole(deals, u"completed").value_or(0);
    r.dealsDisputed = MerchantStrict::whole(deals, u"disputed").value_or(0);
    r.dealsCancelled = MerchantStrict::whole(deals, u"cancelled").value_or(0);
    r.completedValueMinor = ContractRead::integerOf(deals.value(u"completed_value_minor"));
    const json::Object& fees = ContractRead::objectOrEmptyOf(o.value(u"fees"));
    r.feesMinor = ContractRead::integerOf(fees.value(u"fees_minor"));
    r.vatMinor = ContractRead::integerOf(fees.value(u"vat_minor"));
    const json::Object& inv = ContractRead::objectOrEmptyOf(o.value(u"invoices"));
    r.invoicesPaidCount = MerchantStrict::whole(inv, u"paid_count").value_or(0);
    r.invoicesPaidMinor = ContractRead::integerOf(inv.value(u"paid_minor"));
    r.invoicesOpenCount = MerchantStrict::whole(inv, u"open_count").value_or(0);
    r.invoicesOpenMinor = ContractRead::integerOf(inv.value(u"open_minor"));
    const json::Object& inst = ContractRead::objectOrEmptyOf(o.value(u"instalments"));
    r.instalmentsDueSoonCount = MerchantStrict::whole(inst, u"due_soon_count").value_or(0);
    r.instalmentsDueSoonMinor = ContractRead::integerOf(inst.value(u"due_soon_minor"));
    r.instalmentsOverdueCount = MerchantStrict::whole(inst, u"overdue_count").value_or(0);
    r.instalmentsOverdueMinor = ContractRead::integerOf(inst.value(u"overdue_minor"));
    const json::Object& reviews = ContractRead::objectOrEmptyOf(o.value(u"reviews"));
    r.reviewsNewCount = MerchantStrict::whole(reviews, u"new_count").value_or(0);
    // Kept as text here, while DailySummary and MerchantStats hold their average rating as a real
    // number.
    r.avgRating = MerchantStrict::text(reviews, u"avg_rating");
    for (const json::Value& item : MerchantStrict::list(o, u"lateClients")) {
        if (!item.isObject()) continue;
        const json::Object& c = item.toObject();
        // Filled by position, so the order must follow the declared members: name, late count,
        // late sum, oldest due date. The date stays unset when it is missing.
        r.lateClients.push_back({MerchantStrict::text(c, u"name").value_or(QString()), MerchantStrict::whole(c, u"late_count").value_or(0), ContractRead::integerOf(c.value(u"late_minor")), MerchantStrict::text(c, u"oldest_due")});
    }
    for (const json::Value& item : MerchantStrict::list(o, u"topProducts")) {
        if (!item.isObject()) continue;
        const json::Object& p = item.toObject();
        r.topProducts.push_back({MerchantStrict::text(p, u"title").value_or(QString()), MerchantStrict::whole(p, u"sales").value_or(0), ContractRead::integerOf(p.value(u"price_minor"))});
    }
    const json::Object& promo = ContractRead::objectOrEmptyOf(o.value(u"promo"));
    // Reels and campaigns sit one level deeper, under promo, so a missing promo leaves both groups
    // empty.
    const json::Object& reels = ContractRead::objectOrEmptyOf(promo.value(u"reels"));
    r.reelsCount = MerchantStrict::whole(reels, u"count").value_or(0);
    r.reelsViews = MerchantStrict::whole(reels, u"views").value_or(0);
    const json::Object& campaigns = ContractRead::objectOrEmptyOf(promo.value(u"campaigns"));
    r.campaignsActiveCount = MerchantStrict::whole(campaigns, u"active_count").value_or(0);
    r.campaignsSpentMinor = ContractRead::integerOf(campaigns.value(u"spent_minor"));
    r.campaignsImpressions = MerchantStrict::whole(campaigns, u"impressions").value_or(0);
    r.campaignsClicks = MerchantStrict::whole(campaigns, u"clicks").value_or(0);
    return r;
}

// --- Money in deals, plans, customers, stats ---

EscrowedDeal EscrowedDeal::fromJson(const json::Object& o) {
    EscrowedDeal d;
    d.tradeId = MerchantStrict::text(o, u"tradeId").value_or(QString());
    d.status = MerchantStrict::text(o, u"status").value_or(QString());
    // Sums of a held deal are carried as text, with "0" standing in for a missing net. A missing
    // gross stays unset instead, so a caller can tell "unknown" from zero.
    d.netToSellerMinor = ContractRead::anyTextOf(o.value(u"netToSellerMinor"), QStringLiteral("0"));
    d.title = MerchantStrict::text(o, u"title");
    d.buyerName = MerchantStrict::text(o, u"buyerName");
    d.currency = MerchantStrict::text(o, u"currency").value_or(QStringLiteral("EGP"));
    d.grossMinor = ContractRead::anyTextOrNullOf(o.value(u"grossMinor"));
    d.feesNotYetArchived = ContractRead::isTrueOf(o.value(u"feesNotYetArchived"));
    d.releaseDueAt = MerchantStrict::text(o, u"releaseDueAt");
    d.deliveredAt = MerchantStrict::text(o, u"deliveredAt");
    d.disputed = ContractRead::isTrueOf(o.value(u"disputed"));
    return d;
}

EscrowSummary EscrowSummary::fromJson(const json::Object& o) {
    EscrowSummary s;
    // The held sum and the deal count are the server's own figures. Neither is checked against the
    // deals list, so dealCount can differ from the number of rows.
    s.heldMinor = ContractRead::anyTextOf(o.value(u"heldMinor"), QStringLiteral("0"));
    s.dealCount = MerchantStrict::whole(o, u"dealCount").value_or(0);
    s.currency = MerchantStrict::text(o, u"currency").value_or(QStringLiteral("EGP"));
    s.deals = ContractRead::listOf(o.value(u"deals"), &EscrowedDeal::fromJson);
    return s;
}

// Accepts a number or a strict run of digits in text: 7 and "7" both give 7. Text such as "7.5",
// or digits too large for 64 bits, gives 0, so a result of 0 may also mean "unreadable".
qint64 booksIntegerOfValue(const json::Value& v) {
    if (v.isNumber()) return ContractRead::clampedWholeOf(v).value_or(0);
    return booksStrictInteger(ContractRead::anyTextOf(v, {})).value_or(0);
}

std::vector<json::Object> booksRows(const json::Value& data) { return ContractRead::rowsOf(data, {"items", "plans"}); }

// Reads a plan whose keys may be in camel or snake case. The next due date, the overdue count and
// the number of instalments come from the server when given, and are otherwise worked out from the
// schedule, which is used only here and not stored on the plan.
InstalmentPlan InstalmentPlan::fromJson(const json::Object& o) {
    InstalmentPlan p;
    p.id = ContractRead::anyTextOf(ContractRead::firstOf(o, {"id", "planId"}), {});
    p.totalMinor = ContractRead::anyTextOf(ContractRead::firstOf(o, {"totalMinor", "total_minor"}), QStringLiteral("0"));
    p.status = MerchantStrict::text(o, u"status");
    // The camel case key is chosen as soon as it is not null. If its value then yields no text,
    // the snake case key is not tried.
    p.buyerName = o.value(u"buyerName").isNull() ? MerchantStrict::text(o, u"buyer_name") : MerchantStrict::text(o, u"buyerName");
    p.buyerPhone = o.value(u"buyerPhone").isNull() ? MerchantStrict::text(o, u"buyer_phone") : MerchantStrict::text(o, u"buyerPhone");
    p.currency = MerchantStrict::text(o, u"currency").value_or(QStringLiteral("EGP"));
    p.paidMinor = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"paidMinor", "paid_minor"}));
    p.remainingMinor = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"remainingMinor", "remaining_minor"}));

    std::vector<json::Object> schedule;
    // A schedule that is missing or not an array leaves the rows empty, so the fallbacks below
    // find no date and add nothing to the counts.
    if (const json::Value& s = o.value(u"schedule"); s.isArray()) {
        for (const json::Value& row : s.toArray()) {
            if (row.isObject()) schedule.push_back(row.toObject());
        }
    }
    // A server value always wins over what the schedule would give.
    const json::Value& next = ContractRead::firstOf(o, {"nextDueDate", "next_due_date"});
    // The server's date is cut to its date part, the same form the schedule fallback gives.
    if (!next.isNull()) {
        p.nextDueDate = ContractRead::datePartOf(ContractRead::anyTextOf(next, {}));
    } else {
        // Takes the first open row in list order without comparing dates, so it is the earliest
        // only if the rows come in due order. For PAID 2030-01-05, PENDING 2030-02-05 and PENDING
        // 2030-03-05 the result is 2030-02-05. An open row with no dueDate is passed over.
        for (const json::Object& row : schedule) {
            const json::Value& st = row.value(u"status");
            const bool open = st.isString() && (st.toString() == u"PENDING" || st.toString() == u"SENT" || st.toString() == u"OVERDUE");
            if (open && !row.value(u"dueDate").isNull()) {
                p.nextDueDate = ContractRead::datePartOf(ContractRead::anyTextOf(row.value(u"dueDate"), {}));
                break;
            }
        }
    }
    const json::Value& overdue = ContractRead::firstOf(o, {"overdueCount", "overdue_count"});
    // A given count is used even when it is 0 and the schedule holds OVERDUE rows. Rows are
    // counted only when the server sends none.
    if (!overdue.isNull()) {
        p.overdueCount = booksIntegerOfValue(overdue);
    } else {
        for (const json::Object& row : schedule) {
            const json::Value& st = row.value(u"status");
            if (st.isString() && st.toString() == u"OVERDUE") ++p.overdueCount;
        }
    }
    // The number of object rows is set first, as the fallback, and the loop then replaces it with
    // the first key that is not null. Three rows with a numInstalments of 6 give 6. A present but
    // unreadable value gives 0, not the row count.
    p.instalmentCount = qint64(schedule.size());
    for (QStringView key : {u"instalmentCount", u"instalment_count", u"numInstalments"}) {
        if (const json::Value& v = o.value(key); !v.isNull()) {
            p.instalmentCount = booksIntegerOfValue(v);
            break;
        }
    }
    return p;
}

// Chooses what to call the customer: the name, then the account, then the caller's fallback.
// Trimming only tests whether the name is blank; the name itself is returned as stored, outer
// spaces included.
QString MerchantCustomer::label(const QString& fallback) const {
    if (clientName && !clientName->trimmed().isEmpty()) return *clientName;
    if (clientAccount) return *clientAccount;
    return fallback;
}

MerchantCustomer MerchantCustomer::fromJson(const json::Object& o) {
    MerchantCustomer c;
    c.trades = MerchantStrict::whole(o, u"trades").value_or(0);
    c.tradeTotalMinor = ContractRead::anyTextOf(o.value(u"tradeTotalMinor"), QStringLiteral("0"));
    // The identity fields stay unset when missing, which label() relies on to move on from name to
    // account to fallback.
    c.clientUserId = MerchantStrict::text(o, u"clientUserId");
    c.clientAccount = MerchantStrict::text(o, u"clientAccount");
    c.clientName = MerchantStrict::text(o, u"clientName");
    c.clientPhone = MerchantStrict::text(o, u"clientPhone");
    c.invoices = MerchantStrict::whole(o, u"invoices").value_or(0);
    c.instalmentPlans = MerchantStrict::whole(o, u"instalmentPlans").value_or(0);
    c.lastAt = MerchantStrict::text(o, u"lastAt");
    return c;
}

MerchantStats MerchantStats::fromJson(const json::Object& o) {
    MerchantStats s;
    s.businessName = MerchantStrict::text(o, u"businessName").value_or(QString());
    s.businessSlug = MerchantStrict::text(o, u"businessSlug");
    // A missing level is read as "NEW", the same fallback TrustLevel uses.
    s.merchantLevel = MerchantStrict::text(o, u"merchantLevel").value_or(QStringLiteral("NEW"));
    s.isVerified = ContractRead::isTrueOf(o.value(u"isVerified"));
    s.totalTrades = MerchantStrict::whole(o, u"totalTrades").value_or(0);
    s.completedTrades = MerchantStrict::whole(o, u"completedTrades").value_or(0);
    s.disputedTrades = MerchantStrict::whole(o, u"disputedTrades").value_or(0);
    s.reviewCount = MerchantStrict::whole(o, u"reviewCount").value_or(0);
    s.avgRating = MerchantStrict::real(o, u"avgRating");
    s.monthNetProfitMinor = ContractRead::integerOf(o.value(u"monthNetProfitMinor"));
    // A missing cancellation rate becomes 0.0, while a missing average rating stays unset, so only
    // the rating can be told apart from a real zero.
    s.cancellationRatePct = MerchantStrict::real(o, u"cancellationRatePct").value_or(0.0);
    s.memberSince = MerchantStrict::text(o, u"memberSince").value_or(QString());
    return s;
}

// --- Reports repository ---

TrustLevel TrustLevel::fromJson(const json::Object& o) {
    TrustLevel t;
    t.trustLevel = ContractRead::anyTextOf(o.value(u"trustLevel"), QStringLiteral("NEW"));
    const json::Object& signals = ContractRead::objectOrEmptyOf(o.value(u"signals"));
    // Counts here must be JSON numbers, since booksNumberOrZero turns text into 0. The two rates
    // below go through realOrTextOf instead.
    t.completedTrades = booksNumberOrZero(signals.value(u"completedTrades"));
    t.avgRating = ContractRead::realOrTextOf(signals.value(u"avgRating"));
    t.disputeRatePct = ContractRead::realOrTextOf(signals.value(u"disputeRatePct"));
    // The level and the verified flag are read from the outer object, not from signals, so they
    // survive when signals is missing.
    t.kycLevel = booksNumberOrZero(o.value(u"kycLevel"));
    t.dataVerified = ContractRead::isTrueOf(o.value(u"dataVerified"));
    return t;
}

CampaignResults CampaignResults::fromJson(const json::Object& o) {
    CampaignResults r;
    r.budgetMinor = ContractRead::anyTextOf(o.value(u"budgetMinor"), QStringLiteral("0"));
    r.spentMinor = ContractRead::anyTextOf(o.value(u"spentMinor"), QStringLiteral("0"));
    r.impressions = booksNumberOrZero(o.value(u"impressions"));
    r.clicks = booksNumberOrZero(o.value(u"clicks"));
    r.tradesGenerated = booksNumberOrZero(o.value(u"tradesGenerated"));
    // The two costs have no "0" fallback, unlike budget and spend. An unset cost means none was
    // given, which is not the same as a click or trade that cost nothing.
    r.costPerClickMinor = ContractRead::anyTextOrNullOf(o.value(u"costPerClickMinor"));
    r.costPerTradeMinor = ContractRead::anyTextOrNullOf(o.value(u"costPerTradeMinor"));
    return r;
}
