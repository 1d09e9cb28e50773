/*
 * Pins the pure text and decision rules of the inspection feature by table, with no widgets or
 * network involved. Typed or stored text goes in, and the test compares the returned amount, label
 * or view state with a fixed answer. Records are built from JSON literals through `fromJson`, so
 * the parsing of keys and the rule that reads them are exercised together. Wording depends on a
 * process-wide language, so tests that compare wording choose a language before calling the rules.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/inspections/domain/insp_rules.h"
#include "insp_test_support.h"

using namespace insp;
using insp_test::inspObject;
using insp_test::InspLanguage;

// Amounts arrive as text in hundredths: 12345 becomes 123.45, and 5 is padded to 0.05. Text that
// is not a whole number, such as "abc" or "12.5", falls back to 0.00 like an absent amount. A
// blank currency becomes EGP, and " USD " is trimmed. The 24-digit row is beyond a 64-bit integer,
// so the conversion has to keep its digits exact instead of passing through `qint64` or a double.
TEST(InspRules, MoneyTextBothLanguages) {
    InspLanguage en("en");
    struct Case {
        std::optional<QString> minor;
        const char* currency;
        const char* text;
    } cases[] = {
        {QStringLiteral("150000"), "EGP", "1500.00 EGP"},
        {QStringLiteral("12345"), "EGP", "123.45 EGP"},
        {QStringLiteral("abc"), "EGP", "0.00 EGP"},
        {std::nullopt, "EGP", "0.00 EGP"},
        {QStringLiteral("-1250"), "EGP", "-12.50 EGP"},
        {QStringLiteral("5"), "", "0.05 EGP"},
        {QStringLiteral("12.5"), "EGP", "0.00 EGP"},
        {QStringLiteral("100000000"), " USD ", "1000000.00 USD"},
        {QStringLiteral("123456789012345678901234"), "EGP", "1234567890123456789012.34 EGP"},
    };
    for (const Case& c : cases) EXPECT_EQ(inspMoney(c.minor, QString::fromLatin1(c.currency)), QString::fromLatin1(c.text)) << c.text;
    // This guard sits inside the life of `en`; destruction runs in reverse, so English comes back
    // first and then the language that was set before the test.
    InspLanguage ar("ar");
    EXPECT_EQ(inspMoney(std::nullopt, QStringLiteral("EGP")), QStringLiteral("0.00 جنيه"));
}

// Minutes stay minutes up to 59. From 60 on they split into hours and a remainder, and a zero
// remainder is dropped: 60 gives "1 h", while 135 gives 2 h and 135 - 120 = 15 min.
TEST(InspRules, SpeedWording) {
    InspLanguage en("en");
    EXPECT_EQ(expertSpeedDuration(45), QStringLiteral("45 min"));
    EXPECT_EQ(expertSpeedDuration(59), QStringLiteral("59 min"));
    EXPECT_EQ(expertSpeedDuration(60), QStringLiteral("1 h"));
    EXPECT_EQ(expertSpeedDuration(61), QStringLiteral("1 h 1 min"));
    EXPECT_EQ(expertSpeedDuration(135), QStringLiteral("2 h 15 min"));
    EXPECT_EQ(expertSpeedText(ExpertSpeed{42, 1}, false), QStringLiteral("Actual average inspection: 42 min (over 1 inspections)"));
    // With no measured speed there is no sentence at all, so a caller must check the optional
    // before showing it.
    EXPECT_FALSE(expertSpeedText(std::nullopt, true));
    InspLanguage ar("ar");
    EXPECT_EQ(expertSpeedDuration(135), QStringLiteral("2 ساعة و15 دقيقة"));
}

// The argument caps the presets 1, 5, 15, 30 and 60, and the cap itself ends the list. For 45 the
// preset 60 drops out and 45 is added; for 90 the five presets stay and 90 follows. A cap equal to
// a preset, such as 5, is not listed twice, a cap of 0 leaves just 0, and no cap leaves the
// presets as they are.
TEST(InspRules, DecisionMinuteChoices) {
    EXPECT_EQ(decisionMinuteChoices(std::nullopt), (std::vector<qint64>{1, 5, 15, 30, 60}));
    EXPECT_EQ(decisionMinuteChoices(45), (std::vector<qint64>{1, 5, 15, 30, 45}));
    EXPECT_EQ(decisionMinuteChoices(90), (std::vector<qint64>{1, 5, 15, 30, 60, 90}));
    EXPECT_EQ(decisionMinuteChoices(0), (std::vector<qint64>{0}));
    EXPECT_EQ(decisionMinuteChoices(5), (std::vector<qint64>{1, 5}));
}

TEST(InspRules, BuyerCardMatrix) {
    using M = BuyerCardView::Main;
    // Rows differ by few fields to show which one wins. A pending consent turns NEW from offers
    // into awaitingConsent and also outranks an assigned expert, yet CANCELLED beats a pending
    // consent. Withdrawal is possible in the NEW and AWAITING_ACCEPT rows and in none of the later
    // ones. The decision time needs a stated `decision_minutes` and a status that still has use
    // for it: the finished rows and OBJECTION carry 15 and still hide it.
    struct Case {
        const char* json;
        M main;
        bool withdraw;
        bool minutes;
        bool highlighted;
    } cases[] = {
        {R"({"status":"NEW","decision_minutes":15})", M::offers, true, true, true},
        {R"({"status":"NEW","counterparty_consent":"PENDING","decision_minutes":15})", M::awaitingConsent, true, true, false},
        {R"({"status":"NEW","counterparty_consent":"REFUSED"})", M::consentRefused, true, false, false},
        {R"({"status":"NEW","expert_user_id":"e","decision_minutes":1})", M::withExpert, true, true, false},
        {R"({"status":"AWAITING_ACCEPT","expert_user_id":"e","counterparty_consent":"PENDING"})", M::awaitingConsent, true, false, false},
        {R"({"status":"AWAITING_FEE_PAYMENT","expert_user_id":"e","decision_minutes":15})", M::pay, false, true, true},
        {R"({"status":"INSPECTING","expert_user_id":"e","decision_minutes":15})", M::withExpert, false, true, false},
        {R"({"status":"REPORT_READY","expert_user_id":"e","counterparty_consent":"REFUSED","decision_minutes":15})", M::consentRefused, false, true, false},
        {R"({"status":"AWAITING_BUYER_DECISION","expert_user_id":"e","decision_minutes":15})", M::report, false, true, true},
        {R"({"status":"CANCELLED","counterparty_consent":"PENDING","decision_minutes":15})", M::finished, false, false, false},
        {R"({"status":"FEE_PAID","expert_user_id":"e","decision_minutes":15})", M::finished, false, false, false},
        {R"({"status":"OBJECTION","expert_user_id":"e","decision_minutes":15})", M::withExpert, false, false, false},
    };
    for (const Case& c : cases) {
        const BuyerCardView v = buyerCardView(InspectionRequest::fromJson(inspObject(c.json)));
        // The JSON is appended to each check, because a failure inside the loop would otherwise
        // not tell which row it came from.
        EXPECT_EQ(v.main, c.main) << c.json;
        EXPECT_EQ(v.withdrawable, c.withdraw) << c.json;
        EXPECT_EQ(v.decisionTimeShown, c.minutes) << c.json;
        EXPECT_EQ(v.highlighted, c.highlighted) << c.json;
    }
    EXPECT_TRUE(buyerCardView(InspectionRequest::fromJson(inspObject(R"({"status":"NEW"})"))).openRequest);
    // A cancelled request offers no publish switch even though it has an expert.
    EXPECT_FALSE(buyerCardView(InspectionRequest::fromJson(inspObject(R"({"status":"CANCELLED","expert_user_id":"e"})"))).publishSwitchShown);
    // The switch shows on only for a stated true, while the record keeps its own reading.
    const auto unstated = buyerCardView(InspectionRequest::fromJson(inspObject(R"({"status":"INSPECTING","expert_user_id":"e"})")));
    EXPECT_TRUE(unstated.publishSwitchShown);
    EXPECT_FALSE(unstated.publishSwitchOn);
    EXPECT_TRUE(buyerCardView(InspectionRequest::fromJson(inspObject(R"({"status":"INSPECTING","expert_user_id":"e","buyer_allows_publish":true})"))).publishSwitchOn);
    // The record awaits a decision but states no deadline, so there is nothing for a due line to
    // show.
    EXPECT_FALSE(buyerCardView(InspectionRequest::fromJson(inspObject(R"({"status":"AWAITING_BUYER_DECISION","expert_user_id":"e"})"))).dueLineShown);
}

// A request card names its deal and its expert, whichever the server sends of them.
TEST(InspRules, BuyerCardNamesTheDealAndTheExpert) {
    // Set directly and not through `InspLanguage`, so nothing restores it on leaving the scope;
    // the last line of the test sets the language again. The checks between are EXPECT, which let
    // the run reach that line after a mismatch.
    RuntimeLocalizations::use(QStringLiteral("en"));
    struct Case {
        const char* json;
        const char* deal;
        const char* expert;
    };
    // Keys are accepted in both snake and camel case. The deal line prefers the title, falls back
    // to the trade id, and is empty when neither is sent. An expert name of two spaces counts as
    // no name, so the card says that no expert is chosen.
    const Case cases[] = {
        {R"({"trade_id":"t1","item_title":"iPhone 13","expert_name":"Hany Fathy"})", "Deal: iPhone 13", "Expert: Hany Fathy"},
        {R"({"tradeId":"t1","expertName":"  "})", "Deal: t1", "No expert chosen yet"},
        {R"({"status":"NEW"})", "", "No expert chosen yet"},
    };
    for (const Case& c : cases) {
        const InspectionRequest r = InspectionRequest::fromJson(inspObject(c.json));
        EXPECT_EQ(bidi::plain(buyerCardDealLine(r)), QString::fromUtf8(c.deal)) << c.json;
        EXPECT_EQ(bidi::plain(buyerCardExpertLine(r)), QString::fromUtf8(c.expert)) << c.json;
    }
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(InspRules, TypedPoundsRoundHalvesAwayOnTheExactDecimal) {
    struct Case {
        const char* typed;
        std::optional<qint64> minor;
    } cases[] = {
        {"100", 10000}, {"12٫5", 1250}, {" 12.5 ", 1250}, {"0.125", 13}, {"0.124", 12}, {"1.005", 101}, {"2.675", 268},
        {".5", 50}, {"5.", 500}, {"0", 0}, {"٫", std::nullopt}, {"", std::nullopt}, {"1.2.3", std::nullopt}, {"-5", std::nullopt},
        {"1e3", std::nullopt}, {"abc", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(typedPoundsMinor(QString::fromUtf8(c.typed)), c.minor) << c.typed;
}

TEST(InspRules, QuoteReading) {
    InspLanguage en("en");
    // The other fields hold valid values here, so the price alone causes the refusal. A typed zero
    // and unreadable text share one message.
    for (const char* price : {"0", "٫", "", "abc"}) {
        const QuoteReading r = readQuote(QString::fromUtf8(price), "1", "1", "1", true);
        EXPECT_FALSE(r.amounts) << price;
        EXPECT_EQ(r.error, QStringLiteral("Enter a price above zero."));
    }
    // The last argument decides whether the return and onward prices count. With false, the two
    // typed fives are dropped and both stay unset; the empty waiting price reads as 0.
    const QuoteReading plain = readQuote("100", "", "5", "5", false);
    ASSERT_TRUE(plain.amounts);
    EXPECT_EQ(plain.amounts->price, 10000);
    EXPECT_EQ(plain.amounts->waiting, 0);
    EXPECT_FALSE(plain.amounts->back);
    EXPECT_FALSE(plain.amounts->onward);
    const QuoteReading expert = readQuote("12٫5", "x", "0", "", true);
    EXPECT_EQ(expert.amounts->price, 1250);
    // A typed 0 is kept as a stated price of zero, while an empty field stays unset. The two must
    // not be merged, since unset means no price was given.
    EXPECT_EQ(expert.amounts->back, 0);
    EXPECT_FALSE(expert.amounts->onward);
    EXPECT_EQ(readQuote("1", "", "0.125", "", true).amounts->back, 13);
}

TEST(InspRules, ShipmentLabels) {
    InspLanguage en("en");
    // A known leg code is translated. An unknown leg or status code is shown as received, so a new
    // server value stays visible instead of becoming blank.
    EXPECT_EQ(shipmentLegLabel("SELLER_TO_EXPERT"), QStringLiteral("Seller to expert"));
    EXPECT_EQ(shipmentLegLabel("SIDEWAYS"), QStringLiteral("SIDEWAYS"));
    EXPECT_EQ(shipmentStatusLabel("GONE"), QStringLiteral("GONE"));
    EXPECT_FALSE(shipmentStageLabel(ShipmentStage::none));
    struct Party {
        const char* json;
        const char* name;
    } parties[] = {
        {R"({"role":"SELLER","name":" Mona ","account":"KX-1"})", "Mona (KX-1)"},
        {R"({"role":"SELLER","name":"KX-1","account":" KX-1"})", "KX-1"},
        {R"({"role":"SELLER","name":"  ","account":"KX-1"})", "KX-1"},
        {R"({"role":"SELLER"})", ""},
    };
    // Name and account are trimmed before they are compared, so "KX-1" and " KX-1" count as equal
    // and are written once. A blank name leaves the account alone, and a party with neither gives
    // an empty string.
    for (const Party& p : parties)
        EXPECT_EQ(shipmentPartyName(ShipmentParty::fromJsonOrNull(insp_test::inspValue(p.json))), QString::fromLatin1(p.name)) << p.json;
}

TEST(InspRules, AtExpertBlock) {
    InspLanguage en("en");
    // Returns an optional view; an empty one means the block is not drawn.
    const auto view = [](const char* json) { return atExpertView(TrackedShipment::fromJson(inspObject(json))); };
    // An ASSIGNED shipment gets no block until the report is issued, a CANCELLED one gets none
    // even with a report and a collection time, and a DELIVERED one needs an `atExpert` object.
    // That object may be empty: the next case then tells the reader to wait for the report.
    EXPECT_FALSE(view(R"({"status":"ASSIGNED","atExpert":{"reportIssued":false}})"));
    EXPECT_FALSE(view(R"({"status":"CANCELLED","atExpert":{"reportIssued":true,"collectedAt":"t"}})"));
    EXPECT_FALSE(view(R"({"status":"DELIVERED"})"));
    EXPECT_EQ(view(R"({"status":"DELIVERED","atExpert":{}})")->headline, QStringLiteral("The item is with the expert. Wait for the report."));
    EXPECT_EQ(view(R"({"status":"ASSIGNED","atExpert":{"reportIssued":true}})")->tone, AtExpertView::Tone::gold);
    // Here the item has been collected and the destination is final, which turns the tone from
    // gold to teal and the wording from provisional to final.
    const auto fin = view(R"({"status":"ASSIGNED","atExpert":{"reportIssued":true,"collectedAt":"t","destination":"BUYER","final":true}})");
    EXPECT_EQ(fin->tone, AtExpertView::Tone::teal);
    EXPECT_EQ(fin->destinationLine, QStringLiteral("Final destination: to the buyer"));
    const auto provisional = view(R"({"status":"ASSIGNED","atExpert":{"reportIssued":true,"destination":"SELLER"}})");
    EXPECT_EQ(provisional->destinationLine, QStringLiteral("Provisional destination: back to the seller. Confirmed when the buyer decides."));
    // A decision deadline adds a latest time to the provisional line. The timestamp names no zone
    // and its clock time comes out unshifted, 14:05 as 2:05 PM.
    const auto timed = view(R"({"status":"ASSIGNED","atExpert":{"reportIssued":true,"destination":"SELLER","decisionDueAt":"2026-12-16T14:05:00"}})");
    EXPECT_EQ(timed->destinationLine,
              QStringLiteral("Provisional destination: back to the seller. Confirmed when the buyer decides, or at 2:05 PM at the latest."));
}
