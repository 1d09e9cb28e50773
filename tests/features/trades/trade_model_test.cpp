/*
 * Checks how trade and dispute JSON becomes domain records, how a trade draft is written out as a
 * request body, and which actions the records then allow. Inputs are inline JSON text, case tables
 * or a filled-in draft; they pass through fromJson or toJson, and the expectations read the
 * resulting fields and derived answers such as needsAction. The tests share only two stateless
 * helpers, so they can run in any order. Much of the weight lies on odd input: padded or blank
 * text, wrong JSON types, nulls, missing keys and unrecognised names.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/trades/domain/dispute_file.h"
#include "app/features/trades/domain/trade.h"
#include "app/features/trades/domain/trade_records.h"

namespace {

// Only the parsed value is taken and no parse result is looked at, so the text passed in must be a
// valid JSON object.
json::Object parse(const char* text) { return json::parse(text).value.toObject(); }

// The dispute key is written only for a non-null string, which lets a case tell a missing key from
// an empty one. The role is always written, even when it is empty.
Trade tradeWith(const QString& status, const QString& role, const QString& dispute = QString()) {
    json::Object o{{QStringLiteral("id"), QStringLiteral("t1")}, {QStringLiteral("status"), status}, {QStringLiteral("my_role"), role}};
    if (!dispute.isNull()) o.insert(QStringLiteral("dispute_status"), dispute);
    return Trade::fromJson(o);
}

// Matching ignores surrounding spaces but is case-sensitive: " ConditionProofSubmitted " is
// recognised, while "inDelivery" and "COMPLETED" become unknown. Several wire names may share one
// status, as UnderReview and Resolved do with Disputed. The wire column is a JSON value rather
// than a string so that a number and a null can be tested too.
TEST(TradeStatusWire, EveryTextAndTheRawStatusKept) {
    struct Case {
        json::Value wire;
        TradeStatus status;
    };
    const Case cases[] = {
        {"PendingAcceptance", TradeStatus::pendingAcceptance},
        {"AwaitingFunding", TradeStatus::awaitingFunding},
        {"FundedAwaitingCommitment", TradeStatus::fundedAwaitingCommitment},
        {"Active", TradeStatus::active},
        {"InDelivery", TradeStatus::inDelivery},
        {"DeliveryOverdue", TradeStatus::inDelivery},
        {" ConditionProofSubmitted ", TradeStatus::conditionProofSubmitted},
        {"BuyerConfirmed", TradeStatus::buyerConfirmed},
        {"Disputed", TradeStatus::disputed},
        {"UnderReview", TradeStatus::disputed},
        {"Resolved", TradeStatus::disputed},
        {"Completed", TradeStatus::completed},
        {"Cancelled", TradeStatus::cancelled},
        {"Refunded", TradeStatus::refunded},
        {"PSP_Reversal", TradeStatus::refunded},
        {"Expired", TradeStatus::expired},
        {"inDelivery", TradeStatus::unknown},
        {"COMPLETED", TradeStatus::unknown},
        {7, TradeStatus::unknown},
        {json::Value(), TradeStatus::unknown},
    };
    for (const Case& c : cases) {
        const Trade t = Trade::fromJson(json::Object{{QStringLiteral("id"), QStringLiteral("x")}, {QStringLiteral("status"), c.wire}});
        EXPECT_EQ(t.status, c.status) << json::serialize(c.wire).toStdString();
    }
    // DeliveryOverdue and InDelivery map to the same enum value, so the raw text is the only place
    // where the difference survives. With no status key the raw text is absent, not empty.
    const Trade overdue = tradeWith(QStringLiteral("DeliveryOverdue"), QString());
    EXPECT_EQ(overdue.rawStatus, QStringLiteral("DeliveryOverdue"));
    EXPECT_FALSE(Trade::fromJson(parse(R"({"id":"x"})")).rawStatus.has_value());
}

// Roles are compared after trimming and without regard to case, so " BUYER " counts as buyer. An
// empty or unfamiliar role has no uniform answer: it needs action for FundedAwaitingCommitment and
// InDelivery, where only the waiting party is excluded, but not for Active. A dispute calls for
// action only from the seller and only while it is open.
TEST(TradeNeedsAction, ByRoleStatusAndDispute) {
    struct Case {
        const char* status;
        const char* role;
        const char* dispute;
        bool needs;
    };
    const Case cases[] = {
        {"PendingAcceptance", "buyer", nullptr, true},   {"PendingAcceptance", "seller", nullptr, true},
        {"AwaitingFunding", "buyer", nullptr, true},     {"AwaitingFunding", "seller", nullptr, false},
        {"FundedAwaitingCommitment", "Seller", nullptr, true}, {"FundedAwaitingCommitment", "buyer", nullptr, false},
        {"Active", "seller", nullptr, true},             {"Active", "buyer", nullptr, false},
        {"Active", "", nullptr, false},                  {"InDelivery", " BUYER ", nullptr, true},
        {"InDelivery", "seller", nullptr, false},        {"ConditionProofSubmitted", "buyer", nullptr, true},
        {"Disputed", " Seller ", "open", true},          {"Disputed", "seller", "UNDER_REVIEW", false},
        {"Disputed", "", "OPEN", false},                 {"Disputed", "buyer", "OPEN", false},
        {"Completed", "seller", nullptr, false},         {"FundedAwaitingCommitment", "", nullptr, true},
        {"InDelivery", "agent", nullptr, true},          {"Expired", "", nullptr, false},
    };
    for (const Case& c : cases) {
        // A null dispute column must stay a null QString, because that is what makes tradeWith
        // leave the key out.
        const Trade t = tradeWith(QString::fromLatin1(c.status), QString::fromLatin1(c.role),
                                  c.dispute ? QString::fromLatin1(c.dispute) : QString());
        EXPECT_EQ(t.needsAction(), c.needs) << c.status << " / '" << c.role << "'";
    }
}

TEST(TradeFromJson, DefaultsSubRecordsAndLists) {
    // Fallbacks differ by field: an empty currency becomes EGP and a numeric delivery type becomes
    // physical, but an empty amount stays unset. In the seller list CASH is dropped and " instapay
    // " is trimmed, leaving two methods, while a bare string in place of a list yields none. A
    // payout with a blank status and a return that is not awaited count as absent, yet an empty
    // follow_up object is kept as an empty record.
    const Trade t = Trade::fromJson(parse(R"({
        "id":"t9","status":"Active","currency":"","amount_minor":"","trade_type":" conditional ",
        "delivery_type":5,"funding_source":"TRADE_WALLET","delivery_method":"in_person",
        "payment_methods":{"seller_receive":["VISA","CASH"," instapay "],"buyer_pay":"VISA"},
        "payout":{"status":""},"inspection_return":{"awaiting_return":false},"follow_up":{},
        "settlement":{"amount_minor":"1000","psp_fee_applied":true},
        "amendment_proposed_changes":{"amount":"5"}})"));
    EXPECT_EQ(t.currency, QStringLiteral("EGP"));
    EXPECT_FALSE(t.amountMinor.has_value());
    EXPECT_EQ(t.tradeType, TradeType::conditional);
    EXPECT_EQ(t.deliveryType, TradeDeliveryType::physical);
    EXPECT_EQ(t.fundingSource, TradeFundingSource::escrow);
    EXPECT_EQ(t.deliveryMethod, TradeDeliveryMethod::inPerson);
    EXPECT_EQ(t.sellerReceiveMethods, (std::vector{TradePaymentMethod::visa, TradePaymentMethod::instapay}));
    EXPECT_TRUE(t.buyerPayMethods.empty());
    EXPECT_FALSE(t.payout.has_value());
    EXPECT_FALSE(t.inspectionReturn.has_value());
    // ASSERT ends the test here if the optional is empty, so the dereference on the next line is
    // never reached without a value.
    ASSERT_TRUE(t.followUp.has_value());
    EXPECT_TRUE(t.followUp->isEmpty());
    ASSERT_TRUE(t.settlement.has_value());
    EXPECT_TRUE(t.settlement->pspFeeApplied);
    EXPECT_EQ(t.settlement->pspFeeMinor, QString());
    // Unlike the delivery type, an unrecognised funding source has no default and stays unset.
    EXPECT_FALSE(Trade::fromJson(parse(R"({"funding_source":"BANK"})")).fundingSource.has_value());

    const Trade cancelled = t.copyWith({.status = TradeStatus::cancelled});
    EXPECT_EQ(cancelled.status, TradeStatus::cancelled);
    // Building the expected trade by changing one field and comparing whole records shows that
    // copyWith carries the other compared fields over, nested records included.
    Trade expected = t;
    expected.status = TradeStatus::cancelled;
    EXPECT_EQ(cancelled, expected);
}

TEST(TradeCreateDraft, BodyKeysInOrderAndOnlyWhenSet) {
    TradeCreateDraft d;
    d.creatorRole = TradePartyRole::buyer;
    d.amount = QStringLiteral(" 750.00 ");
    d.description = QStringLiteral(" Phone ");
    d.title = QStringLiteral("  ");
    d.quantity = 3;
    d.unitPrice = QStringLiteral("250");
    d.installments = std::vector<TradeInstallmentDraft>{};
    d.deliveryDeadline = QDateTime(QDate(2026, 7, 2), QTime(10, 0), Qt::UTC);
    // The comparison is on serialised bytes, so key order matters as well as content. Amount and
    // description are trimmed, while the blank title and the empty installment list produce no
    // key. Currency, types and funding source were never set on the draft and come from its
    // defaults.
    EXPECT_EQ(json::serialize(d.toJson()),
              QByteArray(R"({"creator_role":"BUYER","amount":"750.00","currency":"EGP","trade_type":"DIRECT_SALE",)"
                         R"("delivery_type":"PHYSICAL","description":"Phone","preferred_funding_source":"MEEZA",)"
                         R"("delivery_deadline":"2026-07-02T10:00:00.000Z","quantity":3,"unit_price":"250"})"));

    // A quantity of 1 removes both quantity and unit_price from the body, even though the unit
    // price set earlier is still 250.
    d.quantity = 1;
    d.counterpartyPhone = QStringLiteral(" 01001234567 ");
    // The blank first field is left out of the installment, so only the trimmed amount is sent.
    d.installments = std::vector<TradeInstallmentDraft>{{QStringLiteral(" "), QStringLiteral(" 100 ")}};
    d.cancellationFee = QStringLiteral(" 25 ");
    d.deliveryMethod = TradeDeliveryMethod::shipping;
    const json::Object body = d.toJson();
    EXPECT_FALSE(body.contains(u"quantity"));
    EXPECT_FALSE(body.contains(u"unit_price"));
    EXPECT_EQ(body.value(u"counterparty_phone").toString(), QStringLiteral("01001234567"));
    EXPECT_EQ(json::serialize(body.value(u"installments")), QByteArray(R"([{"amount":"100"}])"));
    EXPECT_EQ(body.value(u"cancellation_fee").toString(), QStringLiteral("25"));
    EXPECT_EQ(body.value(u"delivery_method").toString(), QStringLiteral("SHIPPING"));
}

TEST(TradeCreateResult, KeysFallbacksAndProvisionalDeal) {
    // The id is accepted under a camelCase key and trimmed, a blank link counts as none, and the
    // numeric chat id 12 is turned into text.
    const TradeCreateResult r = TradeCreateResult::fromJson(
        parse(R"({"tradeId":" t-5 ","status":"PendingAcceptance","share_link":"  ","preferred_funding_source":"CARD",
                  "funding_source":"MEEZA","deal_chat_id":12})"));
    EXPECT_EQ(r.tradeId, QStringLiteral("t-5"));
    EXPECT_FALSE(r.shareLink.has_value());
    EXPECT_FALSE(r.fundingSource.has_value());  // the first non-null key decides
    EXPECT_EQ(r.dealChatId, QStringLiteral("12"));
    TradeCreateDraft d;
    d.creatorRole = TradePartyRole::seller;
    const Trade t = r.toTrade(d);
    // The result itself holds no funding source, so the value seen here matches the draft's
    // untouched default.
    EXPECT_EQ(t.fundingSource, TradeFundingSource::meeza);
    EXPECT_EQ(t.myRole, QStringLiteral("seller"));
}

TEST(TradePreviews, Defaults) {
    // The two flags default in opposite directions: returnable needs a real JSON true, so the
    // string "true" reads as false, whereas window_open stays true unless it is explicitly false.
    const BuyerReturnPreview r = BuyerReturnPreview::fromJson(parse(R"({"returnable":"true","window_open":null})"));
    EXPECT_FALSE(r.returnable);
    EXPECT_TRUE(r.windowOpen);
    EXPECT_EQ(r.shippingMinor, QStringLiteral("0"));
    EXPECT_FALSE(BuyerReturnPreview::fromJson(parse(R"({"window_open":false})")).windowOpen);
    const BuyerCancelPreview c = BuyerCancelPreview::fromJson(parse(R"({"cancellable":true,"refund_destination":"CARD"})"));
    EXPECT_TRUE(c.cancellable);
    EXPECT_TRUE(c.refundsToCard());
    EXPECT_EQ(c.penaltyMinor, QStringLiteral("0"));
}

TEST(DisputeFileRecord, FallbacksFiltersAndFlags) {
    const QDateTime now = QDateTime::currentDateTime();
    // Times are written in UTC so that the text carries its zone and reads back as the same
    // instant on a machine in any time zone. The format drops fractions of a second, which the
    // one-hour and one-second offsets tolerate.
    const QString future = now.addSecs(3600).toUTC().toString(Qt::ISODate);
    const QString past = now.addSecs(-1).toUTC().toString(Qt::ISODate);
    // The extra text is spliced in raw between a trailing comma and the closing brace, so it must
    // be at least one complete key and value with no comma at either end.
    const auto file = [&](const QString& extra) {
        return DisputeFile::fromJson(json::parse((QStringLiteral(R"({"id":"d1","status":"open","openedByRole":" super_admin ",)"
                                                                 R"("pendingRuling":{"buyerAmount":"40000","sellerAmount":"47500","executesAt":")") +
                                                  future + QStringLiteral(R"("},)") + extra + QLatin1Char('}'))
                                                     .toUtf8())
                                         .value.toObject());
    };
    // The file's own buyer amount of "0" counts as set and wins over the pending 40000, while the
    // missing seller amount falls back to the pending 47500. Evidence with an empty id and skipped
    // media are filtered out. Of the empty and the whitespace-only message just one remains, so
    // the two are not treated alike.
    const DisputeFile open = file(QStringLiteral(R"("buyerAmount":"0","appealWindowExpiresAt":")") + future +
                                  QStringLiteral(R"(","evidence":[{"id":""},{"id":"e1","viewUrl":" u "}],)"
                                                 R"("messages":[{"message":""},{"message":"  "}],"inspectionMedia":[{"skipped":true},{"mediaType":" PHOTO "}])"));
    EXPECT_EQ(open.openedByRole, DisputePartyRole::admin);
    EXPECT_EQ(open.buyerAmount, QStringLiteral("0"));
    EXPECT_EQ(open.sellerAmount, QStringLiteral("47500"));
    // The size is asserted first because indexing an empty list on the next line would be
    // undefined behaviour.
    ASSERT_EQ(open.evidence.size(), 1u);
    EXPECT_EQ(open.evidence[0].viewUrl, QStringLiteral("u"));
    EXPECT_EQ(open.messages.size(), 1u);
    ASSERT_EQ(open.inspectionMedia.size(), 1u);
    EXPECT_EQ(open.inspectionMedia[0].mediaType, QStringLiteral("PHOTO"));
    EXPECT_TRUE(open.rulingPending());
    EXPECT_TRUE(open.canRequestAppeal());

    // These two cases each change one condition of the appeal that was allowed above: the window
    // has closed, or an appeal object exists. Even an empty appeal object is enough to rule out
    // another.
    EXPECT_FALSE(file(QStringLiteral(R"("appealWindowExpiresAt":")") + past + QStringLiteral("\"")).canRequestAppeal());
    EXPECT_FALSE(file(QStringLiteral(R"("appeal":{},"appealWindowExpiresAt":")") + future + QStringLiteral("\"")).canRequestAppeal());

    // The closed status is recognised by its longer name, here in lower case; the short form is
    // unknown.
    EXPECT_EQ(disputeFileStatusFromWire(QStringLiteral("dispute_closed")), DisputeFileStatus::closed);
    EXPECT_EQ(disputeFileStatusFromWire(QStringLiteral("CLOSED")), DisputeFileStatus::unknown);
    EXPECT_EQ(disputePartyRoleFromWire(QStringLiteral("ARBITRATOR")), DisputePartyRole::unknown);
    // Status outweighs the execution time: a PARTIAL file has no pending ruling although
    // executesAt is present. Rating the arbitrator depends on the arbitrated flag, since the same
    // status without it gives false.
    const DisputeFile decided = DisputeFile::fromJson(parse(R"({"id":"d","status":"PARTIAL","arbitrated":true,"pendingRuling":{"executesAt":"2030-01-01T00:00:00Z"}})"));
    EXPECT_TRUE(decided.canRateArbitrator());
    EXPECT_FALSE(decided.rulingPending());
    EXPECT_FALSE(DisputeFile::fromJson(parse(R"({"id":"d","status":"PARTIAL"})")).canRateArbitrator());
}

}  // namespace
