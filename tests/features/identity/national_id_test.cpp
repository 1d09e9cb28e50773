/*
 * Checks how a 14-digit Egyptian national ID becomes a birth date and a governorate, or the first
 * problem found, with the current time passed in so results don't depend on the day of the run.
 * The number reads as a century digit, two digits each for year, month, day and governorate code,
 * then five more: 2 95 06 14 21 01234 is 14 June 1995, code 21. Typed text has to be folded to
 * ASCII digits before it is read. The card name rules at the end stand apart from the number.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/identity/domain/national_id.h"

namespace {

// "Today" for the table: 15 June 2026, late in the evening local time.
const QDateTime kNationalIdNow(QDate(2026, 6, 15), QTime(23, 30));

// An empty problem marks a number that must be accepted, so good and refused numbers share one
// table.
struct NationalIdCase {
    const char* number;
    std::optional<NationalIdProblem> problem;
    const char* why;
};

}  // namespace

// The rows with a space or a dash are 14 characters long, so it is the character that fails them
// and not the length. Century digit 2 gives 19xx and 3 gives 20xx. Against 15 June 2026, 3 08 06
// 15 is exactly 18 and passes, while 3 08 06 16 is one day short.
TEST(NationalIdReadingTest, ChecksRunInOrderAndTheFirstFailureDecides) {
    const NationalIdCase cases[] = {
        {"", NationalIdProblem::format, "empty"},
        {"2950614010123", NationalIdProblem::format, "13 digits"},
        {"295061401012345", NationalIdProblem::format, "15 digits"},
        {"2950614 101234", NationalIdProblem::format, "space inside"},
        {"2950614-101234", NationalIdProblem::format, "dash inside"},
        {"٢٩٥٠٦١٤٠١٠١٢٣٤", NationalIdProblem::format, "Arabic-Indic digits are not read unfolded"},
        {"19506140101234", NationalIdProblem::century, "century 1"},
        {"49506140101234", NationalIdProblem::century, "century 4"},
        {"09506140101234", NationalIdProblem::century, "century 0"},
        {"29500140101234", NationalIdProblem::birthDate, "month 00"},
        {"29513140101234", NationalIdProblem::birthDate, "month 13"},
        {"29506000101234", NationalIdProblem::birthDate, "day 00"},
        {"29506320101234", NationalIdProblem::birthDate, "day 32"},
        {"29504310101234", NationalIdProblem::birthDate, "31 April"},
        {"29502290101234", NationalIdProblem::birthDate, "29 February 1995"},
        {"29602290101234", std::nullopt, "29 February 1996 (leap year)"},
        {"30002290101234", std::nullopt, "29 February 2000 (a leap century year)"},
        {"32706140101234", NationalIdProblem::birthDate, "born in 2027"},
        {"32606160101234", NationalIdProblem::birthDate, "born tomorrow"},
        {"32606150101234", NationalIdProblem::underAge, "born today passes the date check"},
        {"29513149901234", NationalIdProblem::birthDate, "bad month and bad code: only the date"},
        {"29506140501234", NationalIdProblem::governorate, "code 05"},
        {"29506142001234", NationalIdProblem::governorate, "code 20"},
        {"29506143001234", NationalIdProblem::governorate, "code 30"},
        {"29506149901234", NationalIdProblem::governorate, "code 99"},
        {"29506148801234", std::nullopt, "code 88: born abroad"},
        {"30806160101234", NationalIdProblem::underAge, "18th birthday is tomorrow"},
        {"30806150101234", std::nullopt, "18th birthday is today"},
        {"30806140101234", std::nullopt, "18 and a day"},
    };
    for (const auto& c : cases) {
        // The table holds Arabic-Indic digits as UTF-8, so the text must be decoded as UTF-8 to
        // reach the reader as 14 characters.
        const NationalIdReading r = readEgyptianNationalId(QString::fromUtf8(c.number), kNationalIdNow);
        EXPECT_EQ(r.problem, c.problem) << c.why;
        // A refused number must carry neither value, even when the date part was fine, as with
        // code 05.
        EXPECT_EQ(r.birthDate.has_value(), !c.problem) << c.why;
        EXPECT_EQ(r.governorate.has_value(), !c.problem) << c.why;
    }
}

TEST(NationalIdReadingTest, AGoodReadingCarriesMidnightUtcAndTheArabicGovernorate) {
    const NationalIdReading r = readEgyptianNationalId(QStringLiteral("29506142101234"), kNationalIdNow);
    ASSERT_TRUE(r.isGood());
    EXPECT_EQ(*r.birthDate, QDateTime(QDate(1995, 6, 14), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(*r.governorate, QStringLiteral(u"الجيزة"));
    EXPECT_EQ(readEgyptianNationalId(QStringLiteral("29506148801234"), kNationalIdNow).governorate,
              QStringLiteral(u"خارج الجمهورية"));
    // Age follows the local calendar date, not the hour: a minute past midnight on the day counts.
    EXPECT_TRUE(readEgyptianNationalId(QStringLiteral("30806150101234"), QDateTime(QDate(2026, 6, 15), QTime(0, 1))).isGood());
}

TEST(NationalIdReadingTest, EveryTableCodeIsKnownAndNoOtherPair) {
    int known = 0;
    // Pads to two digits, so 5 is looked up as "05". Running through 00 to 99 makes the count
    // catch an extra code as well as a missing one.
    for (int n = 0; n < 100; ++n)
        if (egyptianGovernorateName(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')))) ++known;
    EXPECT_EQ(known, 28);
    EXPECT_EQ(nationalIdProblemName(NationalIdProblem::underAge), QStringLiteral("NationalIdProblem.underAge"));
}

TEST(NationalIdReadingTest, TheGovernorateIsShownInTheAppLanguage) {
    // The lookup gives the Arabic name, and that name is the key for the shown text in either
    // language.
    const QString giza = *egyptianGovernorateName(QStringLiteral("21"));
    EXPECT_EQ(egyptianGovernorateShown(giza), QStringLiteral(u"الجيزة"));
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(egyptianGovernorateShown(giza), QStringLiteral("Giza"));
    EXPECT_EQ(egyptianGovernorateShown(*egyptianGovernorateName(QStringLiteral("88"))), QStringLiteral("Outside Egypt"));
    // A name the table does not hold is shown as given.
    EXPECT_EQ(egyptianGovernorateShown(QStringLiteral(u"مكان آخر")), QStringLiteral(u"مكان آخر"));
    // The language is shared by the whole process, so it goes back to Arabic for later tests. The
    // checks above are EXPECTs, which don't return early and skip this line.
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(NationalIdDigitsTest, FoldsEveryDigitScriptByCodePointAndDropsTheRest) {
    // Arabic-Indic 295, Persian 06, ASCII 14 and Arabic-Indic 0 join up as 29506140; the dash,
    // space and letters go.
    EXPECT_EQ(normalizeNationalIdDigits(QStringLiteral(u"٢٩٥-۰۶ 14ab٠")), QStringLiteral("2950614") + QStringLiteral("0"));
    // Devanagari and full-width digits are other scripts: dropped.
    EXPECT_EQ(normalizeNationalIdDigits(QStringLiteral(u"१२３4")), QStringLiteral("4"));
    // A surrogate pair is one code point: Mathematical bold digit one (U+1D7CF) goes whole,
    // leaving no stray half behind.
    EXPECT_EQ(normalizeNationalIdDigits(QString::fromUcs4(U"7\U0001D7CF8")), QStringLiteral("78"));
    // Folding does not cut to 14 digits; a wrong length is left for the reading to refuse.
    EXPECT_EQ(normalizeNationalIdDigits(QStringLiteral("1234567890123456789")).size(), 19);
    // Folded first, Arabic-Indic digits read exactly as the ASCII ones.
    EXPECT_EQ(readEgyptianNationalId(normalizeNationalIdDigits(QStringLiteral(u"٢٩٥٠٦١٤٠١٠١٢٣٤")), kNationalIdNow),
              readEgyptianNationalId(QStringLiteral("29506140101234"), kNationalIdNow));
    // Dropping the dash leaves 7 + 7 = 14 digits, so this number passes where an unfolded dash is
    // a format problem.
    EXPECT_TRUE(readEgyptianNationalId(normalizeNationalIdDigits(QStringLiteral("2950614-0101234")), kNationalIdNow).isGood());
}

TEST(CardNameTest, CleansWhitespaceAndNeedsFourWordsWithinTheLengths) {
    // Tabs, newlines and the no-break space count as whitespace too; runs shrink to one space and
    // the ends are trimmed.
    EXPECT_EQ(cleanCardName(QStringLiteral("  Ahmed \t\t Mohamed\nAli \u00A0 Hassan ")),
              QStringLiteral("Ahmed Mohamed Ali Hassan"));
    EXPECT_EQ(cleanCardName(QStringLiteral("a b c d")), QStringLiteral("a b c d"));
    EXPECT_EQ(cleanCardName(QStringLiteral(u"أحمد محمد علي حسن")), QStringLiteral(u"أحمد محمد علي حسن"));
    // Long enough, but three words.
    EXPECT_FALSE(cleanCardName(QStringLiteral("Abdelrahman Mohamedeen Hassanein")));
    EXPECT_FALSE(cleanCardName(QStringLiteral("a b c")));
    EXPECT_FALSE(cleanCardName(QString()));
    // 19 x 5 + 5 = 100 units in 20 words, the longest name accepted; one more letter is refused.
    QString hundred = QStringLiteral("abcd ").repeated(19) + QStringLiteral("abcde");  // 100 units
    EXPECT_EQ(cleanCardName(hundred)->size(), 100);
    EXPECT_FALSE(cleanCardName(hundred + QStringLiteral("x")));
}
