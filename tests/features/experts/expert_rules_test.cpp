/*
 * Pins the choices, texts and number readings that the expert work rules give, without a screen or
 * a repository. Cases are largely tables of input and expected output, with the input added to the
 * failure message where a row needs telling apart. Requests come from one builder that sets just
 * the fields the rules under test look at. Expected texts depend on the language in use, which the
 * fixture sets to English and which some tests switch to Arabic partway.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/experts/domain/expert_work_rules.h"
#include "app/features/inspections/domain/expert_records.h"

using namespace experts;
using insp::InspectionRequest;

namespace {

// A null consent leaves the field as the request type sets it, which is a different case from
// "PENDING" or "NOT_REQUIRED". The id matters only to the ordering test.
InspectionRequest expertRulesRequest(const char* status, const char* consent = nullptr, const char* id = "r") {
    InspectionRequest r;
    r.id = QString::fromLatin1(id);
    r.status = QString::fromLatin1(status);
    if (consent) r.counterpartyConsent = QString::fromLatin1(consent);
    return r;
}

class ExpertRules : public ::testing::Test {
protected:
    void SetUp() override { RuntimeLocalizations::use(QStringLiteral("en")); }
    // Runs after a failed test too, so the language ends the same whether or not the test switched
    // it.
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

}  // namespace

// Consent can block a move that the status alone would allow: AWAITING_ACCEPT gives accept without
// a consent value but none while it is PENDING, and AWAITING_ITEM needs a consent that was not
// REFUSED. A status the rules do not know gives no move and the neutral line.
TEST_F(ExpertRules, NextMoveAndIdleLineByStatusAndConsent) {
    struct Row {
        const char* status;
        const char* consent;
        ExpertMove move;
        const char* line;  // the grey line when there is no move
    };
    const Row rows[] = {
        {"AWAITING_ACCEPT", nullptr, ExpertMove::accept, nullptr},
        {"AWAITING_ACCEPT", "PENDING", ExpertMove::none, "Waiting for the holder of the item to permit your visit."},
        {"AWAITING_ITEM", "REFUSED", ExpertMove::none, "The holder of the item refused the visit — it cannot go ahead."},
        {"AWAITING_ITEM", "GRANTED", ExpertMove::itemReceived, nullptr},
        {"RECEIVED", "NOT_REQUIRED", ExpertMove::startInspecting, nullptr},
        {"INSPECTING", nullptr, ExpertMove::writeReport, nullptr},
        {"REPORT_READY", nullptr, ExpertMove::deliverReport, nullptr},
        {"AWAITING_BUYER_DECISION", nullptr, ExpertMove::none, "Waiting on the buyer."},
        {"FEE_WITHHELD", nullptr, ExpertMove::none, "This request is finished."},
        // Finished beats a refused consent.
        {"CANCELLED", "REFUSED", ExpertMove::none, "This request is finished."},
        {"REPORT_APPROVED", nullptr, ExpertMove::none, "Not your turn right now."},
        {"SOMETHING_NEW", nullptr, ExpertMove::none, "Not your turn right now."},
    };
    for (const Row& row : rows) {
        const InspectionRequest r = expertRulesRequest(row.status, row.consent);
        EXPECT_EQ(expertNextMove(r), row.move) << row.status;
        // Being able to act must agree with having a next move, since both answer the same
        // question for a row.
        EXPECT_EQ(expertCanAct(r), row.move != ExpertMove::none) << row.status;
        // Rows with a move carry no line, so nothing is claimed about the idle text in that case.
        if (row.line) { EXPECT_EQ(expertIdleLine(r), QString::fromUtf8(row.line)) << row.status; }
    }
    EXPECT_EQ(expertMoveLabel(ExpertMove::deliverReport), QStringLiteral("Deliver the report"));
}

// An unknown status is shown as its raw name in grey, so a new server status still gets a readable
// pill.
TEST_F(ExpertRules, PillsByStatus) {
    struct Row {
        const char* status;
        const char* text;
        ExpertTone tone;
    };
    const Row rows[] = {{"NEW", "New", ExpertTone::blue},          {"AWAITING_FEE_PAYMENT", "Awaiting fee", ExpertTone::amber},
                        {"INSPECTING", "Inspecting", ExpertTone::gold}, {"FEE_PAID", "Done", ExpertTone::green},
                        {"CANCELLED", "Cancelled", ExpertTone::grey},   {"FEE_WITHHELD", "Withheld", ExpertTone::red},
                        {"CORVEL_REVIEW", "CorvelPay review", ExpertTone::violet}, {"REPORT_APPROVED", "Approved", ExpertTone::green},
                        {"ODD_STATUS", "ODD_STATUS", ExpertTone::grey}};
    for (const Row& row : rows) {
        const ExpertPill p = expertStatusPill(QString::fromLatin1(row.status));
        EXPECT_EQ(p.text, QString::fromUtf8(row.text));
        EXPECT_EQ(p.tone, row.tone) << row.status;
    }
    // The language is switched after the English rows to show that the pill text is looked up at
    // the time of the call.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(expertStatusPill(QStringLiteral("REPORT_READY")).text, QStringLiteral("التقرير جاهز"));
}

// Of the five, only c (INSPECTING) and e (AWAITING_ACCEPT with no consent to wait for) have a
// move; b has the same status as e but its consent is PENDING. The two groups each keep their
// incoming order, so a b c d e becomes c e a b d.
TEST_F(ExpertRules, ActionableRowsFirstInServerOrder) {
    const std::vector<InspectionRequest> in{expertRulesRequest("FEE_PAID", nullptr, "a"), expertRulesRequest("AWAITING_ACCEPT", "PENDING", "b"),
                                            expertRulesRequest("INSPECTING", nullptr, "c"), expertRulesRequest("CANCELLED", nullptr, "d"),
                                            expertRulesRequest("AWAITING_ACCEPT", nullptr, "e")};
    QStringList ids;
    for (const InspectionRequest& r : expertRequestsInOrder(in)) ids << r.id;
    EXPECT_EQ(ids, (QStringList{"c", "e", "a", "b", "d"}));
}

TEST_F(ExpertRules, PublishRefusalsByReason) {
    // A listed reason wins over the server's text: "server" is passed here and must not appear.
    EXPECT_EQ(expertPublishRefusalText(QStringLiteral("no_video"), QStringLiteral("server")),
              QStringLiteral("There is no video for this inspection in the chat with the buyer."));
    EXPECT_EQ(expertPublishRefusalText(QStringLiteral("report_was_contested"), std::nullopt),
              QStringLiteral("An inspection whose objection was upheld is not published."));
    // An unlisted reason falls back to the server's text, and to the general line when there is
    // none.
    EXPECT_EQ(expertPublishRefusalText(QStringLiteral("quota"), QStringLiteral("Try tomorrow.")), QStringLiteral("Try tomorrow."));
    EXPECT_EQ(expertPublishRefusalText(QStringLiteral("quota"), std::nullopt), QStringLiteral("Could not complete the action."));
}

// Amounts arrive as strings of minor units, a hundred to the main unit: "5" is 0.05 and "1000000"
// is 10,000.00 with grouping. The sign must survive when the whole part is zero, as in -0.05.
TEST_F(ExpertRules, FeeMoney) {
    EXPECT_EQ(expertMoney(QStringLiteral("5"), QStringLiteral("EGP")), QStringLiteral("0.05 EGP"));
    EXPECT_EQ(expertMoney(QStringLiteral("-5"), QStringLiteral("EGP")), QStringLiteral("-0.05 EGP"));
    EXPECT_EQ(expertMoney(QStringLiteral("1000000"), QStringLiteral("EGP")), QStringLiteral("10,000.00 EGP"));
    // Text that is not a whole number reads as zero as a whole; the leading 12 is not kept.
    EXPECT_EQ(expertMoney(QStringLiteral("12a"), QStringLiteral("USD")), QStringLiteral("0.00 USD"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(expertMoney(QStringLiteral("150"), QStringLiteral("EGP")), QStringLiteral("1.50 جنيه"));
    // Shipping is shown for a real amount; zero and unreadable text both hide it.
    EXPECT_FALSE(expertShowsShipping(QStringLiteral("0")));
    EXPECT_FALSE(expertShowsShipping(QStringLiteral("x")));
    EXPECT_TRUE(expertShowsShipping(QStringLiteral("6000")));
}

// Typed prices become minor units by decimal rounding with halves going up: 1.005 is 100.5 minor
// units and gives 101, while the same sum in binary floating point falls just under the half and
// would give 100. 4.125 gives 413 in the same way.
TEST_F(ExpertRules, TypedPricesAreExactDecimals) {
    struct Row {
        const char* typed;
        std::optional<qint64> minor;
    };
    // The Arabic decimal separator and outer spaces are accepted. 0.004 rounds to no minor units
    // and is refused like a plain zero. "1e3" and "inf" are refused although common number parsers
    // take them.
    const Row rows[] = {{"150٫5", 15050}, {" 150.5 ", 15050}, {"1.005", 101}, {"0.004", std::nullopt}, {"0", std::nullopt},
                        {"-5", std::nullopt}, {"abc", std::nullopt}, {"1e3", std::nullopt}, {"inf", std::nullopt}, {"", std::nullopt},
                        {"4.125", 413}};
    for (const Row& row : rows) EXPECT_EQ(expertTypedPriceMinor(QString::fromUtf8(row.typed)), row.minor) << row.typed;
}

// The two results of reading minutes are separate: ok says the input may stand, minutes says
// whether there is a number. Empty or non-numeric text is ok with no minutes, so ok alone does not
// promise a value.
TEST_F(ExpertRules, MinutesAndStoredPrices) {
    struct Row {
        const char* typed;
        bool ok;
        std::optional<qint64> minutes;
    };
    // The limits 5 and 480 are themselves allowed; 4 and 481, one step outside, are not.
    const Row rows[] = {{"4", false, std::nullopt}, {"481", false, std::nullopt}, {"5", true, 5}, {"480", true, 480},
                        {"", true, std::nullopt}, {"ten", true, std::nullopt}};
    for (const Row& row : rows) {
        const ExpertMinutesReading m = expertTypedMinutes(QString::fromLatin1(row.typed));
        EXPECT_EQ(m.ok, row.ok) << row.typed;
        EXPECT_EQ(m.minutes, row.minutes) << row.typed;
    }
    // Stored minor units turned back into text for a price field: 15050 gives 150.50. Unlike
    // expertMoney there is no grouping, so 120000000 gives 1200000.00.
    EXPECT_EQ(expertStoredPriceText(QStringLiteral("12000")), QStringLiteral("120.00"));
    EXPECT_EQ(expertStoredPriceText(QStringLiteral("15050")), QStringLiteral("150.50"));
    EXPECT_EQ(expertStoredPriceText(QStringLiteral("120000000")), QStringLiteral("1200000.00"));
    // Zero and a value that is not a whole number of minor units leave the field blank.
    EXPECT_EQ(expertStoredPriceText(QStringLiteral("0")), QString());
    EXPECT_EQ(expertStoredPriceText(QStringLiteral("12.5")), QString());
}

// Both coordinates are needed: with the longitude missing the line says nothing is set, even
// though the saved flag is true. Coordinates are rounded to four places, so 31.23569 reads
// 31.2357.
TEST_F(ExpertRules, LocationLineSaysSavedOnlyOnceSaved) {
    EXPECT_EQ(expertLocationLine(30.04441, std::nullopt, true), QStringLiteral("You have not set your location yet."));
    EXPECT_EQ(expertLocationLine(30.04441, 31.23569, true), QStringLiteral("Location saved (30.0444 · 31.2357)."));
    EXPECT_EQ(expertLocationLine(30.04441, 31.23569, false), QStringLiteral("Location set (30.0444 · 31.2357) — press Save to keep it."));
}

TEST_F(ExpertRules, ReportDraftAndMediaLines) {
    InspectionRequest quick = expertRulesRequest("INSPECTING");
    quick.inspectionType = QStringLiteral("QUICK");
    // Free text is trimmed before it is stored. Three spaces count as nothing inspected, and the
    // defects are split by line with blank lines dropped, so " scratch \n\n dent" gives two
    // entries.
    const insp::ExpertReportDraft d =
        expertReportDraft(quick, QStringLiteral("GOOD"), QStringLiteral("   "), QStringLiteral(" scratch \n\n dent"), QStringLiteral(" ok "));
    // A QUICK inspection is reported as ONSITE; the REMOTE copy below differs in its type alone
    // and gives REMOTE.
    EXPECT_EQ(d.mode, QStringLiteral("ONSITE"));
    EXPECT_FALSE(d.whatInspected);
    EXPECT_EQ(d.defects, (QStringList{"scratch", "dent"}));
    EXPECT_EQ(d.recommendation, QStringLiteral("ok"));
    EXPECT_EQ(d.disclaimerText, expertReportDisclaimer());
    InspectionRequest remote = quick;
    remote.inspectionType = QStringLiteral("REMOTE");
    EXPECT_EQ(expertReportDraft(remote, QStringLiteral("GOOD"), {}, {}, {}).mode, QStringLiteral("REMOTE"));
    EXPECT_TRUE(expertReportDraft(remote, QStringLiteral("GOOD"), {}, {}, {}).defects.isEmpty());

    PickedAttachment voice;
    voice.kind = ChatMessageType::audio;
    // 12400 ms is shown as 12 whole seconds.
    voice.durationMs = 12400;
    EXPECT_EQ(expertMediaLine(voice), QStringLiteral("Voice recording · 12s"));
    PickedAttachment video;
    video.kind = ChatMessageType::video;
    // Megabytes here are 1024 × 1024 bytes: 3460000 / 1048576 is about 3.3, where a decimal
    // megabyte would give 3.5.
    video.byteSize = 3460000;
    EXPECT_EQ(expertMediaLine(video), QStringLiteral("Video · 3.3 MB"));
    // The file index counts from zero, so 1 of 3 reads as file 2. Upload progress is a fraction
    // (0.456 gives 46%), while the preparing line below takes a value already in percent (49.5
    // gives 50%).
    EXPECT_EQ(expertUploadLine(1, 3, 0.456), QStringLiteral("Sending file 2 of 3… 46%"));
    EXPECT_EQ(expertPreparingLine(49.5), QStringLiteral("Preparing the video… 50%"));
    // A known error code has its own sentence; no code at all gives the general one.
    EXPECT_EQ(expertPrepareErrorText(QStringLiteral("attachment_too_large")),
              QStringLiteral("The video is still too large after compression. Record a shorter one."));
    EXPECT_EQ(expertPrepareErrorText(std::nullopt), QStringLiteral("The file could not be prepared. Try again."));
}
