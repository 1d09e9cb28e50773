/*
 * Feeds short JSON literals to the readers of the merchant books records and checks what comes
 * out: the default for an absent key, the conversions that are accepted, and the exception thrown
 * when a value cannot be read. booksObj and booksVal parse the text, and the result goes to a
 * fromJson, fromData or listFromData function. Leniency differs from field to field, so one
 * field's rule must not be carried over to another. MerchantReadError marks a value of the wrong
 * kind, MerchantDataException a reply without its required object. The tests share no state and
 * can run in any order.
 */
#include <gtest/gtest.h>

#include "app/features/merchant/domain/merchant_read.h"
#include "app/features/merchant/domain/merchant_records.h"
#include "app/core/json/json_value.h"
#include "app/features/merchant/books/domain/books_records.h"
#include "app/features/merchant/books/domain/collect_records.h"

namespace {

// EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns void. A
// malformed literal is therefore reported with its text, and the test carries on with whatever
// toObject yields.
json::Object booksObj(const char* text) {
    const json::ParseResult r = json::parse(QByteArray(text));
    EXPECT_TRUE(r.ok()) << text;
    return r.value.toObject();
}

// Keeps the root as parsed instead of turning it into an object, for readers that are also tested
// with an array or a string at the root. The parse result is not checked here, so the literals
// have to be well formed.
json::Value booksVal(const char* text) { return json::parse(QByteArray(text)).value; }

}  // namespace

TEST(BooksReadTest, EntryDirectionAmountTitleAndCategory) {
    // Each row states all four results, so a row about amounts also pins the empty title and the
    // fallback category.
    struct Case {
        const char* json;
        bool incoming;
        qint64 amount;
        const char* title;
        LedgerCategory category;
    };
    // Without a direction, a positive credit means incoming, and a null direction counts as
    // absent. The amount is chosen separately from the direction: "IN" with credit 900 reads as
    // outgoing yet still 900, and "in" with credit 0 and debit 7 gives 7. A present amountMinor
    // wins even when unreadable, so true gives 0 and not the credit of 9.
    const Case cases[] = {
        {R"({"creditMinor":48750,"debitMinor":0})", true, 48750, "", LedgerCategory::other},
        {R"({"creditMinor":0,"debitMinor":5000})", false, 5000, "", LedgerCategory::other},
        // The direction decides, whatever the credit; the comparison is exact.
        {R"({"direction":"IN","creditMinor":900})", false, 900, "", LedgerCategory::other},
        {R"({"direction":"in","creditMinor":0,"debitMinor":7})", true, 7, "", LedgerCategory::other},
        {R"({"direction":null,"creditMinor":3})", true, 3, "", LedgerCategory::other},
        // Amount: the server's value wins; text is trimmed, a decimal point reads 0.
        {R"({"amountMinor":" 1250 ","creditMinor":9})", true, 1250, "", LedgerCategory::other},
        {R"({"amountMinor":"12.50","creditMinor":9})", true, 0, "", LedgerCategory::other},
        {R"({"amountMinor":12.9})", false, 12, "", LedgerCategory::other},
        {R"({"amountMinor":true,"creditMinor":9})", true, 0, "", LedgerCategory::other},
        {R"({"creditMinor":"abc","debitMinor":"-40"})", false, -40, "", LedgerCategory::other},
        // Title: trimmed deal title, else trimmed source title, else the narrative as it is.
        {R"({"dealTitle":" Watch ","sourceTitle":"Src","narrative":"n"})", false, 0, "Watch", LedgerCategory::other},
        {R"({"dealTitle":"   ","sourceTitle":" Src ","narrative":"n"})", false, 0, "Src", LedgerCategory::other},
        {R"({"dealTitle":"","sourceTitle":"","narrative":" n "})", false, 0, " n ", LedgerCategory::other},
        {R"({"category":"SALE"})", false, 0, "", LedgerCategory::sale},
        {R"({"category":"DEPOSIT"})", false, 0, "", LedgerCategory::deposit},
        {R"({"category":"sale"})", false, 0, "", LedgerCategory::other},
        {R"({"category":"PAYOUT"})", false, 0, "", LedgerCategory::other},
        {R"({"category":7})", false, 0, "", LedgerCategory::other},
    };
    for (const Case& k : cases) {
        const MerchantLedgerEntry e = MerchantLedgerEntry::fromJson(booksObj(k.json));
        EXPECT_EQ(e.isIncoming, k.incoming) << k.json;
        EXPECT_EQ(e.amountMinor, k.amount) << k.json;
        EXPECT_EQ(e.title(), QString::fromUtf8(k.title)) << k.json;
        EXPECT_EQ(e.category, k.category) << k.json;
    }
}

TEST(BooksReadTest, EntryOptionalsAndTypeErrors) {
    // Three states to keep apart: null becomes no value, numeric text becomes the number, and
    // empty text stays a present but empty string.
    const MerchantLedgerEntry e = MerchantLedgerEntry::fromJson(booksObj(R"({"grossMinor":null,"feeMinor":"125","counterparty":""})"));
    EXPECT_FALSE(e.grossMinor);
    EXPECT_EQ(e.feeMinor, 125);
    // Comparing the optional with QString() fails if it holds nothing, so this proves that "" was
    // kept as a value.
    EXPECT_EQ(e.counterparty, QString());
    EXPECT_FALSE(e.dealNumber);
    // A text field of another kind fails the read, and that is not a MerchantDataException.
    EXPECT_THROW(MerchantLedgerEntry::fromJson(booksObj(R"({"id":12})")), MerchantReadError);
    // Text fields are strict where the amounts are lenient: false is not taken as a missing title,
    // while an unreadable amount reads 0.
    EXPECT_THROW(MerchantLedgerEntry::fromJson(booksObj(R"({"dealTitle":false})")), MerchantReadError);
}

TEST(BooksReadTest, LedgerPageShapes) {
    // Every list here carries one element that is not an object (5, 3 and the inner "x"). Those
    // are dropped without failing the page, which leaves two entries and one day holding one
    // entry.
    const MerchantLedgerPage p = MerchantLedgerPage::fromData(booksObj(R"({
        "entries":[{"id":"a"},5,{"id":"b"}],
        "nextCursor":"c2",
        "balances":{"availableMinor":"184550","inDealsMinor":30000},
        "summary":{"today":{"inMinor":1,"outMinor":2,"netMinor":-1,"count":3},"month":{"count":24.9}},
        "days":[{"date":"2025-08-20","netMinor":43750,"entries":[{"id":"a"},"x"]},3]})"));
    ASSERT_EQ(p.entries.size(), 2u);
    EXPECT_EQ(p.nextCursor, QStringLiteral("c2"));
    EXPECT_EQ(p.balances.availableMinor, 184550);
    EXPECT_EQ(p.balances.pendingMinor, 0);
    EXPECT_EQ(p.today.netMinor, -1);
    EXPECT_EQ(p.week.count, 0);  // no week: all zero
    // Fractions are cut, not rounded: 24.9 gives 24.
    EXPECT_EQ(p.month.count, 24);
    // ASSERT, because the next line indexes into the list and must not run on an empty one.
    ASSERT_EQ(p.days.size(), 1u);
    EXPECT_EQ(p.days[0].entries.size(), 1u);

    // An object where the entries list belongs gives an empty list, but the same mistake in days
    // throws. Likewise text is accepted for a balance and refused for a summary count.
    const MerchantLedgerPage bare = MerchantLedgerPage::fromData(booksObj(R"({"entries":{"id":"a"}})"));
    EXPECT_TRUE(bare.entries.empty());
    EXPECT_FALSE(bare.nextCursor);
    EXPECT_EQ(bare.balances.availableMinor, 0);
    EXPECT_THROW(MerchantLedgerPage::fromData(booksObj(R"({"days":{"date":"x"}})")), MerchantReadError);
    EXPECT_THROW(MerchantLedgerPage::fromData(booksObj(R"({"summary":{"today":{"count":"3"}}})")), MerchantReadError);
    // The four bodies cover data as an array, as null, absent, and a root that is not an object at
    // all. Each one must end in the data exception, not the read error.
    for (const char* body : {R"({"data":[]})", R"({"data":null})", R"({})", R"("x")"}) {
        EXPECT_THROW(MerchantReply::requiredObjectOf(booksVal(body)[u"data"], u"data"), MerchantDataException) << body;
    }
}

TEST(BooksReadTest, ReviewsSummariesAndBrief) {
    // An empty object still counts as a review, with an empty date. The rating 4.8 is cut to 4,
    // and a timestamp keeps its date part only.
    const auto reviews = MerchantReview::listFromData(booksVal(R"({"reviews":[{"rating":4.8,"created_at":"2025-08-20T10:00:00Z"},{}]})"));
    ASSERT_EQ(reviews.size(), 2u);
    EXPECT_EQ(reviews[0].rating, 4);
    EXPECT_EQ(reviews[0].date, QStringLiteral("2025-08-20"));
    EXPECT_EQ(reviews[1].date, QString());
    // A bare array is not searched for reviews: the list is expected under its key, and without
    // that the result is empty rather than an error.
    EXPECT_TRUE(MerchantReview::listFromData(booksVal(R"([{"rating":5}])")).empty());
    EXPECT_THROW(MerchantReview::listFromData(booksVal(R"({"reviews":{}})")), MerchantReadError);

    // nullopt stands for no percentage at all, which is different from a change of 0.
    struct Pct {
        const char* json;
        std::optional<double> pct;
    };
    // changePct is looked at first, and null there lets changeVsPrevDayPct step in, giving 4.
    // Numeric text is accepted and trimmed, while a word such as "up" gives no value instead of an
    // error.
    const Pct pcts[] = {
        {R"({"changePct":12})", 12.0},
        {R"({"changeVsPrevDayPct":"-3.5"})", -3.5},
        {R"({"changePct":" 7.25 "})", 7.25},
        {R"({"changePct":"up"})", std::nullopt},
        {R"({"changePct":null})", std::nullopt},
        {R"({"changePct":null,"changeVsPrevDayPct":4})", 4.0},
    };
    // Exact comparison of doubles works here because 12, -3.5, 7.25 and 4 all have exact binary
    // forms.
    for (const Pct& k : pcts) EXPECT_EQ(DailySummary::fromJson(booksObj(k.json)).changePct, k.pct) << k.json;
    EXPECT_EQ(DailySummary::fromJson(booksObj(R"({"summaryDate":"2025-08-20T00:00:00Z"})")).summaryDate, QStringLiteral("2025-08-20"));
    // The opposite shape to the reviews: an empty value gives an empty list, while an object
    // wrapped around items throws.
    EXPECT_TRUE(DailySummary::listFromData(json::Value()).empty());
    EXPECT_THROW(DailySummary::listFromData(booksVal(R"({"items":[]})")), MerchantReadError);
    EXPECT_THROW(DailySummary::fromJson(booksObj(R"({"avgRating":"4.6"})")), MerchantReadError);

    // When both spellings are present, biggestOpenMnr wins: 15000, not 99.
    const DailyBrief b = DailyBrief::fromJson(booksObj(R"({"biggestOpenMnr":"15000","biggestOpenMinor":99,"overdueCount":1})"));
    EXPECT_EQ(b.biggestOpenMnr, 15000);
    EXPECT_EQ(b.overdueCount, 1);
    EXPECT_FALSE(b.biggestOpenName);
}

TEST(BooksReadTest, ReportsWindowSubObjectsAndLists) {
    // A sub-object of the wrong kind is treated as absent, so an array in deals leaves the total
    // at 0. The lists are stricter: an object in topProducts throws.
    const MerchantReports r = MerchantReports::fromJson(booksObj(R"({
        "deals":[1,2],"fees":{"fees_minor":"10050"},"reviews":{"avg_rating":"4.60"},
        "lateClients":[{"name":"K","late_count":1,"late_minor":15000,"oldest_due":"2025-08-01"},1],
        "topProducts":[{"title":"Watch","sales":4,"price_minor":125000}]})"));
    // 30 is the default when the key is absent; a sent value such as 7 replaces it.
    EXPECT_EQ(r.windowDays, 30);
    EXPECT_EQ(r.dealsTotal, 0);
    EXPECT_EQ(r.feesMinor, 10050);
    // This rating stays text, which keeps the trailing zero of "4.60"; a number in its place
    // throws.
    EXPECT_EQ(r.avgRating, QStringLiteral("4.60"));
    EXPECT_EQ(r.reelsCount, 0);
    ASSERT_EQ(r.lateClients.size(), 1u);
    EXPECT_EQ(r.lateClients[0].oldestDue, QStringLiteral("2025-08-01"));
    EXPECT_EQ(r.topProducts[0].priceMinor, 125000);
    EXPECT_EQ(MerchantReports::fromJson(booksObj(R"({"windowDays":7})")).windowDays, 7);
    EXPECT_THROW(MerchantReports::fromJson(booksObj(R"({"reviews":{"avg_rating":4.6}})")), MerchantReadError);
    EXPECT_THROW(MerchantReports::fromJson(booksObj(R"({"topProducts":{}})")), MerchantReadError);
}

TEST(BooksReadTest, InstalmentPlanRules) {
    // The PAID row is passed over although its date is the earliest, and the SENT row has no date
    // to offer. The next due date therefore comes from the OVERDUE row, cut to 2025-08-10. All
    // four rows count as instalments.
    const InstalmentPlan fromSchedule = InstalmentPlan::fromJson(booksObj(R"({"schedule":[
        {"status":"PAID","dueDate":"2025-08-01"},{"status":"SENT"},
        {"status":"OVERDUE","dueDate":"2025-08-10T09:00:00Z"},{"status":"PENDING","dueDate":"2025-08-20"}]})"));
    EXPECT_EQ(fromSchedule.nextDueDate, QStringLiteral("2025-08-10"));
    EXPECT_EQ(fromSchedule.overdueCount, 1);
    EXPECT_EQ(fromSchedule.instalmentCount, 4);

    struct Case {
        const char* json;
        qint64 overdue;
        qint64 count;
    };
    // A sent count beats the schedule: overdueCount 0 stands against two OVERDUE rows, while the
    // instalment count, not sent, falls back to the 2 rows. Count text is not trimmed, so " 2"
    // reads 0 where "2" reads 2. instalment_count goes before numInstalments, hence 3 and not 6.
    const Case cases[] = {
        {R"({"overdueCount":0,"schedule":[{"status":"OVERDUE"},{"status":"OVERDUE"}]})", 0, 2},
        {R"({"overdue_count":"2"})", 2, 0},
        {R"({"overdue_count":" 2"})", 0, 0},
        {R"({"numInstalments":6,"schedule":[]})", 0, 6},
        {R"({"instalment_count":"3","numInstalments":6})", 0, 3},
    };
    for (const Case& k : cases) {
        const InstalmentPlan p = InstalmentPlan::fromJson(booksObj(k.json));
        EXPECT_EQ(p.overdueCount, k.overdue) << k.json;
        EXPECT_EQ(p.instalmentCount, k.count) << k.json;
    }
    const InstalmentPlan ids = InstalmentPlan::fromJson(booksObj(R"({"planId":17,"next_due_date":"2025-09-01T00:00:00Z","paid_minor":5})"));
    // A numeric plan id is turned into text, unlike the ledger entry's id, where a number throws.
    EXPECT_EQ(ids.id, QStringLiteral("17"));
    EXPECT_EQ(ids.totalMinor, QStringLiteral("0"));
    EXPECT_EQ(ids.nextDueDate, QStringLiteral("2025-09-01"));
    EXPECT_EQ(ids.paidMinor, QStringLiteral("5"));
    // An absent total reads "0", but an absent remainder stays without a value, so callers can
    // tell unknown from nothing left.
    EXPECT_FALSE(ids.remainingMinor);
    EXPECT_FALSE(InstalmentPlan::fromJson(booksObj("{}")).nextDueDate);
}

TEST(BooksReadTest, RowsCustomersStatsAndEscrow) {
    // Rows are found under plans or items, and elements that are not objects are dropped. An
    // unknown key or a string root gives no rows and no exception.
    EXPECT_EQ(booksRows(booksVal(R"({"plans":[{"id":"a"},2]})")).size(), 1u);
    EXPECT_EQ(booksRows(booksVal(R"({"items":[{"id":"a"},{"id":"b"}]})")).size(), 2u);
    EXPECT_TRUE(booksRows(booksVal(R"({"rows":[{"id":"a"}]})")).empty());
    EXPECT_TRUE(booksRows(booksVal(R"("x")")).empty());

    MerchantCustomer c = MerchantCustomer::fromJson(booksObj(R"({"clientName":"   ","clientAccount":"KX-7Q4M2B"})"));
    EXPECT_EQ(c.label(QStringLiteral("Customer")), QStringLiteral("KX-7Q4M2B"));
    c = MerchantCustomer::fromJson(booksObj(R"({"clientName":" Mona "})"));
    // Trimming only decides whether the name is blank. A name that is not blank is returned with
    // its spaces, and a blank one gives way to the account, then to the caller's fallback.
    EXPECT_EQ(c.label(QStringLiteral("Customer")), QStringLiteral(" Mona "));
    EXPECT_EQ(MerchantCustomer::fromJson(booksObj("{}")).label(QStringLiteral("Customer")), QStringLiteral("Customer"));

    const MerchantStats s = MerchantStats::fromJson(booksObj(R"({"isVerified":"true"})"));
    EXPECT_EQ(s.merchantLevel, QStringLiteral("NEW"));
    EXPECT_EQ(s.cancellationRatePct, 0.0);
    // Only a real boolean can verify: the text "true" reads as false.
    EXPECT_FALSE(s.isVerified);
    EXPECT_THROW(MerchantStats::fromJson(booksObj(R"({"avgRating":"4.6"})")), MerchantReadError);

    const EscrowSummary e = EscrowSummary::fromJson(booksObj(R"({"heldMinor":125000,"dealCount":2})"));
    EXPECT_EQ(e.heldMinor, QStringLiteral("125000"));
    EXPECT_TRUE(e.deals.empty());
    // The deal count comes from its own key, not from the list, so 2 stands beside an empty list.
    EXPECT_EQ(e.dealCount, 2);
}

TEST(BooksReadTest, TrustLevelAndCampaignResults) {
    // Wrong kinds fall back to defaults here instead of throwing: the text "2" gives level 0. The
    // rating inside signals does accept numeric text, which MerchantStats refuses.
    const TrustLevel t = TrustLevel::fromJson(booksObj(R"({"trustLevel":null,"kycLevel":"2","dataVerified":"true"})"));
    EXPECT_EQ(t.trustLevel, QStringLiteral("NEW"));
    EXPECT_EQ(t.completedTrades, 0);
    EXPECT_EQ(t.avgRating, 0.0);
    EXPECT_EQ(t.kycLevel, 0);
    EXPECT_FALSE(t.dataVerified);
    EXPECT_DOUBLE_EQ(TrustLevel::fromJson(booksObj(R"({"signals":{"avgRating":"4.7"}})")).avgRating, 4.7);
    EXPECT_EQ(TrustLevel::fromJson(booksObj(R"({"signals":{"avgRating":"good"}})")).avgRating, 0.0);

    // Counts and money differ: clicks sent as text reads 0, while a numeric budget becomes text.
    // Absent spending is "0", but a null cost per click stays without a value.
    const CampaignResults r = CampaignResults::fromJson(booksObj(R"({"clicks":"220","budgetMinor":12500,"costPerClickMinor":null})"));
    EXPECT_EQ(r.clicks, 0);
    EXPECT_EQ(r.budgetMinor, QStringLiteral("12500"));
    EXPECT_EQ(r.spentMinor, QStringLiteral("0"));
    EXPECT_FALSE(r.costPerClickMinor);
}

TEST(BooksReadTest, DebtorRowsByTheCollectRules) {
    // The numeric total becomes text and the count 2.7 is cut to 2. A count sent as text is an
    // error here, not a 0.
    const MerchantClient c = MerchantClient::fromJson(booksObj(R"({"totalOpen":150000,"overdueCount":2.7,"nextDue":"2025-09-01T10:00:00Z"})"));
    EXPECT_EQ(c.totalOpen, QStringLiteral("150000"));
    EXPECT_EQ(c.overdueCount, 2);
    EXPECT_EQ(c.health, QStringLiteral("GREEN"));
    EXPECT_EQ(c.nextDue, QStringLiteral("2025-09-01"));
    EXPECT_FALSE(c.buyerUserId);
    EXPECT_EQ(MerchantClient::fromJson(booksObj("{}")).totalOpen, QStringLiteral("0"));
    // Type errors stay apart from "malformed".
    for (const char* bad : {R"({"buyerName":7})", R"({"overdueCount":"2"})", R"({"totalOpen":true})", R"({"health":["RED"]})"}) {
        EXPECT_THROW(MerchantClient::fromJson(booksObj(bad)), MerchantReadError) << bad;
    }
    // The wire names are matched by position with kClientSorts, so reordering either one breaks
    // the pairing.
    const char* wires[] = {"due_asc", "overdue_first", "amount_desc", "risk_desc"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(clientSortWire(kClientSorts[i]), QString::fromLatin1(wires[i]));
}
