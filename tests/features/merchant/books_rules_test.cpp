/*
 * Checks the rules that turn books records into what the screens show and the statement exports,
 * comparing exact text, numbers and colours. Records are built by hand, so no JSON reading is
 * involved. The language is state shared by all tests in the process: a test that expects English
 * wording selects it first, and the fixture puts Arabic back afterwards. Direction marks are
 * stripped with bidi::plain where only the wording matters.
 */
#include <gtest/gtest.h>

#include <QTextLayout>

#include <limits>

#include "app/features/merchant/domain/merchant_read.h"
#include "app/features/merchant/domain/merchant_records.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/merchant/books/presentation/books_rules.h"

namespace {

// Builds an incoming or outgoing sale with a type and a readable time. Counterparty and deal
// number stay unset, and the amount is stored as given, so its sign can disagree with the
// direction.
MerchantLedgerEntry booksRuleEntry(const QString& title, bool in, qint64 amount, const QString& createdAt = QStringLiteral("2025-08-20T10:00:00.000Z")) {
    MerchantLedgerEntry e;
    e.dealTitle = title;
    e.isIncoming = in;
    e.amountMinor = amount;
    e.createdAt = createdAt;
    e.entryType = QStringLiteral("RELEASE");
    e.category = LedgerCategory::sale;
    return e;
}

class BooksRulesTest : public ::testing::Test {
protected:
    // gtest runs TearDown even after a failed ASSERT has left the test body, so English cannot
    // leak into the next test.
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

}  // namespace

TEST_F(BooksRulesTest, MoneyText) {
    // -5 needs its sign written separately, since -5 / 100 is 0 and would lose it. The smallest
    // qint64 has no positive counterpart in that type, so simply negating the amount before
    // splitting it would overflow.
    const std::pair<qint64, const char*> cases[] = {
        {48750, "487.50"}, {-1250, "-12.50"}, {0, "0.00"}, {5, "0.05"}, {-5, "-0.05"}, {100, "1.00"}, {123456789, "1234567.89"},
        {std::numeric_limits<qint64>::min(), "-92233720368547758.08"},
    };
    for (const auto& [minor, text] : cases) EXPECT_EQ(books::money(minor), QString::fromLatin1(text)) << minor;
}

TEST_F(BooksRulesTest, SalesInWordsAndChipRounding) {
    // In Arabic, 1 and 2 have words of their own without a digit. After that the last two digits
    // decide: 3 to 10 take the plural, so 103 and 110 do too, while 11, 100 and 111 take the
    // singular form.
    const std::tuple<qint64, const char*, const char*> words[] = {
        {0, "no sales", "لا مبيعات"}, {1, "1 sale", "بيعة واحدة"}, {2, "2 sales", "بيعتان"}, {3, "3 sales", "3 مبيعات"},
        {10, "10 sales", "10 مبيعات"}, {11, "11 sales", "11 بيعة"}, {100, "100 sales", "100 بيعة"}, {103, "103 sales", "103 مبيعات"},
        {110, "110 sales", "110 مبيعات"}, {111, "111 sales", "111 بيعة"},
    };
    for (const auto& [n, en, ar] : words) {
        // The language is an argument here, so the selected runtime language plays no part.
        EXPECT_EQ(books::salesInWords(n, true), QString::fromUtf8(en)) << n;
        EXPECT_EQ(books::salesInWords(n, false), QString::fromUtf8(ar)) << n;
    }
    // The chip number drops the sign and rounds halves away from zero: -4.5 gives 5 and 12.5 gives
    // 13, where rounding halves to even would give 12.
    const std::pair<double, qint64> chips[] = {{12.5, 13}, {-4.4, 4}, {-4.5, 5}, {0.49, 0}, {12.0, 12}};
    for (const auto& [pct, n] : chips) EXPECT_EQ(books::changeChipNumber(pct), n) << pct;
    EXPECT_EQ(books::stars(4), QStringLiteral("★★★★☆"));
    EXPECT_EQ(books::stars(0), QStringLiteral("☆☆☆☆☆"));
    // Ratings above five are capped, so the text stays five glyphs long.
    EXPECT_EQ(books::stars(7), QStringLiteral("★★★★★"));
}

TEST_F(BooksRulesTest, ActiveDaysAndScale) {
    // Fees and the loss they cause do not make a day active. Trades, advertising spend or a refund
    // of a single minor unit do, so three of the four days remain.
    DailySummary feesOnly;
    feesOnly.platformFeesMinor = 100;
    feesOnly.netProfitMinor = -100;
    DailySummary a;
    a.tradesCompleted = 3;
    a.netProfitMinor = 43750;
    DailySummary b;
    b.adSpendMinor = 5000;
    b.netProfitMinor = -5000;
    DailySummary z;
    z.refundsMinor = 1;
    const std::vector<DailySummary> active = books::activeDays({feesOnly, a, b, z});
    ASSERT_EQ(active.size(), 3u);
    // The scale is the largest net profit by absolute value, here 43750. A loss of 5000 gives 5000
    // / 43750, about 0.114, and a day with zero still gets the floor of 0.02.
    const qint64 scale = books::dailyScale(active);
    EXPECT_EQ(scale, 43750);
    EXPECT_DOUBLE_EQ(books::dayFraction(43750, scale), 1.0);
    EXPECT_NEAR(books::dayFraction(-5000, scale), 0.114, 0.001);
    EXPECT_DOUBLE_EQ(books::dayFraction(0, scale), 0.02);
    // No days give 1 rather than 0, so the scale can be used as a divisor.
    EXPECT_EQ(books::dailyScale({}), 1);
}

TEST_F(BooksRulesTest, BriefCardVisibilityAndLines) {
    // A large open amount with a name is not enough to show the card while nothing is due or
    // overdue.
    DailyBrief quiet;
    quiet.biggestOpenMnr = 15000;
    quiet.biggestOpenName = QStringLiteral("Karim");
    EXPECT_FALSE(books::briefVisible(quiet));

    RuntimeLocalizations::use(QStringLiteral("en"));
    DailyBrief overdue;
    overdue.overdueCount = 1;
    overdue.overdueTotal = 15000;
    ASSERT_TRUE(books::briefVisible(overdue));
    std::vector<books::BriefLine> lines = books::briefLines(overdue);
    // The lines come in a fixed order: due today, overdue, collected. The fourth, for the biggest
    // open client, appears only when a name is present.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].value, QStringLiteral("0 · 0.00"));
    EXPECT_EQ(lines[1].value, QStringLiteral("1 · 150.00"));
    EXPECT_TRUE(lines[1].highlighted);
    EXPECT_EQ(lines[2].label, QStringLiteral("Collected today"));

    DailyBrief due;
    due.dueTodayCount = 2;
    due.dueTodayTotal = 30000;
    due.biggestOpenName = QStringLiteral("Karim");
    lines = books::briefLines(due);
    EXPECT_EQ(lines[0].value, QStringLiteral("2 · 300.00"));
    // The overdue line is still listed with a count of zero, just not highlighted.
    EXPECT_FALSE(lines[1].highlighted);
    ASSERT_EQ(lines.size(), 4u);
    // The amount was never set, so it reads 0.00 and the line is kept.
    EXPECT_EQ(bidi::plain(lines[3].value), QStringLiteral("Karim · 0.00"));
}

TEST_F(BooksRulesTest, TimesBoundsAndLabels) {
    // The time is taken from the text without conversion to the local zone, so the result does not
    // depend on the machine. It needs the full hour and minute: one character short gives an empty
    // text, and entryWhen then shows the date alone.
    EXPECT_EQ(books::entryTime(QStringLiteral("2025-08-20T10:00:00.000Z")), QStringLiteral("10:00"));
    EXPECT_EQ(books::entryTime(QStringLiteral("2025-08-20T10:0")), QString());
    EXPECT_EQ(books::entryWhen(QStringLiteral("2025-08-20T10:00:00.000Z")), QStringLiteral("2025-08-20 10:00"));
    EXPECT_EQ(books::entryWhen(QStringLiteral("2025-08-20")), QStringLiteral("2025-08-20"));
    // The bound is midnight UTC of the chosen calendar day, not local midnight, so the date cannot
    // shift.
    EXPECT_EQ(books::isoBound(QDate(2025, 3, 14)), QStringLiteral("2025-03-14T00:00:00.000Z"));
    EXPECT_FALSE(books::isoBound(std::nullopt));
    // In Arabic the range still reads first day to last day, left to right, as one unit.
    const QString range = books::rangeLabel(std::pair{QDate(2025, 3, 1), QDate(2025, 3, 31)});
    EXPECT_EQ(range, bidi::ltr(QStringLiteral("2025-03-01 → 2025-03-31")));
    // Lays the text out in a right-to-left paragraph and compares screen positions, because string
    // order alone does not show how mixed text is drawn. A smaller x is further left, so the first
    // day must come before the last.
    QTextLayout shown(range);
    QTextOption rtl;
    rtl.setTextDirection(Qt::RightToLeft);
    shown.setTextOption(rtl);
    shown.beginLayout();
    QTextLine line = shown.createLine();
    shown.endLayout();
    EXPECT_LT(line.cursorToX(range.indexOf(u"01")), line.cursorToX(range.indexOf(u"31")));
    // Level names are matched by exact case, and one without a label comes back unchanged.
    EXPECT_EQ(books::trustLevelLabel(QStringLiteral("gold")), QStringLiteral("gold"));
    EXPECT_EQ(books::trustLevelLabel(QStringLiteral("DIAMOND")), QStringLiteral("DIAMOND"));
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(books::trustLevelLabel(QStringLiteral("PLATINUM")), QStringLiteral("Platinum"));
    // Only the exact code "not_found" selects the special message. The upper-case code and a read
    // error both get the general one.
    EXPECT_EQ(books::loadFailureText(std::make_exception_ptr(MerchantDataException(QStringLiteral("not_found")))),
              QStringLiteral("The store interface is not available for your account yet."));
    EXPECT_EQ(books::loadFailureText(std::make_exception_ptr(MerchantDataException(QStringLiteral("NOT_FOUND")))),
              QStringLiteral("Could not load your store data. Try again."));
    EXPECT_EQ(books::loadFailureText(std::make_exception_ptr(MerchantReadError(QStringLiteral("id")))),
              QStringLiteral("Could not load your store data. Try again."));
}

TEST_F(BooksRulesTest, EntryRowTexts) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    MerchantLedgerEntry e = booksRuleEntry(QStringLiteral("Watch"), false, 5000);
    EXPECT_EQ(books::signedAmount(e), QStringLiteral("-50.00"));
    e.amountMinor = -5000;  // the sign comes from the direction, the amount is written as it is
    EXPECT_EQ(books::signedAmount(e), QStringLiteral("--50.00"));
    // The narrative is shown only while the other facts are empty. Empty strings are skipped like
    // absent ones, so no stray separator appears, and once a counterparty and deal number exist
    // the narrative disappears.
    e.narrative = QStringLiteral("fee");
    e.sourceLabel = QString();
    e.counterparty = QString();
    e.dealNumber = QString();
    EXPECT_EQ(books::entryFacts(e), QStringLiteral("fee"));
    e.counterparty = QStringLiteral("Mona");
    e.dealNumber = QStringLiteral("CP-1");
    EXPECT_EQ(books::entryFacts(e), QStringLiteral("Mona · CP-1"));
    // The breakdown needs both gross and fee; with the gross alone there is nothing to show.
    e.grossMinor = 50000;
    EXPECT_FALSE(books::entryBreakdown(e));
    e.feeMinor = 1250;
    EXPECT_EQ(bidi::plain(books::entryBreakdown(e).value_or(QString())), QStringLiteral("from 500.00 less 12.50 fee"));
    // The header line is not counted and neither is the final line feed: four lines give 3. Blank
    // text gives 0, not -1.
    EXPECT_EQ(books::exportRowCount(QStringLiteral("a,b")), 0);
    EXPECT_EQ(books::exportRowCount(QStringLiteral("a,b\n1,2\n3,4\n5,6\n")), 3);
    EXPECT_EQ(books::exportRowCount(QStringLiteral("  \n ")), 0);
}

TEST_F(BooksRulesTest, StatementBytes) {
    struct Case {
        MerchantLedgerEntry entry;
        const char* line;
    };
    // Title, counterparty and deal are quoted even when empty, with inner quotes doubled. The type
    // is quoted only when it has to be: FEE,EXTRA holds a comma, while RELEASE stays bare.
    MerchantLedgerEntry withParty = booksRuleEntry(QStringLiteral("Phone, used"), false, 1250);
    withParty.counterparty = QStringLiteral("Mona \"M\" Adel");
    withParty.dealNumber = QStringLiteral("CP-1");
    withParty.entryType = QStringLiteral("FEE,EXTRA");
    withParty.category = LedgerCategory::fee;
    // Texts starting with =, @, - or + get a leading apostrophe, so that a spreadsheet shows them
    // as text instead of evaluating them. The apostrophe goes inside the quotes.
    MerchantLedgerEntry formula = booksRuleEntry(QStringLiteral("=HYPERLINK(\"x\")"), true, 100);
    formula.counterparty = QStringLiteral("@evil");
    formula.dealNumber = QStringLiteral("-1+2");
    formula.entryType = QStringLiteral("+CMD");
    // The time column comes from the entry and stays empty for an unusable timestamp, while the
    // date column comes from the day. The amount keeps its own sign, so an incoming -300 is
    // written as in,-3.00.
    MerchantLedgerEntry lineBreak = booksRuleEntry(QStringLiteral("two\nlines"), true, -300, QStringLiteral("short"));
    lineBreak.category = LedgerCategory::deposit;
    const Case cases[] = {
        {booksRuleEntry(QStringLiteral("Classic watch"), true, 48750), "2025-08-20,10:00,sale,RELEASE,\"Classic watch\",\"\",\"\",in,487.50"},
        {booksRuleEntry(QStringLiteral("TV 55\" screen"), true, 100), "2025-08-20,10:00,sale,RELEASE,\"TV 55\"\" screen\",\"\",\"\",in,1.00"},
        {withParty, "2025-08-20,10:00,fee,\"FEE,EXTRA\",\"Phone, used\",\"Mona \"\"M\"\" Adel\",\"CP-1\",out,12.50"},
        {formula, "2025-08-20,10:00,sale,'+CMD,\"'=HYPERLINK(\"\"x\"\")\",\"'@evil\",\"'-1+2\",in,1.00"},
        {lineBreak, "2025-08-20,,deposit,RELEASE,\"two\nlines\",\"\",\"\",in,-3.00"},
    };
    const QString header = QStringLiteral("date,time,category,type,title,counterparty,deal,direction,amount");
    for (const Case& k : cases) {
        // The three numbers after the date are the day's totals, which do not reach the statement.
        const QString csv = books::statementCsv({LedgerDay{QStringLiteral("2025-08-20"), 0, 0, 0, {k.entry}}});
        EXPECT_EQ(csv, header + u'\n' + QString::fromUtf8(k.line));
    }
    // Days without entries give the header alone; no line feed after the last line.
    EXPECT_EQ(books::statementCsv({LedgerDay{QStringLiteral("2025-08-20"), 0, 0, 0, {}}}), header);
    // Two days share a single header with no blank line between them, so three lines hold exactly
    // two line feeds.
    const QString two = books::statementCsv({LedgerDay{QStringLiteral("d1"), 0, 0, 0, {booksRuleEntry(QStringLiteral("a"), true, 1)}},
                                             LedgerDay{QStringLiteral("d2"), 0, 0, 0, {booksRuleEntry(QStringLiteral("b"), false, 2)}}});
    EXPECT_EQ(two.count(u'\n'), 2);
    EXPECT_TRUE(two.endsWith(QStringLiteral("out,0.02")));
}

TEST_F(BooksRulesTest, MergeExtendsAContinuedDay) {
    MerchantLedgerEntry a, b, c;
    a.id = QStringLiteral("a");
    b.id = QStringLiteral("b");
    c.id = QStringLiteral("c");
    // A day can be split over two pages. Its new entries are appended, but the totals already held
    // stay, so the net remains 5 and not 99. A date not yet held is added after the existing days.
    std::vector<LedgerDay> held{LedgerDay{QStringLiteral("2025-08-20"), 10, 5, 5, {a}}};
    books::mergeDays(held, {LedgerDay{QStringLiteral("2025-08-20"), 99, 99, 99, {b}}, LedgerDay{QStringLiteral("2025-08-19"), 1, 0, 1, {c}}});
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].netMinor, 5);
    ASSERT_EQ(held[0].entries.size(), 2u);
    EXPECT_EQ(held[0].entries[1].id, QStringLiteral("b"));
    EXPECT_EQ(held[1].date, QStringLiteral("2025-08-19"));
}

TEST_F(BooksRulesTest, CreditTabTexts) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    // The plan and customer amounts are not grouped; the debtors' (moneyFromMinor) are.
    EXPECT_EQ(books::planMoney(QStringLiteral("150000"), QStringLiteral("EGP")), QStringLiteral("1500.00 EGP"));
    // A missing amount shows a dash, whereas text that is not a whole number, such as "12.5",
    // shows as 0.00.
    EXPECT_EQ(books::planMoney(std::nullopt, QStringLiteral("EGP")), QStringLiteral("—"));
    EXPECT_EQ(books::planMoney(QStringLiteral("12.5"), QStringLiteral("EGP")), QStringLiteral("0.00 EGP"));
    MerchantClient c;
    // With neither a due date nor overdue instalments there is no subtitle at all, rather than an
    // empty one.
    EXPECT_FALSE(books::debtorSubtitle(c));
    c.overdueCount = 2;
    EXPECT_EQ(books::debtorSubtitle(c), QStringLiteral("Overdue: 2 instalments"));
    c.nextDue = QStringLiteral("2025-09-01");
    // Only the start and the end are compared, which leaves the format of the date between them
    // open.
    EXPECT_TRUE(books::debtorSubtitle(c)->startsWith(QStringLiteral("Next instalment: ")));
    EXPECT_TRUE(books::debtorSubtitle(c)->endsWith(QStringLiteral(" · Overdue: 2 instalments")));
    // Health is matched by exact case, so "red" does not get the RED tone.
    EXPECT_EQ(books::healthTone(QStringLiteral("RED")), QColor(0xE2, 0x6B, 0x6B));
    EXPECT_EQ(books::healthTone(QStringLiteral("red")), QColor(0xA8, 0xB0, 0xC0));
}
