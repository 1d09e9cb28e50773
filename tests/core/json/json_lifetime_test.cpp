#include <gtest/gtest.h>


#include <QList>
#include <QString>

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

// Texts copied out of a reply as strings: right after the reply is gone, across many texts
// of every kind (ASCII, Arabic, escapes, U+FEFF first and later, empty, longer than a kilobyte),
// and each copy changes alone, whoever else holds texts of the same reply.
TEST(JsonLifetimeTest, TextsCopiedOutOfAReplyAreTheirOwn) {
    const QByteArray longText(3000, 'L');
    QList<QString> expected;
    QByteArray reply = "[";
    for (int i = 0; i < 3000; ++i) {
        QByteArray text;
        switch (i % 6) {
        case 0: text = "deal-" + QByteArray::number(i); break;
        case 1: text = "منى عادل " + QByteArray::number(i); break;
        case 2: text = "x" + QByteArray::number(i) + "\\\\ \\u0646\\n"; break;
        case 3: text = (i % 12 == 3 ? "\xEF\xBB\xBF" : "a\xEF\xBB\xBF") + QByteArray::number(i); break;
        case 4: text = i % 12 == 4 ? QByteArray() : "7" + longText; break;
        default: text = QByteArray::number(i) + "-2026-07-02T00:00:00Z"; break;
        }
        reply += (i ? ",\"" : "\"") + text + "\"";
        QByteArray decoded = text;
        decoded.replace("\\\\", "\\").replace("\\u0646", "ن").replace("\\n", "\n");
        expected << QString::fromUtf8(decoded);
    }
    reply += "]";
    QList<QString> copies;
    {
        const json::ParseResult r = json::parse(reply);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        for (const json::Value& v : r.value.toArray()) copies << v.toString();
    }
    ASSERT_EQ(copies.size(), expected.size());
    for (qsizetype i = 0; i < copies.size(); ++i) {
        ASSERT_EQ(copies[i], expected[i]) << i;
        ASSERT_EQ(copies[i].utf16()[copies[i].size()], u'\0') << i;
    }
    EXPECT_EQ(copies[3], QStringLiteral("3"));  // a leading U+FEFF goes, as QString::fromUtf8 drops it
    EXPECT_EQ(copies[9].at(1), QChar(0xFEFF));
    EXPECT_TRUE(copies[4].isEmpty());
    // Neighbours change apart: appending to one leaves the next intact, also once it holds its
    // reply's memory alone.
    copies[0].append(QStringLiteral("-changed"));
    copies[6][0] = QLatin1Char('D');
    EXPECT_EQ(copies[0], expected[0] + QStringLiteral("-changed"));
    EXPECT_EQ(copies[1], expected[1]);
    EXPECT_EQ(copies[6], QStringLiteral("Deal-6"));
    QString last = copies.last();
    copies.clear();
    last.append(QString(20000, QLatin1Char('z')));
    EXPECT_EQ(last, expected.last() + QString(20000, QLatin1Char('z')));
    last.squeeze();
    EXPECT_EQ(last.size(), expected.last().size() + 20000);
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
