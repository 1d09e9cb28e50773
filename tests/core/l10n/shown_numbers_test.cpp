/*
 * Checks that shown numbers, dates, times and sizes use ASCII digits in both languages while month
 * names and day marks stay in the chosen language. The digit folding is tested first by itself,
 * then through the formatting functions that give its result.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/l10n/shown_numbers.h"

namespace {

// Selects a language for one test and puts back the one found at the start, not a fixed one, so a
// test leaves the process language as it was.
struct ShownNumbersLanguage {
    explicit ShownNumbersLanguage(const char* code) : before(RuntimeLocalizations::localeCode()) {
        RuntimeLocalizations::use(QString::fromLatin1(code));
    }
    ~ShownNumbersLanguage() { RuntimeLocalizations::use(before); }
    QString before;
};

}  // namespace

TEST(ShownNumbers, DigitsFoldEveryArabicFormAndLeaveTheRest) {
    const struct {
        const char16_t* in;
        const char* out;
    } cases[] = {
        {u"١٢٬٣٤٥٫٦٧", "12,345.67"},
        {u"۰۱۲۳۴۵۶۷۸۹", "0123456789"},
        {u"٤٦٪", "46%"},
        {u"2026-06-20", "2026-06-20"},
        {u"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(shown::digits(QString::fromUtf16(c.in)), QString::fromUtf8(c.out));
    // Letters and the Arabic comma are words, not numbers.
    EXPECT_EQ(shown::digits(QStringLiteral(u"٥ مارس، الخميس")), QStringLiteral(u"5 مارس، الخميس"));
}

TEST(ShownNumbers, ArabicKeepsItsWordsAndWritesAsciiDigits) {
    ShownNumbersLanguage ar("ar");
    EXPECT_EQ(shown::date(QDate(2027, 3, 5), QStringLiteral("d MMMM yyyy")), QStringLiteral(u"5 مارس 2027"));
    EXPECT_EQ(shown::number(1234567), QStringLiteral("1,234,567"));
    EXPECT_EQ(shown::decimal(1.5, 1), QStringLiteral("1.5"));
    const QString clock = shown::time(QTime(14, 5), QStringLiteral("h:mm AP"));
    EXPECT_EQ(clock, QStringLiteral(u"2:05 م"));
    // A page that picks its own Arabic locale gets the same digits.
    const shown::Locale own(QLocale::Arabic, QLocale::Egypt);
    EXPECT_EQ(own.toString(QDate(2026, 1, 8), QStringLiteral("d MMM")), QStringLiteral(u"8 يناير"));
    EXPECT_EQ(own.formattedDataSize(1536, 1), shown::digits(QLocale(QLocale::Arabic, QLocale::Egypt).formattedDataSize(1536, 1)));
    // 1536 bytes are 1.5 units of 1024, so an unfolded result would hold the Arabic-Indic digit
    // one, U+0661. This check does not lean on shown::digits, as the line above does.
    EXPECT_FALSE(own.formattedDataSize(1536, 1).contains(QChar(0x0661)));
}

TEST(ShownNumbers, EnglishIsUnchanged) {
    ShownNumbersLanguage en("en");
    EXPECT_EQ(shown::date(QDate(2027, 3, 5), QStringLiteral("d MMMM yyyy")), QStringLiteral("5 March 2027"));
    EXPECT_EQ(shown::number(1234567), QStringLiteral("1,234,567"));
}
