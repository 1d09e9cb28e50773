#include "app/features/merchant/domain/merchant_read.h"
#include "app/core/contracts/contract_read.h"
#include "app/features/merchant/domain/merchant_records.h"
#include "app/features/merchant/books/domain/books_records.h"

#include <cmath>
#include <limits>

namespace {

qint64 booksNumberPart(const json::Value& v) {
    if (v.isInteger()) {
        if (std::optional<qint64> n = v.toInt64()) return *n;
    }
    const double d = v.toDouble().value_or(0);
    if (!std::isfinite(d)) return 0;
    const double t = std::trunc(d);
    if (t >= 9.2e18) return std::numeric_limits<qint64>::max();
    if (t <= -9.2e18) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(t);
}

// An optionally signed run of ASCII digits that fits 64 bits; nothing otherwise.
std::optional<qint64> booksStrictInteger(const QString& s) {
    if (s.isEmpty()) return std::nullopt;
    int i = (s[0] == u'-' || s[0] == u'+') ? 1 : 0;
    if (i == s.size()) return std::nullopt;
    for (int k = i; k < s.size(); ++k) {
        if (s[k] < u'0' || s[k] > u'9') return std::nullopt;
    }
    bool ok = false;
    const qint64 n = s.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

// The first of two keys that is present and not null.
const json::Value& booksEither(const json::Object& o, QStringView first, QStringView second) {
    const json::Value& a = o.value(first);
    return a.isNull() ? o.value(second) : a;
}

std::optional<QString> booksOptionalTextOfValue(const json::Value& v) {
    if (v.isNull()) return std::nullopt;
    return books_read::textOfValue(v, QString());
}

const json::Object& booksSubObject(const json::Object& o, QStringView key) {
    static const json::Object empty;
    const json::Value& v = o.value(key);
    return v.isObject() ? v.toObject() : empty;
}

double booksRealOrZero(const json::Value& v) {
    if (v.isNumber()) return v.toDouble().value_or(0.0);
    bool ok = false;
    const double d = books_read::textOfValue(v, QString()).toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0.0;
}

qint64 booksNumberOrZero(const json::Value& v) { return v.isNumber() ? booksNumberPart(v) : 0; }

}  // namespace

namespace books_read {

std::optional<QString> text(const json::Object& o, QStringView key) { return merchant_read::optText(o, key); }

QString textOr(const json::Object& o, QStringView key, const QString& fallback) { return text(o, key).value_or(fallback); }

qint64 count(const json::Object& o, QStringView key) { return merchant_read::integer(o, key); }

qint64 minor(const json::Value& v) { return merchant_read::minor(v); }

bool trueOnly(const json::Value& v) { return ContractRead::isTrueOf(v); }

QString textOfValue(const json::Value& v, const QString& fallback) { return ContractRead::anyTextOf(v, fallback); }

std::optional<double> realOrNone(const json::Object& o, QStringView key) { return merchant_read::optReal(o, key); }

namespace {
[[noreturn]] void refuseBooks(QStringView key) { throw MerchantReadError(key.toString()); }
}  // namespace

const json::Array& listOrAbsent(const json::Object& o, QStringView key) { return StrictRead<&refuseBooks>::list(o, key); }

QString dateCut(const QString& text) {
    const qsizetype t = text.indexOf(u'T');
    return t < 0 ? text : text.left(t);
}

const json::Object& dataObject(const json::Value& body) {
    const json::Value& data = body[u"data"];
    if (!data.isObject()) throw MerchantDataException(QStringLiteral("malformed"));
    return data.toObject();
}

}  // namespace books_read

using namespace books_read;

// --- Ledger ---

QString ledgerCategoryWire(LedgerCategory c) { return ledgerCategoryName(c).toUpper(); }

QString ledgerCategoryName(LedgerCategory c) {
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

LedgerCategory ledgerCategoryFromWire(const json::Value& v) {
    if (!v.isString()) return LedgerCategory::other;
    for (LedgerCategory c : kLedgerCategories) {
        if (c != LedgerCategory::other && v.toString() == ledgerCategoryWire(c)) return c;
    }
    return LedgerCategory::other;
}

QString MerchantLedgerEntry::title() const {
    if (dealTitle && !dealTitle->trimmed().isEmpty()) return dealTitle->trimmed();
    if (sourceTitle && !sourceTitle->trimmed().isEmpty()) return sourceTitle->trimmed();
    return narrative;
}

MerchantLedgerEntry MerchantLedgerEntry::fromJson(const json::Object& o) {
    MerchantLedgerEntry e;
    e.id = textOr(o, u"id", {});
    e.entryType = textOr(o, u"entryType", {});
    e.category = ledgerCategoryFromWire(o.value(u"category"));
    e.debitMinor = minor(o.value(u"debitMinor"));
    e.creditMinor = minor(o.value(u"creditMinor"));
    const json::Value& direction = o.value(u"direction");
    e.isIncoming = direction.isNull() ? e.creditMinor > 0 : (direction.isString() && direction.toString() == u"in");
    const json::Value& amount = o.value(u"amountMinor");
    // Credits and debits are never netted: the one that is set is the amount.
    e.amountMinor = !amount.isNull() ? minor(amount) : (e.creditMinor >= 1 ? e.creditMinor : e.debitMinor);
    e.balanceAfterMinor = minor(o.value(u"balanceAfterMinor"));
    e.narrative = textOr(o, u"narrative", {});
    e.createdAt = textOr(o, u"createdAt", {});
    e.tradeId = text(o, u"tradeId");
    e.dealNumber = text(o, u"dealNumber");
    e.dealTitle = text(o, u"dealTitle");
    e.counterparty = text(o, u"counterparty");
    if (const json::Value& g = o.value(u"grossMinor"); !g.isNull()) e.grossMinor = minor(g);
    if (const json::Value& f = o.value(u"feeMinor"); !f.isNull()) e.feeMinor = minor(f);
    e.sourceLabel = text(o, u"sourceLabel");
    e.sourceTitle = text(o, u"sourceTitle");
    e.walletType = text(o, u"walletType");
    e.txGroupId = text(o, u"txGroupId");
    return e;
}

LedgerTotals LedgerTotals::fromJson(const json::Value& v) {
    if (!v.isObject()) return {};
    const json::Object& o = v.toObject();
    return {minor(o.value(u"inMinor")), minor(o.value(u"outMinor")), minor(o.value(u"netMinor")), books_read::count(o, u"count")};
}

LedgerBalances LedgerBalances::fromJson(const json::Value& v) {
    if (!v.isObject()) return {};
    const json::Object& o = v.toObject();
    return {minor(o.value(u"availableMinor")), minor(o.value(u"inDealsMinor")), minor(o.value(u"pendingMinor"))};
}

LedgerDay LedgerDay::fromJson(const json::Object& o) {
    LedgerDay d;
    d.date = textOr(o, u"date", {});
    d.inMinor = minor(o.value(u"inMinor"));
    d.outMinor = minor(o.value(u"outMinor"));
    d.netMinor = minor(o.value(u"netMinor"));
    for (const json::Value& item : listOrAbsent(o, u"entries")) {
        if (item.isObject()) d.entries.push_back(MerchantLedgerEntry::fromJson(item.toObject()));
    }
    return d;
}

MerchantLedgerPage MerchantLedgerPage::fromData(const json::Object& data) {
    MerchantLedgerPage p;
    if (const json::Value& entries = data.value(u"entries"); entries.isArray()) {
        for (const json::Value& item : entries.toArray()) {
            if (item.isObject()) p.entries.push_back(MerchantLedgerEntry::fromJson(item.toObject()));
        }
    }
    p.nextCursor = text(data, u"nextCursor");
    p.balances = LedgerBalances::fromJson(data.value(u"balances"));
    const json::Object& summary = booksSubObject(data, u"summary");
    p.today = LedgerTotals::fromJson(summary.value(u"today"));
    p.week = LedgerTotals::fromJson(summary.value(u"week"));
    p.month = LedgerTotals::fromJson(summary.value(u"month"));
    for (const json::Value& item : listOrAbsent(data, u"days")) {
        if (item.isObject()) p.days.push_back(LedgerDay::fromJson(item.toObject()));
    }
    return p;
}

// --- Reviews, brief, summaries, reports ---

MerchantReview MerchantReview::fromJson(const json::Object& o) {
    MerchantReview r;
    r.rating = count(o, u"rating");
    r.date = dateCut(textOr(o, u"created_at", {}));
    r.comment = text(o, u"comment");
    r.buyerName = text(o, u"buyer_name");
    return r;
}

std::vector<MerchantReview> MerchantReview::listFromData(const json::Value& data) {
    std::vector<MerchantReview> out;
    if (!data.isObject()) return out;
    for (const json::Value& item : listOrAbsent(data.toObject(), u"reviews")) {
        if (item.isObject()) out.push_back(fromJson(item.toObject()));
    }
    return out;
}

DailyBrief DailyBrief::fromJson(const json::Object& o) {
    DailyBrief b;
    b.dueTodayCount = count(o, u"dueTodayCount");
    b.dueTodayTotal = minor(o.value(u"dueTodayTotal"));
    b.overdueCount = count(o, u"overdueCount");
    b.overdueTotal = minor(o.value(u"overdueTotal"));
    b.paidTodayCount = count(o, u"paidTodayCount");
    b.paidTodayTotal = minor(o.value(u"paidTodayTotal"));
    b.biggestOpenMnr = minor(o.value(u"biggestOpenMnr"));
    b.biggestOpenName = text(o, u"biggestOpenName");
    return b;
}

DailySummary DailySummary::fromJson(const json::Object& o) {
    DailySummary s;
    s.summaryDate = dateCut(textOr(o, u"summaryDate", {}));
    s.tradesCompleted = count(o, u"tradesCompleted");
    s.grossSalesMinor = minor(o.value(u"grossSalesMinor"));
    s.platformFeesMinor = minor(o.value(u"platformFeesMinor"));
    s.adSpendMinor = minor(o.value(u"adSpendMinor"));
    s.refundsMinor = minor(o.value(u"refundsMinor"));
    s.netProfitMinor = minor(o.value(u"netProfitMinor"));
    s.avgRating = realOrNone(o, u"avgRating");
    // The server's own change against the day before, under either of its names.
    const json::Value& pct = booksEither(o, u"changePct", u"changeVsPrevDayPct");
    if (pct.isNumber()) {
        s.changePct = pct.toDouble();
    } else if (!pct.isNull()) {
        bool ok = false;
        const double d = textOfValue(pct, {}).trimmed().toDouble(&ok);
        if (ok && std::isfinite(d)) s.changePct = d;
    }
    return s;
}

std::vector<DailySummary> DailySummary::listFromData(const json::Value& data) {
    std::vector<DailySummary> out;
    if (data.isNull()) return out;
    if (!data.isArray()) throw MerchantReadError(QStringLiteral("data"));
    for (const json::Value& item : data.toArray()) {
        if (item.isObject()) out.push_back(fromJson(item.toObject()));
    }
    return out;
}

MerchantReports MerchantReports::fromJson(const json::Object& o) {
    MerchantReports r;
    if (!o.value(u"windowDays").isNull()) r.windowDays = count(o, u"windowDays");
    const json::Object& deals = booksSubObject(o, u"deals");
    r.dealsTotal = count(deals, u"total");
    r.dealsCompleted = count(deals, u"completed");
    r.dealsDisputed = count(deals, u"disputed");
    r.dealsCancelled = count(deals, u"cancelled");
    r.completedValueMinor = minor(deals.value(u"completed_value_minor"));
    const json::Object& fees = booksSubObject(o, u"fees");
    r.feesMinor = minor(fees.value(u"fees_minor"));
    r.vatMinor = minor(fees.value(u"vat_minor"));
    const json::Object& inv = booksSubObject(o, u"invoices");
    r.invoicesPaidCount = count(inv, u"paid_count");
    r.invoicesPaidMinor = minor(inv.value(u"paid_minor"));
    r.invoicesOpenCount = count(inv, u"open_count");
    r.invoicesOpenMinor = minor(inv.value(u"open_minor"));
    const json::Object& inst = booksSubObject(o, u"instalments");
    r.instalmentsDueSoonCount = count(inst, u"due_soon_count");
    r.instalmentsDueSoonMinor = minor(inst.value(u"due_soon_minor"));
    r.instalmentsOverdueCount = count(inst, u"overdue_count");
    r.instalmentsOverdueMinor = minor(inst.value(u"overdue_minor"));
    const json::Object& reviews = booksSubObject(o, u"reviews");
    r.reviewsNewCount = count(reviews, u"new_count");
    r.avgRating = text(reviews, u"avg_rating");
    for (const json::Value& item : listOrAbsent(o, u"lateClients")) {
        if (!item.isObject()) continue;
        const json::Object& c = item.toObject();
        r.lateClients.push_back({textOr(c, u"name", {}), count(c, u"late_count"), minor(c.value(u"late_minor")), text(c, u"oldest_due")});
    }
    for (const json::Value& item : listOrAbsent(o, u"topProducts")) {
        if (!item.isObject()) continue;
        const json::Object& p = item.toObject();
        r.topProducts.push_back({textOr(p, u"title", {}), count(p, u"sales"), minor(p.value(u"price_minor"))});
    }
    const json::Object& promo = booksSubObject(o, u"promo");
    const json::Object& reels = booksSubObject(promo, u"reels");
    r.reelsCount = count(reels, u"count");
    r.reelsViews = count(reels, u"views");
    const json::Object& campaigns = booksSubObject(promo, u"campaigns");
    r.campaignsActiveCount = count(campaigns, u"active_count");
    r.campaignsSpentMinor = minor(campaigns.value(u"spent_minor"));
    r.campaignsImpressions = count(campaigns, u"impressions");
    r.campaignsClicks = count(campaigns, u"clicks");
    return r;
}

// --- Money in deals, plans, customers, stats ---

EscrowedDeal EscrowedDeal::fromJson(const json::Object& o) {
    EscrowedDeal d;
    d.tradeId = textOr(o, u"tradeId", {});
    d.status = textOr(o, u"status", {});
    d.netToSellerMinor = textOfValue(o.value(u"netToSellerMinor"), QStringLiteral("0"));
    d.title = text(o, u"title");
    d.buyerName = text(o, u"buyerName");
    d.currency = textOr(o, u"currency", QStringLiteral("EGP"));
    d.grossMinor = booksOptionalTextOfValue(o.value(u"grossMinor"));
    d.feesNotYetArchived = trueOnly(o.value(u"feesNotYetArchived"));
    d.releaseDueAt = text(o, u"releaseDueAt");
    d.deliveredAt = text(o, u"deliveredAt");
    d.disputed = trueOnly(o.value(u"disputed"));
    return d;
}

EscrowSummary EscrowSummary::fromJson(const json::Object& o) {
    EscrowSummary s;
    s.heldMinor = textOfValue(o.value(u"heldMinor"), QStringLiteral("0"));
    s.dealCount = count(o, u"dealCount");
    s.currency = textOr(o, u"currency", QStringLiteral("EGP"));
    if (const json::Value& deals = o.value(u"deals"); deals.isArray()) {
        for (const json::Value& item : deals.toArray()) {
            if (item.isObject()) s.deals.push_back(EscrowedDeal::fromJson(item.toObject()));
        }
    }
    return s;
}

qint64 booksIntegerOfValue(const json::Value& v) {
    if (v.isNumber()) return booksNumberPart(v);
    return booksStrictInteger(textOfValue(v, {})).value_or(0);
}

std::vector<json::Object> booksRows(const json::Value& data) {
    const json::Array* rows = nullptr;
    if (data.isArray()) {
        rows = &data.toArray();
    } else if (data.isObject()) {
        if (data[u"items"].isArray()) {
            rows = &data[u"items"].toArray();
        } else if (data[u"plans"].isArray()) {
            rows = &data[u"plans"].toArray();
        }
    }
    std::vector<json::Object> out;
    if (!rows) return out;
    for (const json::Value& row : *rows) {
        if (row.isObject()) out.push_back(row.toObject());
    }
    return out;
}

InstalmentPlan InstalmentPlan::fromJson(const json::Object& o) {
    InstalmentPlan p;
    p.id = textOfValue(booksEither(o, u"id", u"planId"), {});
    p.totalMinor = textOfValue(booksEither(o, u"totalMinor", u"total_minor"), QStringLiteral("0"));
    p.status = text(o, u"status");
    p.buyerName = o.value(u"buyerName").isNull() ? text(o, u"buyer_name") : text(o, u"buyerName");
    p.buyerPhone = o.value(u"buyerPhone").isNull() ? text(o, u"buyer_phone") : text(o, u"buyerPhone");
    p.currency = textOr(o, u"currency", QStringLiteral("EGP"));
    p.paidMinor = booksOptionalTextOfValue(booksEither(o, u"paidMinor", u"paid_minor"));
    p.remainingMinor = booksOptionalTextOfValue(booksEither(o, u"remainingMinor", u"remaining_minor"));

    std::vector<json::Object> schedule;
    if (const json::Value& s = o.value(u"schedule"); s.isArray()) {
        for (const json::Value& row : s.toArray()) {
            if (row.isObject()) schedule.push_back(row.toObject());
        }
    }
    // A server value always wins over what the schedule would give.
    const json::Value& next = booksEither(o, u"nextDueDate", u"next_due_date");
    if (!next.isNull()) {
        p.nextDueDate = dateCut(textOfValue(next, {}));
    } else {
        for (const json::Object& row : schedule) {
            const json::Value& st = row.value(u"status");
            const bool open = st.isString() && (st.toString() == u"PENDING" || st.toString() == u"SENT" || st.toString() == u"OVERDUE");
            if (open && !row.value(u"dueDate").isNull()) {
                p.nextDueDate = dateCut(textOfValue(row.value(u"dueDate"), {}));
                break;
            }
        }
    }
    const json::Value& overdue = booksEither(o, u"overdueCount", u"overdue_count");
    if (!overdue.isNull()) {
        p.overdueCount = booksIntegerOfValue(overdue);
    } else {
        for (const json::Object& row : schedule) {
            const json::Value& st = row.value(u"status");
            if (st.isString() && st.toString() == u"OVERDUE") ++p.overdueCount;
        }
    }
    p.instalmentCount = qint64(schedule.size());
    for (QStringView key : {u"instalmentCount", u"instalment_count", u"numInstalments"}) {
        if (const json::Value& v = o.value(key); !v.isNull()) {
            p.instalmentCount = booksIntegerOfValue(v);
            break;
        }
    }
    return p;
}

QString MerchantCustomer::label(const QString& fallback) const {
    if (clientName && !clientName->trimmed().isEmpty()) return *clientName;
    if (clientAccount) return *clientAccount;
    return fallback;
}

MerchantCustomer MerchantCustomer::fromJson(const json::Object& o) {
    MerchantCustomer c;
    c.trades = count(o, u"trades");
    c.tradeTotalMinor = textOfValue(o.value(u"tradeTotalMinor"), QStringLiteral("0"));
    c.clientUserId = text(o, u"clientUserId");
    c.clientAccount = text(o, u"clientAccount");
    c.clientName = text(o, u"clientName");
    c.clientPhone = text(o, u"clientPhone");
    c.invoices = count(o, u"invoices");
    c.instalmentPlans = count(o, u"instalmentPlans");
    c.lastAt = text(o, u"lastAt");
    return c;
}

MerchantStats MerchantStats::fromJson(const json::Object& o) {
    MerchantStats s;
    s.businessName = textOr(o, u"businessName", {});
    s.businessSlug = text(o, u"businessSlug");
    s.merchantLevel = textOr(o, u"merchantLevel", QStringLiteral("NEW"));
    s.isVerified = trueOnly(o.value(u"isVerified"));
    s.totalTrades = count(o, u"totalTrades");
    s.completedTrades = count(o, u"completedTrades");
    s.disputedTrades = count(o, u"disputedTrades");
    s.reviewCount = count(o, u"reviewCount");
    s.avgRating = realOrNone(o, u"avgRating");
    s.monthNetProfitMinor = minor(o.value(u"monthNetProfitMinor"));
    s.cancellationRatePct = realOrNone(o, u"cancellationRatePct").value_or(0.0);
    s.memberSince = textOr(o, u"memberSince", {});
    return s;
}

// --- Reports repository ---

TrustLevel TrustLevel::fromJson(const json::Object& o) {
    TrustLevel t;
    t.trustLevel = textOfValue(o.value(u"trustLevel"), QStringLiteral("NEW"));
    const json::Object& signals = booksSubObject(o, u"signals");
    t.completedTrades = booksNumberOrZero(signals.value(u"completedTrades"));
    t.avgRating = booksRealOrZero(signals.value(u"avgRating"));
    t.disputeRatePct = booksRealOrZero(signals.value(u"disputeRatePct"));
    t.kycLevel = booksNumberOrZero(o.value(u"kycLevel"));
    t.dataVerified = trueOnly(o.value(u"dataVerified"));
    return t;
}

CampaignResults CampaignResults::fromJson(const json::Object& o) {
    CampaignResults r;
    r.budgetMinor = textOfValue(o.value(u"budgetMinor"), QStringLiteral("0"));
    r.spentMinor = textOfValue(o.value(u"spentMinor"), QStringLiteral("0"));
    r.impressions = booksNumberOrZero(o.value(u"impressions"));
    r.clicks = booksNumberOrZero(o.value(u"clicks"));
    r.tradesGenerated = booksNumberOrZero(o.value(u"tradesGenerated"));
    r.costPerClickMinor = booksOptionalTextOfValue(o.value(u"costPerClickMinor"));
    r.costPerTradeMinor = booksOptionalTextOfValue(o.value(u"costPerTradeMinor"));
    return r;
}
