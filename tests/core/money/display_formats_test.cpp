/*
 * Tables for the texts in which money, wallet numbers and moments are shown, in Arabic and
 * English. Amounts go in as minor units, hundredths of the currency, and the different money
 * functions are checked against each other as well as against the table, so they cannot drift
 * apart. Texts for use inside a sentence carry invisible direction marks; bidi::plain takes them
 * off before a comparison with what the reader sees. The language is process state, set by
 * InLanguage for the length of a block.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/money/display_formats.h"
#include "app/core/widgets/domain_panels.h"

namespace {

// Runs a test body in one language and restores Arabic, the process default.
class InLanguage {
public:
    explicit InLanguage(const char* code) { RuntimeLocalizations::use(QString::fromLatin1(code)); }
    // Sets Arabic and not the language found before, so these objects do not nest: an inner one
    // inside an English block would leave Arabic behind.
    ~InLanguage() { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

// A moment on the machine's local clock, the clock in which the expected texts are written.
QDateTime local(int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi)); }

TEST(DisplayCurrency, EgpIsNamedInTheRuntimeLanguage) {
    struct Case {
        const char* code;
        const char* ar;
        const char* en;
    };
    // The code is trimmed but its case counts: EGP with spaces around it is the pound, while egp
    // comes back as given. Other codes are shown as codes in both languages.
    const Case cases[] = {
        {"EGP", "جنيه", "EGP"}, {" EGP ", "جنيه", "EGP"}, {"", "جنيه", "EGP"},
        {"egp", "egp", "egp"},   {" USD ", "USD", "USD"},  {"SAR", "SAR", "SAR"},
    };
    for (const Case& c : cases) {
        {
            InLanguage ar("ar");
            EXPECT_EQ(displayCurrency(QString::fromUtf8(c.code)), QString::fromUtf8(c.ar)) << c.code;
        }
        InLanguage en("en");
        EXPECT_EQ(displayCurrency(QString::fromUtf8(c.code)), QString::fromUtf8(c.en)) << c.code;
    }
}

// In a sentence: the shared money text with the amount one left-to-right isolate and the
// currency word outside it, so the word keeps its side in the reading order.
TEST(MoneyInText, TheAmountIsOneIsolatedRunAndTheCurrencyStaysOutside) {
    struct Case {
        long long minor;
        const char* currency;
        const char* amount;
        const char* ar;
        const char* en;
    };
    const Case cases[] = {
        {5000, "EGP", "50.00", "50.00 جنيه", "50.00 EGP"},
        {-150, "EGP", "-1.50", "-1.50 جنيه", "-1.50 EGP"},
        {10'000'000, "", "100,000.00", "100,000.00 جنيه", "100,000.00 EGP"},
        {1999, "USD", "19.99", "19.99 USD", "19.99 USD"},
    };
    for (const Case& c : cases) {
        const QString code = QString::fromLatin1(c.currency);
        // The expected run holds the sign too: for -150 it is -1.50 between the marks, so the
        // minus cannot jump to the other side in an Arabic sentence.
        const QString run = bidi::ltr(QString::fromLatin1(c.amount));
        for (const char* lang : {"ar", "en"}) {
            InLanguage in(lang);
            const QString shown = QString::fromUtf8(lang[0] == 'a' ? c.ar : c.en);
            const QString text = moneyInText(MinorUnits(c.minor), code);
            EXPECT_EQ(bidi::plain(text), shown) << c.minor << lang;
            EXPECT_EQ(bidi::plain(text), displayMoney(MinorUnits(c.minor), code));
            EXPECT_TRUE(text.startsWith(run)) << c.minor << lang;
            // strlen counts bytes, which equal characters here because the amounts are ASCII. For
            // 19.99 it skips five and leaves a space and USD, which must be exactly what follows
            // the run.
            EXPECT_EQ(text.mid(run.size()), shown.mid(qsizetype(strlen(c.amount)))) << "the currency is outside the run";
        }
    }
}

// The three money texts, each in both languages: grouped without currency, grouped with the
// currency's name (panels and lists), and the plain form with the short pound mark.
TEST(MoneyForms, EachFormInBothLanguages) {
    struct Case {
        long long minor;
        const char* grouped;
        const char* listAr;
        const char* listEn;
        const char* plain;
        const char* markedAr;
        const char* markedEn;
    };
    // The last row guards the sign of small amounts: -5 has zero whole pounds, so the minus would
    // be lost if it were taken from the whole part. The pound mark stands after the amount in
    // Arabic and before it in English.
    const Case cases[] = {
        {0, "0.00", "0.00 جنيه", "0.00 EGP", "0.00", "0.00 ج.م", "EGP 0.00"},
        {5000, "50.00", "50.00 جنيه", "50.00 EGP", "50.00", "50.00 ج.م", "EGP 50.00"},
        {150000, "1,500.00", "1,500.00 جنيه", "1,500.00 EGP", "1500.00", "1500.00 ج.م", "EGP 1500.00"},
        {150050, "1,500.50", "1,500.50 جنيه", "1,500.50 EGP", "1500.50", "1500.50 ج.م", "EGP 1500.50"},
        {123456789, "1,234,567.89", "1,234,567.89 جنيه", "1,234,567.89 EGP", "1234567.89", "1234567.89 ج.م", "EGP 1234567.89"},
        {-5, "-0.05", "-0.05 جنيه", "-0.05 EGP", "-0.05", "-0.05 ج.م", "EGP -0.05"},
    };
    for (const Case& c : cases) {
        const MinorUnits m(c.minor);
        const QString minor = QString::number(c.minor);
        for (const char* lang : {"ar", "en"}) {
            InLanguage in(lang);
            const bool en = lang[0] == 'e';
            EXPECT_EQ(formatMinorUnits(m), QString::fromUtf8(c.grouped)) << c.minor;
            EXPECT_EQ(moneyFromMinor(minor), QString::fromUtf8(en ? c.listEn : c.listAr)) << c.minor << lang;
            // Without a currency code displayMoney means the pound, and must agree with
            // moneyFromMinor, which takes the same amount as text.
            EXPECT_EQ(displayMoney(m), moneyFromMinor(minor)) << c.minor << lang;
            EXPECT_EQ(plainMoneyText(m), QString::fromUtf8(c.plain)) << c.minor;
            const QString marked = egpMarkedAmount(plainMoneyText(m));
            EXPECT_EQ(bidi::plain(marked), QString::fromUtf8(en ? c.markedEn : c.markedAr)) << c.minor << lang;
            EXPECT_TRUE(marked.contains(bidi::ltr(QString::fromUtf8(c.plain)))) << "the amount is one left-to-right run";
        }
    }
}

TEST(FormatWalletNumber, Table) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // Separators are dropped first. An Egyptian mobile number then ends in its local form:
    // 201012345678 loses 20 and gains 0, and 1012345678 only gains the 0. A foreign number with a
    // plus keeps its plus and country code, and a text that is no phone number is only trimmed.
    const Case cases[] = {
        {"+20 101 234 5678", "01012345678"},
        {"201012345678", "01012345678"},
        {"01012345678", "01012345678"},
        {"010-1234-5678", "01012345678"},
        {"1012345678", "01012345678"},
        {"+966 50 123 4567", "+966501234567"},
        {"966501234567", "966501234567"},  // no "+": unchanged
        {"  wallet  ", "wallet"},
        {"", ""},
        {"   ", ""},
        {"12345", "12345"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatWalletNumber(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;
    // A null QString equals an empty one, so this asks for no text from a null input.
    EXPECT_EQ(formatWalletNumber(QString()), QString());
}

TEST(DisplayDateTime, BothLanguages) {
    // The year is shown only when it differs from the year of now. 2024 and 2027 carry it, while
    // 31 December 2026 does not, although it is months ahead.
    const QDateTime now = local(2026, 6, 1, 10, 0);
    struct Case {
        QDateTime time;
        const char* en;
        const char* ar;
    };
    // The rows cover the edges of the 12-hour clock: 0:30 is 12:30 AM, 12:00 is 12:00 PM and 11:59
    // is still AM.
    const Case cases[] = {
        {local(2026, 3, 5, 15, 7), "5 March · 3:07 PM", "5 مارس · 3:07 م"},
        {local(2024, 3, 5, 0, 30), "5 March 2024 · 12:30 AM", "5 مارس 2024 · 12:30 ص"},
        {local(2026, 1, 1, 0, 5), "1 January · 12:05 AM", "1 يناير · 12:05 ص"},
        {local(2026, 12, 31, 12, 0), "31 December · 12:00 PM", "31 ديسمبر · 12:00 م"},
        {local(2026, 8, 9, 11, 59), "9 August · 11:59 AM", "9 أغسطس · 11:59 ص"},
        {local(2027, 5, 20, 23, 1), "20 May 2027 · 11:01 PM", "20 مايو 2027 · 11:01 م"},
    };
    for (const Case& c : cases) {
        {
            InLanguage en("en");
            EXPECT_EQ(displayDateTime(c.time, now), QString::fromUtf8(c.en));
        }
        InLanguage ar("ar");
        EXPECT_EQ(displayDateTime(c.time, now), QString::fromUtf8(c.ar));
    }
}

TEST(DisplayDateTime, CurrentYearIsTheClocksOwn) {
    InLanguage en("en");
    const QDateTime now = QDateTime::currentDateTime();
    // Built from the clock's own year, so the expected text without a year holds whenever the test
    // runs.
    const QDateTime thisYear(QDate(now.date().year(), 2, 3), QTime(9, 4));
    EXPECT_EQ(displayDateTime(thisYear), QStringLiteral("3 February · 9:04 AM"));
}

TEST(DisplayDateTimeOf, ParsesIsoTexts) {
    InLanguage en("en");
    // Without an offset the text is local time.
    EXPECT_EQ(displayDateTimeOf(QStringLiteral("2024-03-05T15:07:00")), QStringLiteral("5 March 2024 · 3:07 PM"));
    // Six fraction digits must parse too; they do not show, as the text stops at minutes.
    EXPECT_EQ(displayDateTimeOf(QStringLiteral("2024-03-05T15:07:00.123456")),
              QStringLiteral("5 March 2024 · 3:07 PM"));
    // With "Z" or an offset it is converted to local time.
    const QDateTime utc(QDate(2024, 3, 5), QTime(15, 7), Qt::UTC);
    // The expected text is made from the same UTC moment, so the check holds in whatever time zone
    // the machine uses.
    EXPECT_EQ(displayDateTimeOf(QStringLiteral("2024-03-05T15:07:00Z")), displayDateTime(utc));
    // 17:07 at two hours ahead of UTC is 15:07 UTC, the same moment as above.
    EXPECT_EQ(displayDateTimeOf(QStringLiteral("2024-03-05T17:07:00+02:00")), displayDateTime(utc));
    // A text that is not an ISO moment gives no value, so the caller can tell it from a date:
    // month 13 and a date with slashes are both refused.
    for (const char* bad : {"", "garbage", "2024-13-05T00:00:00Z", "05/03/2024"})
        EXPECT_EQ(displayDateTimeOf(QString::fromUtf8(bad)), std::nullopt) << bad;
    EXPECT_EQ(displayDateTimeOf(QString()), std::nullopt);
}

}  // namespace
