/*
 * Reads the merchant's books over HTTP in "staging" and "prod", and from samples elsewhere. The
 * HTTP methods share one path: merchantBooksGet sends the request, then the domain types parse the
 * reply's `data`. The sample methods start from fixed records dated by shiftDays_. Once the
 * provider has handed over the deal list and the collections repository, several of them recompute
 * their figures from those sources, so pages that read different methods show the same numbers.
 * Each source is optional, and without it the fixed figures stay.
 */
#include "app/features/merchant/domain/merchant_records.h"

#include "app/core/contracts/contract_read.h"
#include "app/features/merchant/domain/merchant_read.h"
#include "app/features/merchant/books/data/merchant_repository.h"

#include <algorithm>

#include "app/core/network/http_types.h"
#include "app/core/samples/sample_accounts.h"
#include "app/core/samples/sample_showrooms.h"
#include "app/core/samples/sample_world.h"
#include "app/features/merchant/books/data/merchant_collect_repository.h"
#include "app/features/trades/data/trade_repository_provider.h"
#include "app/features/trades/domain/trade.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/mapped_send.h"

// The limit is sent with each query, while an unset option leaves its key out altogether instead
// of sending an empty value. A query with limit 20 and only `from` set to "2026-12-01" gives two
// items, limit=20 and from=2026-12-01.
std::vector<std::pair<QString, QString>> LedgerQuery::queryItems() const {
    std::vector<std::pair<QString, QString>> q;
    q.emplace_back(QStringLiteral("limit"), QString::number(limit));
    if (cursor) q.emplace_back(QStringLiteral("cursor"), *cursor);
    if (category) q.emplace_back(QStringLiteral("category"), ledgerCategoryWire(*category));
    if (from) q.emplace_back(QStringLiteral("from"), *from);
    if (to) q.emplace_back(QStringLiteral("to"), *to);
    return q;
}

namespace {

// Fills one side of the entry only: the conditional picks creditMinor or debitMinor as the target,
// and the other keeps its default. An incoming 48750 sets amountMinor and creditMinor to 48750.
// amountMinor carries no sign, so the direction has to be read from isIncoming. The Latin-1
// arguments must be plain ASCII; the narrative is a QString because it may be Arabic.
MerchantLedgerEntry booksSampleEntry(const char* id, const char* type, LedgerCategory category, bool incoming, qint64 amount,
                                     qint64 balanceAfter, const QString& narrative, const char* createdAt) {
    MerchantLedgerEntry e;
    e.id = QString::fromLatin1(id);
    e.entryType = QString::fromLatin1(type);
    e.category = category;
    e.isIncoming = incoming;
    e.amountMinor = amount;
    (incoming ? e.creditMinor : e.debitMinor) = amount;
    e.balanceAfterMinor = balanceAfter;
    e.narrative = narrative;
    e.createdAt = QString::fromLatin1(createdAt);
    return e;
}

}  // namespace

// Nothing is caught here or in the other HTTP reads, so a failure of the request or of the parsing
// reaches whoever awaits the task.
QCoro::Task<MerchantLedgerPage> HttpMerchantRepository::fetchLedger(LedgerQuery query) {
    auto t = merchantBooksGet(client_, QStringLiteral("/api/v1/business/ledger"), query.queryItems());
    const json::Value body = co_await std::move(t);
    co_return MerchantLedgerPage::fromData(MerchantReply::requiredObjectOf(body[u"data"], u"data"));
}

QCoro::Task<std::vector<MerchantReview>> HttpMerchantRepository::fetchReviews(int limit) {
    auto t = merchantBooksGet(client_, QStringLiteral("/api/v1/merchant/reviews"), {{QStringLiteral("limit"), QString::number(limit)}});
    const json::Value body = co_await std::move(t);
    // `data` goes straight to the domain type, which decides what shapes it accepts; replies that
    // are one object pass through requiredObjectOf first.
    co_return MerchantReview::listFromData(body[u"data"]);
}

QCoro::Task<DailyBrief> HttpMerchantRepository::fetchBrief() {
    auto t = merchantBooksGet(client_, QStringLiteral("/api/v1/merchant/brief"), {});
    const json::Value body = co_await std::move(t);
    co_return DailyBrief::fromJson(MerchantReply::requiredObjectOf(body[u"data"], u"data"));
}

QCoro::Task<std::vector<DailySummary>> HttpMerchantRepository::fetchDailySummaries(int days) {
    auto t = merchantBooksGet(client_, QStringLiteral("/api/v1/business/summaries"), {{QStringLiteral("days"), QString::number(days)}});
    const json::Value body = co_await std::move(t);
    co_return DailySummary::listFromData(body[u"data"]);
}

QCoro::Task<MerchantReports> HttpMerchantRepository::fetchReports(int days) {
    auto t = merchantBooksGet(client_, QStringLiteral("/api/v1/business/reports"), {{QStringLiteral("days"), QString::number(days)}});
    const json::Value body = co_await std::move(t);
    co_return MerchantReports::fromJson(MerchantReply::requiredObjectOf(body[u"data"], u"data"));
}

QCoro::Task<EscrowSummary> HttpMerchantRepository::fetchEscrow() {
    auto t = merchantBooksGet(client_, QStringLiteral("/api/v1/business/escrow"), {});
    const json::Value body = co_await std::move(t);
    co_return EscrowSummary::fromJson(MerchantReply::requiredObjectOf(body[u"data"], u"data"));
}

QCoro::Task<std::vector<InstalmentPlan>> HttpMerchantRepository::fetchInstalmentPlans() {
    auto t = merchantBooksGet(client_, QStringLiteral("/api/v1/merchant/instalments"), {});
    const json::Value body = co_await std::move(t);
    std::vector<InstalmentPlan> out;
    // Rows keep the order booksRows gives them, and no rows makes an empty list rather than a
    // failure.
    for (const json::Object& row : booksRows(body[u"data"])) out.push_back(InstalmentPlan::fromJson(row));
    co_return out;
}

QCoro::Task<std::vector<MerchantCustomer>> HttpMerchantRepository::fetchCustomers() {
    auto t = merchantBooksGet(client_, QStringLiteral("/api/v1/merchant/customers"), {});
    const json::Value body = co_await std::move(t);
    std::vector<MerchantCustomer> out;
    for (const json::Object& row : booksRows(body[u"data"])) out.push_back(MerchantCustomer::fromJson(row));
    co_return out;
}

QCoro::Task<MerchantStats> HttpMerchantRepository::fetchStats() {
    auto t = merchantBooksGet(client_, QStringLiteral("/api/v1/business/stats"), {});
    const json::Value body = co_await std::move(t);
    co_return MerchantStats::fromJson(MerchantReply::requiredObjectOf(body[u"data"], u"data"));
}

// --- Samples ---

MerchantLedgerPage MockMerchantRepository::sampleLedger() {
    MerchantLedgerEntry sale = booksSampleEntry("led-1", "RELEASE", LedgerCategory::sale, true, 48750, 184550,
                                                tr2(QStringLiteral("تحرير قيمة صفقة"), QStringLiteral("Deal value released")), "2026-12-16T10:00:00.000Z");
    // The credited amount is the gross less the fee, 50000 - 1250 = 48750, so a change to one of
    // the three needs the others changed too.
    sale.grossMinor = 50000;
    sale.feeMinor = 1250;
    sale.tradeId = QStringLiteral("trade-demo-1");
    sale.dealNumber = QStringLiteral("CP-10482");
    sale.dealTitle = tr2(QStringLiteral("ساعة يد كلاسيكية"), QStringLiteral("Classic wristwatch"));
    sale.counterparty = tr2(QStringLiteral(u"منى عادل"), QStringLiteral("Mona Adel"));
    sale.sourceLabel = tr2(QStringLiteral("صفقة"), QStringLiteral("Deal"));
    sale.walletType = QStringLiteral("MERCHANT");
    sale.txGroupId = QStringLiteral("txg-7f3a91c2");
    MerchantLedgerEntry fee = booksSampleEntry("led-2", "FEE", LedgerCategory::fee, false, 5000, 135800,
                                               tr2(QStringLiteral("رسوم وترويج"), QStringLiteral("Fees and promotion")), "2026-12-16T11:30:00.000Z");
    fee.txGroupId = QStringLiteral("txg-7f3a91c3");
    MerchantLedgerPage p;
    p.entries = {sale, fee};
    p.balances = {184550, 30000, 0};
    // In each of these totals the third figure is the first less the second: 48750 - 5000 = 43750
    // today, 128750 - 9000 = 119750 for the week, 402000 - 21000 = 381000 for the month. Today's
    // closing 2 matches the two entries above.
    p.today = {48750, 5000, 43750, 2};
    p.week = {128750, 9000, 119750, 7};
    p.month = {402000, 21000, 381000, 24};
    // The day holds its own copies of both entries, so a later change to p.entries does not reach
    // them.
    p.days = {LedgerDay{QStringLiteral("2026-12-16"), 48750, 5000, 43750, {sale, fee}}};
    return p;
}

MerchantReports MockMerchantRepository::sampleReports() {
    MerchantReports r;
    r.windowDays = 30;
    // The outcomes add up to the total: 21 completed, 1 disputed and 2 cancelled make 24.
    r.dealsTotal = 24;
    r.dealsCompleted = 21;
    r.dealsDisputed = 1;
    r.dealsCancelled = 2;
    r.completedValueMinor = 402000;
    r.feesMinor = 10050;
    r.vatMinor = 1400;
    r.invoicesPaidCount = 3;
    r.invoicesPaidMinor = 90000;
    r.invoicesOpenCount = 2;
    r.invoicesOpenMinor = 45000;
    r.instalmentsDueSoonCount = 2;
    r.instalmentsDueSoonMinor = 30000;
    r.instalmentsOverdueCount = 1;
    r.instalmentsOverdueMinor = 15000;
    r.reviewsNewCount = 4;
    r.avgRating = QStringLiteral("4.60");
    // The one late client carries the whole overdue figure above, 1 instalment of 15000, so the
    // list and the totals agree.
    r.lateClients = {LateClient{tr2(QStringLiteral(u"كريم نبيل"), QStringLiteral("Karim Nabil")), 1, 15000, QStringLiteral("2026-12-01")}};
    r.topProducts = {TopProduct{tr2(QStringLiteral("ساعة يد كلاسيكية"), QStringLiteral("Classic wristwatch")), 4, 125000}};
    r.reelsCount = 3;
    r.reelsViews = 812;
    r.campaignsActiveCount = 1;
    r.campaignsSpentMinor = 12500;
    r.campaignsImpressions = 8400;
    r.campaignsClicks = 220;
    return r;
}

DailyBrief MockMerchantRepository::sampleBrief() {
    // Filled by position, so a change in the order of DailyBrief's fields would move these figures
    // to other meanings while still compiling.
    return DailyBrief{2, 30000, 1, 15000, 1, 12000, 15000, tr2(QStringLiteral(u"كريم نبيل"), QStringLiteral("Karim Nabil"))};
}

std::vector<DailySummary> MockMerchantRepository::sampleSummaries() {
    // Newest day first. The last whole number is what remains of the first amount after the
    // deductions between them: 50000 - 1250 - 5000 - 0 = 43750, and 40000 - 1000 - 0 = 39000 for
    // the day before. That earlier day leaves its two optional values empty, so a page also meets
    // a day without them.
    DailySummary later{QStringLiteral("2026-12-16"), 3, 50000, 1250, 5000, 0, 43750, 4.6, 12.0};
    DailySummary before{QStringLiteral("2026-12-15"), 2, 40000, 1000, 0, 0, 39000, std::nullopt, std::nullopt};
    return {later, before};
}

// The returned function holds the world weakly, so storing it in a repository does not keep the
// world alive; once the world is gone, the system clock answers. The instant is turned to local
// time before the date is taken, because the day changes at local midnight: 22:30 UTC is already
// the next day at UTC+2.
std::function<QDate()> MockMerchantRepository::todayIn(const std::shared_ptr<SampleWorld>& world) {
    return [weak = std::weak_ptr<SampleWorld>(world)] {
        const auto w = weak.lock();
        return (w ? w->now() : QDateTime::currentDateTimeUtc()).toLocalTime().date();
    };
}

QDate MockMerchantRepository::samplesWritten() { return MockMerchantCollectRepository::samplesWritten(); }

// Callers pass both plain days such as "2026-12-14" and full instants ending in "Z", so the shift
// has to handle either form.
QString MockMerchantRepository::dated(const QString& iso) const { return sampleShiftedDate(iso, shiftDays_); }

// The query is ignored: filters, limit and cursor change nothing, and the same page comes back
// each time with its dates shifted.
QCoro::Task<MerchantLedgerPage> MockMerchantRepository::fetchLedger(LedgerQuery) {
    MerchantLedgerPage p = sampleLedger();
    for (MerchantLedgerEntry& e : p.entries) e.createdAt = dated(e.createdAt);
    // The entries inside a day are separate copies of those shifted above. Without this second
    // pass one entry would show two different dates, and a day's heading would no longer match its
    // entries.
    for (LedgerDay& d : p.days) {
        d.date = dated(d.date);
        for (MerchantLedgerEntry& e : d.entries) e.createdAt = dated(e.createdAt);
    }
    co_return p;
}

QCoro::Task<std::vector<MerchantReview>> MockMerchantRepository::fetchReviews(int) {
    co_return std::vector<MerchantReview>{MerchantReview{5, dated(QStringLiteral("2026-12-14")), std::nullopt, tr2(QStringLiteral(u"منى عادل"), QStringLiteral("Mona Adel"))}};
}

namespace {

// An invoice sent and neither paid, cancelled nor lapsed: money still to come.
bool booksInvoiceOpen(const MerchantInvoice& i) {
    // The test works by exclusion, so a status not named here counts as open.
    return i.status != u"DRAFT" && i.status != u"PAID" && i.status != u"CANCELLED" && i.status != u"EXPIRED";
}

// A missing or unreadable text gives an invalid QDateTime. Callers either test isValid() or
// compare its date, which is then null and equals no real day.
QDateTime booksInstant(const std::optional<QString>& iso) {
    return iso ? QDateTime::fromString(*iso, Qt::ISODateWithMs) : QDateTime();
}

}  // namespace

// Builds the brief in two passes. Invoices add to what was paid today and compete for the biggest
// open sum; then each plan's schedule fills the paid, overdue and due-today figures, and what
// remains of the plan competes for the same biggest sum. Without collect_ the whole fixed sample
// is returned, so sample and computed figures never mix in one brief.
QCoro::Task<DailyBrief> MockMerchantRepository::fetchBrief() {
    if (!collect_) co_return sampleBrief();
    // Today's collections as the plans' schedules and the invoices page show them.
    DailyBrief b;
    const QDate today = today_ ? today_() : QDate::currentDate();
    // Keeps the largest open sum together with its debtor's name, so the two change only as a
    // pair. A debt without a name is passed over however large it is, and on a tie the earlier one
    // stays. An invoice of 45000 followed by a plan with 400000 remaining leaves the plan's figure
    // and name.
    const auto biggest = [&b](qint64 amount, const std::optional<QString>& who) {
        if (amount <= b.biggestOpenMnr || who.value_or(QString()).trimmed().isEmpty()) return;
        b.biggestOpenMnr = amount;
        b.biggestOpenName = who;
    };
    auto invoicesTask = collect_->fetchInvoices();
    const std::vector<MerchantInvoice> invoices = co_await std::move(invoicesTask);
    for (const MerchantInvoice& i : invoices) {
        const qint64 amount = i.amountMinor.toLongLong();
        // The payment instant is turned to local time because `today` is a local day. The comma
        // joins both updates into one statement, which lets the `else` below attach to this `if`
        // without braces.
        if (i.status == u"PAID" && booksInstant(i.paidAt).toLocalTime().date() == today) ++b.paidTodayCount, b.paidTodayTotal += amount;
        else if (booksInvoiceOpen(i)) biggest(amount, i.buyerName);
    }
    auto plansTask = fetchInstalmentPlans();
    const std::vector<InstalmentPlan> plans = co_await std::move(plansTask);
    for (const InstalmentPlan& plan : plans) {
        auto detailTask = collect_->fetchPlan(plan.id);
        const InstalmentPlanDetail detail = co_await std::move(detailTask);
        for (const InstalmentRow& row : detail.schedule) {
            const qint64 amount = row.amountMinor.toLongLong();
            const QDate due = row.dueDate ? QDate::fromString(*row.dueDate, Qt::ISODate) : QDate();
            const QDate paid = row.paidAt ? QDate::fromString(row.paidAt->left(10), Qt::ISODate) : QDate();
            // The order of the tests puts a row in one group at most. A paid row is settled first,
            // and one paid on another day counts nowhere; an overdue row is taken before the
            // due-today test, so it cannot be added twice.
            if (row.isPaid()) {
                if (paid == today) ++b.paidTodayCount, b.paidTodayTotal += amount;
            } else if (row.isOverdue()) {
                ++b.overdueCount, b.overdueTotal += amount;
            } else if (due == today) {
                ++b.dueTodayCount, b.dueTodayTotal += amount;
            }
        }
        // A plan without a status is treated as still running. The sum comes from the plan list
        // and the name from the plan's detail; a missing remainder parses as 0.
        const QString status = plan.status.value_or(QString());
        if (status != u"COMPLETED" && status != u"CANCELLED") biggest(plan.remainingMinor.value_or(QString()).toLongLong(), detail.buyerName);
    }
    co_return b;
}

// The requested number of days is ignored: both sample days come back, with shifted dates.
QCoro::Task<std::vector<DailySummary>> MockMerchantRepository::fetchDailySummaries(int) {
    std::vector<DailySummary> out = sampleSummaries();
    for (DailySummary& d : out) d.summaryDate = dated(d.summaryDate);
    co_return out;
}

// Starts from the fixed sample and replaces it section by section. collect_ supplies the invoices,
// the instalments and the late clients; trades_ supplies the deal counts, the completed value, the
// cap on new reviews and the best sellers. What neither source covers, such as reels and
// campaigns, keeps the sample's values.
QCoro::Task<MerchantReports> MockMerchantRepository::fetchReports(int days) {
    MerchantReports r = sampleReports();
    for (LateClient& c : r.lateClients)
        if (c.oldestDue) c.oldestDue = dated(*c.oldestDue);
    if (collect_) {
        // The invoices the store wrote, as its invoices page lists them.
        auto invoicesTask = collect_->fetchInvoices();
        const std::vector<MerchantInvoice> invoices = co_await std::move(invoicesTask);
        const QDate today = today_ ? today_() : QDate::currentDate();
        // The sample's own figures must go before counting starts, or its 3 paid and 2 open
        // invoices would be added to the real ones.
        r.invoicesPaidCount = r.invoicesPaidMinor = r.invoicesOpenCount = r.invoicesOpenMinor = 0;
        for (const MerchantInvoice& i : invoices) {
            const qint64 amount = i.amountMinor.toLongLong();
            const QDateTime paid = booksInstant(i.paidAt);
            // A paid invoice whose date is missing or unreadable counts as inside the window. One
            // paid before the window counts nowhere, because booksInvoiceOpen also turns down
            // "PAID": with `days` 30, an invoice paid 40 days ago adds to neither total.
            if (i.status == u"PAID" && (!paid.isValid() || paid.date().daysTo(today) <= days)) ++r.invoicesPaidCount, r.invoicesPaidMinor += amount;
            else if (booksInvoiceOpen(i)) ++r.invoicesOpenCount, r.invoicesOpenMinor += amount;
        }
        // The instalments of the store's plans, as each plan's schedule shows them.
        r.instalmentsDueSoonCount = r.instalmentsDueSoonMinor = r.instalmentsOverdueCount = r.instalmentsOverdueMinor = 0;
        // Emptied for the same reason as the totals; the sample's late client, shifted above, is
        // only seen when there is no collect_.
        r.lateClients.clear();
        auto plansTask = fetchInstalmentPlans();
        const std::vector<InstalmentPlan> plans = co_await std::move(plansTask);
        for (const InstalmentPlan& plan : plans) {
            auto detailTask = collect_->fetchPlan(plan.id);
            const InstalmentPlanDetail detail = co_await std::move(detailTask);
            // Gathers one plan's late instalments under its buyer's name. It joins the report only
            // if at least one row was late, so a plan that is up to date leaves no empty line.
            LateClient late{detail.buyerName.value_or(QString()), 0, 0, std::nullopt};
            for (const InstalmentRow& row : detail.schedule) {
                const qint64 amount = row.amountMinor.toLongLong();
                const QDate due = row.dueDate ? QDate::fromString(*row.dueDate, Qt::ISODate) : QDate();
                if (row.isOverdue()) {
                    ++r.instalmentsOverdueCount, r.instalmentsOverdueMinor += amount;
                    ++late.lateCount, late.lateMinor += amount;
                    // Dates written as yyyy-MM-dd sort as text in the order of time, so the
                    // strings are compared directly. The text is kept as the plan's detail gave it
                    // and is not shifted again here.
                    if (row.dueDate && (!late.oldestDue || *row.dueDate < *late.oldestDue)) late.oldestDue = row.dueDate;
                } else if (!row.isPaid() && due.isValid() && today.daysTo(due) >= 0 && today.daysTo(due) <= 7) {
                    // Due soon runs from today to the seventh day ahead, both included: on 16
                    // December, due dates from the 16th to the 23rd count and the 24th does not. A
                    // row without a readable due date is left out, as is a paid one.
                    ++r.instalmentsDueSoonCount, r.instalmentsDueSoonMinor += amount;
                }
            }
            if (late.lateCount > 0) r.lateClients.push_back(std::move(late));
        }
    }
    if (trades_) {
        // The book counts the deal list the store's home and the trust card count.
        const MockTradeRepository::Record record = co_await MockTradeRepository::recordOfList(trades_);
        r.dealsTotal = record.total;
        r.dealsCompleted = record.completed;
        r.dealsDisputed = record.disputed;
        r.dealsCancelled = record.cancelled;
        r.completedValueMinor = record.completedValueMinor;
        // fetchStats caps its review count at the completed deals, and new reviews cannot
        // outnumber all reviews. With the sample's 4 new ones and a store showing 2 reviews, the
        // report says 2.
        auto stats = fetchStats();
        const MerchantStats shown = co_await std::move(stats);
        r.reviewsNewCount = std::min(r.reviewsNewCount, shown.reviewCount);
        // the best sellers are what the person's completed sales sold
        r.topProducts.clear();
        auto list = trades_->fetchTrades(std::nullopt);
        const TradeListResult sold = co_await std::move(list);
        for (const Trade& t : sold.trades) {
            if (t.myRole != QLatin1String("seller") || t.status != TradeStatus::completed) continue;
            // Sales are grouped by their exact description, the only link between two sales of one
            // product here. Three completed sales with the same text make one row with 3 sales;
            // any difference in the wording starts another row.
            const auto same = std::find_if(r.topProducts.begin(), r.topProducts.end(), [&](const TopProduct& p) { return p.title == t.description; });
            if (same != r.topProducts.end()) ++same->sales;
            else r.topProducts.push_back(TopProduct{t.description, 1, t.amountMinor.value_or(QString()).toLongLong()});
        }
        // The stable sort keeps products with equal sales in the order the deal list first named
        // them.
        std::stable_sort(r.topProducts.begin(), r.topProducts.end(), [](const TopProduct& a, const TopProduct& b) { return a.sales > b.sales; });
    }
    co_return r;
}

// With a deal list, the held sum and the deal count are derived from the very rows returned, so
// they cannot disagree with them. Without one, a fixed pair of deals is returned.
QCoro::Task<EscrowSummary> MockMerchantRepository::fetchEscrow() {
    if (trades_) {
        // What the buyers of the person's own sales paid and is held until each deal completes.
        auto list = trades_->fetchTrades(std::nullopt);
        const TradeListResult all = co_await std::move(list);
        EscrowSummary held;
        qint64 sum = 0;
        for (const Trade& t : all.trades) {
            // The statuses in which the buyer's money is still held. A deal in another status, a
            // completed one for example, is skipped, and so is a deal in which the person is not
            // the seller.
            const bool underWay = t.status == TradeStatus::fundedAwaitingCommitment || t.status == TradeStatus::active ||
                                  t.status == TradeStatus::inDelivery || t.status == TradeStatus::conditionProofSubmitted ||
                                  t.status == TradeStatus::buyerConfirmed || t.status == TradeStatus::disputed;
            if (t.myRole != QLatin1String("seller") || !underWay) continue;
            EscrowedDeal d;
            d.tradeId = t.tradeId;
            // The status is narrowed to the two words the page's record uses in the samples too. A
            // disputed deal therefore reads "Active", and only the flag below tells it apart.
            d.status = t.status == TradeStatus::inDelivery ? QStringLiteral("InDelivery") : QStringLiteral("Active");
            d.netToSellerMinor = t.amountMinor.value_or(QStringLiteral("0"));
            d.title = t.description;
            d.buyerName = t.buyerName;
            d.disputed = t.status == TradeStatus::disputed;
            // Added before the push, because the move leaves `d` with unspecified text. An amount
            // that was absent is "0" by now and adds nothing.
            sum += d.netToSellerMinor.toLongLong();
            held.deals.push_back(std::move(d));
        }
        // The sum goes back to text, as the record holds minor units that way; with no deal under
        // way this gives "0" and a count of 0.
        held.heldMinor = QString::number(sum);
        held.dealCount = qint64(held.deals.size());
        co_return held;
    }
    EscrowSummary s;
    // The total is that of the two deals below, 75000 + 50000 = 125000.
    s.heldMinor = QStringLiteral("125000");
    s.dealCount = 2;
    EscrowedDeal delivery;
    delivery.tradeId = QStringLiteral("trade-demo-1");
    delivery.status = QStringLiteral("InDelivery");
    delivery.netToSellerMinor = QStringLiteral("75000");
    delivery.buyerName = QStringLiteral("KX-7Q4M2B");
    delivery.releaseDueAt = dated(QStringLiteral("2026-12-19T12:00:00.000Z"));
    EscrowedDeal active;
    active.tradeId = QStringLiteral("trade-demo-2");
    active.status = QStringLiteral("Active");
    active.netToSellerMinor = QStringLiteral("50000");
    active.buyerName = QStringLiteral("KN-3R8T5W");
    s.deals = {delivery, active};
    co_return s;
}

// One fixed plan whose parts add up: 200000 paid and 400000 remaining make 600000. fetchBrief,
// fetchReports and this method itself pass its id to collect_->fetchPlan, so the id has to be one
// that repository answers for.
QCoro::Task<std::vector<InstalmentPlan>> MockMerchantRepository::fetchInstalmentPlans() {
    InstalmentPlan p;
    p.id = QStringLiteral("plan1");
    p.totalMinor = QStringLiteral("600000");
    p.status = QStringLiteral("ACTIVE");
    p.buyerName = tr2(QStringLiteral(u"كريم نبيل"), QStringLiteral("Karim Nabil"));
    p.paidMinor = QStringLiteral("200000");
    p.remainingMinor = QStringLiteral("400000");
    p.nextDueDate = dated(QStringLiteral("2026-12-20"));
    p.instalmentCount = 6;
    if (collect_) {
        // the plan as its own page tells it
        auto detailTask = collect_->fetchPlan(p.id);
        const InstalmentPlanDetail detail = co_await std::move(detailTask);
        // Counted from the schedule itself, so the list and the plan's own page give the same
        // number of overdue instalments. Without collect_ the field keeps its default.
        p.overdueCount = std::count_if(detail.schedule.begin(), detail.schedule.end(), [](const InstalmentRow& r) { return r.isOverdue(); });
    }
    co_return std::vector<InstalmentPlan>{p};
}

// Merges three lists into one row per customer, in the order in which the names first appear:
// deals, then invoices, then plans. Both sources are needed; with only one of them the fixed
// customer below is returned.
QCoro::Task<std::vector<MerchantCustomer>> MockMerchantRepository::fetchCustomers() {
    if (trades_ && collect_) {
        // Whom the store sold to, invoiced or sells in instalments: the buyers of the person's own
        // sales in the deal list, the invoices' and the plans' customers, one row each.
        std::vector<MerchantCustomer> out;
        // Finds a customer's row by name or adds it. The name is trimmed and put in its shown form
        // first, so different writings that share that form land on one row. The reference points
        // into `out`, and a later call may add a row and move the storage, so it must not be kept
        // past the next call; each loop asks for it afresh.
        const auto customer = [&out](const QString& written) -> MerchantCustomer& {
            const QString name = sampleAccountNameShown(written.trimmed());
            for (MerchantCustomer& c : out)
                if (c.clientName == name) return c;
            MerchantCustomer c;
            c.clientName = name;
            if (const std::optional<SampleAccount> a = sampleAccountNamed(name)) c.clientAccount = a->number;
            out.push_back(std::move(c));
            return out.back();
        };
        // Moves lastAt forward only, so the lists may be read in any order and the latest contact
        // remains. An invalid instant is ignored. The stored text is UTC with milliseconds, the
        // form booksInstant reads back in the next comparison.
        const auto seen = [](MerchantCustomer& c, const QDateTime& at) {
            if (at.isValid() && (!c.lastAt || booksInstant(c.lastAt) < at)) c.lastAt = at.toUTC().toString(Qt::ISODateWithMs);
        };
        auto list = trades_->fetchTrades(std::nullopt);
        const TradeListResult sold = co_await std::move(list);
        for (const Trade& t : sold.trades) {
            // Skipping deals without a buyer's name is also what makes the dereference on the next
            // line valid.
            if (t.myRole != QLatin1String("seller") || t.buyerName.value_or(QString()).trimmed().isEmpty()) continue;
            MerchantCustomer& c = customer(*t.buyerName);
            ++c.trades;
            // Totals are kept as text, so each addition parses and writes them again: "75000" and
            // a deal of "50000" become "125000". A missing amount adds 0.
            c.tradeTotalMinor = QString::number(c.tradeTotalMinor.toLongLong() + t.amountMinor.value_or(QString()).toLongLong());
            // The buyer's confirmation dates the contact, or else the deal's creation; with
            // neither, the instant is invalid and lastAt stays as it was.
            seen(c, t.buyerConfirmedAt.value_or(t.createdAt.value_or(QDateTime())));
        }
        auto invoicesTask = collect_->fetchInvoices();
        const std::vector<MerchantInvoice> invoices = co_await std::move(invoicesTask);
        for (const MerchantInvoice& i : invoices) {
            if (i.status == u"CANCELLED" || i.buyerName.value_or(QString()).trimmed().isEmpty()) continue;
            MerchantCustomer& c = customer(*i.buyerName);
            // Invoices add to the count and to the last contact, but not to tradeTotalMinor, which
            // sums deals only.
            ++c.invoices;
            seen(c, booksInstant(i.createdAt));
        }
        auto plansTask = fetchInstalmentPlans();
        const std::vector<InstalmentPlan> plans = co_await std::move(plansTask);
        // A plan adds only to its own counter; its dates do not touch lastAt.
        for (const InstalmentPlan& p : plans)
            if (!p.buyerName.value_or(QString()).trimmed().isEmpty()) ++customer(*p.buyerName).instalmentPlans;
        co_return out;
    }
    MerchantCustomer c;
    c.trades = 4;
    c.tradeTotalMinor = QStringLiteral("320000");
    c.clientAccount = QStringLiteral("KX-7Q4M2B");
    c.clientName = tr2(QStringLiteral(u"منى عادل"), QStringLiteral("Mona Adel"));
    c.invoices = 1;
    c.lastAt = dated(QStringLiteral("2026-12-14T09:12:00.000Z"));
    co_return std::vector<MerchantCustomer>{c};
}

QCoro::Task<MerchantStats> MockMerchantRepository::fetchStats() {
    MerchantStats s;
    // The store its showroom, its deals and the directory show: one name, one record.
    const SampleShowroom* own = sampleShowroom(QString::fromLatin1(kSampleOwnStoreSlug));
    // `own` is null when no sample showroom has this slug; each field drawn from it then falls
    // back, here to an empty name and further down to "GOLD", false or 0.
    s.businessName = own ? tr2(own->nameAr, own->nameEn) : QString();
    s.businessSlug = QString::fromLatin1(kSampleOwnStoreSlug);
    s.merchantLevel = own && !own->merchantLevel.isEmpty() ? own->merchantLevel : QStringLiteral("GOLD");
    // The callback, when set, overrides the showroom's own flag and is asked on each fetch, so a
    // change in verification shows the next time the stats are read.
    s.isVerified = verified_ ? verified_() : (own && own->verified);
    s.totalTrades = own ? own->totalTrades : 0;
    s.completedTrades = own ? own->completedTrades : 0;
    s.disputedTrades = 1;
    if (trades_) {
        // The person's own deal list, which their trust card counts too: one record everywhere.
        const MockTradeRepository::Record record = co_await MockTradeRepository::recordOfList(trades_);
        s.totalTrades = record.total;
        s.completedTrades = record.completed;
        s.disputedTrades = record.disputed;
        // The test keeps an empty deal list from dividing by zero. For 2 cancelled of 24 deals the
        // rate is about 8.3.
        s.cancellationRatePct = record.total > 0 ? 100.0 * double(record.cancelled) / double(record.total) : 0;
    } else {
        s.cancellationRatePct = 4.2;
    }
    // a review follows a completed deal: never more of them than deals completed
    s.reviewCount = own ? std::min<qint64>(own->reviewCount, s.completedTrades) : 0;
    s.avgRating = own && s.reviewCount > 0 ? own->avgRating : 0;
    s.monthNetProfitMinor = 184550;
    s.memberSince = QStringLiteral("2026-01-12T09:30:00Z");  // the day the merchant domain was activated
    co_return s;
}

const di::Provider<std::shared_ptr<MerchantRepository>> merchantRepositoryProvider{
    "merchantRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<MerchantRepository> {
        const AppEnv env = ref.watch(appConfigProvider).env();
        if (env == AppEnv::staging || env == AppEnv::prod) return std::make_shared<HttpMerchantRepository>(ref.watch(dioProvider));
        const std::shared_ptr<SampleWorld> world = ref.watch(sampleWorldProvider);
        // The shift is the number of days between the day the samples were written and the world's
        // present; without a world it is 0 and the dates stay as written.
        auto mock = std::make_shared<MockMerchantRepository>(world ? world->daysSince(MockMerchantRepository::samplesWritten()) : 0);
        // One world: the store's escrow is the deal list's, never deals the person is buying.
        if (world) {
            // All four sources are set before the repository is returned, so no fetch made through
            // this provider can run half wired. Without a world none is set, and the fetches
            // answer with their fixed samples.
            mock->useTrades(ref.watch(tradeRepositoryProvider));
            mock->useCollect(ref.watch(merchantCollectRepositoryProvider));
            mock->useToday(MockMerchantRepository::todayIn(world));
            // Holds the world weakly, as todayIn does. Once the world is gone this answers false,
            // and the showroom's flag is still not consulted, because the callback remains set.
            mock->useVerified([weak = std::weak_ptr<SampleWorld>(world)] {
                const auto w = weak.lock();
                return w && w->verified();
            });
        }
        return mock;
    }};

// Takes no key and asks with the default query, so a filtered or later page needs its own
// fetchLedger call.
const di::FutureProvider<MerchantLedgerPage> merchantLedgerProvider{
    "merchantLedgerProvider", [](di::Ref& ref) { return ref.watch(merchantRepositoryProvider)->fetchLedger(LedgerQuery{}); }};

const di::FutureProvider<EscrowSummary> merchantEscrowProvider{
    "merchantEscrowProvider", [](di::Ref& ref) { return ref.watch(merchantRepositoryProvider)->fetchEscrow(); }, true};

const di::FutureProvider<std::vector<InstalmentPlan>> merchantInstalmentsProvider{
    "merchantInstalmentsProvider", [](di::Ref& ref) { return ref.watch(merchantRepositoryProvider)->fetchInstalmentPlans(); },
    true};

const di::FutureProvider<std::vector<MerchantCustomer>> merchantCustomersProvider{
    "merchantCustomersProvider", [](di::Ref& ref) { return ref.watch(merchantRepositoryProvider)->fetchCustomers(); }, true};

const di::FutureProvider<MerchantStats> merchantStatsProvider{
    "merchantStatsProvider", [](di::Ref& ref) { return ref.watch(merchantRepositoryProvider)->fetchStats(); }};
