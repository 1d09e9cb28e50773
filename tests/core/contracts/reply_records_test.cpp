/*
 * Runs JSON replies through the fromJson readers of the trade, partner, trust and wallet records
 * and checks the fields that come out. replyObj turns a text into an object, fromJson builds the
 * record from it, and the expectations compare single fields or the whole record. The replies mix
 * right, wrong and missing types on purpose, because the readers are expected to fall back field
 * by field instead of failing. Optional fields and nested parts become nothing, while plain ones
 * keep an empty or zero default.
 */
#include <gtest/gtest.h>

#include "app/core/contracts/public_trust_dto.h"
#include "app/core/contracts/trade_detail_dto.h"
#include "app/core/contracts/wallet_summary_dto.h"

namespace {

// A parse error is recorded but does not stop the test, because ASSERT cannot be used in a
// function that returns a value. The caller then goes on with whatever object the failed result
// gives, so look at this failure first when later expectations fail too.
json::Object replyObj(const char* text) {
    const json::ParseResult r = json::parse(QByteArrayView(text));
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    return r.value.toObject();
}

// Several values have an unexpected type on purpose: a number for the trade number, text for a
// flag, a word for a date and a single text for a list. Correcting one of them removes the case
// that an expectation below depends on.
constexpr const char* kDeal = R"({
  "id": "t-1", "public_trade_number": 88812, "status": "FUNDED", "trade_type": "GOODS",
  "delivery_type": "SHIPPING", "title": null, "description": "Phone", "amount_minor": 1500000000000000000001,
  "currency": "EGP", "amendment_pending": "true", "my_role": "buyer", "buyer_verified": "yes",
  "seller_verified": false, "created_at": "2024-05-01T09:00:00Z", "expires_at": "soon",
  "delivery_grace_hours": 48,
  "payment_methods": {"seller_receive": ["WALLET", null, "IBAN"], "buyer_pay": "WALLET"},
  "amendment_proposed_changes": {"title": "New"},
  "settlement": {"amount_minor": "100", "platform_fee_minor": 2, "psp_fee_applied": true, "is_final": 1},
  "payout": {"status": "PAID", "settled_at": "2024-05-03T10:00:00+02:00"},
  "inspection_return": {"awaiting_return": true, "return_leg_status": "IN_TRANSIT"},
  "follow_up": {"can_extend": true, "extend_left": "2", "link_opens": 3.7}
})";

TEST(TradeDetailDtoTest, ReadsTheDealReplyWithTolerantTypes) {
    const TradeDetailDto d = TradeDetailDto::fromJson(replyObj(kDeal));
    EXPECT_EQ(d.id, "t-1");
    EXPECT_EQ(d.publicTradeNumber, QStringLiteral("88812"));
    EXPECT_EQ(d.title, std::nullopt);
    // A double would not do either: near 1.5e21 it cannot hold the final 1, so the digits have to
    // survive the parser as well as the reader.
    EXPECT_EQ(d.amountMinor, "1500000000000000000001");  // beyond 64 bits, exact
    EXPECT_TRUE(d.amendmentPending);
    // The text "true" counts as a boolean above, but "yes" does not, and an optional flag then
    // stays unset instead of becoming false.
    EXPECT_EQ(d.buyerVerified, std::nullopt);
    EXPECT_EQ(d.sellerVerified, false);
    EXPECT_EQ(d.createdAt, QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC));
    EXPECT_EQ(d.expiresAt, std::nullopt);
    EXPECT_EQ(d.fundingSource, std::nullopt);
    EXPECT_FALSE(d.returnRequested);

    ASSERT_TRUE(d.paymentMethods);
    EXPECT_EQ(d.paymentMethods->sellerReceive, (QStringList{"WALLET", "IBAN"}));
    // A single text is not wrapped into a list of one. It gives an empty list, and the list next
    // to it is still read.
    EXPECT_TRUE(d.paymentMethods->buyerPay.isEmpty());
    ASSERT_TRUE(d.amendmentProposedChanges);
    EXPECT_EQ(d.amendmentProposedChanges->value(u"title").toString(), "New");

    ASSERT_TRUE(d.settlement);
    EXPECT_EQ(d.settlement->amountMinor, "100");
    EXPECT_EQ(d.settlement->platformFeeMinor, "2");
    // An amount missing from a settlement that is there stays empty text, so it can be told from a
    // real "0".
    EXPECT_EQ(d.settlement->vatAmountMinor, "");
    EXPECT_TRUE(d.settlement->pspFeeApplied);
    EXPECT_FALSE(d.settlement->isFinal);  // 1 is no boolean
    ASSERT_TRUE(d.payout);
    // 10:00 at +02:00 is 08:00 UTC. QDateTime compares instants, so this does not fix which time
    // zone the record stores.
    EXPECT_EQ(d.payout->settledAt, QDateTime(QDate(2024, 5, 3), QTime(8, 0), Qt::UTC));
    ASSERT_TRUE(d.inspectionReturn);
    EXPECT_EQ(d.inspectionReturn->returnLegStatus, QStringLiteral("IN_TRANSIT"));
    ASSERT_TRUE(d.followUp);
    EXPECT_EQ(d.followUp->extendLeft, 2);
    // Fractions are cut off, not rounded: 3.7 gives 3.
    EXPECT_EQ(d.followUp->linkOpens, 3);
    EXPECT_EQ(d.followUp->renewedTo, std::nullopt);
}

TEST(TradeDetailDtoTest, NestedPartsAreNothingUnlessObjects) {
    const TradeDetailDto missing = TradeDetailDto::fromJson(replyObj(R"({"id": "t"})"));
    EXPECT_FALSE(missing.settlement);
    EXPECT_FALSE(missing.payout);
    EXPECT_FALSE(missing.paymentMethods);
    EXPECT_FALSE(missing.amendmentProposedChanges);
    // Text, an array and a number each stand where an object belongs, and each leaves its part
    // unset rather than filled with defaults.
    const TradeDetailDto wrong = TradeDetailDto::fromJson(
        replyObj(R"({"settlement": "none", "payout": [], "follow_up": 3, "amendment_proposed_changes": "x"})"));
    EXPECT_FALSE(wrong.settlement);
    EXPECT_FALSE(wrong.payout);
    EXPECT_FALSE(wrong.followUp);
    EXPECT_FALSE(wrong.amendmentProposedChanges);
}

TEST(TradeDetailDtoTest, AnythingGivesARecordOfDefaults) {
    const TradeDetailDto d = TradeDetailDto::fromJson(replyObj(R"({"id": {}, "status": [1], "amount_minor": null})"));
    // Comparing whole records also catches a wrong-typed value that leaks into some other field.
    EXPECT_EQ(d, TradeDetailDto{});
    EXPECT_EQ(TradeDetailDto::fromJson(json::Object{}), TradeDetailDto{});
}

TEST(TradePartnerDtoTest, ReadsOnePartner) {
    const TradePartnerDto p = TradePartnerDto::fromJson(
        replyObj(R"({"account": "A1", "name": "Mona", "completed": "4", "last_at": "2024-01-01", "they_sold": 2.9, "they_bought": "x"})"));
    EXPECT_EQ(p.account, QStringLiteral("A1"));
    EXPECT_EQ(p.avatarUrl, std::nullopt);
    EXPECT_EQ(p.completed, 4);
    // Unlike createdAt in the deal, this date is kept as the text that came.
    EXPECT_EQ(p.lastAt, "2024-01-01");
    EXPECT_EQ(p.theySold, 2);
    EXPECT_EQ(p.theyBought, 0);
}

TEST(PublicTrustDtoTest, ReadsRatingsAndReviews) {
    EXPECT_EQ(PublicTrustRatingsDto::fromJson(replyObj(R"({"total_ratings": 10, "average_score": "4.5"})")).averageScore, 4.5);
    // A null score stays unset, so it cannot be taken for a real average of 0.
    EXPECT_EQ(PublicTrustRatingsDto::fromJson(replyObj(R"({"average_score": null})")).averageScore, std::nullopt);
    const PublicTrustReviewDto r =
        PublicTrustReviewDto::fromJson(replyObj(R"({"score": 5, "text": "great", "created_at": "2024-02-02T00:00:00Z"})"));
    EXPECT_EQ(r.score, 5);
    EXPECT_EQ(r.text, "great");
    EXPECT_EQ(r.createdAt, QDateTime(QDate(2024, 2, 2), QTime(0, 0), Qt::UTC));
}

TEST(WalletSummaryDtoTest, ReadsTheMeezaGroup) {
    const WalletSummaryDto s = WalletSummaryDto::fromJson(replyObj(R"({
      "currency": "EGP", "total_available_minor": "12500", "total_locked_minor": 0, "total_pending_minor": "0",
      "total_available_egp": "125.00",
      "wallets": {
        "MEEZA": {"count": 2, "items": [
          {"vault_id": "v1", "msisdn": "201001234567", "is_default": true, "is_frozen": "false", "available_minor": "12500"},
          "junk",
          {"msisdn": null, "is_default": "1", "is_frozen": true, "available_minor": 0}
        ]},
        "ESCROW": {"count": 0}
      }})"));
    EXPECT_EQ(s.currency, "EGP");
    EXPECT_EQ(s.totalAvailableMinor, "12500");
    EXPECT_EQ(s.totalLockedMinor, "0");
    ASSERT_TRUE(s.wallets && s.wallets->meeza);
    const WalletMeezaGroupDto& g = *s.wallets->meeza;
    EXPECT_EQ(g.count, 2);
    // The text "junk" is dropped and the objects around it keep their order.
    ASSERT_EQ(g.items.size(), 2u);
    EXPECT_EQ(g.items[0], (WalletMeezaItemDto{QStringLiteral("201001234567"), true, false, "12500"}));
    // For a flag the text "1" is not true, and the number 0 becomes the amount "0".
    EXPECT_EQ(g.items[1], (WalletMeezaItemDto{std::nullopt, false, true, "0"}));
}

TEST(WalletSummaryDtoTest, MissingOrMalformedGroupsGiveNothingOrEmpty) {
    EXPECT_FALSE(WalletSummaryDto::fromJson(replyObj(R"({"currency": "EGP"})")).wallets);
    const WalletSummaryDto noMeeza = WalletSummaryDto::fromJson(replyObj(R"({"wallets": {"MEEZA": "x"}})"));
    ASSERT_TRUE(noMeeza.wallets);
    EXPECT_FALSE(noMeeza.wallets->meeza);
    // The count comes from the reply and not from the items: it stays 1 although the malformed
    // list gives none.
    const WalletSummaryDto badItems = WalletSummaryDto::fromJson(replyObj(R"({"wallets": {"MEEZA": {"count": 1, "items": {"a": 1}}}})"));
    ASSERT_TRUE(badItems.wallets && badItems.wallets->meeza);
    EXPECT_TRUE(badItems.wallets->meeza->items.empty());
    EXPECT_EQ(badItems.wallets->meeza->count, 1);
}

}  // namespace
