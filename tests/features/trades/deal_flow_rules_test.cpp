/*
 * Checks the rules behind the deal, dispute, payout and settings forms by calling them directly
 * with typed text, amounts and times, without opening a window. Much of it is tables that pair an
 * input with the expected wording or normalised value, with an empty string standing for no value.
 * The wording language is shared by the whole process, so a test that compares English text holds
 * RulesInEnglish for its body, and the Arabic tests select their language first. Rules that depend
 * on the clock receive their "now" as an argument, which keeps the boundaries exact.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/trades/domain/create_deal_rules.h"
#include "app/features/trades/domain/deal_account_rules.h"
#include "app/features/trades/domain/deal_lists_rules.h"
#include "app/features/trades/domain/dispute_rules.h"

namespace {

// Selects English for one scope. The destructor goes to Arabic, not back to whatever was active
// before, and it also runs when an ASSERT leaves the test early, so a failure does not carry
// English into the next test.
struct RulesInEnglish {
    RulesInEnglish() { RuntimeLocalizations::use(QStringLiteral("en")); }
    ~RulesInEnglish() { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

// Folds a missing value into "" so a table row can write "no error" as an empty string. It cannot
// tell a missing value from a present but empty one; where that matters, test the optional itself.
QString orEmpty(const std::optional<QString>& v) { return v.value_or(QString()); }

TEST(CreateDealForm, FieldChecks) {
    RulesInEnglish en;
    struct Case {
        const char* name;
        bool service;
        const char* error;
    };
    // The length is measured after trimming: three spaces count as nothing entered, "a" is too
    // short, and " ab " passes with two characters. The flag selects the product or the service
    // wording.
    for (const Case& c : {Case{"   ", false, "Enter the product name"}, Case{"a", true, "The service name is too short"},
                          Case{" ab ", false, ""}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(orEmpty(create_deal::validateName(QString::fromUtf8(c.name), c.service)), QString::fromUtf8(c.error));
    }
    // Up to two decimals and outer spaces are accepted. "0" passes as price text here even though
    // totalAmount gives no total for it.
    for (const char* ok : {"0", "100", "12.5", "12.50", " 7 "}) EXPECT_FALSE(create_deal::validatePrice(QString::fromUtf8(ok))) << ok;
    // A point needs digits on both sides, three decimals are too many, and neither a thousands
    // comma nor Arabic-Indic digits are read as part of a price.
    for (const char* bad : {"12.", ".5", "1.234", "", "1,000", "١٢"}) EXPECT_TRUE(create_deal::validatePrice(QString::fromUtf8(bad))) << bad;
    // This filter only drops characters. The Arabic-Indic three is removed, not converted, so what
    // remains is 1, 2, the point and 5.
    EXPECT_EQ(create_deal::keepMoneyCharacters(QStringLiteral("1a2.٣5-")), QStringLiteral("12.5"));
    // The limit of 500 applies to the trimmed text: 501 letters fail, while 500 letters with two
    // spaces on each side pass although the raw text has 504.
    EXPECT_TRUE(create_deal::validateDescription(QString(501, QLatin1Char('x'))));
    EXPECT_FALSE(create_deal::validateDescription(QStringLiteral("  ") + QString(500, QLatin1Char('x')) + QStringLiteral("  ")));

    // The fee is held under the total, and not compared while the amount is unusable.
    struct Fee {
        const char* fee;
        const char* price;
        int qty;
        const char* error;
    };
    // The comparison is strict: three at 100 make 300, so a fee of 300 is refused and 299.99
    // passes. In the last three rows the price is empty, zero or not a number, so even a fee of
    // 500 draws no error.
    const Fee fees[] = {{"", "100", 1, ""},
                        {"12.", "100", 1, "Enter a valid amount or leave the field empty"},
                        {"300", "100", 3, "The cancellation fee must be less than the deal amount"},
                        {"299.99", "100", 3, ""},
                        {"500", "", 1, ""},
                        {"500", "0", 1, ""},
                        {"500", "abc", 1, ""}};
    for (const Fee& f : fees) {
        SCOPED_TRACE(f.fee);
        // The fee is checked against the price times the quantity, not the unit price. That is why
        // 299.99 is fine for three items at 100 each.
        EXPECT_EQ(orEmpty(create_deal::validateCancellationFee(QString::fromUtf8(f.fee),
                                                               create_deal::amountText(QString::fromUtf8(f.price), f.qty))),
                  QString::fromUtf8(f.error));
    }
}

TEST(CreateDealForm, AmountDeadlineAndDuration) {
    RulesInEnglish en;
    // The total is written with two decimals whatever was typed: 1250.5 times 2 becomes 2501.00.
    EXPECT_EQ(orEmpty(create_deal::totalAmount(QStringLiteral("1250.5"), 2)), QStringLiteral("2501.00"));
    EXPECT_EQ(orEmpty(create_deal::totalAmount(QStringLiteral("100"), 1)), QStringLiteral("100.00"));
    // A zero total is reported as no value, so a caller must handle the missing case and not
    // expect "0.00".
    EXPECT_FALSE(create_deal::totalAmount(QStringLiteral("0"), 3));
    // When no total can be worked out, the typed text comes back trimmed and without the quantity
    // applied. The malformed "12." therefore still reaches whatever check is given this text.
    EXPECT_EQ(create_deal::amountText(QStringLiteral(" 12. "), 2), QStringLiteral("12."));

    // A fixed moment keeps the expected texts independent of the day the test runs.
    const QDateTime now(QDate(2031, 7, 1), QTime(9, 0));
    EXPECT_EQ(orEmpty(create_deal::deadlineError(std::nullopt, now)), QStringLiteral("Set a delivery date — every deal is time-limited"));
    EXPECT_EQ(orEmpty(create_deal::deadlineError(now.addSecs(-1), now)), QStringLiteral("Pick a date in the future"));
    EXPECT_FALSE(create_deal::deadlineError(now.addSecs(60), now));
    EXPECT_EQ(create_deal::deadlineText(QDateTime(QDate(2031, 7, 5), QTime(9, 30))), QStringLiteral("2031/07/05 — 09:30"));
    struct Case {
        qint64 secs;
        const char* text;
    };
    // 90000 seconds are 86400 + 3600, hence one day and one hour. Exactly two days leave no hours,
    // so that part is dropped, and 3599 seconds fall one short of the first full hour.
    for (const Case& c : {Case{-1, "The date you picked is in the past"}, Case{90000, "Delivery within 1 day and 1 hour"},
                          Case{86400 * 2, "Delivery within 2 days"}, Case{3599, "Delivery within less than an hour"},
                          Case{7200, "Delivery within 2 hours"}})
        EXPECT_EQ(create_deal::deliveryDurationText(now.addSecs(c.secs), now), QString::fromUtf8(c.text)) << c.secs;
}

// "خلال" takes the genitive dual: "يومين" and "ساعتين", never "يومان"/"ساعتان".
TEST(CreateDealForm, ArabicDurationUsesTheDualAfterThePreposition) {
    // No guard is needed here, because Arabic is also the language RulesInEnglish leaves behind.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    const QDateTime now(QDate(2031, 7, 1), QTime(9, 0));
    struct Case {
        qint64 secs;
        const char* text;
    };
    // Two is expressed by the dual noun alone, without a digit, for days and for hours. One day
    // keeps its digit, and three takes the digit with the plural.
    for (const Case& c : {Case{86400 * 2, "التسليم خلال يومين"}, Case{86400 * 2 + 7200, "التسليم خلال يومين وساعتين"},
                          Case{86400 + 7200, "التسليم خلال 1 يوم وساعتين"}, Case{86400 * 3, "التسليم خلال 3 أيام"}})
        EXPECT_EQ(create_deal::deliveryDurationText(now.addSecs(c.secs), now), QString::fromUtf8(c.text)) << c.secs;
}

// A picked day with its time; a dismissed time picker counts as 23:59 of that day.
TEST(CreateDealForm, PickedDeadlineTakesTheTimeOr2359) {
    struct Case {
        QDate day;
        std::optional<QTime> time;
        QDateTime expected;
    };
    const QDate day(2031, 7, 5);
    // Midnight is a real choice and must not be taken for a missing time: QTime(0, 0) is valid,
    // whereas a default QTime() is not. The invalid one is treated like nullopt and ends at 23:59.
    const Case cases[] = {
        {day, QTime(9, 30), QDateTime(day, QTime(9, 30))},
        {day, QTime(0, 0), QDateTime(day, QTime(0, 0))},
        {day, QTime(14, 5, 47), QDateTime(day, QTime(14, 5))},  // seconds are not part of a deadline
        {day, std::nullopt, QDateTime(day, QTime(23, 59))},
        {day, QTime(), QDateTime(day, QTime(23, 59))},
        {QDate(2032, 2, 29), std::nullopt, QDateTime(QDate(2032, 2, 29), QTime(23, 59))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(create_deal::pickedDeadline(c.day, c.time), c.expected);
    }
    EXPECT_EQ(create_deal::deadlineText(create_deal::pickedDeadline(day, std::nullopt)), QStringLiteral("2031/07/05 — 23:59"));
}

// One form is mapped several times while its fields change. Switching the role does not clear what
// was typed; buildDraft decides at mapping time which fields go out, so the seller's fee and rows
// stay in the form and are only left out of the buyer's draft.
TEST(CreateDealForm, DraftMapping) {
    create_deal::CreateDealForm f;
    f.title = QStringLiteral(" Laptop ");
    f.price = QStringLiteral("100");
    // The deadline is given in UTC so the expected text ending in Z is the same in any time zone
    // the test runs in.
    f.deadline = QDateTime(QDate(2031, 7, 5), QTime(9, 30), Qt::UTC);
    f.cancellationFee = QStringLiteral(" 20 ");
    f.instalments = true;
    // A row is kept or dropped by its amount, not its label. The second row has a label but a
    // blank amount and disappears; the third has a blank label and is sent with a null one. Three
    // typed rows thus become two.
    f.rows = {{QStringLiteral(" first "), QStringLiteral(" 40 ")}, {QStringLiteral("no amount"), QStringLiteral("  ")},
              {QStringLiteral(" "), QStringLiteral("60")}};
    json::Object j = create_deal::buildDraft(f).toJson();
    EXPECT_EQ(j.value(u"amount").toString(), QStringLiteral("100.00"));
    EXPECT_EQ(j.value(u"creator_role").toString(), QStringLiteral("SELLER"));
    EXPECT_EQ(j.value(u"delivery_type").toString(), QStringLiteral("PHYSICAL"));
    EXPECT_TRUE(j.value(u"delivery_method").isNull());
    // A quantity left at its default is sent as null, and the amount is then the price alone. Once
    // it is 2, the draft carries the quantity and the unit price beside the total.
    EXPECT_TRUE(j.value(u"quantity").isNull());
    EXPECT_EQ(j.value(u"cancellation_fee").toString(), QStringLiteral("20"));
    EXPECT_EQ(j.value(u"delivery_deadline").toString(), QStringLiteral("2031-07-05T09:30:00.000Z"));
    const json::Array rows = j.value(u"installments").toArray();
    // This has to stop the test on a mismatch, since the next checks index both rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].toObject().value(u"label").toString(), QStringLiteral("first"));
    EXPECT_TRUE(rows[1].toObject().value(u"label").isNull());
    EXPECT_EQ(rows[1].toObject().value(u"amount").toString(), QStringLiteral("60"));

    // A buyer sends neither the fee nor instalments typed before the switch.
    f.role = TradePartyRole::buyer;
    f.quantity = 2;
    f.type = TradeType::service;
    f.deliveryMethod = TradeDeliveryMethod::digital;
    j = create_deal::buildDraft(f).toJson();
    EXPECT_TRUE(j.value(u"cancellation_fee").isNull());
    EXPECT_TRUE(j.value(u"installments").isNull());
    // 100 times 2 is sent as 200.00, while unit_price keeps the text as typed, without added
    // decimals.
    EXPECT_EQ(j.value(u"amount").toString(), QStringLiteral("200.00"));
    EXPECT_EQ(j.value(u"quantity").toInt64(), 2);
    EXPECT_EQ(j.value(u"unit_price").toString(), QStringLiteral("100"));
    // The service type decides the result even though the delivery method is digital. With the
    // same method, a direct sale is sent as DIGITAL.
    EXPECT_EQ(j.value(u"delivery_type").toString(), QStringLiteral("SERVICE"));
    f.type = TradeType::directSale;
    EXPECT_EQ(create_deal::buildDraft(f).toJson().value(u"delivery_type").toString(), QStringLiteral("DIGITAL"));
    f.fromConversation = QStringLiteral("conv-9");
    EXPECT_EQ(create_deal::buildDraft(f).toJson().value(u"from_conversation_id").toString(), QStringLiteral("conv-9"));
}

TEST(CreateDealForm, InstalmentSumAndFeeHint) {
    RulesInEnglish en;
    // The named parameter type lets the calls below pass nested braces; a generic parameter could
    // not deduce a type from them.
    const auto sum = [](std::vector<create_deal::InstallmentRowText> rows) { return create_deal::installmentsSum(rows); };
    auto h = create_deal::installmentsSumHint(sum({{{}, QStringLiteral("100")}, {{}, QStringLiteral("200")}}), 300);
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->equal);
    EXPECT_EQ(h->text, QStringLiteral("The instalments add up to the deal amount (300)."));
    // Equality has a small tolerance: 300.004 still matches a deal of 300. The printed number is
    // the sum, and as it is not whole it shows two decimals, unlike the exact 300 above.
    h = create_deal::installmentsSumHint(sum({{{}, QStringLiteral("100")}, {{}, QStringLiteral("200.004")}}), 300);
    EXPECT_TRUE(h->equal);
    EXPECT_TRUE(h->text.contains(QStringLiteral("(300.00)")));
    // A row that cannot be read adds nothing to the sum and does not suppress the hint: 100 + 150
    // gives the 250 in the message.
    h = create_deal::installmentsSumHint(sum({{{}, QStringLiteral("100")}, {{}, QStringLiteral("1..5")}, {{}, QStringLiteral("150")}}), 300);
    EXPECT_FALSE(h->equal);
    EXPECT_EQ(h->text, QStringLiteral("The instalments add up to 250 — and the deal amount is 300. Make them equal."));
    // No hint appears before there is something to compare, that is with a sum of zero or without
    // a deal amount.
    EXPECT_FALSE(create_deal::installmentsSumHint(0, 300));
    EXPECT_FALSE(create_deal::installmentsSumHint(100, std::nullopt));

    // Amounts in the preview are whole minor units held as text, so "2500" is shown as 25.00 and
    // "97500" as 975.00.
    TradeFeesPreview p;
    p.platformFeeMinor = QStringLiteral("2500");
    p.netToSellerMinor = QStringLiteral("97500");
    p.pspFeeApplies = true;
    p.pspFeeMinor = QStringLiteral("0");
    p.netAfterPspMinor = QStringLiteral("97500");
    auto fee = create_deal::feeHint(p, QStringLiteral("EGP"), true);
    ASSERT_TRUE(fee);
    // The escapes U+2066 and U+2069 are Unicode direction isolates that keep a number left to
    // right inside right-to-left text. They are part of the string, so a comparison without them
    // would fail.
    EXPECT_EQ(fee->main, QStringLiteral("Corvel Pay commission: \u206625.00\u2069 EGP · You receive net: \u2066975.00\u2069 EGP"));
    EXPECT_FALSE(fee->card);  // a card fee of 0 shows no card line
    p.pspFeeMinor = QStringLiteral("1500");
    p.netAfterPspMinor = QStringLiteral("96000");
    EXPECT_TRUE(create_deal::feeHint(p, QStringLiteral("EGP"), false)->card->contains(QStringLiteral("\u206615.00\u2069 EGP")));
    // A reply without the net after the card fee shows no card line, never "they receive 0.00".
    p.netAfterPspMinor.reset();
    EXPECT_FALSE(create_deal::feeHint(p, QStringLiteral("EGP"), false)->card);
    // The card fee arrives as a JSON number and the net as a string, and both end up as text. When
    // both net keys are present, net_to_seller_after_psp_minor is used, giving 96000 and not 1.
    const TradeFeesPreview read = TradeFeesPreview::fromJson(
        json::parse(R"({"psp_fee_applies":true,"psp_fee_minor":1500,"net_to_seller_after_psp_minor":"96000","net_after_psp_minor":"1"})")
            .value.toObject());
    EXPECT_EQ(read.netAfterPspMinor, QStringLiteral("96000"));
    EXPECT_EQ(read.pspFeeMinor, QStringLiteral("1500"));
    // An absent net stays absent instead of becoming zero, which is what lets feeHint leave out
    // the card line.
    EXPECT_FALSE(TradeFeesPreview::fromJson(json::Object{}).netAfterPspMinor);
    // A fraction of a minor unit is not readable, and a platform fee that cannot be read removes
    // the whole hint, not just its number.
    p.platformFeeMinor = QStringLiteral("2.5");
    EXPECT_FALSE(create_deal::feeHint(p, QStringLiteral("EGP"), true));
}

TEST(CreateDealForm, PhotoTypesAndNames) {
    struct Mime {
        const char* mime;
        const char* name;
        const char* type;
    };
    // A stated type is trimmed and lowercased before it is compared. An empty or generic one falls
    // back to the file extension, in any case, so "A.JPG" gives image/jpeg. A GIF, or a name
    // without an extension and no stated type, gives no value.
    for (const Mime& m : {Mime{"", "A.JPG", "image/jpeg"}, Mime{" Image/PNG ", "x", "image/png"}, Mime{"image/gif", "a.gif", ""},
                          Mime{"", "noext", ""}, Mime{"application/octet-stream", "p.webp", "image/webp"}})
        EXPECT_EQ(orEmpty(create_deal::imageMime(QString::fromUtf8(m.mime), QString::fromUtf8(m.name))), QString::fromUtf8(m.type)) << m.name;
    // A name containing two dots in a row is replaced as a whole, not repaired. The same default
    // is used below when there is no extension.
    EXPECT_EQ(create_deal::safeImageName(QStringLiteral("a..b.jpg")), QStringLiteral("product-image.jpg"));
    EXPECT_EQ(create_deal::safeImageName(QStringLiteral("photo")), QStringLiteral("product-image.jpg"));
    EXPECT_EQ(create_deal::safeImageName(QStringLiteral("C:\\Users\\me\\pic.png")), QStringLiteral("pic.png"));
    // The name is 131 characters long. The cut to 80 applies to the part before the extension, so
    // ".jpeg" survives and the result has 85 characters.
    const QString longName = QString(126, QLatin1Char('n')) + QStringLiteral(".jpeg");
    EXPECT_EQ(create_deal::safeImageName(longName), QString(80, QLatin1Char('n')) + QStringLiteral(".jpeg"));
    // Evidence leaves the machine under its bare name on either separator.
    EXPECT_EQ(dispute_rules::evidenceFileName(QStringLiteral("/home/me/Private/scan.jpg")), QStringLiteral("scan.jpg"));
    // Only the last segment matters, so the ".." in the middle of this path is harmless to the
    // result. In the next case ".." is itself the last segment, and the default name takes over.
    EXPECT_EQ(dispute_rules::evidenceFileName(QStringLiteral("D:\\cases\\..\\x.png")), QStringLiteral("x.png"));
    EXPECT_EQ(dispute_rules::evidenceFileName(QStringLiteral("/tmp/a/..")), QStringLiteral("evidence.jpg"));
    // An empty name yields the JPEG type, which agrees with the default name evidence.jpg.
    EXPECT_EQ(dispute_rules::evidenceContentType(QString()), QStringLiteral("image/jpeg"));
}

TEST(CreateDealForm, CreationFailureTexts) {
    RulesInEnglish en;
    // The two codes lead to different texts: only the first of them asks the user to look at the
    // details again.
    EXPECT_EQ(create_deal::createTradeErrorMessage(QStringLiteral("trade_rejected")), QStringLiteral("Please review the deal details"));
    EXPECT_EQ(create_deal::createTradeErrorMessage(QStringLiteral("validation_error")), QStringLiteral("The deal could not be created"));
}

// Steps are counted from 0 in the model and from 1 in the title. next() moves on only when the
// current step is complete; otherwise it stays and records the error.
TEST(DisputeWizard, StepsReasonTextAndEvidenceLimit) {
    RulesInEnglish en;
    dispute_rules::DisputeWizardModel w;
    w.next();
    EXPECT_EQ(w.step(), 0);
    EXPECT_EQ(orEmpty(w.error()), QStringLiteral("Choose the dispute reason"));
    w.choose(DisputeReason::notPerformed);
    EXPECT_TRUE(w.error());  // stays until the next press
    w.next();
    EXPECT_EQ(w.step(), 1);
    // The 9 characters left after trimming are one short of the 10 required, so next() stays on
    // step 1 despite 13 raw characters.
    w.description = QStringLiteral("  123456789  ");
    w.next();
    EXPECT_EQ(w.step(), 1);
    w.description = QStringLiteral(" 1234567890 ");
    // A blank tracking number adds no line to the final reason, as the exact text compared below
    // shows.
    w.tracking = QStringLiteral("  ");
    // Photos are taken until five are held and the surplus is dropped: after the first two, three
    // of the next eight fit. A batch that is too large is not refused as a whole.
    w.addEvidence(std::vector<dispute_rules::EvidencePhoto>(2));
    w.addEvidence(std::vector<dispute_rules::EvidencePhoto>(8));
    EXPECT_EQ(w.evidence().size(), 5u);
    EXPECT_FALSE(w.canAddEvidence());
    w.removeEvidence(0);
    EXPECT_TRUE(w.canAddEvidence());
    EXPECT_EQ(w.evidenceButtonLabel(), QStringLiteral("Attached evidence: 4 of 5 — add more"));
    // The reason and the description are already valid here, but a result exists only once the
    // last step is reached.
    EXPECT_FALSE(w.result());
    w.next();
    EXPECT_EQ(w.title(), QStringLiteral("Open a dispute · Step 3 of 3"));
    const auto r = w.result();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->disputeType, QStringLiteral("FRAUD"));
    EXPECT_EQ(r->reason, QStringLiteral("The seller did not perform as agreed — 1234567890"));
    // The tracking number is trimmed and goes on a second line. The label of that line is Arabic
    // even while English is active, unlike the reason before it.
    EXPECT_EQ(dispute_rules::reasonText(DisputeReason::other, QStringLiteral("x"), QStringLiteral(" T1 ")),
              QStringLiteral("Another reason — x\nرقم تتبع الشحنة: T1"));
    // Several wordings can share a type on the wire; followUpTypeLabel turns QUALITY back into
    // "Another reason".
    EXPECT_EQ(dispute_rules::reasonDisputeType(DisputeReason::other), QStringLiteral("QUALITY"));
    EXPECT_EQ(dispute_rules::reasonName(DisputeReason::notArrived), QStringLiteral("DisputeReason.notArrived"));
}

// The same file is filled in bit by bit to show which field decides the resolution at each stage,
// and then when an appeal may still be requested.
TEST(DisputeRules, ResolutionAppealAndTimeline) {
    const QDateTime now = QDateTime::currentDateTime();
    DisputeFile f;
    f.status = DisputeFileStatus::underReview;
    EXPECT_FALSE(f.effectiveResolutionType());
    // Once a ruling has an execution time, a resolution is derived even without any amounts, and
    // it is then a full refund.
    f.rulingExecutesAt = now.addDays(2);
    EXPECT_EQ(orEmpty(f.effectiveResolutionType()), QStringLiteral("FULL_REFUND"));
    f.sellerAmount = QStringLiteral("500");
    // An amount of "0" counts as nothing awarded, so 500 against 0 means the seller receives
    // everything. Raising the buyer's share to 100 turns it into a partial resolution.
    f.buyerAmount = QStringLiteral("0");
    EXPECT_EQ(orEmpty(f.effectiveResolutionType()), QStringLiteral("RELEASED"));
    f.buyerAmount = QStringLiteral("100");
    EXPECT_EQ(orEmpty(f.effectiveResolutionType()), QStringLiteral("PARTIAL"));
    // A stated type takes precedence over the derived one: with 500 and 100 still set, the amounts
    // alone would give PARTIAL.
    f.resolutionType = QStringLiteral("FULL_REFUND");
    EXPECT_EQ(orEmpty(f.effectiveResolutionType()), QStringLiteral("FULL_REFUND"));

    f.appealWindowExpiresAt = now.addSecs(3600);
    EXPECT_TRUE(f.canRequestAppealAt(now));
    EXPECT_FALSE(f.canRequestAppealAt(now.addSecs(3601)));
    // The window is still open at this moment; it is the existing appeal that blocks another
    // request. Its status is recognised in lower case.
    f.appeal = DisputeAppealInfo{QStringLiteral("accepted"), DisputePartyRole::seller};
    EXPECT_FALSE(f.canRequestAppealAt(now));
    EXPECT_TRUE(f.appeal->isAccepted());
    // The pending status is not matched by prefix, so a longer code that merely begins with
    // PENDING does not count.
    EXPECT_FALSE(DisputeAppealInfo{QStringLiteral("PENDING_REVIEW")}.isPending());

    struct Step {
        DisputeFileStatus status;
        int reached;
        bool active;
    };
    // An unknown status still shows the first stage as reached, yet is not treated as active. An
    // automatic refund has reached the third stage and is closed.
    for (const Step& s : {Step{DisputeFileStatus::open, 1, true}, Step{DisputeFileStatus::unknown, 1, false},
                          Step{DisputeFileStatus::escalated, 2, true}, Step{DisputeFileStatus::autoRefunded, 3, false}}) {
        EXPECT_EQ(dispute_rules::timelineReached(s.status), s.reached) << dispute_rules::statusName(s.status).toStdString();
        EXPECT_EQ(dispute_rules::isActive(s.status), s.active);
    }
}

TEST(DisputeRules, RemainingTimesAndLabels) {
    RulesInEnglish en;
    const QDateTime now(QDate(2031, 3, 7), QTime(9, 5));
    struct Case {
        qint64 secs;
        const char* banner;
        const char* followUp;
    };
    // Time is rounded down: 3599 seconds are 59 minutes, and 30 seconds give 0 minutes, not an
    // expired deadline. From one hour on, the banner keeps the minutes and the follow-up text
    // drops them, so 7500 seconds read "2h 5m" and "2 h". Hours are not turned into days.
    const Case cases[] = {{-1, "The deadline has passed", "The deadline has passed"},
                          {59 * 60 + 59, "59m left", "59 min left"},
                          {30, "0m left", "0 min left"},
                          {2 * 3600 + 5 * 60, "2h 5m left", "2 h left"},
                          {50 * 3600, "50h 0m left", "50 h left"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secs);
        EXPECT_EQ(dispute_rules::respondBannerRemaining(now.addSecs(c.secs), now), QString::fromUtf8(c.banner));
        EXPECT_EQ(dispute_rules::followUpTimePart(c.secs), QString::fromUtf8(c.followUp));
    }
    // Without a deadline the banner text is empty, which differs from a deadline that has passed.
    EXPECT_EQ(dispute_rules::respondBannerRemaining(std::nullopt, now), QString());

    Trade t;
    // The role is matched after trimming and without regard to case, so this still selects the
    // seller's wording.
    t.myRole = QStringLiteral(" SELLER ");
    t.disputeStatus = QStringLiteral("open");
    // Two and a half hours ahead, which the follow-up text rounds down to 2 h.
    t.disputeSellerDeadline = now.addSecs(2 * 3600 + 1800);
    auto line = dispute_rules::followUpDeadline(t, now);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->urgent);
    EXPECT_EQ(line->text, QStringLiteral("Your reply is required before the deadline — 2 h left, or the dispute is decided without you"));
    // With the same deadline, the buyer is told who is being waited for instead of being asked to
    // reply.
    t.myRole = QStringLiteral("buyer");
    EXPECT_EQ(dispute_rules::followUpDeadline(t, now)->text, QStringLiteral("Waiting for the seller's reply — 2 h left"));
    // The deadline is still set and in the future, but a reply has been given, so there is no
    // countdown any more.
    t.disputeStatus = QStringLiteral("seller_responded");
    EXPECT_FALSE(dispute_rules::followUpDeadline(t, now));
    EXPECT_EQ(dispute_rules::stageLabel(t.disputeStatus), QStringLiteral("Seller replied — under review"));
    EXPECT_EQ(dispute_rules::followUpTypeLabel(QStringLiteral("quality")), QStringLiteral("Another reason"));

    // The day comes before the month and the year is left out: 7 March is 07/03.
    EXPECT_EQ(dispute_rules::shortDate(now), QStringLiteral("07/03 09:05"));
    EXPECT_EQ(dispute_rules::verdictMoney(QStringLiteral("87500"), QStringLiteral("EGP")), QStringLiteral("875.00 EGP"));
    // Only whole minor units can be formatted; a text with a decimal point gives a dash, not a
    // wrong sum.
    EXPECT_EQ(dispute_rules::verdictMoney(QStringLiteral("12.5"), QStringLiteral("EGP")), QStringLiteral("—"));
    EXPECT_EQ(dispute_rules::fileErrorMessage(QStringLiteral("no_dispute")), QStringLiteral("There is no dispute on this deal"));
    EXPECT_EQ(dispute_rules::fileErrorMessage(QStringLiteral("dispute_closed")),
              QStringLiteral("The request could not be completed — please try again"));
    // An unknown sender is labelled as the buyer. When the sender's role equals the viewer's,
    // "You" replaces the role name.
    EXPECT_EQ(dispute_rules::senderLabel(DisputePartyRole::unknown, std::nullopt), QStringLiteral("Buyer"));
    EXPECT_EQ(dispute_rules::senderLabel(DisputePartyRole::seller, DisputePartyRole::seller), QStringLiteral("You"));
    // The padding does not help to reach the minimum of 20 characters. This check returns a plain
    // string, where empty means no error, unlike the optional results elsewhere.
    EXPECT_TRUE(dispute_rules::appealReasonError(QStringLiteral("  ") + QString(19, QLatin1Char('x'))).size() > 0);
    EXPECT_TRUE(dispute_rules::appealReasonError(QString(20, QLatin1Char('x'))).isEmpty());
}

// Passing nullptr leaves the role unset, which the tests need in order to tell a missing role from
// a given one. The amount is in minor units, so the default of 150000 is shown as 1,500.00.
Trade homeDeal(TradeStatus status, const char* role, const char* amount = "150000") {
    Trade t;
    t.status = status;
    if (role) t.myRole = QString::fromUtf8(role);
    t.amountMinor = QString::fromUtf8(amount);
    return t;
}

TEST(DealsHome, FiltersCountsAndCardTexts) {
    RulesInEnglish en;
    const std::vector<Trade> deals{homeDeal(TradeStatus::active, "seller"), homeDeal(TradeStatus::completed, nullptr),
                                   homeDeal(TradeStatus::awaitingFunding, "buyer"), homeDeal(TradeStatus::inDelivery, "Seller")};
    using deal_lists::SideFilter;
    using deal_lists::StageFilter;
    struct Case {
        StageFilter stage;
        SideFilter side;
        size_t count;
    };
    // The active deal and the one in delivery are the two in escrow, and both are sold, since
    // "Seller" matches in any case. The completed deal has no role and counts as bought: it makes
    // the second bought deal and explains why completed and sold finds none.
    for (const Case& c : {Case{StageFilter::none, SideFilter::all, 4}, Case{StageFilter::inEscrow, SideFilter::all, 2},
                          Case{StageFilter::inEscrow, SideFilter::sold, 2}, Case{StageFilter::none, SideFilter::bought, 2},
                          Case{StageFilter::completed, SideFilter::sold, 0}, Case{StageFilter::needsAction, SideFilter::all, 2}})
        EXPECT_EQ(deal_lists::filtered(deals, c.stage, c.side).size(), c.count) << int(c.stage) << int(c.side);
    // Pressing the stage that is already selected clears the filter.
    EXPECT_EQ(deal_lists::toggledStage(StageFilter::inEscrow, StageFilter::inEscrow), StageFilter::none);
    EXPECT_EQ(deal_lists::toggledStage(StageFilter::none, StageFilter::completed), StageFilter::completed);
    // The label is stricter than the side filter: "Seller" with a capital counts as sold above,
    // yet here it gets the same neutral text as a missing role.
    EXPECT_EQ(deal_lists::roleLabel(QStringLiteral("Seller")), QStringLiteral("Party"));
    EXPECT_EQ(deal_lists::roleLabel(std::nullopt), QStringLiteral("Party"));

    Trade d = homeDeal(TradeStatus::disputed, "seller");
    // The seller is asked to reply while the dispute is open, whatever the case of the status
    // text. The buyer sees only that there is a dispute.
    d.disputeStatus = QStringLiteral("Open");
    EXPECT_EQ(deal_lists::cardStatusLabel(d), QStringLiteral("In dispute — your reply is required"));
    d.myRole = QStringLiteral("buyer");
    EXPECT_EQ(deal_lists::cardStatusLabel(d), QStringLiteral("In dispute"));
    // The raw status outweighs the disputed status, which is still set on the deal.
    d.rawStatus = QStringLiteral("Resolved");
    EXPECT_EQ(deal_lists::cardStatusLabel(d), QStringLiteral("Dispute decided"));
    EXPECT_EQ(deal_lists::amountValue(d), QStringLiteral("1,500.00"));
    EXPECT_EQ(deal_lists::currencyLabel(d), QStringLiteral("Egyptian pound"));
    // An unreadable amount changes both texts together, so a currency name never stands beside a
    // dash.
    d.amountMinor = QStringLiteral("15.5");
    EXPECT_EQ(deal_lists::amountValue(d), QStringLiteral("—"));
    EXPECT_EQ(deal_lists::currencyLabel(d), QStringLiteral("Amount not set"));
    d = homeDeal(TradeStatus::active, nullptr);
    // The code itself is shown for this currency, whereas the pound above is spelled out.
    d.currency = QStringLiteral("USD");
    EXPECT_EQ(deal_lists::currencyLabel(d), QStringLiteral("USD"));
    // The deal has no title, so its public number serves as the headline.
    d.publicTradeNumber = QStringLiteral("KX-1");
    EXPECT_EQ(deal_lists::headline(d), QStringLiteral("KX-1"));
}

TEST(DealLink, TokensAmountsAndInvitation) {
    RulesInEnglish en;
    for (const char* ok : {"ribs-wheel-1", "AbC_9"}) EXPECT_TRUE(deal_lists::isWellFormedShareToken(QString::fromUtf8(ok))) << ok;
    // The token is judged as it stands, without decoding, so "%2F" is refused for its percent
    // sign. Letters outside the Latin alphabet are refused too.
    for (const char* bad : {"", "a/b", "..", "a b", "x?y=1", "%2F", "тест"})
        EXPECT_FALSE(deal_lists::isWellFormedShareToken(QString::fromUtf8(bad))) << bad;
    // Length counts as well: 129 otherwise acceptable characters are too many.
    EXPECT_FALSE(deal_lists::isWellFormedShareToken(QString(129, QLatin1Char('a'))));
    // Zero and negative amounts are treated like unreadable ones and give no value, so the
    // invitation can say "Not specified".
    for (const char* none : {"0", "-100", "", "null", "12.5"}) EXPECT_FALSE(deal_lists::shareAmount(QString::fromUtf8(none), QStringLiteral("EGP"))) << none;
    EXPECT_EQ(orEmpty(deal_lists::shareAmount(QStringLiteral("87500"), QStringLiteral("EGP"))), QStringLiteral("875.00 EGP"));

    const auto invitation = [](const char* body) {
        return deal_lists::ShareInvitation::of(json::parse(body).value.toObject());
    };
    // Without a title the description moves up to the headline and is then left empty, so the same
    // words do not appear twice. The numeric id becomes text, and the fee of 500 minor units reads
    // 5.00 in the default currency.
    auto s = invitation(R"({"trade":{"id":7,"description":" Phone ","amount_minor":0},"joiner_role":"buyer","cancellation_fee_minor":500})");
    EXPECT_EQ(s.headline, QStringLiteral("Phone"));
    EXPECT_FALSE(s.description);
    EXPECT_EQ(s.amount, QStringLiteral("Not specified"));
    EXPECT_FALSE(s.role);
    EXPECT_EQ(orEmpty(s.fee), QStringLiteral("5.00 EGP"));
    EXPECT_EQ(orEmpty(s.tradeId), QStringLiteral("7"));
    // With a title at the top level, the description keeps its own place. The amount may also be a
    // string, and the currency inside the trade replaces the default.
    s = invitation(R"({"title":"T","trade":{"description":"D","amount_minor":"100","currency":"USD"},"joiner_role":"SELLER"})");
    EXPECT_EQ(orEmpty(s.description), QStringLiteral("D"));
    EXPECT_EQ(s.amount, QStringLiteral("1.00 USD"));
    EXPECT_EQ(orEmpty(s.role), QStringLiteral("Seller — you are the one who delivers"));
    EXPECT_EQ(deal_lists::joinErrorMessage(QStringLiteral("share_token_invalid")), QStringLiteral("You could not be joined to the deal."));
}

TEST(DealPartners, RowTexts) {
    RulesInEnglish en;
    TradePartnerDto p;
    p.completed = 5;
    p.theySold = 2;
    p.lastAt = QStringLiteral("2026-03-07T10:00:00Z");
    // Only the beginning is compared, which leaves the day open; a conversion to local time could
    // move 10:00 UTC to the next date.
    EXPECT_TRUE(deal_lists::partnerDetails(p).startsWith(QStringLiteral("5 completed · sold to you 2 · last Mar ")));
    // A part with nothing to say is left out: a count of zero removes the sales, and a date that
    // cannot be parsed removes the last part.
    p.theySold = 0;
    p.lastAt = QStringLiteral("yesterday");
    EXPECT_EQ(deal_lists::partnerDetails(p), QStringLiteral("5 completed"));
    // With neither a name nor an account, a default name is shown and also used in the row key.
    EXPECT_EQ(deal_lists::partnerDisplayName(p), QStringLiteral("Knight"));
    EXPECT_EQ(deal_lists::partnerRowKey(p), QStringLiteral("dealPartner_Knight"));
    p.name = QStringLiteral("  Mona ");
    p.account = QStringLiteral("KX-ABC123");
    EXPECT_EQ(deal_lists::partnerDisplayName(p), QStringLiteral("Mona"));
    // The key follows the account once there is one, so it does not depend on the displayed name.
    EXPECT_EQ(deal_lists::partnerRowKey(p), QStringLiteral("dealPartner_KX-ABC123"));
}

TEST(PayoutForm, IbanMobileAndNameTables) {
    RulesInEnglish en;
    const QString valid = QStringLiteral("EG380019000500000000263180002");
    struct Iban {
        QString text;
        bool ok;
    };
    // The second row is the first in lower case and in groups of four. The third differs only in
    // its last digit, so the check digits no longer agree; the fourth is one digit short; the
    // fifth belongs to another country.
    const Iban ibans[] = {{valid, true},
                          {QStringLiteral("eg38 0019 0005 0000 0000 2631 8000 2"), true},
                          {QStringLiteral("EG380019000500000000263180003"), false},
                          {QStringLiteral("EG38001900050000000026318000"), false},
                          {QStringLiteral("DE89370400440532013000"), false}};
    for (const Iban& i : ibans) EXPECT_EQ(PayoutAccountRules::egIban(i.text).has_value(), i.ok) << i.text.toStdString();
    // The accepted value is returned in one form, upper case and without spaces, however it was
    // typed.
    EXPECT_EQ(orEmpty(PayoutAccountRules::egIban(ibans[1].text)), valid);
    struct Mobile {
        const char* text;
        const char* normal;
    };
    // The country code is replaced by a leading 0 whether it was written with a plus, with 00 or
    // bare. Arabic-Indic digits are converted here, unlike in the price field. The last two rows
    // fail on the prefix 013 and on a number one digit short.
    const Mobile mobiles[] = {{"+20 100 123 4567", "01001234567"}, {"٠١٠٠١٢٣٤٥٦٧", "01001234567"}, {"00201551234567", "01551234567"},
                              {"201001234567", "01001234567"},   {"01301234567", ""},           {"20100123456", ""}};
    for (const Mobile& m : mobiles)
        EXPECT_EQ(orEmpty(PayoutAccountRules::egMobile(QString::fromUtf8(m.text))), QString::fromUtf8(m.normal)) << m.text;
    // A name fails with a single letter, with digits alone, or beyond 100 characters; the next
    // check shows that 100 is still allowed.
    for (const QString& bad : {QStringLiteral("a"), QStringLiteral("12345"), QString(101, QLatin1Char('b'))})
        EXPECT_FALSE(PayoutAccountRules::name(bad)) << bad.size();
    EXPECT_TRUE(PayoutAccountRules::name(QString(100, QLatin1Char('b'))));

    // Every error at once; the in-app wallet sends only its type.
    deal_account::PayoutForm f;
    f.type = PayoutAccountType::mobileWallet;
    f.mobile = QStringLiteral("0130");
    f.name = QStringLiteral("x");
    auto v = deal_account::validatePayout(f);
    EXPECT_FALSE(v.account);
    // The three keys are compared in alphabetical order, not in the order the fields were filled
    // in.
    EXPECT_EQ(v.errors.keys(), (QList<QString>{QStringLiteral("account_name"), QStringLiteral("mobile_number"), QStringLiteral("provider")}));
    // The invalid mobile number and name are still in the form, but this type does not look at
    // them, so an account results.
    f.type = PayoutAccountType::corvelWallet;
    v = deal_account::validatePayout(f);
    ASSERT_TRUE(v.account);
    EXPECT_EQ(v.account->toJson().size(), 1u);
    f.type = PayoutAccountType::bankAccount;
    f.bankCode = QStringLiteral("NBE");
    // The spaced lower-case text goes in, and the account must carry the normalised number.
    // Validation thus hands on cleaned values: the run of spaces inside the name shrinks to one as
    // well.
    f.iban = ibans[1].text;
    f.name = QStringLiteral("  Mona   Adel ");
    v = deal_account::validatePayout(f);
    ASSERT_TRUE(v.account);
    EXPECT_EQ(v.account->iban, valid);
    EXPECT_EQ(v.account->accountName, QStringLiteral("Mona Adel"));
    EXPECT_EQ(deal_account::payoutFieldMessage(QStringLiteral("other")), QStringLiteral("Couldn't save the account. Try again."));
}

TEST(DealSettingsForm, HoursPercentAndSealTexts) {
    RulesInEnglish en;
    struct Hours {
        const char* text;
        bool ok;
        const char* error;
    };
    // An empty field is allowed and brings no error. The maximum is inclusive, so 720 passes and
    // 721 fails with a text of its own; zero and fractions share the general one.
    for (const Hours& h : {Hours{"", true, ""}, Hours{"0", false, "Enter a valid timeout in hours, or leave it blank"},
                           Hours{"720", true, ""}, Hours{"721", false, "Maximum timeout is 720 hours"}, Hours{"1.5", false, "Enter a valid timeout in hours, or leave it blank"}}) {
        const auto c = deal_account::checkHours(QString::fromUtf8(h.text), 720);
        EXPECT_EQ(c.error, QString::fromUtf8(h.error)) << h.text;
    }
    EXPECT_EQ(deal_account::checkHours(QStringLiteral(" 24 "), 720).hours, 24);
    // A whole percentage is written without decimals and any other with exactly two, so 2.5
    // becomes 2.50.
    EXPECT_EQ(deal_account::percentText(2.0), QStringLiteral("2"));
    EXPECT_EQ(deal_account::percentText(2.5), QStringLiteral("2.50"));
    EXPECT_EQ(deal_account::percentText(1.75), QStringLiteral("1.75"));
    EXPECT_EQ(deal_account::sealErrorText(QStringLiteral("ACTION_AUTHORIZATION_CANCELLED")), QStringLiteral("Sealing cancelled; nothing was taken."));
    EXPECT_EQ(deal_account::sealErrorText(QStringLiteral("SOMETHING_NEW")), QStringLiteral("Could not complete it. Try again."));
    // An unknown status is shown as its raw code, whereas an unknown error code gets a general
    // sentence.
    EXPECT_EQ(deal_account::sealStatusLabel(QStringLiteral("FROZEN_X")), QStringLiteral("FROZEN_X"));
}

}  // namespace

// The fixed Arabic wording writes its own numbers in Arabic-Indic digits; a number filled in
// at run time stays 0-9.
TEST(DisputeWizard, ArabicWordingKeepsItsArabicIndicDigits) {
    RuntimeLocalizations::use(QStringLiteral("ar"));
    dispute_rules::DisputeWizardModel w;
    w.choose(DisputeReason::notPerformed);
    w.next();
    // Four letters are below the minimum of ten, so the following next() stays on the second step
    // and leaves the error that the table reads.
    w.description = QStringLiteral("قصير");
    w.next();
    w.addEvidence(std::vector<dispute_rules::EvidencePhoto>(2));
    // The texts are taken from the model here, after the refused step and the two photos, so the
    // table has to come after those calls.
    const std::pair<QString, const char*> texts[] = {
        {w.title(), "فتح نزاع · الخطوة 2 من ٣"},
        {w.evidenceButtonLabel(), "الأدلة المرفقة: 2 من ٥ — أضف المزيد"},
        {w.error().value_or(QString()), "اكتب وصفًا واضحًا للمشكلة (١٠ أحرف على الأقل)"},
        {dispute_rules::appealReasonError(QStringLiteral("x")), "اشرح سبب الاستئناف بوضوح (٢٠ حرفًا على الأقل)"},
        {deal_account::payoutFieldMessage(QStringLiteral("mobile_number")),
         "رقم المحفظة غير صحيح. أدخل رقمًا مصريًّا من ١١ رقمًا يبدأ بـ 010 أو 011 أو 012 أو 015."},
    };
    for (const auto& [text, want] : texts) EXPECT_EQ(text, QString::fromUtf8(want));
}
