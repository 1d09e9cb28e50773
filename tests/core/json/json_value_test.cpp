#include <gtest/gtest.h>

#include "app/core/json/json_value.h"

namespace {

json::Value parsed(QByteArrayView text) {
    const json::ParseResult r = json::parse(text);
    EXPECT_TRUE(r.ok()) << std::string(text.data(), size_t(text.size())) << ": " << r.error.toStdString();
    return r.value;
}

TEST(JsonNumberTest, IntegersAndRealsStayApart) {
    struct Case {
        const char* text;
        bool integer;
    };
    for (const Case& c : {Case{"0", true}, Case{"-0", true}, Case{"42", true}, Case{"-7", true},
                          Case{"1.0", false}, Case{"0.5", false}, Case{"1e2", false}, Case{"1E+2", false},
                          Case{"-3.5e-2", false}, Case{"123456789012345678901234567890", true}}) {
        const json::Value v = parsed(c.text);
        ASSERT_TRUE(v.isNumber()) << c.text;
        EXPECT_EQ(v.isInteger(), c.integer) << c.text;
        EXPECT_EQ(v.numberText(), QByteArray(c.text)) << c.text;
    }
    EXPECT_EQ(parsed("42").toInt64(), 42);
    EXPECT_EQ(parsed("1.0").toInt64(), std::nullopt);  // a real, even when whole
    EXPECT_EQ(parsed("1.0").toDouble(), 1.0);
    EXPECT_EQ(parsed("9223372036854775807").toInt64(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(parsed("-9223372036854775808").toInt64(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(parsed("9223372036854775808").toInt64(), std::nullopt);
}

TEST(JsonNumberTest, NumbersBeyond64BitsSurviveParseAndSerialize) {
    const QByteArray text = R"({"amount":123456789012345678901234567890,"neg":-98765432109876543210987,)"
                            R"("fine":0.1000000000000000000000001,"tiny":1e-300,"list":[18446744073709551616]})";
    const json::Value v = parsed(text);
    EXPECT_EQ(v["amount"].numberText(), "123456789012345678901234567890");
    EXPECT_TRUE(v["amount"].isInteger());
    EXPECT_EQ(v["fine"].numberText(), "0.1000000000000000000000001");
    EXPECT_EQ(json::serialize(v), text);
}

TEST(JsonNumberTest, BuiltNumbersAreWrittenExactly) {
    EXPECT_EQ(json::serialize(json::Value(qint64(-9007199254740993))), "-9007199254740993");
    EXPECT_EQ(json::serialize(json::Value(json::Number{"100000000000000000000000000", true})),
              "100000000000000000000000000");
    EXPECT_EQ(json::serialize(json::Value(2.0)), "2");
    EXPECT_EQ(json::serialize(json::Value(0.5)), "0.5");
    EXPECT_FALSE(json::Value(0.5).isInteger());
    EXPECT_EQ(json::Value(0.1).toDouble(), 0.1);  // the written text reads back to the same double
}

// Integers longer than a double's range are valid JSON and must not be refused; today the
// parser underneath still converts them to a double and fails with "Number too big".
// The reader still sizes every number as a double: past that range it refuses the reply
// with an error rather than give a wrong value.
TEST(JsonNumberTest, NumbersBeyondDoubleRangeAreRefusedNotCorrupted) {
    const QByteArray big = "1" + QByteArray(300, '0');
    EXPECT_EQ(parsed(big).numberText(), big);
    EXPECT_FALSE(json::parse("1" + QByteArray(400, '0')).ok());
    EXPECT_FALSE(json::parse("1e400").ok());
}

TEST(JsonParseTest, MalformedInputGivesAnErrorAndNull) {
    const std::vector<QByteArray> bad{
        "", " ", "{", "}", "[1,]", "[1 2]", R"({"a":})", R"({"a" 1})", R"({a:1})", R"({"a":1,})", "01", "1.",
        ".5", "+1", "-", "1e", "NaN", "Infinity", "tru", "nul", R"("abc)", R"("\x")", R"("\u12")", "'a'",
        "[1] x", "{} {}", "\"a\tb\"", "\"line\nbreak\"", "[" + QByteArray(1, '\0') + "]"};
    for (const QByteArray& text : bad) {
        const json::ParseResult r = json::parse(text);
        EXPECT_FALSE(r.ok()) << "accepted: " << text.toHex().toStdString();
        EXPECT_TRUE(r.value.isNull());
    }
}

// A NUL byte after the root value must not end the input; today the reader takes it as
// the end of the text and ignores whatever follows.
TEST(JsonParseTest, NulAfterTheValueDoesNotHideTrailingBytes) {
    for (const QByteArray& text : {QByteArray("{}\0", 3), QByteArray("{}\0garbage", 10), QByteArray("[1]\0]", 5)})
        EXPECT_FALSE(json::parse(text).ok()) << text.toHex().toStdString();
}

TEST(JsonParseTest, DeepNestingIsRefusedWithoutCrashing) {
    const int limit = 512;
    EXPECT_TRUE(json::parse(QByteArray(limit, '[') + QByteArray(limit, ']')).ok());
    for (int depth : {limit + 1, 100000}) {
        const json::ParseResult r = json::parse(QByteArray(depth, '[') + QByteArray(depth, ']'));
        EXPECT_EQ(r.error, "nesting too deep") << depth;
    }
    QByteArray objects;
    for (int i = 0; i < 5000; ++i) objects += R"({"a":)";
    EXPECT_EQ(json::parse(objects).error, "nesting too deep");
    // Unclosed deep input is an error too, not a hang or a crash.
    EXPECT_FALSE(json::parse(QByteArray(200000, '[')).ok());
}

TEST(JsonParseTest, InvalidUtf8IsRefused) {
    const std::vector<QByteArray> bad{
        "\"\xff\"",                 // never valid
        "\"\xc3\"",                 // truncated two-byte sequence
        "\"\xe2\x82\"",             // truncated three-byte sequence
        "\"\xc0\xaf\"",             // overlong "/"
        "\"\xe0\x80\xaf\"",         // overlong, three bytes
        "\"\xed\xa0\x80\"",         // an encoded surrogate
        "\"\xf4\x90\x80\x80\"",     // beyond U+10FFFF
        "{\"\xfe\":1}",             // in a key
        R"("\ud800")",              // lone high surrogate escape
        R"("\ud800\u0041")",        // high surrogate followed by no low one
    };
    for (const QByteArray& text : bad) EXPECT_FALSE(json::parse(text).ok()) << text.toHex().toStdString();
}

// A lone low surrogate escape is not a character; today it is accepted and silently
// becomes U+FFFD, so the text read differs from the text sent.
TEST(JsonParseTest, LoneLowSurrogateEscapeIsRefused) {
    EXPECT_FALSE(json::parse(R"("\udc00")").ok());
}

TEST(JsonParseTest, TextsKeepEveryCharacter) {
    const json::Value v = parsed(R"(["مرحبا", "\u0000x", "\ud83d\ude00", "tab\there", "q\"\\/"])");
    const json::Array& a = v.toArray();
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a[0].toString(), QStringLiteral("مرحبا"));
    EXPECT_EQ(a[1].toString(), QString(QChar(0)) + "x");
    EXPECT_EQ(a[2].toString(), QString::fromUtf8("\xf0\x9f\x98\x80"));
    EXPECT_EQ(a[3].toString(), "tab\there");
    EXPECT_EQ(a[4].toString(), "q\"\\/");
}

// Records repeat their keys, and the parser reuses the key it saw at the same place in the
// previous record: keys that change order, differ only in their letters, come escaped or sit in
// sub-records must still read exactly, in their order (written back compactly, as they came).
TEST(JsonParseTest, RepeatedRecordKeysReadExactly) {
    struct Case {
        QByteArray text;
        QByteArray written;  // empty: the text itself
    };
    const Case cases[] = {
        {R"([{"id":"1","name":"a"},{"name":"b","id":"2"},{"id":"3","nmae":"c"},{"id":"4"},{"id":"5","name":"e","x":true}])", {}},
        {R"([{"a":{"a":"1","b":"2"},"b":"3"},{"a":{"b":"4","a":"5"},"b":"6"},{"b":"7","a":{"c":null}}])", {}},
        {R"([{"k\u0065y":"1"},{"key":"2"},{"ke\"y":"3"},{"k\\y":"4"},{"кей":"5"},{"key":"6"}])",
         R"([{"key":"1"},{"key":"2"},{"ke\"y":"3"},{"k\\y":"4"},{"кей":"5"},{"key":"6"}])"},
        {R"({"data":[{"data":"x","list":[{"data":"y"},{"atad":"z"}]},{"list":[],"data":"w"}]})", {}},
        {R"([{"s":"EG"},{"s":"EG"},{"s":"SA"},{"s":"E\u0047"},{"s":"eg"}])", R"([{"s":"EG"},{"s":"EG"},{"s":"SA"},{"s":"EG"},{"s":"eg"}])"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(json::serialize(parsed(c.text)), c.written.isEmpty() ? c.text : c.written) << c.text.toStdString();
    // The same key read twice is one text, equal wherever it is compared.
    const json::Value v = parsed(R"([{"userId":"a"},{"userId":"b"}])");
    EXPECT_EQ(v.toArray()[1]["userId"].toString(), QStringLiteral("b"));
}

TEST(JsonRoundTripTest, SerializeThenParseGivesTheSameValue) {
    const std::vector<QByteArray> texts{
        "null", "true", "false", "0", "-1.25e-7", R"("")", "[]", "{}",
        R"({"b":1,"a":[true,null,{"z":"ز","y":[]}],"c":"\u0001\u001f","big":-100000000000000000000000000000.5})",
        R"([[[[[["deep"]]]]],{"":""}])"};
    for (const QByteArray& text : texts) {
        const json::Value v = parsed(text);
        const QByteArray out = json::serialize(v);
        const json::Value back = parsed(out);
        EXPECT_EQ(back, v) << text.toStdString();
        EXPECT_EQ(json::serialize(back), out);
    }
    // Member order is kept as read.
    EXPECT_EQ(parsed(R"({"b":1,"a":2})").toObject().keys(), (QStringList{"b", "a"}));
}

TEST(JsonRoundTripTest, ControlCharactersAreEscapedOnOutput) {
    json::Object o;
    o.insert("k", QString("a\nb") + QChar(0) + QChar(0x1f) + "\"");
    const QByteArray out = json::serialize(json::Value(o));
    EXPECT_EQ(out, R"({"k":"a\nb\u0000\u001F\""})");
    EXPECT_EQ(parsed(out), json::Value(o));
}

TEST(JsonValueTest, LookupsOnWrongTypesGiveEmptyValues) {
    const json::Value v = parsed(R"({"a": {"b": [1]}, "s": "x"})");
    EXPECT_EQ(v["a"]["b"].toArray().size(), 1u);
    EXPECT_TRUE(v["missing"]["deeper"].isNull());
    EXPECT_TRUE(v["s"]["b"].isNull());
    EXPECT_TRUE(v["s"].toArray().empty());
    EXPECT_EQ(v["a"].toString(), QString());
    EXPECT_EQ(v["a"].toInt64(), std::nullopt);
}

}  // namespace

namespace {

TEST(JsonNumberTest, ReadNumbersEqualBuiltOnesAtEveryLength) {
    // Around the length up to which a read number is kept in the value itself.
    for (const QByteArray& text : {QByteArray("7"), QByteArray("-1234567890123456789012"), QByteArray("12345678901234567890123"),
                                   QByteArray("1234567890.123456789012e-5")}) {
        const json::Value v = parsed(text);
        EXPECT_EQ(v.numberView(), text) << text.toStdString();
        EXPECT_EQ(v.numberText(), text) << text.toStdString();
        EXPECT_EQ(v, json::Value(json::Number{text, !text.contains('.')})) << text.toStdString();
        EXPECT_EQ(json::serialize(v), text);
    }
    EXPECT_EQ(parsed("[-42]").toArray()[0].toInt64(), -42);
    EXPECT_EQ(parsed("[2.5]").toArray()[0].toDouble(), 2.5);
}

TEST(JsonParseTest, ParsesOneAfterAnotherStayApart) {
    // Each parse on a thread reuses the buffers of the one before; none sees another's text.
    QByteArray big = "[";
    for (int i = 0; i < 3000; ++i) big += (i ? ",\"" : "\"") + QByteArray::number(i) + "x\"";
    big += "]";
    EXPECT_EQ(parsed(big).toArray().size(), 3000u);
    EXPECT_FALSE(json::parse("[1,").ok());
    EXPECT_EQ(json::serialize(parsed(R"({"a":"b"})")), R"({"a":"b"})");
    EXPECT_EQ(parsed("[\"0x\"]").toArray()[0].toString(), QStringLiteral("0x"));
}

TEST(JsonMemberReaderTest, FindsMembersInAnyOrderAndAbsentOnesAsNull) {
    const json::Value v = parsed(R"({"id":"1","name":"n","count":3,"flag":true})");
    const json::MemberReader r(v.toObject());
    // In order, out of order, twice, absent, and a key that is a prefix of another.
    EXPECT_EQ(r["id"].toString(), QStringLiteral("1"));
    EXPECT_EQ(r["flag"].toBool(), true);
    EXPECT_EQ(r["name"].toString(), QStringLiteral("n"));
    EXPECT_TRUE(r["missing"].isNull());
    EXPECT_TRUE(r["nam"].isNull());
    EXPECT_EQ(r["count"].toInt64(), 3);
    EXPECT_EQ(r["count"].toInt64(), 3);
    EXPECT_EQ(r["id"].toString(), QStringLiteral("1"));
    const json::Object empty;
    EXPECT_TRUE(json::MemberReader(empty)["id"].isNull());
    // A key written twice reads as its first, as a plain look-up does.
    const json::Value twice = parsed(R"({"a":1,"b":2,"a":3})");
    EXPECT_EQ(json::MemberReader(twice.toObject())["a"].toInt64(), 1);
}

}  // namespace
