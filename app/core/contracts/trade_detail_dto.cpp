/*
 * Turns parsed JSON objects of the deal API into the plain records declared in the header.
 * TradeDetailDto::fromJson is the root: it hands each nested object to the matching fromJson below
 * or above it as a function pointer, so the smaller readers run as part of the large one. Records
 * with many fields first bind the object to a fixed key set and read through that binding, while
 * the small ones look up each key directly. TradePartnerDto is read on its own and is not nested
 * in a deal. Nothing is kept between calls except the constant key sets.
 */
#include "app/core/contracts/trade_detail_dto.h"

#include "app/core/contracts/contract_read.h"

using R = ContractRead;

namespace {
// Keeps an object as raw JSON instead of mapping it to a record. A null, a text or an array gives
// nullopt, while an empty object {} still counts as present, so callers can tell "no changes
// object" from "an object without entries".
std::optional<json::Object> mapOf(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    return v.toObject();
}
}  // namespace

// Reached through the "payment_methods" member of a deal. The two lists come from separate keys
// and are not compared or merged, so a method may stand in both.
TradePaymentMethodsDto TradePaymentMethodsDto::fromJson(const json::Object& j) {
    TradePaymentMethodsDto d;
    d.sellerReceive = R::strings(j, u"seller_receive");
    d.buyerPay = R::strings(j, u"buyer_pay");
    return d;
}

TradeSettlementDto TradeSettlementDto::fromJson(const json::Object& j) {
    // Built on the first call and shared by later ones. It names the same seven keys that the
    // lookups below use; when a field is added, extend both places together.
    static const json::KeySet keys{
        "amount_minor", "platform_fee_minor", "vat_amount_minor", "psp_fee_applied", "psp_fee_minor",
        "net_to_seller_minor", "is_final"};
    const json::KeyedMembers m(j, keys);
    // Designated initialisers have to follow the order in which the struct declares its members,
    // or the code does not compile. A member left out here compiles and silently keeps its
    // default, so a new field needs its own line. The amounts are carried over as text and no sum
    // is worked out or checked against another.
    return TradeSettlementDto{
        .amountMinor = R::strOf(m["amount_minor"]),
        .platformFeeMinor = R::strOf(m["platform_fee_minor"]),
        .vatAmountMinor = R::strOf(m["vat_amount_minor"]),
        .pspFeeApplied = R::booleanOf(m["psp_fee_applied"]),
        .pspFeeMinor = R::strOf(m["psp_fee_minor"]),
        .netToSellerMinor = R::strOf(m["net_to_seller_minor"]),
        .isFinal = R::booleanOf(m["is_final"])
    };
}

// The four texts have no optional around them, so the record does not mark a missing one as such.
// Only the settlement time has a separate absent state.
TradePayoutDto TradePayoutDto::fromJson(const json::Object& j) {
    TradePayoutDto d;
    d.status = R::str(j, u"status");
    d.destinationType = R::str(j, u"destination_type");
    d.maskedRef = R::str(j, u"masked_ref");
    d.issuer = R::str(j, u"issuer");
    d.settledAt = R::dateTime(j, u"settled_at");
    return d;
}

TradeInspectionReturnDto TradeInspectionReturnDto::fromJson(const json::Object& j) {
    TradeInspectionReturnDto d;
    d.awaitingReturn = R::boolean(j, u"awaiting_return");
    // Optional, unlike the two flags around it: a return leg without a status stays distinct from
    // one whose status is an empty text.
    d.returnLegStatus = R::strOrNull(j, u"return_leg_status");
    d.canConfirm = R::boolean(j, u"can_confirm");
    return d;
}

// The reminder time is kept as text here and not parsed, unlike the times of TradeDetailDto.
// extendLeft is a plain number, while linkOpens stays optional, so a link opened 0 times differs
// from one with no count.
TradeFollowUpDto TradeFollowUpDto::fromJson(const json::Object& j) {
    // Must stay in step with the eleven lookups below, as in TradeSettlementDto.
    static const json::KeySet keys{
        "can_remind", "remind_available_at", "can_extend", "extend_left", "can_renew", "renewed_to",
        "renewed_from", "can_reorder", "reorder_offer_path", "reordered_from", "link_opens"};
    const json::KeyedMembers m(j, keys);
    return TradeFollowUpDto{
        .canRemind = R::booleanOf(m["can_remind"]),
        .remindAvailableAt = R::strOrNullOf(m["remind_available_at"]),
        .canExtend = R::booleanOf(m["can_extend"]),
        .extendLeft = R::integerOf(m["extend_left"]),
        .canRenew = R::booleanOf(m["can_renew"]),
        .renewedTo = R::strOrNullOf(m["renewed_to"]),
        .renewedFrom = R::strOrNullOf(m["renewed_from"]),
        .canReorder = R::booleanOf(m["can_reorder"]),
        .reorderOfferPath = R::strOrNullOf(m["reorder_offer_path"]),
        .reorderedFrom = R::strOrNullOf(m["reordered_from"]),
        .linkOpens = R::intOrNullOf(m["link_opens"])
    };
}

// The reader chosen for each key decides how absence shows: the "OrNull" readers and dateTimeOf
// fill optionals, the others fill plain fields. "platform_fee_minor" and "amount_minor" also occur
// inside "settlement"; those are separate values, read by the nested reader and never reconciled
// with the ones at this level.
TradeDetailDto TradeDetailDto::fromJson(const json::Object& j) {
    // Holds only the keys of the deal object itself. Keys inside "payout", "follow_up" and the
    // other nested objects do not belong here, since each nested fromJson looks up its own.
    static const json::KeySet keys{
        "id", "public_trade_number", "status", "trade_type", "delivery_type", "title", "description",
        "amount_minor", "currency", "funding_source", "condition_description", "amendment_pending", "my_role",
        "buyer_phone", "seller_phone", "buyer_name", "seller_name", "buyer_account", "seller_account",
        "buyer_verified", "seller_verified", "deal_chat_id", "deal_chat_conversation_id", "created_at",
        "expires_at", "delivery_deadline_at", "delivered_at", "inspection_started_at", "refund_unlocks_at",
        "dispute_id", "dispute_status", "dispute_type", "dispute_reason", "dispute_seller_deadline", "platform_fee_minor",
        "cancellation_fee_minor", "cancellation_fee_reason", "condition_proof_ref", "creator_id",
        "buyer_confirmed_at", "delivery_proof", "payment_methods", "delivery_method", "additional_terms",
        "return_requested", "amendment_requested_by", "amendment_reason", "amendment_proposed_amount",
        "amendment_proposed_changes", "settlement", "payout", "inspection_return", "follow_up"};
    // All reads below go through this binding and not through j. The proposed changes pass through
    // mapOf and stay raw JSON; the other nested objects become typed records.
    const json::KeyedMembers m(j, keys);
    // Built in place: each field straight from its reader, with no temporary to move from.
    return TradeDetailDto{
        .id = R::strOf(m["id"]),
        .publicTradeNumber = R::strOrNullOf(m["public_trade_number"]),
        .status = R::strOf(m["status"]),
        .tradeType = R::strOf(m["trade_type"]),
        .deliveryType = R::strOf(m["delivery_type"]),
        .title = R::strOrNullOf(m["title"]),
        .description = R::strOf(m["description"]),
        .amountMinor = R::strOf(m["amount_minor"]),
        .currency = R::strOf(m["currency"]),
        .fundingSource = R::strOrNullOf(m["funding_source"]),
        .conditionDescription = R::strOrNullOf(m["condition_description"]),
        .amendmentPending = R::booleanOf(m["amendment_pending"]),
        .myRole = R::strOf(m["my_role"]),
        .buyerPhone = R::strOrNullOf(m["buyer_phone"]),
        .sellerPhone = R::strOrNullOf(m["seller_phone"]),
        .buyerName = R::strOrNullOf(m["buyer_name"]),
        .sellerName = R::strOrNullOf(m["seller_name"]),
        .buyerAccount = R::strOrNullOf(m["buyer_account"]),
        .sellerAccount = R::strOrNullOf(m["seller_account"]),
        .buyerVerified = R::boolOrNullOf(m["buyer_verified"]),
        .sellerVerified = R::boolOrNullOf(m["seller_verified"]),
        .dealChatId = R::strOrNullOf(m["deal_chat_id"]),
        .dealChatConversationId = R::strOrNullOf(m["deal_chat_conversation_id"]),
        .createdAt = R::dateTimeOf(m["created_at"]),
        .expiresAt = R::dateTimeOf(m["expires_at"]),
        .deliveryDeadlineAt = R::dateTimeOf(m["delivery_deadline_at"]),
        .deliveredAt = R::dateTimeOf(m["delivered_at"]),
        .inspectionStartedAt = R::dateTimeOf(m["inspection_started_at"]),
        .refundUnlocksAt = R::dateTimeOf(m["refund_unlocks_at"]),
        .disputeId = R::strOrNullOf(m["dispute_id"]),
        .disputeStatus = R::strOrNullOf(m["dispute_status"]),
        .disputeType = R::strOrNullOf(m["dispute_type"]),
        .disputeReason = R::strOrNullOf(m["dispute_reason"]),
        .disputeSellerDeadline = R::dateTimeOf(m["dispute_seller_deadline"]),
        .platformFeeMinor = R::strOrNullOf(m["platform_fee_minor"]),
        .cancellationFeeMinor = R::strOrNullOf(m["cancellation_fee_minor"]),
        .cancellationFeeReason = R::strOrNullOf(m["cancellation_fee_reason"]),
        .conditionProofRef = R::strOrNullOf(m["condition_proof_ref"]),
        .creatorId = R::strOrNullOf(m["creator_id"]),
        .buyerConfirmedAt = R::dateTimeOf(m["buyer_confirmed_at"]),
        .deliveryProof = R::strOrNullOf(m["delivery_proof"]),
        .paymentMethods = R::objectOf(m["payment_methods"], &TradePaymentMethodsDto::fromJson),
        .deliveryMethod = R::strOrNullOf(m["delivery_method"]),
        .additionalTerms = R::strOrNullOf(m["additional_terms"]),
        .returnRequested = R::booleanOf(m["return_requested"]),
        .amendmentRequestedBy = R::strOrNullOf(m["amendment_requested_by"]),
        .amendmentReason = R::strOrNullOf(m["amendment_reason"]),
        .amendmentProposedAmount = R::strOrNullOf(m["amendment_proposed_amount"]),
        .amendmentProposedChanges = mapOf(m["amendment_proposed_changes"]),
        // "delivery_grace_hours" is part of the reply but unused here.
        .settlement = R::objectOf(m["settlement"], &TradeSettlementDto::fromJson),
        .payout = R::objectOf(m["payout"], &TradePayoutDto::fromJson),
        .inspectionReturn = R::objectOf(m["inspection_return"], &TradeInspectionReturnDto::fromJson),
        .followUp = R::objectOf(m["follow_up"], &TradeFollowUpDto::fromJson)
    };
}

// Uses direct lookups, so there is no key set to maintain. The account, name and picture may be
// absent; the counts and the time text have no absent state.
TradePartnerDto TradePartnerDto::fromJson(const json::Object& j) {
    TradePartnerDto d;
    d.account = R::strOrNull(j, u"account");
    d.name = R::strOrNull(j, u"name");
    d.avatarUrl = R::strOrNull(j, u"avatar_url");
    // Read from its own key and not added up from the two counts below, so nothing here guarantees
    // that they agree with it.
    d.completed = R::integer(j, u"completed");
    d.lastAt = R::str(j, u"last_at");
    d.theySold = R::integer(j, u"they_sold");
    d.theyBought = R::integer(j, u"they_bought");
    return d;
}
