/*
 * Exercises the functions that turn a Trade into what the deal page shows: status and turn lines,
 * stage, cards, controls, header, deadlines, closing summary, follow-up, amendment, payout and
 * funding text. The tests build a small Trade, change the fields that matter, call one function
 * and compare its returned view or text, with no widget involved. Time is passed in as an
 * argument, so deadline results do not depend on the machine's clock. The language is shared state
 * in RuntimeLocalizations, so tests that compare translated text hold a guard object for their
 * whole body.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/trades/presentation/controllers/deal_page_content.h"

using namespace deal_page;

namespace {

// Switches the shared language to English for the lifetime of the object. The destructor also runs
// when an ASSERT leaves the test early, so a failed test does not leave English behind. It sets
// Arabic outright and does not restore whatever language was active before.
struct ContentInEnglish {
    ContentInEnglish() { RuntimeLocalizations::use(QStringLiteral("en")); }
    ~ContentInEnglish() { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

// Builds the base deal the tests start from. A null role leaves myRole unset, which is how a
// viewer who is neither side is expressed. The slash in the id matters to the seal path check, and
// 150000 minor units are the 1,500.00 seen in the expected texts.
Trade contentDeal(TradeStatus status, const char* role, const char* raw = nullptr) {
    Trade t;
    t.tradeId = QStringLiteral("t/1");
    t.status = status;
    // The raw text is stored beside the parsed status, not instead of it, because some results
    // differ for the same enum value: a disputed deal reads differently with Resolved than with
    // UnderReview.
    if (raw) t.rawStatus = QString::fromLatin1(raw);
    if (role) t.myRole = QString::fromLatin1(role);
    t.description = QStringLiteral("A used phone");
    t.amountMinor = QStringLiteral("150000");
    return t;
}

bool hasCard(const Trade& t, Card c) {
    // The result is kept in one named vector so that begin and end belong to the same container;
    // calling cards(t) once for each iterator would compare iterators of two different vectors.
    const std::vector<Card> all = cards(t);
    return std::find(all.begin(), all.end(), c) != all.end();
}

// Flattens a section to its control keys in display order and marks a disabled one with (off). One
// string comparison then covers which controls exist, their order and whether they can be pressed.
QStringList keysOf(const ActionSectionView& v) {
    QStringList out;
    for (const Control& c : v.controls) out << c.key + (c.enabled ? QString() : QStringLiteral("(off)"));
    return out;
}

// The page as each side sees each stage: status line, turn line, stage, cards and controls.
TEST(DealPageContent, StatusRoleAndFlagsDecideWhatShows) {
    ContentInEnglish en;
    struct Case {
        TradeStatus status;
        const char* raw;
        const char* role;
        bool creator;
        bool started;
        const char* statusLine;
        const char* turn;  // nullptr: none
        int stage;         // -1: no bar
        const char* controls;
    };
    // The fourth row passes the role with spaces and a capital and still gets the buyer's wording,
    // so the turn line normalises it. The row with no role names both parties neutrally. The two
    // disputed rows differ in raw text alone: Resolved offers the dispute file and chat,
    // UnderReview offers no control here.
    const Case cases[] = {
        {TradeStatus::pendingAcceptance, nullptr, "buyer", false, false, "Your decision is needed: accept, amend or reject",
         "Your turn: review the terms, then accept, amend, or reject", 0,
         "tradeDetailAmendButton,tradeDetailRejectButton,tradeDetailOpenChatButton"},
        {TradeStatus::pendingAcceptance, nullptr, "seller", true, false, "Waiting for the other party to accept",
         "The other party’s turn: accept, amend, or reject the deal", 0,
         "tradeDetailShareInviteButton,tradeDetailInviteButton,tradeDetailCancelUnpaidButton,tradeDetailOpenChatButton"},
        {TradeStatus::awaitingFunding, nullptr, nullptr, false, false, "Awaiting payment", "The buyer’s turn: pay to hold the amount in escrow",
         1, "tradeDetailCancelUnpaidButton,tradeDetailOpenChatButton"},
        {TradeStatus::fundedAwaitingCommitment, nullptr, " Buyer ", false, false, "Funds held — waiting for the seller to commit",
         "The seller’s turn: confirm their commitment — otherwise your money is refunded automatically", 2,
         "tradeDetailBuyerCancelButton,tradeDetailOpenChatButton"},
        {TradeStatus::active, nullptr, "seller", false, false, "Active", "Your turn: fulfil and deliver, then press “Delivered”", 2,
         "tradeDetailOpenChatButton"},
        {TradeStatus::inDelivery, "DeliveryOverdue", "buyer", false, false, "Delivered — inspection under way",
         "Your turn: start inspection to document receipt, then decide", 3,
         "tradeDetailBuyerReturnButton,tradeDetailConfirmProductButton(off),tradeDetailOpenDisputeButton,tradeDetailOpenChatButton"},
        {TradeStatus::conditionProofSubmitted, nullptr, "buyer", false, true, "Proof of the condition has been uploaded",
         "Your turn: accept the product or open a dispute", 3,
         "tradeDetailConfirmProductButton,tradeDetailOpenDisputeButton,tradeDetailOpenChatButton"},
        {TradeStatus::buyerConfirmed, nullptr, "seller", false, false, "Buyer confirmed — funds are being released to the seller",
         "Nothing is required from you: the amount is on its way to your wallet", 4, "tradeDetailOpenChatButton"},
        {TradeStatus::disputed, "Resolved", "buyer", false, false, "The dispute has been decided", nullptr, -1,
         "tradeDetailDisputeFileButton,tradeDetailOpenChatButton"},
        {TradeStatus::disputed, "UnderReview", "buyer", false, false, "In dispute — funds are frozen until a decision", nullptr, -1, ""},
        {TradeStatus::completed, nullptr, "buyer", false, false, "Completed", nullptr, 4, "tradeDetailOpenChatButton"},
        {TradeStatus::unknown, "Weird", "seller", false, false, "Being followed up", nullptr, -1, "tradeDetailOpenChatButton"},
    };
    for (const Case& c : cases) {
        Trade t = contentDeal(c.status, c.role, c.raw);
        // Rows have no name of their own, so the expected status line identifies the failing one
        // in the output.
        SCOPED_TRACE(c.statusLine);
        EXPECT_EQ(statusLabelFor(t, c.creator), QString::fromUtf8(c.statusLine));
        const std::optional<QString> turn = turnLine(t, c.creator, c.started);
        // A missing turn line and a null expectation both become an empty string, which lets rows
        // with and without a turn go through the same comparison.
        EXPECT_EQ(turn.value_or(QString()), c.turn ? QString::fromUtf8(c.turn) : QString());
        // The absent stage is mapped to -1, a number outside the stages used in the table, so it
        // cannot be confused with stage 0.
        EXPECT_EQ(currentStage(t.status).value_or(-1), c.stage);
        ActionInputs in;
        in.creator = c.creator;
        in.inspectionStarted = c.started;
        EXPECT_EQ(keysOf(actionSection(t, in)).join(QLatin1Char(',')), QString::fromLatin1(c.controls));
    }
    // While an action runs every status control is off, the accept button spins, chat stays usable.
    ActionInputs busy;
    busy.busy = true;
    // Inspection is marked as started so that the confirm button's off state below cannot be put
    // down to a missing inspection, which is what turns it off in the DeliveryOverdue row above.
    busy.inspectionStarted = true;
    const ActionSectionView v = actionSection(contentDeal(TradeStatus::inDelivery, "buyer"), busy);
    EXPECT_EQ(keysOf(v).join(QLatin1Char(',')),
              QStringLiteral("tradeDetailBuyerReturnButton(off),tradeDetailConfirmProductButton(off),"
                             "tradeDetailOpenDisputeButton(off),tradeDetailOpenChatButton"));
    // Index 1 is the confirm button, second in the key list compared just above; a change in
    // control order must be followed here too.
    EXPECT_TRUE(v.controls[1].spinner);
    // A pending amendment replaces every status control, even in a dispute.
    Trade amended = contentDeal(TradeStatus::disputed, "seller", "Disputed");
    // The deal is put in dispute as well, to show that the pending amendment takes precedence over
    // the dispute. Chat is the single control left.
    amended.amendmentPending = true;
    EXPECT_EQ(actionSection(amended, {}).shape, ActionSectionView::Shape::amendment);
    EXPECT_EQ(keysOf(actionSection(amended, {})).join(QLatin1Char(',')), QStringLiteral("tradeDetailOpenChatButton"));
    // A digital deal gives the buyer no return.
    Trade digital = contentDeal(TradeStatus::inDelivery, "buyer");
    digital.deliveryType = TradeDeliveryType::digital;
    EXPECT_FALSE(keysOf(actionSection(digital, {})).contains(QStringLiteral("tradeDetailBuyerReturnButton")));
}

TEST(DealPageContent, CardsFollowStatusAndSide) {
    // The lists are samples and not the full set of cards: a card named in neither list is not
    // checked for that row.
    struct Case {
        TradeStatus status;
        const char* role;
        std::vector<Card> present;
        std::vector<Card> absent;
    };
    // The two awaitingFunding rows show that a side is required: the buyer gets the funding limit,
    // a viewer with no role does not. The two inDelivery rows split by side, with inspection for
    // the buyer and inspection by an expert for the seller.
    const Case cases[] = {
        {TradeStatus::completed, "buyer", {Card::sellerRating, Card::sealEntry, Card::trustPreview}, {Card::stageBar, Card::visitConsent}},
        {TradeStatus::active, "seller", {Card::expertDispatch, Card::inspectByExpert, Card::stageBar}, {Card::inspection, Card::trustPreview}},
        {TradeStatus::inDelivery, "buyer", {Card::inspection}, {Card::inspectByExpert, Card::expertDispatch}},
        {TradeStatus::inDelivery, "seller", {Card::inspectByExpert}, {Card::inspection}},
        {TradeStatus::awaitingFunding, "buyer", {Card::fundingLimit}, {Card::sealEntry}},
        {TradeStatus::awaitingFunding, nullptr, {}, {Card::fundingLimit, Card::trustPreview, Card::inspection, Card::expertDispatch}},
        {TradeStatus::refunded, "buyer", {Card::sealEntry}, {Card::visitConsent}},
        {TradeStatus::unknown, "buyer", {}, {Card::sealEntry}},
    };
    for (const Case& c : cases) {
        const Trade t = contentDeal(c.status, c.role);
        // The casts print the status and card as numbers in the failure text, which is how a
        // failing row is found in this table.
        for (Card card : c.present) EXPECT_TRUE(hasCard(t, card)) << int(c.status) << " card " << int(card);
        for (Card card : c.absent) EXPECT_FALSE(hasCard(t, card)) << int(c.status) << " card " << int(card);
    }
    Trade disputed = contentDeal(TradeStatus::active, "buyer");
    // Padding and capitals do not hide an open dispute, so the expert inspection disappears. The
    // whitespace-only value tried next counts as no dispute and brings it back.
    disputed.disputeStatus = QStringLiteral(" OPEN ");
    EXPECT_FALSE(inspectByExpertShown(disputed));
    disputed.disputeStatus = QStringLiteral("  ");
    EXPECT_TRUE(inspectByExpertShown(disputed));
    // The role is lower-cased but not trimmed, and the id is one path segment.
    Trade sealed = contentDeal(TradeStatus::completed, "Buyer");
    EXPECT_EQ(sealLocation(sealed), QStringLiteral("/trades/t%2F1/seal?role=buyer"));
}

TEST(DealPageContent, HeaderTitleAmountAndNumber) {
    ContentInEnglish en;
    Trade t = contentDeal(TradeStatus::active, "buyer");
    // A title of spaces counts as missing, so the description moves up to take its place and is
    // then left out of its own slot.
    t.title = QStringLiteral("  ");
    t.publicTradeNumber = QStringLiteral("KX-1");
    HeaderView h = header(t);
    EXPECT_EQ(h.title, QStringLiteral("A used phone"));
    EXPECT_FALSE(h.description.has_value());  // not repeated under the amount
    // The deal has no currency set. The header spells the fallback out by name, whereas
    // amountLabel gives 1,500.00 EGP for the same deal.
    EXPECT_EQ(h.amount.value_or(QString()), QStringLiteral("1,500.00 Egyptian pound"));
    EXPECT_EQ(h.dealNumber.value_or(QString()), QStringLiteral("Deal number: KX-1"));
    t.title = QStringLiteral("Phone");
    // Minor units must be a whole number. The header drops an amount it cannot read, while
    // amountLabel shows such text as it stands.
    t.amountMinor = QStringLiteral("12.5");
    h = header(t);
    EXPECT_EQ(h.description.value_or(QString()), QStringLiteral("A used phone"));
    EXPECT_FALSE(h.amount.has_value());
    // Amounts far beyond 64 bits stay exact.
    t.amountMinor = QStringLiteral("123456789012345678901234567");
    t.currency = QStringLiteral("USD");
    EXPECT_EQ(header(t).amount.value_or(QString()), QStringLiteral("1,234,567,890,123,456,789,012,345.67 USD"));
    // The sign stays in front and takes no part in the grouping: the last two digits, 01, become
    // the fraction and the rest is grouped in threes from the right.
    EXPECT_EQ(minorLabel(QStringLiteral("-123456789012345678901"), QStringLiteral("EGP")),
              QStringLiteral("-1,234,567,890,123,456,789.01 EGP"));
}

TEST(DealPageContent, DeadlinesWithAnInjectedClock) {
    ContentInEnglish en;
    const QDateTime now(QDate(2026, 5, 10), QTime(12, 0));
    Trade t = contentDeal(TradeStatus::active, "buyer");
    // An active deal with neither a delivery deadline nor a refund time has nothing to count down
    // to, so the result is empty.
    EXPECT_FALSE(DealDeadline::of(t, now).has_value());
    // The delivery deadline passed an hour ago and the refund unlocks in 23 hours. Between those
    // two moments the countdown runs to the refund time and is called the grace period.
    t.deliveryDeadlineAt = now.addSecs(-3600);
    t.refundUnlocksAt = now.addSecs(23 * 3600);
    std::optional<DealDeadline> d = DealDeadline::of(t, now);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->kind, DealDeadlineKind::grace);
    EXPECT_EQ(d->label, QStringLiteral("Grace period"));
    EXPECT_EQ(formatDealRemaining(d->remainingSecondsFrom(now)), QStringLiteral("23:00:00"));
    // Half an hour later 22.5 hours remain, and the text rounds down to 22 h. The second argument
    // is true for the buyer's side.
    std::optional<MercyView> m = mercy(t, true, now.addSecs(1800));
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->graceOver);
    EXPECT_TRUE(m->body.endsWith(QStringLiteral("Refund available in 22 h.")));
    EXPECT_FALSE(mercy(t, false, now).has_value());  // never for the seller

    // One day on, the refund time is an hour in the past. The deadline falls back to the delivery
    // kind, its negative remainder reads as passed, and the buyer is offered the refund.
    const QDateTime later = now.addSecs(24 * 3600);
    d = DealDeadline::of(t, later);
    EXPECT_EQ(d->kind, DealDeadlineKind::delivery);
    EXPECT_EQ(formatDealRemaining(d->remainingSecondsFrom(later)), QStringLiteral("Deadline passed"));
    EXPECT_TRUE(mercy(t, true, later)->graceOver);
    EXPECT_EQ(mercy(t, true, later)->refundLabel, QStringLiteral("Refund my money"));
    t.refundUnlocksAt.reset();
    EXPECT_TRUE(mercy(t, true, now)->graceOver);  // no grace without a refund time

    Trade delivered = contentDeal(TradeStatus::conditionProofSubmitted, "seller");
    delivered.deliveredAt = now;
    // No deadline date is set on this deal; the end of the period is worked out from deliveredAt
    // plus 72 hours.
    EXPECT_EQ(DealDeadline::of(delivered, now)->at, now.addSecs(72 * 3600));
    Trade pending = contentDeal(TradeStatus::pendingAcceptance, "buyer");
    EXPECT_FALSE(DealDeadline::of(pending, now).has_value());

    EXPECT_EQ(formatDealRemaining(90), QStringLiteral("00:01:30"));
    // 93605 seconds are one day of 86400 plus 7205, which is 02:00:05. Below a full day the day
    // part is left out, as the 90 second case shows.
    EXPECT_EQ(formatDealRemaining(26 * 3600 + 5), QStringLiteral("1 day · 02:00:05"));
    EXPECT_EQ(formatDealRemaining(3 * 86400), QStringLiteral("3 days · 00:00:00"));
    // These three values pin the edges: exactly one hour is still calm, one second less turns to
    // warning, and zero already counts as danger.
    EXPECT_EQ(chipTone(3600), Tone::secondary);
    EXPECT_EQ(chipTone(3599), Tone::warning);
    EXPECT_EQ(chipTone(0), Tone::danger);
    // Arabic has a dual, so two days are one word without a digit, while five days take the number
    // and the plural. English need not be restored, as the guard ends in Arabic anyway.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(formatDealRemaining(2 * 86400), QStringLiteral("يومان · 00:00:00"));
    EXPECT_EQ(formatDealRemaining(5 * 86400), QStringLiteral("5 أيام · 00:00:00"));
}

TEST(DealPageContent, ClosingOutcomesAndMoneyRows) {
    ContentInEnglish en;
    Trade done = contentDeal(TradeStatus::completed, "seller");
    // The fee text is deliberately not a number. It has to come out as a dash in the third row
    // without disturbing the net amount after it, 147000, which reads 1,470.00 EGP.
    done.settlement = TradeSettlement{QStringLiteral("150000"), QStringLiteral("3000"), true, QStringLiteral("oops"), QStringLiteral("147000")};
    EXPECT_TRUE(closingOutcome(done)->body.startsWith(QStringLiteral("Your money reached the «deals wallet»")));
    EXPECT_TRUE(sellerWalletShortcut(done));
    const auto rows = closingMoneyRows(done);
    // The size is asserted and not merely expected, because the lines after it index into the
    // vector and would read past its end if it were shorter.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].second, QStringLiteral("—"));  // an unreadable fee is not made up as 0.00
    EXPECT_EQ(rows[3].second, QStringLiteral("1,470.00 EGP"));
    // Once the payout is done the shortcut to the wallet goes away, although the deal itself is
    // still completed.
    done.payout = TradePayout{QStringLiteral("DONE"), {}, {}, {}};
    EXPECT_FALSE(sellerWalletShortcut(done));

    Trade cancelled = contentDeal(TradeStatus::cancelled, "buyer");
    // The fee of 9,999.99 is larger than the whole deal of 1,500.00. The second summary row
    // further down therefore shows the deal amount and not the stored fee.
    cancelled.cancellationFeeMinor = QStringLiteral("999999");
    cancelled.cancellationFeeReason = QStringLiteral("BUYER_PRE_DELIVERY_CANCEL");
    EXPECT_TRUE(closingMoneyRows(cancelled).empty());  // no platform fee, no summary
    // A platform fee of zero is still a fee that was reported. What opens the summary is that the
    // field is set, not that its value is positive.
    cancelled.platformFeeMinor = QStringLiteral("0");
    const auto capped = closingMoneyRows(cancelled);
    ASSERT_EQ(capped.size(), 3u);
    EXPECT_EQ(capped[1].second, QStringLiteral("1,500.00 EGP"));
    EXPECT_EQ(capped[2].second, QStringLiteral("0.00 EGP"));
    // The cancellation rows depend on the reason code: with another reason the same stored fee is
    // ignored and one row remains.
    cancelled.cancellationFeeReason = QStringLiteral("OTHER");
    EXPECT_EQ(closingMoneyRows(cancelled).size(), 1u);

    // Both deals here have the disputed status. The raw text Resolved yields an outcome and one
    // money row, while Disputed yields no outcome yet.
    Trade decided = contentDeal(TradeStatus::disputed, "seller", "Resolved");
    EXPECT_EQ(closingOutcome(decided)->tone, Tone::lightAccent);
    EXPECT_EQ(closingMoneyRows(decided).size(), 1u);
    EXPECT_FALSE(closingOutcome(contentDeal(TradeStatus::disputed, "seller", "Disputed")).has_value());

    Trade shipped = contentDeal(TradeStatus::completed, "buyer");
    // A proof made of spaces counts as none. With real text the caption follows the delivery
    // method, and a cancelled deal hides the proof even though the text is still there.
    shipped.deliveryProof = QStringLiteral("  ");
    EXPECT_FALSE(shipmentProof(shipped).has_value());
    shipped.deliveryProof = QStringLiteral(" Carrier: X ");
    shipped.deliveryMethod = TradeDeliveryMethod::shipping;
    EXPECT_EQ(shipmentProof(shipped)->caption, QStringLiteral("Shipment details"));
    shipped.status = TradeStatus::cancelled;
    EXPECT_FALSE(shipmentProof(shipped).has_value());

    // Both parts are trimmed before they are judged. Two blanks give a general sentence, and a
    // single part stands alone without the dash that joins the two.
    EXPECT_EQ(shipmentProofText(QStringLiteral(" "), QStringLiteral("")), QStringLiteral("The deal has been shipped"));
    EXPECT_EQ(shipmentProofText(QStringLiteral(" Bosta "), QStringLiteral(" 42 ")), QStringLiteral("Carrier: Bosta — Tracking number: 42"));
    EXPECT_EQ(shipmentProofText(QString(), QStringLiteral("42")), QStringLiteral("Tracking number: 42"));
}

TEST(DealPageContent, FollowUpOffersOnlyWhatTheBlockAllows) {
    ContentInEnglish en;
    // Stands in for the route table and accepts showroom paths alone. It needs the leading slash,
    // so the server path without one, used below, passes because followUp adds the slash before
    // asking.
    const auto inApp = [](const QString& location) { return location.startsWith(QStringLiteral("/showroom/")); };
    Trade t = contentDeal(TradeStatus::awaitingFunding, "seller");
    t.followUp = TradeFollowUp{};
    // Remaining extensions by themselves put nothing on the page, so the view still counts as
    // empty.
    t.followUp->extendLeft = 3;
    EXPECT_TRUE(followUp(t, false, inApp).empty());
    // Zero opens is information and gets its own sentence; an unset count, as in the check before,
    // shows nothing.
    t.followUp->linkOpens = 0;
    EXPECT_EQ(followUp(t, false, inApp).linkOpens.value_or(QString()), QStringLiteral("Nobody has opened the deal link yet"));
    t.followUp->canRemind = true;
    FollowUpView v = followUp(t, true, inApp);
    EXPECT_EQ(v.statusLine.value_or(QString()), QStringLiteral("The deal is waiting for the buyer to pay"));
    EXPECT_EQ(v.remind->label, QStringLiteral("Remind the buyer to pay"));
    EXPECT_FALSE(v.remind->enabled);  // busy

    Trade done = contentDeal(TradeStatus::completed, "buyer");
    done.followUp = TradeFollowUp{};
    done.followUp->reorderOfferPath = QStringLiteral("showroom/acme/offer/9");
    done.followUp->renewedTo = QStringLiteral("t-2");
    // The page is busy here too, yet the showroom reorder stays enabled, unlike the reminder
    // above.
    v = followUp(done, true, inApp);
    EXPECT_EQ(v.reorder->key, QStringLiteral("dealReorderFromShowroom"));
    EXPECT_TRUE(v.reorder->enabled);
    EXPECT_EQ(v.reorderLocation.value_or(QString()), QStringLiteral("/showroom/acme/offer/9"));
    ASSERT_EQ(v.links.size(), 1u);
    EXPECT_EQ(v.links[0].tradeId, QStringLiteral("t-2"));
    // A server path the route table does not know is not followed.
    done.followUp->reorderOfferPath = QStringLiteral("/evil.example/x");
    EXPECT_FALSE(followUp(done, false, inApp).reorder.has_value());
    // The server path is still refused, but permission to reorder is enough for the plain reorder
    // button, which has a different key from the showroom one.
    done.followUp->canReorder = true;
    EXPECT_EQ(followUp(done, false, inApp).reorder->key, QStringLiteral("dealReorder"));
}

TEST(DealPageContent, AmendmentSheetRulesAndBanner) {
    ContentInEnglish en;
    Trade t = contentDeal(TradeStatus::pendingAcceptance, "seller");
    t.cancellationFeeMinor = QStringLiteral("5000");
    // Amounts are turned into editable text without thousands separators: 150000 becomes 1500.00
    // and 5000 becomes 50.00. The submission is later compared with these texts.
    const AmendStart start = AmendStart::of(t);
    EXPECT_EQ(start.amount, QStringLiteral("1500.00"));
    EXPECT_EQ(start.cancellationFee, QStringLiteral("50.00"));
    // Starts from an unchanged draft with a valid reason and lets the caller alter it, so each
    // case below breaks one rule at a time. The result is either the object of proposed changes or
    // the message to show.
    const auto draftOf = [&](auto change) {
        AmendDraft d{start.amount, start.description, start.condition, start.cancellationFee, start.deliveryType,
                     QStringLiteral("a long enough reason")};
        change(d);
        return submitAmendment(t, start, d);
    };
    const auto error = [](const std::variant<json::Object, QString>& r) { return std::holds_alternative<QString>(r) ? std::get<QString>(r) : QString(); };
    // The reason is filled in here, so this also shows that a reason alone does not count as a
    // change.
    EXPECT_EQ(error(draftOf([](AmendDraft&) {})), QStringLiteral("You haven't changed any field"));
    EXPECT_EQ(error(draftOf([](AmendDraft& d) { d.amount = QStringLiteral("12.345"); })), QStringLiteral("Enter a valid amount"));
    EXPECT_EQ(error(draftOf([](AmendDraft& d) { d.description = QStringLiteral("abcd"); })), QStringLiteral("The description is too short"));
    // The deal amount is 1500.00, so an equal penalty is already refused: it has to be strictly
    // smaller.
    EXPECT_EQ(error(draftOf([](AmendDraft& d) { d.cancellationFee = QStringLiteral("1500"); })),
              QStringLiteral("The penalty clause must be less than the deal amount"));
    // Writing 1500 for 1500.00 counts as a change and gets the draft past the unchanged check. The
    // reason then fails with 9 characters, one below the minimum.
    EXPECT_EQ(error(draftOf([](AmendDraft& d) {
                  d.amount = QStringLiteral("1500");
                  d.reason = QStringLiteral("too short");
              })),
              QStringLiteral("Write the reason for the amendment (at least 10 characters)"));
    const auto ok = draftOf([](AmendDraft& d) {
        d.amount = QStringLiteral("١٥٠٠");  // Arabic-Indic digits fold; same amount in another form is a change
        // An emptied penalty field asks for its removal and is sent as 0, not left out of the
        // changes.
        d.cancellationFee = QString();
        d.deliveryType = TradeDeliveryType::service;
    });
    // The assertion has to come first, since std::get throws when the variant holds the error text
    // instead.
    ASSERT_TRUE(std::holds_alternative<json::Object>(ok));
    const json::Object& changes = std::get<json::Object>(ok);
    EXPECT_EQ(changes[u"proposed_amount"].toString(), QStringLiteral("1500"));
    EXPECT_EQ(changes[u"proposed_cancellation_fee"].toString(), QStringLiteral("0"));
    EXPECT_EQ(changes[u"proposed_delivery_type"].toString(), QStringLiteral("SERVICE"));
    EXPECT_EQ(changes[u"reason"].toString(), QStringLiteral("a long enough reason"));

    // The banner names the deal's own currency, never a fixed pound.
    Trade pending = contentDeal(TradeStatus::pendingAcceptance, "buyer");
    pending.currency = QStringLiteral("USD");
    pending.amendmentPending = true;
    pending.amendmentProposedAmount = QStringLiteral("110000");
    // Penalty 0 reads as a removal, and an unrecognised delivery type falls back to physical
    // delivery. The banner keeps its own order of amount, delivery and penalty, whatever order the
    // changes came in.
    pending.amendmentProposedChanges = json::Object{{QStringLiteral("cancellation_fee_minor"), json::Value(QStringLiteral("0"))},
                                                    {QStringLiteral("delivery_type"), json::Value(QStringLiteral("???"))}};
    const AmendmentBannerView banner = amendmentBanner(pending, false);
    // U+2066 and U+2069 isolate the number as left-to-right text, so its digits and separators
    // keep their order inside an Arabic line.
    EXPECT_EQ(banner.lines, (QStringList{QStringLiteral("• New amount: \u20661,100.00\u2069 USD"), QStringLiteral("• Delivery type: Physical delivery"),
                                         QStringLiteral("• Remove the penalty clause")}));
    EXPECT_TRUE(banner.answerable);
    EXPECT_FALSE(amendmentBanner(pending, true).answerable);
}

TEST(DealPageContent, MilestonesPayoutFactsAndFunding) {
    ContentInEnglish en;
    std::vector<TradeMilestone> ms(3);
    ms[0].status = QStringLiteral("RELEASED");
    ms[1].status = QStringLiteral("DELIVERED");
    // The current milestone is the first one not yet released, so a delivered one still counts.
    // The fallback 99 lies outside the three indexes and makes an empty result fail visibly.
    EXPECT_EQ(currentMilestone(ms).value_or(99), 1u);
    for (auto& m : ms) m.status = QStringLiteral("RELEASED");
    EXPECT_FALSE(currentMilestone(ms).has_value());
    TradeMilestone m;
    m.grossMinor = QStringLiteral("125000");
    // Milestone amounts carry no thousands separator, unlike the header. An empty currency falls
    // back to EGP, and an unreadable amount becomes a dash without any currency.
    EXPECT_EQ(milestoneAmount(m, QStringLiteral("SAR")), QStringLiteral("1250.00 SAR"));
    EXPECT_EQ(milestoneAmount(m, QStringLiteral("")), QStringLiteral("1250.00 EGP"));
    m.grossMinor = QStringLiteral("abc");
    EXPECT_EQ(milestoneAmount(m, QStringLiteral("EGP")), QStringLiteral("—"));
    EXPECT_EQ(milestoneErrorMessage(QStringLiteral("DISPUTE_OPEN")), QStringLiteral("The deal has an open dispute"));

    EXPECT_EQ(payout(TradePayout{QStringLiteral("done"), {}, {}, {}}).tone, Tone::information);
    // A failed payout offers a fix. With BANK as the method, the destination reads Bank account
    // and the text in the last field does not show; without a method there is no destination.
    const PayoutView failed = payout(TradePayout{QStringLiteral("FAILED"), QStringLiteral("BANK"), QString(), QStringLiteral("Vodafone")});
    EXPECT_TRUE(failed.fix);
    EXPECT_EQ(failed.destination.value_or(QString()), QStringLiteral("Bank account"));
    EXPECT_FALSE(payout(TradePayout{QStringLiteral("RETURNED"), {}, QStringLiteral("x"), {}}).destination.has_value());

    // The padded role is readable for the facts list, which shows Seller, but identityNotice stays
    // off until the role is exactly seller.
    Trade t = contentDeal(TradeStatus::active, " Seller ");
    t.sellerVerified = false;
    // A negative penalty produces no row in the facts. The blank buyer name gives way to the
    // trimmed account number.
    t.cancellationFeeMinor = QStringLiteral("-5");
    t.buyerName = QStringLiteral("  ");
    t.buyerAccount = QStringLiteral(" KX-1 ");
    t.sellerReceiveMethods = {TradePaymentMethod::visa, TradePaymentMethod::instapay};
    QStringList labels;
    // Label and value are joined so that the single list comparison also catches a missing, extra
    // or misplaced row.
    for (const FactRow& r : facts(t)) labels << r.label + QLatin1Char('=') + r.value;
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Amount=1,500.00 EGP"), QStringLiteral("Your role=Seller"),
                                   QStringLiteral("Deal type=Physical product"), QStringLiteral("Buyer=KX-1"),
                                   QStringLiteral("Seller receives via=Visa / bank card, InstaPay")}));
    EXPECT_FALSE(identityNotice(t));  // the role is compared as sent
    t.myRole = QStringLiteral("seller");
    EXPECT_TRUE(identityNotice(t));

    // Funding choices follow what the seller accepts.
    const auto choices = [](std::vector<TradePaymentMethod> accepted) {
        std::vector<FundChoice> out;
        for (const FundOption& o : fundOptions(std::nullopt, accepted)) out.push_back(o.choice);
        return out;
    };
    // An empty list of accepted methods means no restriction, so four choices appear. A non-empty
    // list with no matching choice, as in the InstaPay and bank transfer case, gives none and does
    // not fall back to all four.
    EXPECT_EQ(choices({}), (std::vector<FundChoice>{FundChoice::meeza, FundChoice::escrow, FundChoice::viban, FundChoice::card}));
    EXPECT_EQ(choices({TradePaymentMethod::visa}), std::vector<FundChoice>{FundChoice::card});
    EXPECT_TRUE(choices({TradePaymentMethod::instapay, TradePaymentMethod::bankTransfer}).empty());
    EXPECT_TRUE(fundOptions(std::nullopt, {}).front().preferred);
    // The fraction is padded to two digits, so 505 gives 5.05 and not 5.5. Card amounts are
    // written without separators, and the next case shows they stay exact beyond 64 bits.
    EXPECT_EQ(cardAmountText(505), QStringLiteral("5.05"));
    EXPECT_EQ(cardAmountText(MinorUnits("100000000000000000000001")), QStringLiteral("1000000000000000000000.01"));
    EXPECT_EQ(walletAuthMessage(QStringLiteral("WALLET_PIN_INVALID"), std::nullopt), QStringLiteral("Wrong wallet PIN"));
    // An unknown code lets the server's message through, whereas card_unavailable below has its
    // own text that wins over the message. With neither, a general sentence is used.
    EXPECT_EQ(walletAuthMessage(QStringLiteral("X"), QStringLiteral("Server says")), QStringLiteral("Server says"));
    EXPECT_EQ(depositErrorMessage(QStringLiteral("card_unavailable"), QStringLiteral("ignored")),
              QStringLiteral("Bank card payment is unavailable right now"));
    EXPECT_EQ(depositErrorMessage(QStringLiteral("validation"), std::nullopt), QStringLiteral("Could not start the bank card payment"));
    EXPECT_EQ(amountLabel(contentDeal(TradeStatus::active, "buyer")), QStringLiteral("1,500.00 EGP"));
    Trade odd = contentDeal(TradeStatus::active, "buyer");
    odd.amountMinor = QStringLiteral("12.5");
    EXPECT_EQ(amountLabel(odd), QStringLiteral("12.5 EGP"));
    odd.amountMinor = QString();
    EXPECT_EQ(amountLabel(odd), QStringLiteral("Not specified"));
}

}  // namespace

namespace {

TEST(DealPageContent, PayoutAccountSummaryLines) {
    ContentInEnglish en;
    PayoutAccount wallet;
    // The number and bank are filled in so that the checks below can prove the wallet summary
    // leaves them out; only the holder's name is taken from the account.
    wallet.mobileNumber = QStringLiteral("01012345432");
    wallet.bankName = QStringLiteral("Some bank");
    wallet.accountName = QStringLiteral("Mona");
    PayoutSummaryView v = payoutSummary(wallet, {}, {});
    EXPECT_EQ(v.typeLabel, QStringLiteral("Corvel Pay wallet"));
    EXPECT_TRUE(v.walletNote.has_value());
    EXPECT_FALSE(v.institution.has_value());  // nothing of the stored number or bank
    EXPECT_FALSE(v.maskedRef.has_value());
    EXPECT_EQ(v.holder.value_or(QString()), QStringLiteral("Mona"));
    EXPECT_EQ(v.changeLabel, QStringLiteral("Add an account"));

    PayoutAccount bank;
    bank.type = PayoutAccountType::bankAccount;
    bank.bankCode = QStringLiteral("NBE");
    bank.bankName = QStringLiteral("Stored name");
    bank.iban = QStringLiteral("EG380019000500000000263180002");
    // The account's bank code is not in this list, so the name stored with the account is used.
    // The IBAN is reduced to its last four digits.
    const std::vector<PayoutBank> banks{{QStringLiteral("CIB"), QStringLiteral("سي آي بي"), QStringLiteral("CIB")}};
    v = payoutSummary(bank, {}, banks);
    EXPECT_EQ(v.institution.value_or(QString()), QStringLiteral("Stored name"));
    EXPECT_EQ(v.maskedRef.value_or(QString()), QStringLiteral("•••• 0002"));
    EXPECT_EQ(v.changeLabel, QStringLiteral("Change"));
    // With a blank stored name and an unlisted code there is no name to show. Switching to the
    // listed code below makes the list supply one.
    bank.bankName = QStringLiteral("  ");
    EXPECT_FALSE(payoutSummary(bank, {}, banks).institution.has_value());
    bank.bankCode = QStringLiteral("CIB");
    EXPECT_EQ(payoutSummary(bank, {}, banks).institution.value_or(QString()), QStringLiteral("CIB"));
}

}  // namespace
