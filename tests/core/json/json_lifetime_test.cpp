#include <gtest/gtest.h>


#include <optional>
#include <thread>
#include <vector>

#include "app/core/json/json_value.h"

namespace {

// A reply whose texts, long numbers, lists and objects all live out of line.
QByteArray replyText(int n) {
    const QByteArray i = QByteArray::number(n);
    return R"({"id":"deal-)" + i + R"(","word":"Completed","big":12345678901234567890)" + i +
           R"(,"list":["CORVEL_WALLET","x-)" + i + R"("],"sub":{"name":"منى )" + i +
           R"(","when":"2026-07-02T00:00:00Z"},"a very long key that is longer than sixty-four characters, so never kept":")" +
           i + R"("})";
}

void expectReply(const json::Value& id, const json::Value& word, const json::Value& big, const json::Value& list,
                 const json::Value& sub, const json::Object& copied, int n) {
    const QString i = QString::number(n);
    EXPECT_EQ(id.toString(), "deal-" + i);
    EXPECT_EQ(word.toString(), QStringLiteral("Completed"));
    EXPECT_EQ(big.numberText(), "12345678901234567890" + i.toUtf8());
    EXPECT_TRUE(big.isInteger());
    ASSERT_EQ(list.toArray().size(), 2u);
    EXPECT_EQ(list.toArray()[1].toString(), "x-" + i);
    EXPECT_EQ(sub["name"].toString(), QStringLiteral("منى ") + i);
    EXPECT_EQ(copied.size(), 6);
    EXPECT_EQ(copied.value(u"a very long key that is longer than sixty-four characters, so never kept").toString(), i);
    EXPECT_EQ(json::serialize(json::Value(copied)), replyText(n));
}

// Values taken out of a reply keep what they need when the reply is gone, also after later
// replies have reused its memory, and also when they change threads.
TEST(JsonLifetimeTest, ValuesTakenFromAReplyOutliveIt) {
    struct Taken {
        json::Value id, word, big, list, sub;
        json::Object copied;
    };
    std::vector<Taken> taken;
    for (int n = 0; n < 40; ++n) {
        std::optional<json::ParseResult> r = json::parse(replyText(n));
        ASSERT_TRUE(r->ok()) << r->error.toStdString();
        const json::Value& v = r->value;
        taken.push_back(Taken{v["id"], v["word"], v["big"], v["list"], v["sub"], v.toObject()});
        r.reset();  // the reply itself goes
        // Replace and drop values: a copy assigned over another keeps neither's data wrongly.
        json::Value scratch = taken.back().id;
        scratch = taken.back().sub;
        scratch = json::Value(QStringLiteral("made"));
        EXPECT_EQ(scratch.toString(), QStringLiteral("made"));
    }
    for (int n = 0; n < 40; ++n) {
        const Taken& t = taken[std::size_t(n)];
        expectReply(t.id, t.word, t.big, t.list, t.sub, t.copied, n);
    }
    // Dropped on other threads while this one reads its own copies.
    std::vector<Taken> others = taken;
    std::thread dropper([moved = std::move(others)]() mutable { moved.clear(); });
    for (int n = 0; n < 40; ++n) {
        const Taken& t = taken[std::size_t(n)];
        expectReply(t.id, t.word, t.big, t.list, t.sub, t.copied, n);
    }
    dropper.join();
}

// Values made by code and values read from a reply mix: copies, moves and comparisons.
TEST(JsonLifetimeTest, ReadAndMadeValuesMix) {
    json::Object made;
    {
        const json::Value read = json::parse(R"({"k":"v","n":[1,2.5,"t"],"o":{"x":null}})").value;
        made.insert("k", read["k"]);
        made.insert("n", read["n"]);
        made.insert("o", read["o"]);
        made.insert("own", json::Value(json::Array{json::Value(true), json::Value(qint64(7)), json::Value("s")}));
        EXPECT_EQ(json::Value(made)["n"], read["n"]);
    }
    EXPECT_EQ(json::serialize(json::Value(made)), R"({"k":"v","n":[1,2.5,"t"],"o":{"x":null},"own":[true,7,"s"]})");
    json::Value moved = json::Value(made);
    json::Value taken = std::move(moved);
    EXPECT_TRUE(moved.isNull());
    EXPECT_EQ(taken["o"]["x"].type(), json::Value::Type::Null);
    EXPECT_TRUE(taken["o"].isObject());
    EXPECT_EQ(taken["own"].toArray()[1].toInt64(), 7);
}

}  // namespace
