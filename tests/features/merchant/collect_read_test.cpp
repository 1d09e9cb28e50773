/*
 * Checks how the collect records are read from JSON, with no repository or widget involved. Small
 * helpers turn literal text into values, which go through the fromJson readers or the shared row
 * reader. Together the tests draw the line between what is tolerated and what throws: absent
 * fields take defaults, stray list rows are skipped, and a value of the wrong kind raises a read
 * error. They also cover values derived from the records, such as share links, label colours and
 * the request body of a new plan.
 */
#include <gtest/gtest.h>

#include "app/core/json/json_value.h"
#include "app/features/merchant/books/domain/collect_records.h"
#include "app/features/merchant/domain/merchant_read.h"

namespace {

// EXPECT records a parse failure but does not stop, so broken test text still goes on to
// toObject() and the message shows which text it was.
json::Object collectObj(const char* text) {
    const json::ParseResult r = json::parse(QByteArray(text));
    EXPECT_TRUE(r.ok()) << text;
    return r.value.toObject();
}

// For data that need not be an object, such as null or a bare number.
json::Value collectVal(const char* text) { return json::parse(QByteArray(text)).value; }

// True only for the reader's own error. Any other exception escapes and fails the test, so it
// cannot pass for a type error.
template <class F>
bool collectTypeError(F read) {
    try {
        read();
    } catch (const MerchantReadError&) {
        return true;
    }
    return false;
}

}  // namespace

TEST(CollectReadTest, InvoiceDefaultsDerivedValuesAndTypeErrors) {
    // An empty object still gives a usable draft that can be sent and cancelled. It has no share
    // link because there is no token to build one from.
    const MerchantInvoice bare = MerchantInvoice::fromJson(collectObj("{}"));
    EXPECT_EQ(bare.status, QStringLiteral("DRAFT"));
    EXPECT_EQ(bare.amountMinor, QStringLiteral("0"));
    EXPECT_EQ(bare.currency, QStringLiteral("EGP"));
    EXPECT_TRUE(bare.isSendable());
    EXPECT_TRUE(bare.isCancellable());
    EXPECT_FALSE(bare.shareLink());

    // The id, the amount and the timestamps are kept as text and accept a JSON number too: 7
    // becomes "7". A null name counts as absent.
    const MerchantInvoice full = MerchantInvoice::fromJson(collectObj(
        R"({"id":7,"amountMinor":45000,"status":"PAID","deepLinkToken":"a/b c","viewedAt":"2025-03-01T10:00:00Z","paidAt":12,"buyerName":null})"));
    EXPECT_EQ(full.id, QStringLiteral("7"));
    EXPECT_EQ(full.amountMinor, QStringLiteral("45000"));
    EXPECT_EQ(full.viewedAt, QStringLiteral("2025-03-01T10:00:00Z"));  // the whole timestamp
    EXPECT_EQ(full.paidAt, QStringLiteral("12"));
    EXPECT_FALSE(full.buyerName);
    // The token is one encoded segment of the public address.
    EXPECT_EQ(full.shareLink(), QStringLiteral("https://corvelpay.com/invoice/a%2Fb%20c"));
    // These tokens would leave the path without a segment of its own, so no link is offered.
    for (const char* token : {"", ".", ".."})
        EXPECT_FALSE(MerchantInvoice::fromJson(collectObj(QStringLiteral(R"({"deepLinkToken":"%1"})").arg(QLatin1String(token)).toUtf8().constData())).shareLink()) << token;

    struct Case {
        const char* status;
        bool sendable, cancellable;
    };
    // Sending and cancelling are separate rules: a failed send may be repeated but not cancelled,
    // and a viewed invoice is the reverse. An unknown status allows neither.
    for (const Case& k : {Case{"SENT", true, true}, Case{"VIEWED", false, true}, Case{"SEND_FAILED", true, false}, Case{"PAID", false, false},
                          Case{"EXPIRED", false, false}, Case{"odd", false, false}}) {
        MerchantInvoice i;
        i.status = QString::fromLatin1(k.status);
        EXPECT_EQ(i.isSendable(), k.sendable) << k.status;
        EXPECT_EQ(i.isCancellable(), k.cancellable) << k.status;
    }
    // A number where a text is read as sent, a text where a number is, a list where a text form is.
    for (const char* bad : {R"({"status":3})", R"({"description":false})", R"({"amountMinor":[1]})"}) {
        EXPECT_TRUE(collectTypeError([&] { MerchantInvoice::fromJson(collectObj(bad)); })) << bad;
    }
    EXPECT_TRUE(collectTypeError([] { MessageCredits::fromJson(collectObj(R"({"balance":"12"})")); }));
    // Fractions are cut towards zero: 12.9 gives 12, not 13, and -3.7 gives -3, not -4.
    EXPECT_EQ(MessageCredits::fromJson(collectObj(R"({"balance":12.9,"totalSpent":-3.7})")).balance, 12);
    EXPECT_EQ(MessageCredits::fromJson(collectObj(R"({"balance":12.9,"totalSpent":-3.7})")).totalSpent, -3);
}

TEST(CollectReadTest, ListShapesTakeObjectRowsOnly) {
    struct Case {
        const char* data;
        size_t rows;
    };
    // Rows come from a bare list or from a list under one of the given keys. Other shapes give no
    // rows instead of an error, and the second case loses 3 and "x".
    const Case cases[] = {
        {R"([{"id":"a"},{"id":"b"}])", 2},
        {R"({"invoices":[{"id":"a"},3,"x",{"id":"b"}]})", 2},
        {R"({"other":[{"id":"a"}]})", 0},
        {R"({"invoices":{"id":"a"}})", 0},
        {"null", 0},
        {"7", 0},
    };
    for (const Case& k : cases) EXPECT_EQ(ContractRead::rowsOf(collectVal(k.data), {"invoices"}).size(), k.rows) << k.data;
}

TEST(CollectReadTest, PlanAndInstalmentRows) {
    const InstalmentPlanDetail p = InstalmentPlanDetail::fromJson(collectObj(
        R"({"id":"p1","instalmentMinor":0,"schedule":[{"id":"i1","dueDate":"2025-03-10T00:00:00.000Z","reminderCount":3.0},5,
            {"id":"i2","status":"SKIPPED","dueDate":"2025-04-10","paidAt":null}]})"));
    // A zero that was sent is kept, unlike the absent field in the bare plan below, which stays
    // unset.
    EXPECT_EQ(p.instalmentMinor, QStringLiteral("0"));
    ASSERT_EQ(p.schedule.size(), 2u);
    EXPECT_EQ(p.schedule[0].status, QStringLiteral("PENDING"));
    EXPECT_TRUE(p.schedule[0].isActionable());
    // Due dates are cut to the day; a date without a time passes unchanged.
    EXPECT_EQ(p.schedule[0].dueDate, QStringLiteral("2025-03-10"));
    EXPECT_EQ(p.schedule[0].reminderCount, 3);
    EXPECT_EQ(p.schedule[1].dueDate, QStringLiteral("2025-04-10"));
    EXPECT_FALSE(p.schedule[1].paidAt);
    // A skipped row is closed: nothing can be done with it, yet it counts as neither paid nor
    // overdue.
    EXPECT_FALSE(p.schedule[1].isActionable());
    EXPECT_FALSE(p.schedule[1].isOverdue() || p.schedule[1].isPaid());

    const InstalmentPlanDetail bare = InstalmentPlanDetail::fromJson(collectObj("{}"));
    EXPECT_FALSE(bare.instalmentMinor);
    EXPECT_TRUE(bare.schedule.empty());
    EXPECT_EQ(bare.currency, QStringLiteral("EGP"));
    // A present schedule must be a list. This is stricter than rowsOf, which reads an object in
    // that place as no rows.
    EXPECT_TRUE(collectTypeError([] { InstalmentPlanDetail::fromJson(collectObj(R"({"schedule":{"id":"i1"}})")); }));

    NewInstalmentPlan n;
    n.description = QStringLiteral("Fridge");
    n.totalMinor = 600000;
    n.firstDueDate = QStringLiteral("2025-04-01");
    // The count, the frequency and the channel were not set above, so this pins their defaults.
    // Buyer fields that are unset do not appear.
    EXPECT_EQ(json::serialize(json::Value(n.body())),
              QByteArray(R"({"description":"Fridge","totalMinor":600000,"numInstalments":6,"firstDueDate":"2025-04-01","frequencyDays":30,"sendChannel":"MANUAL"})"));
    // Assigning QString() fills the optional with an empty text, so the key is now sent, after the
    // channel.
    n.buyerPhone = QString();
    EXPECT_TRUE(json::serialize(json::Value(n.body())).endsWith(R"("sendChannel":"MANUAL","buyerPhone":""})"));
}

TEST(CollectReadTest, ClientRecords) {
    const MerchantClient c = MerchantClient::fromJson(collectObj(R"({"totalOpen":150000,"nextDue":"2025-09-05T00:00:00Z"})"));
    EXPECT_EQ(c.health, QStringLiteral("GREEN"));
    EXPECT_EQ(c.totalOpen, QStringLiteral("150000"));
    EXPECT_EQ(c.nextDue, QStringLiteral("2025-09-05"));

    // A whole number is accepted for this fractional field and an absent one is 0.0, but text is
    // not converted.
    EXPECT_DOUBLE_EQ(ClientHealth::fromJson(collectObj(R"({"avgDelayDays":4})")).avgDelayDays, 4.0);
    EXPECT_DOUBLE_EQ(ClientHealth::fromJson(collectObj("{}")).avgDelayDays, 0.0);
    EXPECT_EQ(ClientHealth::fromJson(collectObj("{}")).healthStatus, QStringLiteral("GREEN"));
    EXPECT_TRUE(collectTypeError([] { ClientHealth::fromJson(collectObj(R"({"avgDelayDays":"4"})")); }));

    const ClientStatement s = ClientStatement::fromJson(
        collectObj(R"({"client":"Karim","entries":[{"date":"2025-03-01T09:00:00Z","seqNum":2.7},1,{"status":"PAID"}]})"));
    // A client given as text instead of an object leaves both fields unset and does not throw.
    EXPECT_FALSE(s.name);
    EXPECT_FALSE(s.phone);
    ASSERT_EQ(s.entries.size(), 2u);
    EXPECT_EQ(s.entries[0].date, QStringLiteral("2025-03-01"));
    EXPECT_EQ(s.entries[0].seqNum, 2);
    // An absent sequence number stays unset, while an absent amount becomes "0".
    EXPECT_FALSE(s.entries[1].seqNum);
    EXPECT_EQ(s.entries[1].amountMinor, QStringLiteral("0"));
    EXPECT_EQ(ClientStatement::fromJson(collectObj(R"({"client":{"name":"K","phone":"010"}})")).phone, QStringLiteral("010"));

    const ClientCard card = ClientCard::fromJson(collectObj(
        R"({"trades":{"tradeId":"t"},"invoices":[{"invoiceId":9,"amountMinor":45000,"status":"PAID"},"x"],"notes":[{"noteId":"n1","id":"other","note":"hi","at":"2025-01-02"},{"id":3}]})"));
    EXPECT_TRUE(card.trades.empty());
    ASSERT_EQ(card.invoices.size(), 1u);
    EXPECT_EQ(card.invoices[0].id, QStringLiteral("9"));
    ASSERT_EQ(card.notes.size(), 2u);
    // noteId wins when both ids are present; the plain id is used only without it, as in the next
    // row.
    EXPECT_EQ(card.notes[0].id, QStringLiteral("n1"));
    EXPECT_EQ(card.notes[1].id, QStringLiteral("3"));
    EXPECT_EQ(card.notes[1].note, QString());
}

TEST(CollectReadTest, LabelColours) {
    struct Case {
        const char* json;
        const char* hex;
        quint32 argb;
    };
    // colorHex is tried first, then color_hex, also when the first is null, and then a grey
    // default. The text is kept as sent, while the colour value comes out opaque: in #804DD2B5 the
    // leading 80 is replaced by FF. Text that is not a colour gives the grey.
    const Case cases[] = {
        {R"({"colorHex":"#4DD2B5"})", "#4DD2B5", 0xFF4DD2B5u},
        {R"({"color_hex":"#E59B47"})", "#E59B47", 0xFFE59B47u},
        {R"({"colorHex":null,"color_hex":"#E26B6B"})", "#E26B6B", 0xFFE26B6Bu},
        {"{}", "#6B7280", 0xFF6B7280u},
        {R"({"colorHex":"4DD2B5"})", "4DD2B5", 0xFF4DD2B5u},
        {R"({"colorHex":"#804DD2B5"})", "#804DD2B5", 0xFF4DD2B5u},
        {R"({"colorHex":"#green"})", "#green", 0xFF6B7280u},
        {R"({"colorHex":""})", "", 0xFF6B7280u},
    };
    for (const Case& k : cases) {
        const ClientLabel l = ClientLabel::fromJson(collectObj(k.json));
        EXPECT_EQ(l.colorHex, QString::fromLatin1(k.hex)) << k.json;
        EXPECT_EQ(l.colorValue(), k.argb) << k.json;
    }
}

TEST(CollectReadTest, ClientKeysCompareByValue) {
    const ClientKey phoneOnly{std::nullopt, QStringLiteral("010")};
    const ClientKey emptyId{QString(), QStringLiteral("010")};
    EXPECT_EQ(phoneOnly, (ClientKey{std::nullopt, QStringLiteral("010")}));
    EXPECT_FALSE(phoneOnly == emptyId);  // an empty text is present
    // The order must separate keys that equality separates, or an ordered container would merge
    // two different clients.
    EXPECT_TRUE(phoneOnly < emptyId || emptyId < phoneOnly);
    EXPECT_FALSE(phoneOnly < phoneOnly);
}
