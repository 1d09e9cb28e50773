/*
 * Pins down how the contract readers turn loose JSON into typed values, and when they refuse. The
 * alias reader tries several keys in order and tolerates odd types, the record reader checks one
 * key strictly and names what is wrong, and ContractRead holds plain conversions that do not
 * refuse in these cases. The first two take their refusal function as a template argument, so the
 * tests plug in functions that throw their own types and can then inspect the refusal.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include <string>
#include <type_traits>

#include "app/core/contracts/contract_read.h"

namespace {

// A parse failure is recorded with the text and the reason but does not stop the test, so the
// checks that follow may fail as well.
json::Object formsObj(const char* text) {
    const json::ParseResult r = json::parse(QByteArrayView(text));
    EXPECT_TRUE(r.ok()) << text << ": " << r.error.toStdString();
    return r.value.toObject();
}

struct AliasRefusal {
    std::string what;
};
// Must not return: it leaves by throwing, which lets the tests tell a refusal from an empty
// result.
[[noreturn]] void refuseAliasForTest(const char* what) { throw AliasRefusal{what}; }
using TestAlias = AliasRead<&refuseAliasForTest>;

json::Value aliasValue(const char* text) {
    const json::ParseResult r = json::parse(QByteArray(text));
    EXPECT_TRUE(r.ok()) << text;
    return r.value;
}

// This is 2023-11-14T22:13:20Z, the moment that the date texts below spell in different ways.
const QDateTime kAliasInstant = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc());

TEST(AliasReadForms, FirstDecisiveValueAndAliasOrder) {
    // Booleans: the first decisive value wins, undecided words pass on.
    EXPECT_FALSE(TestAlias::flag(aliasValue(R"({"pinned":"no","isPinned":true})"), {"pinned", "isPinned"}));
    EXPECT_TRUE(TestAlias::flag(aliasValue(R"({"pinned":"maybe","isPinned":true})"), {"pinned", "isPinned"}));
    // A number is decisive: nonzero means true, and zero in the next check means false, without
    // moving on to "b".
    EXPECT_TRUE(TestAlias::flag(aliasValue(R"({"a":2})"), {"a"}));
    EXPECT_FALSE(TestAlias::flag(aliasValue(R"({"a":0,"b":true})"), {"a", "b"}));
    // Words are matched after trimming and without regard to case.
    EXPECT_TRUE(TestAlias::flag(aliasValue(R"({"a":" YES "})"), {"a"}));
    // Texts: non-text and blank values are passed over; the result is trimmed.
    EXPECT_EQ(TestAlias::text(aliasValue(R"({"a":5,"b":"  ","c":" x "})"), {"a", "b", "c"}), QStringLiteral("x"));
    EXPECT_FALSE(TestAlias::textOrNull(aliasValue(R"({"a":5})"), {"a"}));
    EXPECT_EQ(TestAlias::text(formsObj(R"({"a":5,"b":" y "})"), {"a", "b"}), QStringLiteral("y"));  // an object read alike
    EXPECT_EQ(TestAlias::flagOrNull(aliasValue(R"({"a":"maybe"})"), {"a"}), std::nullopt);
    // Raw: the first non-null value decides, whatever its type.
    EXPECT_TRUE(ContractRead::firstOf(aliasValue(R"({"a":null,"b":3,"c":"x"})"), {"a", "b", "c"}).isNumber());
    // Integers from numbers and numeric texts.
    struct IntCase {
        // Fractions are cut, not rounded, so 7.9 gives 7 and "3.9" gives 3. Texts may use an
        // exponent or hex: "1e3" is 1000 and "0x1F" is 31. The text "x" is passed over for the
        // next key, and a bool with no other key to try ends in 0.
        const char* json;
        qint64 value;
    } ints[] = {{R"({"a":7.9})", 7},   {R"({"a":"7"})", 7},   {R"({"a":"-3"})", -3}, {R"({"a":"3.9"})", 3},
                {R"({"a":"1e3"})", 1000}, {R"({"a":"0x1F"})", 31}, {R"({"a":"x","b":4})", 4}, {R"({"a":true})", 0}};
    for (const auto& c : ints) EXPECT_EQ(TestAlias::whole(aliasValue(c.json), {"a", "b"}), c.value) << c.json;
    // A count cannot be negative, so "-5" becomes 0 where whole() would keep the sign.
    EXPECT_EQ(TestAlias::count(aliasValue(R"({"a":"-5"})"), {"a"}), 0);
    // "NaN" is refused, unlike "x", which is merely passed over.
    EXPECT_THROW(TestAlias::whole(aliasValue(R"({"a":"NaN"})"), {"a"}), AliasRefusal);
}

TEST(AliasReadForms, DatesFromIsoTextAndEpochNumbers) {
    // The size of the number decides its unit: 1700000000 is read as seconds and 1700000000000 as
    // milliseconds, and both give the same instant.
    EXPECT_EQ(*TestAlias::instant(aliasValue(R"({"t":1700000000})"), {"t"}), kAliasInstant);
    EXPECT_EQ(*TestAlias::instant(aliasValue(R"({"t":1700000000000})"), {"t"}), kAliasInstant);
    // 00:13:20 at two hours ahead of UTC is 22:13:20 UTC on the day before.
    EXPECT_EQ(*TestAlias::instant(aliasValue(R"({"t":"2023-11-15T00:13:20+02:00"})"), {"t"}), kAliasInstant);
    // A space may stand in place of the T, and the fraction .5 counts as 500 milliseconds.
    EXPECT_EQ(*TestAlias::instant(aliasValue(R"({"t":"2023-11-14 22:13:20.5Z"})"), {"t"}), kAliasInstant.addMSecs(500));
    EXPECT_EQ(*TestAlias::instant(aliasValue(R"({"a":"no date","b":"2023-11-14T22:13:20Z"})"), {"a", "b"}), kAliasInstant);
    // The first number decides even when a later key holds a date.
    EXPECT_EQ(*TestAlias::instant(aliasValue(R"({"a":0,"b":"2023-11-14T22:13:20Z"})"), {"a", "b"}), QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc()));
    // A text without an offset is taken as local time. The check looks at the time spec because
    // the instant itself depends on the zone of the machine.
    const auto local = TestAlias::instant(aliasValue(R"({"t":"2023-11-14T22:13:20"})"), {"t"});
    ASSERT_TRUE(local);
    EXPECT_EQ(local->timeSpec(), Qt::LocalTime);
    EXPECT_FALSE(TestAlias::instant(aliasValue(R"({"t":true})"), {"t"}));
    // A number too large for a date is refused, whereas the bool above just gives no date.
    EXPECT_THROW(TestAlias::instant(aliasValue(R"({"t":1e300})"), {"t"}), AliasRefusal);
}

struct RecordRefusal {
    std::string text;
};
// The key may be null when the record itself is of the wrong kind; the text then reads "R must be
// an object" without a dot.
[[noreturn]] void refuseRecordForTest(const char* record, const char* key, const char* kind) {
    throw RecordRefusal{std::string(record) + (key ? std::string(".") + key : std::string()) + " must be " + kind};
}
using TestRecord = RecordRead<&refuseRecordForTest>;

// What `read()` gives, or the refusal's text.
template <class Read>
std::string recordReadOrRefusal(Read read) {
    // Turns the outcome into one string so that a table can hold values and refusals alike. A
    // value gets a leading "=", which keeps an empty text ("=") apart from a missing one ("none").
    try {
        const auto v = read();
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QString>) return "=" + v.toStdString();
        else if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::optional<QString>>) return v ? "=" + v->toStdString() : "none";
        else return v ? "=" + std::to_string(*v) : "none";
    } catch (const RecordRefusal& r) {
        return r.text;
    }
}

TEST(RecordReadForms, RefusalsNameTheRecordTheKeyAndTheKind) {
    // Expected outcomes of the optional text, the required text and the optional number, read from
    // the same JSON.
    struct Case {
        const char* json;
        const char* text;
        const char* required;
        const char* number;
    };
    // A missing key and a null are the same: none for the optional reads, a refusal for the
    // required one. A value of the wrong kind is refused even where it is optional. Numbers are
    // cut towards zero, -7.9 to -7, and 1e30 is held at the largest qint64.
    for (const Case& c : {Case{R"({})", "none", "R.v must be a text", "none"},
                          Case{R"({"v":null})", "none", "R.v must be a text", "none"},
                          Case{R"({"v":"a"})", "=a", "=a", "R.v must be a number"},
                          Case{R"({"v":""})", "=", "=", "R.v must be a number"},
                          Case{R"({"v":-7.9})", "R.v must be a text", "R.v must be a text", "=-7"},
                          Case{R"({"v":1e30})", "R.v must be a text", "R.v must be a text", "=9223372036854775807"},
                          Case{R"({"v":true})", "R.v must be a text", "R.v must be a text", "R.v must be a number"},
                          Case{R"({"v":[1]})", "R.v must be a text", "R.v must be a text", "R.v must be a number"}}) {
        const json::Object o = formsObj(c.json);
        EXPECT_EQ(recordReadOrRefusal([&] { return TestRecord::text(o, "v", "R"); }), c.text) << c.json;
        EXPECT_EQ(recordReadOrRefusal([&] { return TestRecord::requiredText(o, "v", "R"); }), c.required) << c.json;
        EXPECT_EQ(recordReadOrRefusal([&] { return TestRecord::number(o, "v", "R"); }), c.number) << c.json;
    }
}

TEST(RecordReadForms, RequiredPartsAreRefusedUnlessOfTheirKind) {
    // Wraps a plain result in an optional, the form recordReadOrRefusal can print, so true shows
    // as "=1" and an object or list shows as its size.
    const auto n = [](auto v) { return std::optional<qint64>(qint64(v)); };
    const char* kNumber = "R.v must be a number";
    const char* kBool = "R.v must be a bool";
    const char* kObject = "R.v must be an object";
    const char* kList = "R.v must be a list";
    struct Case {
        const char* json;
        const char* number;
        const char* flag;
        const char* object;  // its size
        const char* list;    // its size
        const char* objects;
    };
    // The last row tells the two list reads apart: [{}, 1] is a valid list of two, but as a list
    // of objects it is refused with a text of its own.
    for (const Case& c : {Case{R"({})", kNumber, kBool, kObject, kList, kList},
                          Case{R"({"v":null})", kNumber, kBool, kObject, kList, kList},
                          Case{R"({"v":3.7})", "=3", kBool, kObject, kList, kList},
                          Case{R"({"v":true})", kNumber, "=1", kObject, kList, kList},
                          Case{R"({"v":{"a":1}})", kNumber, kBool, "=1", kList, kList},
                          Case{R"({"v":[{}, {}]})", kNumber, kBool, kObject, "=2", "=2"},
                          Case{R"({"v":[{}, 1]})", kNumber, kBool, kObject, "=2", "R.v must be a list of objects"}}) {
        const json::Object o = formsObj(c.json);
        EXPECT_EQ(recordReadOrRefusal([&] { return n(TestRecord::requiredNumber(o, "v", "R")); }), c.number) << c.json;
        EXPECT_EQ(recordReadOrRefusal([&] { return n(TestRecord::requiredFlag(o, "v", "R")); }), c.flag) << c.json;
        EXPECT_EQ(recordReadOrRefusal([&] { return n(TestRecord::requiredObject(o, "v", "R").size()); }), c.object) << c.json;
        EXPECT_EQ(recordReadOrRefusal([&] { return n(TestRecord::requiredList(o, "v", "R").size()); }), c.list) << c.json;
        EXPECT_EQ(recordReadOrRefusal([&] { return n(TestRecord::requiredObjects(o, "v", "R").size()); }), c.objects) << c.json;
    }
    // Here the value itself is checked, not a key in it, so the refusal names the record alone.
    EXPECT_EQ(recordReadOrRefusal([&] { return n(TestRecord::requiredObjectOf(aliasValue("[1]"), "R").size()); }), "R must be an object");
    EXPECT_EQ(recordReadOrRefusal([&] { return n(TestRecord::requiredObjectOf(aliasValue(R"({"a":1})"), "R").size()); }), "=1");
}

TEST(ContractReadKinds, FlagsRealsTheDataObjectAndListsIn) {
    // Nothing is converted between kinds here: the text "true" is no flag, the text "2.5" is no
    // real and the number 1 is no flag, in contrast to the alias reads.
    struct KindCase {
        const char* json;
        std::optional<bool> flag;
        std::optional<double> real;
    };
    for (const KindCase& c : {KindCase{R"({})", std::nullopt, std::nullopt}, KindCase{R"({"v":false})", false, std::nullopt},
                              KindCase{R"({"v":"true"})", std::nullopt, std::nullopt}, KindCase{R"({"v":1})", std::nullopt, 1.0},
                              KindCase{R"({"v":"2.5"})", std::nullopt, std::nullopt}, KindCase{R"({"v":-2.5})", std::nullopt, -2.5}}) {
        const json::Value v = formsObj(c.json).value(u"v");
        EXPECT_EQ(ContractRead::flagOf(v), c.flag) << c.json;
        EXPECT_EQ(ContractRead::realOf(v), c.real) << c.json;
    }

    // Blank texts, the number and the null are dropped, and the rest are trimmed and keep their
    // order.
    EXPECT_EQ(ContractRead::trimmedTextsOf(aliasValue(R"([" a ", "", 3, "  ", null, "b"])")), (QStringList{"a", "b"}));
    EXPECT_TRUE(ContractRead::trimmedTextsOf(aliasValue(R"("a")")).isEmpty());

    struct DataCase {
        const char* json;
        const char* reached;
    };
    // Steps into "data" when it holds an object. With null or a list there, or when the value is
    // no object at all, the whole value comes back unchanged.
    for (const DataCase& c : {DataCase{R"({"data":{"a":1}})", R"({"a":1})"}, DataCase{R"({"data":null,"a":2})", R"({"data":null,"a":2})"},
                              DataCase{R"({"data":[1],"a":3})", R"({"data":[1],"a":3})"}, DataCase{R"("x")", R"("x")"}})
        EXPECT_EQ(json::serialize(ContractRead::objectDataOf(aliasValue(c.json))), QByteArray(c.reached)) << c.json;

    struct ListCase {
        const char* json;
        const char* list;
    };
    // A list is taken as it is. In an object the keys are tried in order and one that holds no
    // list is skipped, so "items" gives way to "rows". Where nothing fits, the result is an empty
    // list.
    for (const ListCase& c : {ListCase{R"([1, {}])", "[1,{}]"}, ListCase{R"({"items":{}, "rows":[2, "x"]})", R"([2,"x"])"},
                              ListCase{R"({"other":[1]})", "[]"}, ListCase{R"(7)", "[]"}})
        EXPECT_EQ(json::serialize(json::Value(ContractRead::listIn(aliasValue(c.json), {"items", "rows"}))), QByteArray(c.list)) << c.json;
}

}  // namespace
