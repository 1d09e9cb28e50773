/*
 * Checks how the ContractRead functions and the StrictRead template turn JSON fields into
 * integers, reals, texts, flags, dates, objects and lists. Most of the parameterized tests parse a
 * row's JSON through contractObj, hand the result to one or more readers and compare with the
 * row's expected values. Lenient readers answer nothing, zero or empty for input they do not take.
 * The strict ones are instantiated with a handler that throws, and expectReadOrRefused turns that
 * throw into a checked outcome. The tests share constants but no mutable state, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include <limits>

#include "app/core/contracts/contract_read.h"

namespace {

// Parses a test literal and hands back its root object. The parse check is an EXPECT, not an
// ASSERT, because ASSERT cannot be used in a function that returns a value; a malformed literal is
// therefore reported but the test goes on with whatever the value converts to.
json::Object contractObj(const char* text) {
    const json::ParseResult r = json::parse(QByteArrayView(text));
    EXPECT_TRUE(r.ok()) << text << ": " << r.error.toStdString();
    return r.value.toObject();
}

// One row: a JSON object whose key "n" is read, and the integer wanted. An empty optional means
// that nothing can be read.
struct IntCase {
    const char* json;
    std::optional<qint64> expected;
};

// The fixtures for the tables hold no state of their own; each one exists so that TEST_P and
// INSTANTIATE_TEST_SUITE_P can be tied together by its name and row type.
class IntOrNullTest : public ::testing::TestWithParam<IntCase> {};

// Each row is read twice, so the two forms are kept in step: intOrNull reports the absence, while
// integer folds it into 0. A caller of integer cannot tell {"n": 0.5} from {"n": true}, as both
// give 0.
TEST_P(IntOrNullTest, ReadsTheAcceptedForms) {
    const IntCase& c = GetParam();
    const json::Object o = contractObj(c.json);
    EXPECT_EQ(ContractRead::intOrNull(o, u"n"), c.expected) << c.json;
    EXPECT_EQ(ContractRead::integer(o, u"n"), c.expected.value_or(0)) << c.json;
}

// JSON numbers are cut toward zero after the exponent is applied: 15e-1 is 1.5 and gives 1,
// 0.00012e3 is 0.12 and gives 0, and -12.9 gives -12. Texts follow a narrower rule: blanks around,
// a sign and leading zeros are accepted, but a fraction, an exponent, a hex prefix, an inner blank
// or non-ASCII digits give nothing. Both ends of the 64-bit range are still readable, and one past
// the upper end is not.
INSTANTIATE_TEST_SUITE_P(
    Table, IntOrNullTest,
    ::testing::Values(
        IntCase{R"({"n": 12})", 12}, IntCase{R"({"n": -7})", -7}, IntCase{R"({"n": "12"})", 12},
        IntCase{R"({"n": "  -12 "})", -12}, IntCase{R"({"n": "+5"})", 5}, IntCase{R"({"n": "007"})", 7},
        IntCase{R"({"n": 12.9})", 12}, IntCase{R"({"n": -12.9})", -12}, IntCase{R"({"n": 0.5})", 0},
        IntCase{R"({"n": 1.5e3})", 1500}, IntCase{R"({"n": 15e-1})", 1}, IntCase{R"({"n": 0e30})", 0},
        IntCase{R"({"n": -0.0e5})", 0}, IntCase{R"({"n": 0.00012e3})", 0}, IntCase{R"({"n": 12e17})", 1200000000000000000LL}, IntCase{R"({"n": 1E2})", 100},
        // Truncated on the decimal digits, not through a double (which would give ...680).
        IntCase{R"({"n": 123456789012345678.9})", 123456789012345678LL},
        IntCase{R"({"n": 9223372036854775807})", std::numeric_limits<qint64>::max()},
        IntCase{R"({"n": -9223372036854775808})", std::numeric_limits<qint64>::min()},
        IntCase{R"({"n": "-9223372036854775808"})", std::numeric_limits<qint64>::min()},
        // Beyond 64 bits: nothing, never a clipped or wrapped value.
        IntCase{R"({"n": 9223372036854775808})", std::nullopt},
        IntCase{R"({"n": "9223372036854775808"})", std::nullopt},
        IntCase{R"({"n": 123456789012345678901234567890})", std::nullopt},
        IntCase{R"({"n": 1e19})", std::nullopt}, IntCase{R"({"n": -9.3e18})", std::nullopt},
        IntCase{R"({"n": "12.9"})", std::nullopt}, IntCase{R"({"n": "0x1A"})", std::nullopt},
        IntCase{R"({"n": "1e3"})", std::nullopt}, IntCase{R"({"n": ""})", std::nullopt},
        IntCase{R"({"n": "-"})", std::nullopt}, IntCase{R"({"n": "1 2"})", std::nullopt},
        IntCase{R"({"n": "١٢"})", std::nullopt}, IntCase{R"({"n": true})", std::nullopt},
        IntCase{R"({"n": null})", std::nullopt}, IntCase{R"({"n": [1]})", std::nullopt},
        IntCase{R"({"m": 1})", std::nullopt}));

// One row for key "s". An engaged optional holding an empty QString differs from an empty
// optional: the first means an empty text was there.
struct StrCase {
    const char* json;
    std::optional<QString> expected;
};

class StrOrNullTest : public ::testing::TestWithParam<StrCase> {};

// str folds the absent case into an empty string, so only strOrNull can tell {"s": ""} from {"s":
// null}.
TEST_P(StrOrNullTest, GivesTextForms) {
    const StrCase& c = GetParam();
    const json::Object o = contractObj(c.json);
    EXPECT_EQ(ContractRead::strOrNull(o, u"s"), c.expected) << c.json;
    EXPECT_EQ(ContractRead::str(o, u"s"), c.expected.value_or(QString())) << c.json;
}

// Scalars come back in the form in which they were written, so 5.5 gives "5.5" and a 30-digit
// number loses nothing to rounding. Blanks in a text are kept. Lists, objects, null and a missing
// key give nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, StrOrNullTest,
    ::testing::Values(StrCase{R"({"s": "abc"})", QStringLiteral("abc")}, StrCase{R"({"s": ""})", QString()},
                      StrCase{R"({"s": " x "})", QStringLiteral(" x ")}, StrCase{R"({"s": 5})", QStringLiteral("5")},
                      StrCase{R"({"s": 5.5})", QStringLiteral("5.5")},
                      // A large minor-unit amount keeps every digit.
                      StrCase{R"({"s": 123456789012345678901234567890})",
                              QStringLiteral("123456789012345678901234567890")},
                      StrCase{R"({"s": true})", QStringLiteral("true")},
                      StrCase{R"({"s": false})", QStringLiteral("false")},
                      StrCase{R"({"s": "مرحبا"})", QStringLiteral("مرحبا")}, StrCase{R"({"s": [1]})", std::nullopt},
                      StrCase{R"({"s": {}})", std::nullopt}, StrCase{R"({"s": null})", std::nullopt},
                      StrCase{R"({})", std::nullopt}));

// Checks presence on its own, apart from the content: an empty text must not be mistaken for a
// missing one.
TEST(ContractReadTest, StrOfEmptyTextIsPresent) {
    EXPECT_TRUE(ContractRead::strOrNull(contractObj(R"({"s": ""})"), u"s").has_value());
}

struct BoolCase {
    const char* json;
    std::optional<bool> expected;
};

class BoolOrNullTest : public ::testing::TestWithParam<BoolCase> {};

// boolean turns the undecided case into false, so an unknown word and a real false look alike
// through it; callers that need the difference have to use boolOrNull.
TEST_P(BoolOrNullTest, AcceptsOnlyBooleansAndExactWords) {
    const BoolCase& c = GetParam();
    const json::Object o = contractObj(c.json);
    EXPECT_EQ(ContractRead::boolOrNull(o, u"b"), c.expected) << c.json;
    EXPECT_EQ(ContractRead::boolean(o, u"b"), c.expected.value_or(false)) << c.json;
}

// The words are matched by exact case and without trimming, and the numbers 1 and 0 are not flags
// here. ContractRead::decidedOf is the looser reader, which does take numbers and words such as "
// Yes ".
INSTANTIATE_TEST_SUITE_P(Table, BoolOrNullTest,
                         ::testing::Values(BoolCase{R"({"b": true})", true}, BoolCase{R"({"b": false})", false},
                                           BoolCase{R"({"b": "true"})", true}, BoolCase{R"({"b": "false"})", false},
                                           BoolCase{R"({"b": "TRUE"})", std::nullopt},
                                           BoolCase{R"({"b": "True"})", std::nullopt},
                                           BoolCase{R"({"b": " true"})", std::nullopt},
                                           BoolCase{R"({"b": "yes"})", std::nullopt},
                                           BoolCase{R"({"b": 1})", std::nullopt}, BoolCase{R"({"b": 0})", std::nullopt},
                                           BoolCase{R"({"b": null})", std::nullopt}, BoolCase{R"({})", std::nullopt}));

struct RealCase {
    const char* json;
    std::optional<double> expected;
};

class NumberOrNullTest : public ::testing::TestWithParam<RealCase> {};

// Exact comparison is intended: reader and compiler should both arrive at the same nearest double,
// so no tolerance is needed.
TEST_P(NumberOrNullTest, ReadsReals) {
    const RealCase& c = GetParam();
    EXPECT_EQ(ContractRead::numberOrNull(contractObj(c.json), u"x"), c.expected) << c.json;
}

// Too small and too large are treated differently. 1e-320 survives as a subnormal double and
// 1e-400 underflows to 0.0, but the text "1e400" has no finite double and gives nothing. Texts may
// have blanks around, a leading plus, or a point with no digits on one side; a decimal comma, hex
// and the words NaN and Infinity are refused.
INSTANTIATE_TEST_SUITE_P(Table, NumberOrNullTest,
                         ::testing::Values(RealCase{R"({"x": 4})", 4.0}, RealCase{R"({"x": 4.75})", 4.75},
                                           RealCase{R"({"x": -1e3})", -1000.0}, RealCase{R"({"x": "4.5"})", 4.5},
                                           RealCase{R"({"x": " 4.5 "})", 4.5}, RealCase{R"({"x": ".5"})", 0.5},
                                           RealCase{R"({"x": "5."})", 5.0}, RealCase{R"({"x": "+2e2"})", 200.0},
                                           RealCase{R"({"x": 1e-320})", 1e-320}, RealCase{R"({"x": 1e-400})", 0.0},
                                           RealCase{R"({"x": "1e-99999999999999999999"})", 0.0},
                                           RealCase{R"({"x": "1e99999999999999999999"})", std::nullopt},
                                           RealCase{R"({"x": "0.000001e-400"})", 0.0},
                                           RealCase{R"({"x": "1e400"})", std::nullopt},
                                           RealCase{R"({"x": "NaN"})", std::nullopt},
                                           RealCase{R"({"x": "Infinity"})", std::nullopt},
                                           RealCase{R"({"x": "0x10"})", std::nullopt},
                                           RealCase{R"({"x": "4,5"})", std::nullopt},
                                           RealCase{R"({"x": "abc"})", std::nullopt},
                                           RealCase{R"({"x": ""})", std::nullopt},
                                           RealCase{R"({"x": true})", std::nullopt},
                                           RealCase{R"({"x": [4]})", std::nullopt}));

// Exponents at and past the ends of 64 bits, as numbers and as texts: a huge one is no
// number, a tiny one reads as zero, and none wraps around. The numbers are made directly:
// the reply parser itself refuses exponents past a double's range.
struct ExponentCase {
    // The digits go in as a text or as a JSON number, depending on asText. The two expected fields
    // are separate because the readers differ in range: 1e308 is a finite double but far beyond a
    // 64-bit integer.
    const char* text;
    bool asText;
    std::optional<double> number;
    std::optional<qint64> integer;
};

class ExtremeExponentTest : public ::testing::TestWithParam<ExponentCase> {};

TEST_P(ExtremeExponentTest, NeitherOverflowsNorWraps) {
    const ExponentCase& c = GetParam();
    // A json::Number is built straight from the characters, which keeps the exponent exactly as
    // written and brings it to the readers without going through json::parse.
    const json::Value v = c.asText ? json::Value(QString::fromLatin1(c.text))
                                   : json::Value(json::Number{QByteArray(c.text), false});
    const json::Object o{{QStringLiteral("x"), v}};
    // Doubles compare equal across the sign of zero, so the row expecting -0.0 also passes for
    // 0.0.
    EXPECT_EQ(ContractRead::numberOrNull(o, u"x"), c.number) << c.text;
    EXPECT_EQ(ContractRead::intOrNull(o, u"x"), c.integer) << c.text;
}

// Names for the asText column, so that a row says which form it tests.
constexpr bool kNumber = false, kText = true;
constexpr std::optional<qint64> kNoText = std::nullopt;  // intOrNull reads no exponent in a text
// The two ends of the 64-bit range, which the last rows must hit exactly.
constexpr qint64 kMax = std::numeric_limits<qint64>::max(), kMin = std::numeric_limits<qint64>::min();

// Exponents sit at the limits of 64 bits so that adjusting them for the decimal point would
// overflow: 0.01e-9223372036854775808 needs two more places below the lowest value. A zero
// mantissa gives 0 whatever the exponent. The rows near 9.22e18 show why the integer must come
// from the digits: 9.223372036854775807e18 and 9.223372036854775808e18 are the same double, yet
// the first is kMax and the second does not fit. 92233720368547758070e-1 has a mantissa too big
// for 64 bits but a value that fits.
INSTANTIATE_TEST_SUITE_P(
    Table, ExtremeExponentTest,
    ::testing::Values(
        ExponentCase{"1e9223372036854775807", kNumber, std::nullopt, std::nullopt},
        ExponentCase{"1e9223372036854775807", kText, std::nullopt, kNoText},
        ExponentCase{"123.45e9223372036854775807", kNumber, std::nullopt, std::nullopt},
        ExponentCase{"1e9223372036854775808", kNumber, std::nullopt, std::nullopt},
        ExponentCase{"1e+99999999999999999999999", kText, std::nullopt, kNoText},
        ExponentCase{"-1e9223372036854775807", kNumber, std::nullopt, std::nullopt},
        ExponentCase{"0.01e-9223372036854775808", kNumber, 0.0, 0},
        ExponentCase{"0.01e-9223372036854775808", kText, 0.0, kNoText},
        ExponentCase{"1e-9223372036854775808", kNumber, 0.0, 0},
        ExponentCase{"1e-9223372036854775809", kText, 0.0, kNoText},
        ExponentCase{"0.000e9223372036854775807", kNumber, 0.0, 0},
        ExponentCase{"-5e-9223372036854775807", kNumber, -0.0, 0},
        ExponentCase{"1e308", kNumber, 1e308, std::nullopt},
        ExponentCase{"1e309", kNumber, std::nullopt, std::nullopt},
        ExponentCase{"9.223372036854775807e18", kNumber, 9.223372036854775807e18, kMax},
        ExponentCase{"-9.223372036854775808e18", kNumber, -9.223372036854775808e18, kMin},
        ExponentCase{"9.223372036854775808e18", kNumber, 9.223372036854775808e18, std::nullopt},
        ExponentCase{"92233720368547758070e-1", kNumber, 9.223372036854775807e18, kMax}));

// An offset is applied and then dropped: 12:20:30.250+02:00 becomes 10:20:30.250 in UTC.
TEST(ContractReadTest, DateTimeWithZoneIsThatMomentInUtc) {
    const auto d = ContractRead::dateTime(contractObj(R"({"t": "2024-03-05T10:20:30Z"})"), u"t");
    ASSERT_TRUE(d);
    // Checked apart from the value, because QDateTime equality compares moments and would also
    // accept the same instant held in local time.
    EXPECT_EQ(d->timeSpec(), Qt::UTC);
    EXPECT_EQ(*d, QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30), Qt::UTC));

    const auto off = ContractRead::dateTime(contractObj(R"({"t": "2024-03-05T12:20:30.250+02:00"})"), u"t");
    ASSERT_TRUE(off);
    EXPECT_EQ(off->timeSpec(), Qt::UTC);
    EXPECT_EQ(*off, QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30, 250), Qt::UTC));

    // Microseconds (as servers often send) are cut to milliseconds.
    const auto micro = ContractRead::dateTime(contractObj(R"({"t": "2024-03-05T10:20:30.123456Z"})"), u"t");
    ASSERT_TRUE(micro);
    EXPECT_EQ(micro->time().msec(), 123);
}

// The written form is read by a shortcut; every near miss of it still reads as the pattern does.
TEST(ContractReadTest, TheWrittenFormAndItsNearMissesReadAsThePatternDoes) {
    // Rows for isoInstantOf, which takes the text itself rather than an object and a key.
    struct Case {
        const char* text;
        std::optional<QDateTime> expected;
    };
    // The common instant, 10:20:30 UTC; the rows express their results as distances from it.
    const QDateTime at(QDate(2024, 3, 5), QTime(10, 20, 30), QTimeZone::utc());
    // A space for the "T": read by the pattern.
    const std::optional<QDateTime> viaPattern = ContractRead::isoInstantOf(QStringLiteral("2024-03-05 10:20:30.250Z"));
    // Stops the test here if nothing was read, since the loop dereferences viaPattern to compare
    // time specs.
    ASSERT_TRUE(viaPattern);
    // The fraction is read as a decimal, so .25 means 250 ms and not 25. The offset row moves back
    // by 7200 seconds, as 10:20:30+02:00 is 08:20:30 UTC. A day, an hour or a digit that does not
    // exist must give nothing, even though the text has the right length and separators.
    for (const Case& c : {Case{"2024-03-05T10:20:30Z", at}, Case{"2024-03-05T10:20:30.250Z", at.addMSecs(250)},
                          Case{"2024-03-05T10:20:30.25Z", at.addMSecs(250)}, Case{"2024-03-05T10:20:30z", at},
                          Case{"2024-03-05 10:20:30.250Z", at.addMSecs(250)}, Case{"2024-02-30T10:20:30.000Z", std::nullopt},
                          Case{"2024-03-05T24:20:30.000Z", std::nullopt}, Case{"2024-03-05T10:20:3a.000Z", std::nullopt},
                          Case{"2024-03-05T10:20:30.000+02:00", at.addSecs(-7200)}}) {
        const std::optional<QDateTime> got = ContractRead::isoInstantOf(QString::fromLatin1(c.text));
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        // By now both sides agree on presence, so an empty result was the expected one and there
        // is nothing left to dereference.
        if (!got) continue;
        EXPECT_EQ(*got, *c.expected) << c.text;
        // Whichever way a text was read, the result must carry the same time spec; a caller should
        // not be able to tell the two ways apart.
        EXPECT_EQ(got->timeSpec(), viaPattern->timeSpec()) << c.text;
        EXPECT_EQ(got->offsetFromUtc(), 0) << c.text;
    }
}

// With no zone in the text, the clock time is taken as local and not shifted, so 10:20 stays 10:20
// on a machine in any zone. Seconds may be left out.
TEST(ContractReadTest, DateTimeWithoutZoneIsLocalAndDateAloneIsMidnight) {
    const auto local = ContractRead::dateTime(contractObj(R"({"t": "2024-03-05 10:20"})"), u"t");
    ASSERT_TRUE(local);
    EXPECT_EQ(local->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(local->time(), QTime(10, 20));
    const auto date = ContractRead::dateTime(contractObj(R"({"t": "2024-03-05"})"), u"t");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->date(), QDate(2024, 3, 5));
    EXPECT_EQ(date->time(), QTime(0, 0));
}

// The fields are checked against the calendar and the clock, so 30 February, month 13, hour 25 and
// an offset of 99 minutes all fail. Blanks are not trimmed, and an epoch number is not accepted
// here, in contrast to ContractRead::instantOf.
TEST(ContractReadTest, DateTimeRefusesWhatIsNoDate) {
    for (const char* t : {R"({"t": "tomorrow"})", R"({"t": ""})", R"({"t": "2024-02-30"})", R"({"t": "2024-13-01"})",
                          R"({"t": "2024-03-05T25:00:00Z"})", R"({"t": "2024-03-05T10:00:00+02:99"})",
                          R"({"t": " 2024-03-05"})", R"({"t": 1709634030})", R"({"t": null})", R"({})"})
        EXPECT_FALSE(ContractRead::dateTime(contractObj(t), u"t")) << t;
}

// A minimal record for the object and list readers, which take its fromJson as a function pointer.
// The defaulted comparison lets whole items and vectors of them be compared.
struct Item {
    QString id;
    static Item fromJson(const json::Object& o) { return {ContractRead::str(o, u"id")}; }
    bool operator==(const Item&) const = default;
};

// A list holding one object is not unwrapped, and a value of the wrong kind gives an empty
// optional instead of an Item with an empty id.
TEST(ContractReadTest, ObjectGivesFromJsonOfAnObjectOnly) {
    EXPECT_EQ(ContractRead::object(contractObj(R"({"o": {"id": "a"}})"), u"o", &Item::fromJson), Item{"a"});
    for (const char* t : {R"({"o": "a"})", R"({"o": [{"id": "a"}]})", R"({"o": null})", R"({})"})
        EXPECT_FALSE(ContractRead::object(contractObj(t), u"o", &Item::fromJson)) << t;
}

// Four of the six elements are dropped, so positions in the result do not match positions in the
// JSON. A single object in place of the list is not taken as a list of one.
TEST(ContractReadTest, ListKeepsObjectElementsInOrderAndSkipsTheRest) {
    const auto items = ContractRead::list(contractObj(R"({"l": [{"id": "a"}, 3, null, "x", [], {"id": "b"}]})"), u"l", &Item::fromJson);
    EXPECT_EQ(items, (std::vector<Item>{{"a"}, {"b"}}));
    EXPECT_TRUE(ContractRead::list(contractObj(R"({"l": {"id": "a"}})"), u"l", &Item::fromJson).empty());
    EXPECT_TRUE(ContractRead::list(contractObj(R"({})"), u"l", &Item::fromJson).empty());
}

// Only null is skipped; nested lists and objects come back as compact JSON text, so [1,2] is one
// entry "[1,2]". A lone text in place of the list gives an empty result, not one entry.
TEST(ContractReadTest, StringsGivesTextFormsOfNonNullElements) {
    EXPECT_EQ(ContractRead::strings(contractObj(R"({"l": [1, null, "a", true, 2.5]})"), u"l"),
              (QStringList{"1", "a", "true", "2.5"}));
    EXPECT_EQ(ContractRead::strings(contractObj(R"({"l": [[1,2], {"k":"v"}]})"), u"l"), (QStringList{"[1,2]", R"({"k":"v"})"}));
    EXPECT_TRUE(ContractRead::strings(contractObj(R"({"l": "a"})"), u"l").isEmpty());
}

// No key is passed, as map and raws look up "amendment_proposed_changes" and "attachments"
// themselves. The keys keep their written order, "title" before "n", and raws keeps elements of
// any kind untouched, including the null inside an object.
TEST(ContractReadTest, MapAndRawsReadTheirFixedKeys) {
    const json::Object o = contractObj(R"({"amendment_proposed_changes": {"title": "t", "n": 1}, "attachments": [1, {"a": null}, "x"]})");
    const auto m = ContractRead::map(o);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->keys(), (QStringList{"title", "n"}));
    const json::Array raws = ContractRead::raws(o);
    ASSERT_EQ(raws.size(), 3u);
    EXPECT_EQ(json::serialize(json::Value(raws)), R"([1,{"a":null},"x"])");

    // With the two kinds swapped, map reports absence while raws, which has no such state, gives
    // an empty array.
    const json::Object wrong = contractObj(R"({"amendment_proposed_changes": [1], "attachments": {"a": 1}})");
    EXPECT_FALSE(ContractRead::map(wrong));
    EXPECT_TRUE(ContractRead::raws(wrong).empty());
}

// A list or a null value behaves like an object with no keys, so the readers fall back to their
// defaults, 0 and the empty string, and the caller needs no kind check first.
TEST(ContractReadTest, ValueOverloadsReadNonObjectsAsEmpty) {
    const json::Value v = json::parse(R"({"n": "3"})").value;
    EXPECT_EQ(ContractRead::integer(v, u"n"), 3);
    const json::Value list = json::parse("[1]").value;
    EXPECT_EQ(ContractRead::integer(list, u"n"), 0);
    EXPECT_EQ(ContractRead::str(json::Value(), u"n"), QString());
}


// The one integer reader every feature's records go through: numbers beyond 64 bits, as
// numbers or as texts, give nothing (a cast of such a real to an integer is undefined).
struct WholeCase {
    const char* json;
    std::optional<qint64> whole;    // wholeOf: numbers only
    std::optional<qint64> integer;  // intOrNullOf: numbers and decimal texts
};

// Takes the value after lookup, where IntOrNullTest goes through object and key; both routes have
// to follow the same range rule.
class OutOfRangeTest : public ::testing::TestWithParam<WholeCase> {};

TEST_P(OutOfRangeTest, GivesNothingBeyondSixtyFourBits) {
    const WholeCase& c = GetParam();
    const json::Value v = contractObj(c.json).value(u"n");
    EXPECT_EQ(ContractRead::wholeOf(v), c.whole) << c.json;
    EXPECT_EQ(ContractRead::intOrNullOf(v), c.integer) << c.json;
}

// The row "12" separates the two readers: wholeOf gives nothing for a text, intOrNullOf gives 12.
// A number such as -12.9 is cut to -12 by both.
INSTANTIATE_TEST_SUITE_P(
    Table, OutOfRangeTest,
    ::testing::Values(WholeCase{R"({"n": 1.5e21})", std::nullopt, std::nullopt},
                      WholeCase{R"({"n": -9.2e78})", std::nullopt, std::nullopt},
                      WholeCase{R"({"n": 9223372036854775808})", std::nullopt, std::nullopt},
                      WholeCase{R"({"n": "9223372036854775808"})", std::nullopt, std::nullopt},
                      WholeCase{R"({"n": 1e308})", std::nullopt, std::nullopt},
                      WholeCase{R"({"n": -12.9})", -12, -12},
                      WholeCase{R"({"n": "12"})", std::nullopt, 12},
                      WholeCase{R"({"n": true})", std::nullopt, std::nullopt}));


// The loose forms: numbers held to 64 bits rather than refused, flags in words, instants
// as text or epoch numbers.
struct LooseCase {
    // heldRefused is not the same as an empty held: "maybe" gives nothing without being refused,
    // while "NaN" gives nothing and is refused.
    const char* json;
    std::optional<qint64> held;
    bool heldRefused;
    std::optional<bool> decided;
};

class LooseFormsTest : public ::testing::TestWithParam<LooseCase> {};

TEST_P(LooseFormsTest, HoldsNumbersAndDecidesFlags) {
    const LooseCase& c = GetParam();
    const json::Value v = contractObj(c.json).value(u"n");
    // Starts at false, so a true afterwards can only have come from the heldWholeOf call.
    bool refused = false;
    EXPECT_EQ(ContractRead::heldWholeOf(v, refused), c.held) << c.json;
    EXPECT_EQ(refused, c.heldRefused) << c.json;
    EXPECT_EQ(ContractRead::decidedOf(v), c.decided) << c.json;
}

// Values too big for 64 bits are clipped to the nearest end, where intOrNullOf would give nothing:
// 1.5e21 gives the maximum and -9.2e78 the minimum. Texts may be hex or have a fraction, so " 0x1F
// " is 31 and "-7.9" is -7. For flags, a number decides by being nonzero, but a text holding a
// number decides nothing; only words such as "Yes" and "no" do.
INSTANTIATE_TEST_SUITE_P(
    Table, LooseFormsTest,
    ::testing::Values(LooseCase{R"({"n": 1.5e21})", std::numeric_limits<qint64>::max(), false, true},
                      LooseCase{R"({"n": -9.2e78})", std::numeric_limits<qint64>::min(), false, true},
                      LooseCase{R"({"n": "99999999999999999999"})", std::numeric_limits<qint64>::max(), false, std::nullopt},
                      LooseCase{R"({"n": " 0x1F "})", 31, false, std::nullopt},
                      LooseCase{R"({"n": "-7.9"})", -7, false, std::nullopt},
                      LooseCase{R"({"n": "NaN"})", std::nullopt, true, std::nullopt},
                      LooseCase{R"({"n": 0})", 0, false, false},
                      LooseCase{R"({"n": " Yes "})", std::nullopt, false, true},
                      LooseCase{R"({"n": "no"})", std::nullopt, false, false},
                      LooseCase{R"({"n": "maybe"})", std::nullopt, false, std::nullopt},
                      LooseCase{R"({"n": false})", std::nullopt, false, false}));

// The unit of an epoch number is judged by its size: 1700000000 is read as seconds and
// 1700000000000 as milliseconds, and both name the same instant.
TEST(LooseInstants, FromTextAndEpochNumbers) {
    bool refused = false;
    const auto sec = ContractRead::instantOf(contractObj(R"({"t": 1700000000})").value(u"t"), refused);
    const auto ms = ContractRead::instantOf(contractObj(R"({"t": 1700000000000})").value(u"t"), refused);
    ASSERT_TRUE(sec && ms);
    EXPECT_EQ(*sec, *ms);
    EXPECT_FALSE(refused);
    const auto iso = ContractRead::instantOf(contractObj(R"({"t": "2026-06-20 09:30:00.123456+02:00"})").value(u"t"), refused);
    ASSERT_TRUE(iso);
    // 09:30 at +02:00 is 07:30 UTC, and the microseconds .123456 are cut to 123 ms.
    EXPECT_EQ(iso->toUTC(), QDateTime(QDate(2026, 6, 20), QTime(7, 30, 0, 123), QTimeZone::utc()));
    // A number far outside any usable date gives nothing and sets the flag, so a caller can tell
    // it from a value that was simply absent.
    EXPECT_FALSE(ContractRead::instantOf(contractObj(R"({"t": 1e300})").value(u"t"), refused));
    EXPECT_TRUE(refused);
    const json::Value obj = json::parse(R"({"a": null, "b": 0, "c": 1})").value;
    // The first value that is not null wins, whether or not it is zero: "a" is passed over and "b"
    // gives 0, so "c" is not reached. If no key has a value, the result is null.
    EXPECT_EQ(ContractRead::firstOf(obj, {"a", "b", "c"}).toInt64(), 0);
    EXPECT_TRUE(ContractRead::firstOf(obj, {"a", "z"}).isNull());
}

// Carries the key out of a refused read, so that a test can check which key was blamed.
struct StrictRefusal {
    std::string key;
};
// The handler that StrictRead is given as a template argument. It leaves by throwing, so the read
// that called it is abandoned and yields no value.
[[noreturn]] void refuseForTest(QStringView key) { throw StrictRefusal{key.toString().toStdString()}; }
using TestStrict = StrictRead<&refuseForTest>;

// `read()` gives `expected`, or is refused by `key` exactly when `refused`.
template <class Read, class T>
void expectReadOrRefused(Read read, const T& expected, bool refused, const char* key, const char* json) {
    try {
        // A refusal throws out of read() and jumps to the catch, so the next check is reached only
        // when the read returned. An unexpected refusal and a missing one are both reported, each
        // with the row's JSON.
        EXPECT_EQ(read(), expected) << json;
        EXPECT_FALSE(refused) << json;
    } catch (const StrictRefusal& r) {
        EXPECT_TRUE(refused) << json;
        EXPECT_EQ(r.key, key) << json;
    }
}

// A value already looked up: the strict forms refuse another kind by the given key, and the
// any-text form gives nothing for null only.
struct ValueFormCase {
    // For the strict columns, the expected value counts only while the matching refused flag is
    // false.
    const char* json;
    std::optional<QString> anyText;
    std::optional<QString> text;  // empty with textRefused
    bool textRefused;
    std::optional<qint64> whole;
    bool wholeRefused;
};

class ValueFormsTest : public ::testing::TestWithParam<ValueFormCase> {};

TEST_P(ValueFormsTest, ReadsOrRefusesByTheGivenKey) {
    const ValueFormCase& c = GetParam();
    const json::Value v = contractObj(c.json).value(u"v");
    EXPECT_EQ(ContractRead::anyTextOrNullOf(v), c.anyText) << c.json;
    // The key given to the reader is "alias" although the value was found under "v", which proves
    // that a refusal names the key passed in and not the one used for the lookup.
    expectReadOrRefused([&] { return TestStrict::textOf(v, u"alias"); }, c.text, c.textRefused, "alias", c.json);
    expectReadOrRefused([&] { return TestStrict::wholeOf(v, u"alias"); }, c.whole, c.wholeRefused, "alias", c.json);
}

// A missing key and null are not refused by either strict form. Beyond that, textOf takes texts
// only and wholeOf numbers only, so "7" is refused as a whole number and 7.9 as a text. wholeOf
// also refuses 1e20, which is a number but does not fit. The any-text form keeps the written form,
// "1e20" and not the digits spelled out.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueFormsTest,
    ::testing::Values(ValueFormCase{R"({})", std::nullopt, std::nullopt, false, std::nullopt, false},
                      ValueFormCase{R"({"v": null})", std::nullopt, std::nullopt, false, std::nullopt, false},
                      ValueFormCase{R"({"v": ""})", QString(""), QString(""), false, std::nullopt, true},
                      ValueFormCase{R"({"v": "7"})", QString("7"), QString("7"), false, std::nullopt, true},
                      ValueFormCase{R"({"v": 7.9})", QString("7.9"), std::nullopt, true, 7, false},
                      ValueFormCase{R"({"v": 1e20})", QString("1e20"), std::nullopt, true, std::nullopt, true},
                      ValueFormCase{R"({"v": false})", QString("false"), std::nullopt, true, std::nullopt, true},
                      ValueFormCase{R"({"v": [1, "a"]})", QString(R"([1,"a"])"), std::nullopt, true, std::nullopt, true},
                      ValueFormCase{R"({"v": {"a": 1}})", QString(R"({"a":1})"), std::nullopt, true, std::nullopt, true}));

// Only the kind is refused: a number beyond 64 bits reads as nothing.
struct FittingCase {
    const char* json;
    std::optional<qint64> whole;
    bool refused;
};

// fittingWhole takes the object and the key, so the refusal names the looked-up key "n". It parts
// from TestStrict::wholeOf on 1e20: empty here, refused there.
class FittingWholeTest : public ::testing::TestWithParam<FittingCase> {};

TEST_P(FittingWholeTest, RefusesOnlyAnotherKind) {
    const FittingCase& c = GetParam();
    const json::Object o = contractObj(c.json);
    expectReadOrRefused([&] { return TestStrict::fittingWhole(o, u"n"); }, c.whole, c.refused, "n", c.json);
}

INSTANTIATE_TEST_SUITE_P(Table, FittingWholeTest,
                         ::testing::Values(FittingCase{R"({})", std::nullopt, false}, FittingCase{R"({"n": null})", std::nullopt, false},
                                           FittingCase{R"({"n": -7.9})", -7, false}, FittingCase{R"({"n": 1e20})", std::nullopt, false},
                                           FittingCase{R"({"n": "7"})", std::nullopt, true}, FittingCase{R"({"n": true})", std::nullopt, true},
                                           FittingCase{R"({"n": [7]})", std::nullopt, true}));

// The text and number forms over one value, side by side.
struct LooseValueCase {
    // The first four results can be empty; wholeOrText and realOrText have no such state and fall
    // back to 0.
    const char* json;
    std::optional<QString> textOnly, filled, trimmedText;
    std::optional<qint64> digits;
    qint64 wholeOrText;
    double realOrText;
};

class LooseValueFormsTest : public ::testing::TestWithParam<LooseValueCase> {};

TEST_P(LooseValueFormsTest, ReadEachTheirOwnKinds) {
    const LooseValueCase& c = GetParam();
    const json::Value v = contractObj(c.json).value(u"v");
    EXPECT_EQ(ContractRead::textOnlyOf(v), c.textOnly) << c.json;
    EXPECT_EQ(ContractRead::filledTextOf(v), c.filled) << c.json;
    EXPECT_EQ(ContractRead::trimmedTextOf(v), c.trimmedText) << c.json;
    EXPECT_EQ(ContractRead::integerDigitsOf(v), c.digits) << c.json;
    EXPECT_EQ(ContractRead::wholeOrTextOf(v), c.wholeOrText) << c.json;
    // Compares within a few units in the last place, enough for values such as
    // 99999999999999999999 that have no exact double.
    EXPECT_DOUBLE_EQ(ContractRead::realOrTextOf(v), c.realOrText) << c.json;
}

// An empty optional for "no text", also used by the strict tests further down.
const std::optional<QString> kNone;
// " 7 " shows the differences best: textOnly and filled keep the blanks, trimmedText gives "7",
// integerDigitsOf refuses it because of the blanks, and the two number forms read 7.
// integerDigitsOf goes by the written form, so 5.0 gives nothing although wholeOrTextOf gives 5.
// wholeOrTextOf cuts the number -7.9 to -7 but gives 0 for the text "4.5", and 0 as well for 1e20,
// which does not fit.
INSTANTIATE_TEST_SUITE_P(
    Table, LooseValueFormsTest,
    ::testing::Values(LooseValueCase{R"({})", kNone, kNone, kNone, std::nullopt, 0, 0},
                      LooseValueCase{R"({"v": ""})", QString(""), kNone, kNone, std::nullopt, 0, 0},
                      LooseValueCase{R"({"v": " 7 "})", QString(" 7 "), QString(" 7 "), QString("7"), std::nullopt, 7, 7},
                      LooseValueCase{R"({"v": "+5"})", QString("+5"), QString("+5"), QString("+5"), 5, 5, 5},
                      LooseValueCase{R"({"v": "-12"})", QString("-12"), QString("-12"), QString("-12"), -12, -12, -12},
                      LooseValueCase{R"({"v": "4.5"})", QString("4.5"), QString("4.5"), QString("4.5"), std::nullopt, 0, 4.5},
                      LooseValueCase{R"({"v": "abc"})", QString("abc"), QString("abc"), QString("abc"), std::nullopt, 0, 0},
                      LooseValueCase{R"({"v": "99999999999999999999"})", QString("99999999999999999999"),
                                     QString("99999999999999999999"), QString("99999999999999999999"), std::nullopt, 0, 1e20},
                      LooseValueCase{R"({"v": 42})", kNone, kNone, QString("42"), 42, 42, 42},
                      LooseValueCase{R"({"v": -7.9})", kNone, kNone, QString("-7.9"), std::nullopt, -7, -7.9},
                      LooseValueCase{R"({"v": 5.0})", kNone, kNone, QString("5.0"), std::nullopt, 5, 5},
                      LooseValueCase{R"({"v": 1e20})", kNone, kNone, QString("1e20"), std::nullopt, 0, 1e20},
                      LooseValueCase{R"({"v": true})", kNone, kNone, QString("true"), std::nullopt, 0, 0},
                      LooseValueCase{R"({"v": [1]})", kNone, kNone, QString("[1]"), std::nullopt, 0, 0}));

// Two readers with opposite habits over the same values: localDateTimeOf insists on a real date,
// calendarDayOf lets a surplus day or month run on.
TEST(ContractReadDays, LocalInstantsAndCalendarDays) {
    struct Case {
        const char* json;
        std::optional<QDateTime> local;
        std::optional<QDate> day;
    };
    const QDateTime utc(QDate(2024, 3, 5), QTime(10, 20, 30, 250), QTimeZone::utc());
    // February 2024 has 29 days, so day 30 becomes 1 March, and month 13 of 2024 becomes January
    // 2025. The shape is still strict: a one-digit day, a leading blank, a number or a text with a
    // time of day gives no calendar day.
    const Case cases[] = {
        {R"({"v": "2024-03-05T10:20:30.250Z"})", utc.toLocalTime(), std::nullopt},
        {R"({"v": "2024-03-05"})", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), QDate(2024, 3, 5)},
        {R"({"v": "2024-02-30"})", std::nullopt, QDate(2024, 3, 1)},  // the day rolls over
        {R"({"v": "2024-13-01"})", std::nullopt, QDate(2025, 1, 1)},
        {R"({"v": " 2024-03-05"})", std::nullopt, std::nullopt},       // no blanks around
        {R"({"v": "2024-03-5"})", std::nullopt, std::nullopt},
        {R"({"v": "2024-03-05T25:00:00Z"})", std::nullopt, std::nullopt},
        {R"({"v": 20240305})", std::nullopt, std::nullopt},
        {R"({})", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const json::Value v = contractObj(c.json).value(u"v");
        EXPECT_EQ(ContractRead::localDateTimeOf(v), c.local) << c.json;
        EXPECT_EQ(ContractRead::calendarDayOf(v), c.day) << c.json;
    }
    // Works on the text alone and gives a text back; one that holds just a date comes back equal.
    EXPECT_EQ(ContractRead::datePartOf(QStringLiteral("2024-03-05T10:00:00Z")), QStringLiteral("2024-03-05"));
    EXPECT_EQ(ContractRead::datePartOf(QStringLiteral("2024-03-05")), QStringLiteral("2024-03-05"));
}

TEST(ContractReadWrapped, RowsInnermostValuesAndTheDataObject) {
    // Parses a root of any kind, which these readers need, as contractObj would hand back only an
    // object.
    const auto value = [](const char* text) { return json::parse(QByteArrayView(text)).value; };
    struct RowsCase {
        const char* json;
        size_t rows;
    };
    // A root list is used directly; otherwise the first given key that holds a list supplies the
    // rows. With both "items" and "plans" filled, only the two items count and the lists are not
    // joined. An "items" that is an object is passed over in favour of "plans". Elements that are
    // not objects are dropped, but an empty object is a row.
    for (const RowsCase& c : {RowsCase{R"([{"a":1}, 2, {}])", 2}, RowsCase{R"({"items":[{},{}], "plans":[{}]})", 2},
                              RowsCase{R"({"items":{}, "plans":[{}]})", 1}, RowsCase{R"({"items":null})", 0},
                              RowsCase{R"({"other":[{}]})", 0}, RowsCase{R"("x")", 0}})
        EXPECT_EQ(ContractRead::rowsOf(value(c.json), {"items", "plans"}).size(), c.rows) << c.json;

    struct InnerCase {
        const char* json;
        const char* reached;
    };
    // Descends as long as one of the keys leads further, so members and then items are unwrapped
    // to reach [1]. A null is skipped in favour of the next key. The order of the given keys
    // decides, not the order in the JSON: "items" comes before "rows" in the call, so [5] is
    // reached although [4] is written first.
    for (const InnerCase& c : {InnerCase{R"({"members":{"items":[1]}})", "[1]"},
                               InnerCase{R"({"members":null,"items":{"rows":[2]}})", "[2]"},
                               InnerCase{R"({"items":"x"})", R"("x")"}, InnerCase{R"([3])", "[3]"},
                               InnerCase{R"({"rows":[4],"items":[5]})", "[5]"}})
        EXPECT_EQ(json::serialize(ContractRead::innermostOf(value(c.json), {"members", "items", "rows"})), QByteArray(c.reached))
            << c.json;

    struct DataCase {
        const char* json;
        const char* object;
    };
    // With "data" missing or null, the body itself is taken as the object, including its null
    // "data" entry. A "data" of another kind does not fall back to the body; it gives an empty
    // object, and so does a root that is not an object.
    for (const DataCase& c : {DataCase{R"({"data":{"a":1}})", R"({"a":1})"}, DataCase{R"({"data":null,"a":2})", R"({"data":null,"a":2})"},
                              DataCase{R"({"a":3})", R"({"a":3})"}, DataCase{R"({"data":[1]})", "{}"}, DataCase{R"([1])", "{}"}})
        EXPECT_EQ(json::serialize(json::Value(ContractRead::dataObjectOf(value(c.json)))), QByteArray(c.object)) << c.json;

    // The element type follows from what the callable returns, here plain integers instead of
    // records. The bare 2 is skipped, not read as a number.
    const std::vector<qint64> read = ContractRead::listOf(value(R"([{"n":1}, 2, {"n":3}])"),
                                                          [](const json::Object& o) { return ContractRead::integerOf(o.value(u"n")); });
    EXPECT_EQ(read, (std::vector<qint64>{1, 3}));
}

TEST(StrictReadForms, ReadOrRefuseTheirKinds) {
    struct TextCase {
        const char* json;
        std::optional<QString> text;
        bool refused;
    };
    // A number comes back as it was written, so 5.50 keeps its trailing zero. Absent is not an
    // error, but a flag or a list is.
    for (const TextCase& c : {TextCase{R"({})", kNone, false}, TextCase{R"({"v":"a"})", QString("a"), false},
                              TextCase{R"({"v":5.50})", QString("5.50"), false}, TextCase{R"({"v":true})", kNone, true},
                              TextCase{R"({"v":[1]})", kNone, true}}) {
        const json::Object o = contractObj(c.json);
        expectReadOrRefused([&] { return TestStrict::textOrNumber(o, u"v"); }, c.text, c.refused, "v", c.json);
    }

    struct FirstCase {
        const char* json;
        std::optional<QString> text;
        // The key that must be blamed, or null when the read has to succeed.
        const char* refusedBy;
    };
    // The search stops at the first text: with "a" set, the 3 under "b" is not looked at and so
    // not refused. When "b" is reached and holds a number, the refusal names "b" and not the first
    // key of the list.
    for (const FirstCase& c : {FirstCase{R"({})", kNone, nullptr}, FirstCase{R"({"a":null,"b":"x"})", QString("x"), nullptr},
                               FirstCase{R"({"a":"y","b":3})", QString("y"), nullptr}, FirstCase{R"({"b":3})", kNone, "b"}}) {
        const json::Object o = contractObj(c.json);
        // The empty key is a filler for rows that succeed, since the key is compared only after a
        // refusal.
        expectReadOrRefused([&] { return TestStrict::firstText(o, {"a", "b"}); }, c.text, c.refusedBy != nullptr,
                            c.refusedBy ? c.refusedBy : "", c.json);
    }

    struct ListCase {
        const char* json;
        size_t objects;
        QStringList texts;
        bool refused;
    };
    // Both readers pull their own kind out of the same mixed list: two objects for one, "a" and
    // "b" for the other, with the empty text and the number skipped by both. Strictness applies to
    // the container: null or missing gives an empty list, an object or a text is refused.
    for (const ListCase& c : {ListCase{R"({})", 0, {}, false}, ListCase{R"({"l":null})", 0, {}, false},
                              ListCase{R"({"l":[{}, "a", "", 3, {}, "b"]})", 2, {"a", "b"}, false},
                              ListCase{R"({"l":{}})", 0, {}, true}, ListCase{R"({"l":"a"})", 0, {}, true}}) {
        const json::Object o = contractObj(c.json);
        expectReadOrRefused([&] { return TestStrict::objects(o, u"l").size(); }, c.objects, c.refused, "l", c.json);
        expectReadOrRefused([&] { return TestStrict::filledTexts(o, u"l"); }, c.texts, c.refused, "l", c.json);
    }

    const json::Object body = contractObj(R"({"data":{"a":1},"n":null,"l":[1]})");
    // Here absence is an error as well: the loop below expects null, a list and a missing key to
    // be refused alike, under the key passed in.
    EXPECT_EQ(TestStrict::requiredObjectOf(body.value(u"data"), u"data").size(), 1);
    // The expected size 0 is not compared when the read is refused; it is there to give the helper
    // a value of the matching type. The looked-up key goes in as the label, so a failure shows
    // which one was being read.
    for (const char* key : {"n", "l", "missing"})
        expectReadOrRefused([&] { return TestStrict::requiredObjectOf(body.value(QString::fromLatin1(key)), u"data").size(); },
                            qsizetype(0), true, "data", key);
}

}  // namespace
