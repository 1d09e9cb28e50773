/*
 * Checks the wording of a count with its time unit, in Arabic and English. Both tests run a table
 * of number, noun and language through one function; the second covers the variant used after a
 * preposition, which differs only in the Arabic dual.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/counted_words.h"

TEST(CountedWordsTest, ArabicTakesTheNounFormOfTheNumberAndEnglishItsPlural) {
    struct Case {
        qint64 n;
        CountedNoun noun;
        bool english;
        const char16_t* expected;
    };
    // The Arabic form follows the last two digits: 103 ends in 03 and takes the plural of 3, 111
    // ends in 11 and takes the form of 11, and 100 takes the singular. Zero itself reads like 3 to
    // 10, and 2 is one word without a digit.
    const Case cases[] = {
        {1, CountedNoun::day, false, u"1 يوم"},      {2, CountedNoun::day, false, u"يومان"},
        {3, CountedNoun::day, false, u"3 أيام"},     {10, CountedNoun::day, false, u"10 أيام"},
        {11, CountedNoun::day, false, u"11 يومًا"},  {99, CountedNoun::day, false, u"99 يومًا"},
        {100, CountedNoun::day, false, u"100 يوم"},  {103, CountedNoun::day, false, u"103 أيام"},
        {111, CountedNoun::day, false, u"111 يومًا"}, {0, CountedNoun::day, false, u"0 أيام"},
        {2, CountedNoun::hour, false, u"ساعتان"},  {5, CountedNoun::minute, false, u"5 دقائق"},
        {1, CountedNoun::day, true, u"1 day"},       {2, CountedNoun::day, true, u"2 days"},
        {0, CountedNoun::hour, true, u"0 hours"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(countedWords(c.n, c.noun, c.english), QString::fromUtf16(c.expected)) << c.n << (c.english ? " en" : " ar");
}

// After a preposition the Arabic dual is genitive; other counts and English are unchanged.
TEST(CountedWordsTest, AfterAPrepositionTheArabicDualIsGenitive) {
    struct Case {
        qint64 n;
        CountedNoun noun;
        bool english;
        const char16_t* expected;
    };
    // Only exactly 2 becomes the genitive dual: 102 keeps its digits and the singular noun, though
    // it also ends in 02.
    const Case cases[] = {
        {2, CountedNoun::day, false, u"يومين"},     {2, CountedNoun::hour, false, u"ساعتين"},
        {2, CountedNoun::minute, false, u"دقيقتين"}, {2, CountedNoun::week, false, u"أسبوعين"},
        {2, CountedNoun::month, false, u"شهرين"},    {1, CountedNoun::day, false, u"1 يوم"},
        {3, CountedNoun::day, false, u"3 أيام"},     {102, CountedNoun::day, false, u"102 يوم"},
        {2, CountedNoun::day, true, u"2 days"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(countedWordsAfterPreposition(c.n, c.noun, c.english), QString::fromUtf16(c.expected)) << c.n;
}
