/*
 * Checks the text forms of money amounts held as whole minor units, 100 to the major unit:
 * formatting for display, cleaning up typed input, parsing it, reading amounts out of JSON
 * replies, and splitting a formatted amount. Typed text goes through normalizeAmountInput and then
 * parseMajorToMinorUnits, while reply values go to tryParseMinorUnits and are never scaled. The
 * tests are tables whose rows share no state, so a row can be added or moved freely. A refused
 * input yields an empty optional, never zero.
 */
#include <gtest/gtest.h>

#include "app/core/json/json_value.h"
#include "app/core/money/money_amount.h"

namespace {

// Takes the digits as text because amounts beyond int64 cannot be written as ordinary integer
// literals.
MinorUnits big(const char* decimal) { return MinorUnits(std::string(decimal)); }

// Turns a refusal into a word that no decimal amount can equal, so one string comparison covers
// both the value and the refusal.
std::string show(const std::optional<MinorUnits>& v) { return v ? v->str() : std::string("nothing"); }

// The last two digits are the fraction and the rest is grouped in threes: 12345678 splits into
// 123456 and 78, giving 123,456.78. Short amounts are padded, so 5 gives 0.05, and the minus sign
// stays even when the whole part is zero.
TEST(FormatMinorUnits, Table) {
    struct Case {
        MinorUnits amount;
        const char* text;
    };
    const Case cases[] = {
        {0, "0.00"},
        {5, "0.05"},
        {99, "0.99"},
        {100, "1.00"},
        {-1, "-0.01"},
        {-150, "-1.50"},
        {12345, "123.45"},
        {100000, "1,000.00"},
        {1000000, "10,000.00"},
        {12345678, "123,456.78"},
        {-123456789, "-1,234,567.89"},
        {big("9223372036854775807"), "92,233,720,368,547,758.07"},    // int64 max
        {big("-9223372036854775808"), "-92,233,720,368,547,758.08"},  // int64 min
        {big("123456789012345678901234567890"), "1,234,567,890,123,456,789,012,345,678.90"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatMinorUnits(c.amount), QString::fromUtf8(c.text)) << c.amount.str();
}

// One fraction digit counts as tens, so 12.5 becomes 12 * 100 + 50 = 1250. More than two fraction
// digits, a sign, a grouping comma or a point without digits on both sides refuses the whole text;
// only blanks around it are tolerated.
TEST(ParseMajorToMinorUnits, Table) {
    struct Case {
        const char* text;
        const char* expected;  // nullptr: refused
    };
    const Case cases[] = {
        {"12", "1200"},
        {"12.5", "1250"},
        {"0.05", "5"},
        {"007.10", "710"},
        {" 3.40 ", "340"},
        {"0", "0"},
        {"0008", "800"},  // leading zeros are decimal, never octal
        {"0010.01", "1001"},
        {"92233720368547758.07", "9223372036854775807"},
        {"123456789012345678901234567890.99", "12345678901234567890123456789099"},
        {"0.004", nullptr},  // not a whole number of piastres: refused, not rounded to 0
        {"0.001", nullptr},
        {"12.345", nullptr},
        {"-5", nullptr},
        {"+5", nullptr},
        {"1,000", nullptr},
        {".5", nullptr},
        {"5.", nullptr},
        {"1.2.3", nullptr},
        {"", nullptr},
        {" ", nullptr},
        {"0x10", nullptr},
        {"0X1F", nullptr},
        {"1e3", nullptr},
        {"12a", nullptr},
        {"١٢", nullptr},  // un-normalised Arabic-Indic digits
    };
    for (const Case& c : cases) {
        const auto got = parseMajorToMinorUnits(QString::fromUtf8(c.text));
        EXPECT_EQ(show(got), c.expected ? std::string(c.expected) : std::string("nothing")) << c.text;
    }
}

// Normalizing only rewrites characters and leaves the judging to the parser. Every ASCII comma
// becomes a point, so 1,000 turns into 1.000 and is refused for its three fraction digits instead
// of being read as one or one thousand.
TEST(NormalizeAmountInput, Table) {
    struct Case {
        const char* typed;
        const char* normalized;
        const char* minorUnits;  // after parseMajorToMinorUnits; nullptr: refused
    };
    const Case cases[] = {
        {"١ ٢ ٣٫٥", "123.5", "12350"},      // Arabic-Indic digits, blanks, Arabic decimal separator
        {"١٢٫٥", "12.5", "1250"},
        {"۱۲۳", "123", "12300"},            // Extended Arabic-Indic
        {"۰٫۰۵", "0.05", "5"},
        {"12,5", "12.5", "1250"},           // a comma is the decimal separator
        {"1,000", "1.000", nullptr},        // three fraction digits
        {"1,234.5", "1.234.5", nullptr},
        {"\t 1\u00a02\u202f3 ", "123", "12300"},  // tab, no-break and narrow no-break spaces
        {"1\ufeff2", "12", "1200"},
        {"١٬٠٠٠", "1٬000", nullptr},       // the Arabic thousands separator stays and is refused
        {"12\u060c5", "12\u060c5", nullptr},  // the Arabic comma stays
        {"٠٫٠٠٤", "0.004", nullptr},
        {"0x1A", "0x1A", nullptr},
        {"-٥", "-5", nullptr},
        {"5\U0001F4B0", "5\U0001F4B0", nullptr},  // a code point beyond the BMP survives whole
    };
    for (const Case& c : cases) {
        const QString normalized = normalizeAmountInput(QString::fromUtf8(c.typed));
        EXPECT_EQ(normalized, QString::fromUtf8(c.normalized)) << c.typed;
        // Parses the actual output of the first step, not the expected column, so the row covers
        // the two functions chained.
        EXPECT_EQ(show(parseMajorToMinorUnits(normalized)), c.minorUnits ? c.minorUnits : "nothing") << c.typed;
    }
}

// Replies already count minor units, so "1500" stays 1500, where the typed-input parser would give
// 150000. Signs are allowed here, but a number written with a point or an exponent is refused even
// when its value is whole, as with 1500.0 and 1e3.
TEST(TryParseMinorUnits, RepliesGiveDecimalIntegersOnly) {
    struct Case {
        json::Value value;
        const char* expected;
    };
    const Case cases[] = {
        {json::Value("1500"), "1500"},
        {json::Value("  1500 \n"), "1500"},
        {json::Value("-25"), "-25"},
        {json::Value("+25"), "25"},
        {json::Value("000123"), "123"},  // decimal, not octal
        {json::Value("123456789012345678901234567890"), "123456789012345678901234567890"},
        {json::Value(1500), "1500"},
        {json::Value(json::Number{"-123456789012345678901234567890", true}), "-123456789012345678901234567890"},
        {json::Value("0x10"), nullptr},
        {json::Value("0X10"), nullptr},
        {json::Value("0b101"), nullptr},
        {json::Value("15.00"), nullptr},
        {json::Value("1,500"), nullptr},
        {json::Value("1 500"), nullptr},
        {json::Value("-"), nullptr},
        {json::Value(""), nullptr},
        {json::Value("١٥٠٠"), nullptr},
        {json::Value(json::Number{"1500.0", false}), nullptr},
        {json::Value(12.5), nullptr},
        {json::Value(json::Number{"1e3", false}), nullptr},
        {json::Value(true), nullptr},
        {json::Value(), nullptr},
        {json::Value(json::Array{json::Value(1)}), nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(show(tryParseMinorUnits(c.value)), c.expected ? c.expected : "nothing") << json::serialize(c.value).constData();
        // The plain form refuses only the texts with blanks around.
        const bool padded = c.value.isString() && c.value.toString().trimmed() != c.value.toString();
        // The row "  1500 \n" therefore expects 1500 from the call above and nothing from this
        // one; all other rows expect the same from both.
        EXPECT_EQ(show(plainMinorUnitsOf(c.value)), c.expected && !padded ? c.expected : "nothing")
            << json::serialize(c.value).constData();
    }
}

// Starts from JSON text to show that the parser keeps what the amount reader depends on: all 30
// digits, which a double would round, and the difference between 1500.0 and an integer.
TEST(TryParseMinorUnits, ParsedRepliesRoundTrip) {
    const auto parsed = json::parse(R"({"a":123456789012345678901234567890,"b":1500.0,"c":"0x1f"})");
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(show(tryParseMinorUnits(parsed.value["a"])), "123456789012345678901234567890");
    EXPECT_EQ(show(tryParseMinorUnits(parsed.value["b"])), "nothing");
    EXPECT_EQ(show(tryParseMinorUnits(parsed.value["c"])), "nothing");
    // An absent key must read as no amount, not as an amount of zero.
    EXPECT_EQ(show(tryParseMinorUnits(parsed.value["missing"])), "nothing");
}

// The cut is at the last point, which stays with the fraction, so joining the two parts gives the
// input back: 1.2.3 becomes 1.2 and .3. Without a point the fraction is empty.
TEST(SplitMoneyParts, Table) {
    struct Case {
        const char* formatted;
        const char* whole;
        const char* fraction;
    };
    const Case cases[] = {
        {"1,234.56", "1,234", ".56"}, {"12", "12", ""},       {"-0.01", "-0", ".01"},
        {"1.2.3", "1.2", ".3"},       {"", "", ""},           {"5.", "5", "."},
    };
    for (const Case& c : cases) {
        const auto [whole, fraction] = splitMoneyParts(QString::fromUtf8(c.formatted));
        EXPECT_EQ(whole, QString::fromUtf8(c.whole)) << c.formatted;
        EXPECT_EQ(fraction, QString::fromUtf8(c.fraction)) << c.formatted;
    }
}

TEST(MoneyRoundTrip, FormattedWholeAndFractionParseBack) {
    // No negative amounts here, since the parser refuses a sign. The last value is beyond int64.
    for (const char* s : {"0", "7", "99", "100", "123456", "98765432109876543210987"}) {
        const MinorUnits v = big(s);
        QString text = formatMinorUnits(v);
        // The formatter groups thousands but the parser refuses commas: 123456 is shown as
        // 1,234.56 and must become 1234.56 before it can be parsed.
        text.remove(QLatin1Char(','));
        EXPECT_EQ(show(parseMajorToMinorUnits(text)), std::string(s));
    }
}

}  // namespace
