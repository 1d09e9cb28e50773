/*
 * Feeds Arabic and mixed chat phrases, payment promises and calculator text to the ledger parsing
 * functions and compares the results with literal tables. The word finder turns a phrase into
 * sided amounts, the due parser turns a promise into an ISO date relative to a day passed in, and
 * the calculator turns a typed sum into minor units. Most tests loop over rows whose null
 * expectation means no result. The tests share only the two side constants, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "app/features/ledger/domain/ledger_calc.h"
#include "app/features/ledger/domain/ledger_due.h"
#include "app/features/ledger/domain/ledger_words.h"
#include "tests/features/ledger/ledger_test_text.h"

namespace {


// One row of the phrase table. The loop stops after checking the count when it is 0, so the later
// fields of such rows are fillers that nothing compares.
struct WordCase {
    const char16_t* text;
    // Size of the whole result; the remaining fields describe just its first element, as in the
    // row with 2 words.
    int count;  // words found
    // the first word, when count > 0
    int start;
    // Exclusive, in UTF-16 units: four letters, a space and three digits make "عليك 500" run from
    // 0 to 8.
    int end;
    ledger::LedgerWordSide side;
    // Hundredths of the currency as decimal text, so 500 is written "50000".
    const char* minor;
    const char* currency;     // nullptr: none
    const char16_t* page;     // nullptr: none
};

// Sides are seen from the writer: عليك and ليا both give this one, ليك gives the other.
constexpr auto kOwed = ledger::LedgerWordSide::senderIsOwed;
constexpr auto kOwes = ledger::LedgerWordSide::senderOwes;

// Pins which phrases count as a debt and how their numbers are read. A side word without a usable
// amount, a negated or past phrase, a question after the amount, or a number counting hours yields
// nothing at all.
TEST(LedgerWordFinder, ReadsTheTableOfPhrases) {
    // Separators depend on the digits after them: 1.000 is a thousand and 12.345 is 12345, while
    // 1.5k is 1500. A bare number is accepted up to 1000000000 and refused one above it, yet 5000
    // مليون passes with 5000000000, so that bound does not apply to a multiplied result. A second
    // currency word refines the first: ريال alone is SAR, ريال قطري is QAR, and an unrelated next
    // word stays outside the range.
    const WordCase cases[] = {
        {u"عليك 500", 1, 0, 8, kOwed, "50000", nullptr, nullptr},
        {u"ليك 2 الف جنيه", 1, 0, 14, kOwes, "200000", "EGP", nullptr},
        {u"عليك ٥٠٠ ج", 1, 0, 10, kOwed, "50000", "EGP", nullptr},
        {u"عليك خمسه الاف", 1, 0, 14, kOwed, "500000", nullptr, nullptr},
        {u"عليك خمسه", 0, 0, 0, kOwed, "", nullptr, nullptr},
        {u"عليك الفين", 1, 0, 10, kOwed, "200000", nullptr, nullptr},
        {u"ليا الف", 1, 0, 7, kOwed, "100000", nullptr, nullptr},
        {u"عليك 1.5k", 1, 0, 9, kOwed, "150000", nullptr, nullptr},
        {u"عليك 1,000", 1, 0, 10, kOwed, "100000", nullptr, nullptr},
        {u"عليك 1.000", 1, 0, 10, kOwed, "100000", nullptr, nullptr},
        {u"عليك 12.345", 1, 0, 11, kOwed, "1234500", nullptr, nullptr},
        {u"عليك 1000000000", 1, 0, 15, kOwed, "100000000000", nullptr, nullptr},
        {u"عليك 1000000001", 0, 0, 0, kOwed, "", nullptr, nullptr},
        {u"عليك 50 ريال قطري", 1, 0, 17, kOwed, "5000", "QAR", nullptr},
        {u"عليك 50 جنيه استرليني", 1, 0, 21, kOwed, "5000", "GBP", nullptr},
        {u"عليك 50 ريال بكره", 1, 0, 12, kOwed, "5000", "SAR", nullptr},
        {u"وعليك 100", 1, 0, 9, kOwed, "10000", nullptr, nullptr},
        {u"100 عليك", 1, 0, 8, kOwed, "10000", nullptr, nullptr},
        {u"100 عليك؟", 0, 0, 0, kOwed, "", nullptr, nullptr},
        {u"مش عليك 100", 0, 0, 0, kOwed, "", nullptr, nullptr},
        {u"كان عليك 100", 0, 0, 0, kOwed, "", nullptr, nullptr},
        {u"عليك 5 ساعات", 0, 0, 0, kOwed, "", nullptr, nullptr},
        {u"بعت لك 500", 0, 0, 0, kOwed, "", nullptr, nullptr},
        {u"عليك؟ 300", 1, 0, 9, kOwed, "30000", nullptr, nullptr},
        {u"عليك 200 ليا", 2, 0, 8, kOwed, "20000", nullptr, nullptr},
        {u"عليك 200 لحساب الجمعية", 1, 0, 8, kOwed, "20000", nullptr, u"الجمعية"},
        {u"عليك 0", 0, 0, 0, kOwed, "", nullptr, nullptr},
        // marks and letter variants are read off the side word; trailing punctuation off the amount
        {u"عَلَيْك 500.", 1, 0, 11, kOwed, "50000", nullptr, nullptr},
        {u"عليك 50 ريال سعودي", 1, 0, 18, kOwed, "5000", "SAR", nullptr},
        {u"عليك 5000 مليون", 1, 0, 15, kOwed, "500000000000", nullptr, nullptr},
        {u"عليك 1.000.50", 0, 0, 0, kOwed, "", nullptr, nullptr},
        // plural multipliers and currency words
        {u"ليك 3 الاف جنيهات", 1, 0, 17, kOwes, "300000", "EGP", nullptr},
        {u"عليك 2 ملايين", 1, 0, 13, kOwed, "200000000", nullptr, nullptr},
        {u"عليك 10 دولارات", 1, 0, 15, kOwed, "1000", "USD", nullptr},
        // "%" is a unit word; the Arabic percent sign is not among them, so it reads as money
        {u"عليك 20 %", 0, 0, 0, kOwed, "", nullptr, nullptr},
        {u"عليك 20 ٪", 1, 0, 7, kOwed, "2000", nullptr, nullptr},
    };
    for (const WordCase& c : cases) {
        // Names the phrase in a failure message, since every row fails on the same source lines.
        SCOPED_TRACE(u(c.text).toStdString());
        const std::vector<ledger::LedgerWord> words = findLedgerWords(u(c.text));
        // Must be an ASSERT: with a wrong count, front() below could run on an empty vector.
        ASSERT_EQ(int(words.size()), c.count);
        if (c.count == 0) continue;
        const ledger::LedgerWord& w = words.front();
        EXPECT_EQ(w.start, c.start);
        EXPECT_EQ(w.end, c.end);
        EXPECT_EQ(w.side, c.side);
        EXPECT_EQ(QString::fromStdString(w.amountMinor.str()), QString::fromLatin1(c.minor));
        // Wrapping the expected value in an optional checks absence and content in one comparison;
        // a missing currency must be nullopt, not an empty string.
        EXPECT_EQ(w.currency, c.currency ? std::optional<QString>(QString::fromLatin1(c.currency)) : std::nullopt);
        EXPECT_EQ(w.pageName, c.page ? std::optional<QString>(u(c.page)) : std::nullopt);
    }
}

// The number is not consumed by the first side word, so the two ranges may overlap: 0 to 8 and 5
// to 12 share the units of "200 ".
TEST(LedgerWordFinder, AmountBetweenTwoSideWordsServesBothAndOffsetsCountUtf16Units) {
    const std::vector<ledger::LedgerWord> both = findLedgerWords(u(u"عليك 200 ليا"));
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1].start, 5);  // the phrase starts at the amount before ليا
    EXPECT_EQ(both[1].end, 12);
    EXPECT_EQ(both[1].side, kOwed);

    // A character outside the BMP before the phrase shifts it by two units.
    const std::vector<ledger::LedgerWord> emoji = findLedgerWords(u(u"😀 عليك 500"));
    ASSERT_EQ(emoji.size(), 1u);
    // The emoji fills units 0 and 1 and the space unit 2, so the eight-unit phrase covers 3 to 11.
    // Counting code points would give 2 to 10.
    EXPECT_EQ(emoji[0].start, 3);
    EXPECT_EQ(emoji[0].end, 11);
}

TEST(LedgerWordFinder, LengthLimitIsInclusiveAt2000Units) {
    const QString phrase = u(u"عليك 500 ");
    // The phrase is 9 units with its trailing space, so 1991 fillers are added. That space keeps
    // the filler from joining the amount.
    QString at2000 = phrase + QString(2000 - phrase.size(), u'x');
    ASSERT_EQ(at2000.size(), 2000);
    EXPECT_EQ(findLedgerWords(at2000).size(), 1u);
    EXPECT_TRUE(firstLedgerAmount(at2000).has_value());
    // One unit over the limit gives an empty result even though the phrase still stands at the
    // front: long text is refused, not cut.
    const QString at2001 = at2000 + u'x';
    EXPECT_TRUE(findLedgerWords(at2001).empty());
    EXPECT_FALSE(firstLedgerAmount(at2001).has_value());
}

// Unlike the word finder, this search needs no side word: a bare "500" is enough. Numbers tied to
// a unit, a day, a month or a percentage are skipped and the scan goes on, so "3 كيلو بـ 150 جنيه"
// yields 150 pounds, 15000.
TEST(LedgerWordFinder, FirstAmountPassesOverCountsDatesAndTimes) {
    struct Case {
        const char16_t* text;
        const char* minor;  // nullptr: none
        // Read only when minor is set.
        const char* currency;
    };
    const Case cases[] = {
        {u"اشتريت 3 كيلو بـ 150 جنيه", "15000", "EGP"},
        {u"يوم 15 الساعه 8", nullptr, nullptr},
        {u"15 مارس", nullptr, nullptr},
        {u"500", "50000", nullptr},
        {u"10٫30", nullptr, nullptr},
        {u"الساعه 10:30", "3000", nullptr},
        {u"خصم 20 %", nullptr, nullptr},
        {u"الفاتورة ٧٥٠ دولار", "75000", "USD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u(c.text).toStdString());
        const auto got = firstLedgerAmount(u(c.text));
        if (!c.minor) {
            EXPECT_FALSE(got.has_value());
            continue;
        }
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(QString::fromStdString(got->amountMinor.str()), QString::fromLatin1(c.minor));
        EXPECT_EQ(got->currency, c.currency ? std::optional<QString>(QString::fromLatin1(c.currency)) : std::nullopt);
    }
}

// Norm unifies spelling so that word lists need one form: hamza and madda alefs become a bare
// alef, ة becomes ه, ى becomes ي, and Arabic digits become ASCII. Fold trims the ends and turns
// each whitespace run into one space.
TEST(LedgerWordFinder, NormAndFold) {
    EXPECT_EQ(ledgerNorm(u(u"أجرة ٣٠٠")), u(u"اجره 300"));
    EXPECT_EQ(ledgerFold(u(u"  الحساب \t\n  الجديد  ")), u(u"الحساب الجديد"));
    EXPECT_EQ(ledgerNorm(u(u"إلى آخر مستشفى")), u(u"الي اخر مستشفي"));
}

// The result is seen from the reader, and the flag tells whether the reader wrote the message.
// Changing either the side or the flag flips the answer; changing both restores it.
TEST(LedgerWordFinder, DirectionDependsOnTheSender) {
    EXPECT_EQ(ledgerDirectionOf(kOwed, true), QStringLiteral("OWES_ME"));
    EXPECT_EQ(ledgerDirectionOf(kOwed, false), QStringLiteral("I_OWE"));
    EXPECT_EQ(ledgerDirectionOf(kOwes, true), QStringLiteral("I_OWE"));
    EXPECT_EQ(ledgerDirectionOf(kOwes, false), QStringLiteral("OWES_ME"));
}

TEST(LedgerDueParser, ReadsTheTableWithAWednesdayClock) {
    const QDate wednesday(2025, 1, 29);
    // Guards the table: the weekday rows are worked out from a Wednesday, which Qt numbers 3.
    ASSERT_EQ(wednesday.dayOfWeek(), 3);
    struct Case {
        const char16_t* text;
        const char* due;  // nullptr: none
    };
    // A weekday or day of the month counts only with a payment verb, so "يوم 30" alone gives
    // nothing. A day that is today or already past moves on: Wednesday becomes 5 February, and day
    // 29 goes to February, where it is clamped to the 28th. Counted days run from 1 to 60; 060 is
    // read as 60 and lands on 30 March.
    const Case cases[] = {
        {u"بكره", "2025-01-30"},
        {u"بكرة", "2025-01-30"},
        {u"وبكره", "2025-01-30"},
        {u"بعد بكره", "2025-01-31"},
        {u"اول الشهر", "2025-02-01"},
        {u"اخر الشهر", "2025-01-31"},
        {u"الاسبوع الجاي", "2025-02-05"},
        {u"الاسبوع اللي فات", nullptr},
        {u"بعد يومين", "2025-01-31"},
        {u"بعد اسبوعين", "2025-02-12"},
        {u"بعد شهر", "2025-02-28"},
        {u"بعد 3 ايام", "2025-02-01"},
        {u"بعد ٣ ايام", "2025-02-01"},
        {u"بعد 61 يوم", nullptr},
        {u"هدفع يوم الخميس", "2025-01-30"},
        {u"هدفع يوم الاربع", "2025-02-05"},
        {u"هرجعلك يوم 15", "2025-02-15"},
        {u"هرجعلك يوم 30", "2025-01-30"},
        {u"هرجعلك يوم 29", "2025-02-28"},
        {u"يوم 30", nullptr},
        {u"الخميس", nullptr},
        // اتنين is a weekday word too: Monday
        {u"هدفع اتنين الف", "2025-02-03"},
        {u"", nullptr},
        {u"فهرجعلك الخميس", "2025-01-30"},
        {u"بعد 060 يوم", "2025-03-30"},
        {u"بعد 0 يوم", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u(c.text).toStdString());
        const auto got = parseLedgerDue(u(c.text), wednesday);
        EXPECT_EQ(got, c.due ? std::optional<QString>(QString::fromLatin1(c.due)) : std::nullopt);
    }
    EXPECT_FALSE(parseLedgerDue(QString(2001, u'x') , wednesday).has_value());
}

// On the last day of a month "اخر الشهر" means the end of the next one, whereas on the 29th it
// still meant the 31st. Adding a month clamps to its length, so 31 January gives 29 February in
// leap year 2024.
TEST(LedgerDueParser, MonthEndsRollOverTheYear) {
    EXPECT_EQ(parseLedgerDue(u(u"اخر الشهر"), QDate(2025, 1, 31)), QStringLiteral("2025-02-28"));
    EXPECT_EQ(parseLedgerDue(u(u"اخر الشهر"), QDate(2024, 12, 31)), QStringLiteral("2025-01-31"));
    EXPECT_EQ(parseLedgerDue(u(u"اول الشهر"), QDate(2024, 12, 31)), QStringLiteral("2025-01-01"));
    EXPECT_EQ(parseLedgerDue(u(u"بعد شهر"), QDate(2024, 1, 31)), QStringLiteral("2024-02-29"));
}

// Every operation is rounded to hundredths before the next: 10/3*3 becomes 3.33 and then 9.99,
// hence "999" and not "1000".
TEST(LedgerCalculator, EvaluatesSumsWithRoundedSteps) {
    struct Case {
        const char16_t* text;
        const char* minor;  // nullptr: none
    };
    // The final value must be positive, so 5-10, 0 and 2-1-1 give nothing. A comma is a decimal
    // mark here: 1,5+2 is 3.50, while 1,000+5 is refused, unlike in the word finder.
    const Case cases[] = {
        {u"2000+350", "235000"}, {u"2000 + 350", "235000"}, {u"12.50×3", "3750"}, {u"12.50x3", "3750"},
        {u"12.50X3", "3750"},    {u"100÷3", "3333"},        {u"2/3", "67"},       {u"10/3*3", "999"},
        {u"0.01*0.5", "1"},      {u"5−3", "200"},           {u"5–3", "200"},      {u"٥×٣", "1500"},
        {u"1,5+2", "350"},       {u"1,000+5", nullptr},     {u"12.345", nullptr}, {u"5-10", nullptr},
        {u"0", nullptr},         {u"5/0", nullptr},         {u"+5", nullptr},     {u"5+", nullptr},
        {u"5%", nullptr},        {u"", nullptr},            {u"12.50", "1250"},   {u"2-1-1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u(c.text).toStdString());
        const auto got = evalLedgerAmount(u(c.text));
        if (!c.minor) {
            EXPECT_FALSE(got.has_value());
        } else {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(QString::fromStdString(got->str()), QString::fromLatin1(c.minor));
        }
    }
}

// Detection looks for operator signs and does not evaluate, so even "-5" counts as a sum.
TEST(LedgerCalculator, SumDetectionAndHalfAwayRounding) {
    EXPECT_TRUE(ledgerAmountIsSum(u(u"2000+350")));
    EXPECT_TRUE(ledgerAmountIsSum(u(u"5×3")));
    EXPECT_TRUE(ledgerAmountIsSum(u(u"-5")));
    EXPECT_FALSE(ledgerAmountIsSum(u(u"5X3")));
    EXPECT_FALSE(ledgerAmountIsSum(u(u"2000")));
    // Halves move away from zero whichever operand carries the sign: -1/2 gives -1 where integer
    // division would give 0, and -3/-2 is 1.5, so 2.
    EXPECT_EQ(ledgerRoundDiv(1, 2), 1);
    EXPECT_EQ(ledgerRoundDiv(3, 2), 2);
    EXPECT_EQ(ledgerRoundDiv(-1, 2), -1);
    EXPECT_EQ(ledgerRoundDiv(1, -2), -1);
    EXPECT_EQ(ledgerRoundDiv(-3, -2), 2);
}

}  // namespace
