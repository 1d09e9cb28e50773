#include "app/core/contracts/trade_detail_dto.h"

#include "app/core/contracts/contract_read.h"

using R = ContractRead;

namespace {
std::optional<json::Object> mapOf(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    return v.toObject();
}
}  // namespace

TradePaymentMethodsDto TradePaymentMethodsDto::fromJson(const json::Object& j) {
    TradePaymentMethodsDto d;
    d.sellerReceive = R::strings(j, u"seller_receive");
    d.buyerPay = R::strings(j, u"buyer_pay");
    return d;
}

TradeSettlementDto TradeSettlementDto::fromJson(const json::Object& j) {
    static const json::KeySet keys{
        "amount_minor", "platform_fee_minor", "vat_amount_minor", "psp_fee_applied", "psp_fee_minor",
        "net_to_seller_minor", "is_final"};
    const json::KeyedMembers m(j, keys);
    TradeSettlementDto d;
    d.amountMinor = R::strOf(m["amount_minor"]);
    d.platformFeeMinor = R::strOf(m["platform_fee_minor"]);
    d.vatAmountMinor = R::strOf(m["vat_amount_minor"]);
    d.pspFeeApplied = R::booleanOf(m["psp_fee_applied"]);
    d.pspFeeMinor = R::strOf(m["psp_fee_minor"]);
    d.netToSellerMinor = R::strOf(m["net_to_seller_minor"]);
    d.isFinal = R::booleanOf(m["is_final"]);
    return d;
}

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
    d.returnLegStatus = R::strOrNull(j, u"return_leg_status");
    d.canConfirm = R::boolean(j, u"can_confirm");
    return d;
}

TradeFollowUpDto TradeFollowUpDto::fromJson(const json::Object& j) {
    static const json::KeySet keys{
        "can_remind", "remind_available_at", "can_extend", "extend_left", "can_renew", "renewed_to",
        "renewed_from", "can_reorder", "reorder_offer_path", "reordered_from", "link_opens"};
    const json::KeyedMembers m(j, keys);
    TradeFollowUpDto d;
    d.canRemind = R::booleanOf(m["can_remind"]);
    d.remindAvailableAt = R::strOrNullOf(m["remind_available_at"]);
    d.canExtend = R::booleanOf(m["can_extend"]);
    d.extendLeft = R::integerOf(m["extend_left"]);
    d.canRenew = R::booleanOf(m["can_renew"]);
    d.renewedTo = R::strOrNullOf(m["renewed_to"]);
    d.renewedFrom = R::strOrNullOf(m["renewed_from"]);
    d.canReorder = R::booleanOf(m["can_reorder"]);
    d.reorderOfferPath = R::strOrNullOf(m["reorder_offer_path"]);
    d.reorderedFrom = R::strOrNullOf(m["reordered_from"]);
    d.linkOpens = R::intOrNullOf(m["link_opens"]);
    return d;
}

TradeDetailDto TradeDetailDto::fromJson(const json::Object& j) {
    static const json::KeySet keys{
        "id", "public_trade_number", "status", "trade_type", "delivery_type", "title", "description",
        "amount_minor", "currency", "funding_source", "condition_description", "amendment_pending", "my_role",
        "buyer_phone", "seller_phone", "buyer_name", "seller_name", "buyer_account", "seller_account",
        "buyer_verified", "seller_verified", "deal_chat_id", "deal_chat_conversation_id", "created_at",
        "expires_at", "delivery_deadline_at", "delivered_at", "inspection_started_at", "refund_unlocks_at",
        "dispute_id", "dispute_status", "dispute_type", "dispute_seller_deadline", "platform_fee_minor",
        "cancellation_fee_minor", "cancellation_fee_reason", "condition_proof_ref", "creator_id",
        "buyer_confirmed_at", "delivery_proof", "payment_methods", "delivery_method", "additional_terms",
        "return_requested", "amendment_requested_by", "amendment_reason", "amendment_proposed_amount",
        "amendment_proposed_changes", "settlement", "payout", "inspection_return", "follow_up"};
    const json::KeyedMembers m(j, keys);
    TradeDetailDto d;
    d.id = R::strOf(m["id"]);
    d.publicTradeNumber = R::strOrNullOf(m["public_trade_number"]);
    d.status = R::strOf(m["status"]);
    d.tradeType = R::strOf(m["trade_type"]);
    d.deliveryType = R::strOf(m["delivery_type"]);
    d.title = R::strOrNullOf(m["title"]);
    d.description = R::strOf(m["description"]);
    d.amountMinor = R::strOf(m["amount_minor"]);
    d.currency = R::strOf(m["currency"]);
    d.fundingSource = R::strOrNullOf(m["funding_source"]);
    d.conditionDescription = R::strOrNullOf(m["condition_description"]);
    d.amendmentPending = R::booleanOf(m["amendment_pending"]);
    d.myRole = R::strOf(m["my_role"]);
    d.buyerPhone = R::strOrNullOf(m["buyer_phone"]);
    d.sellerPhone = R::strOrNullOf(m["seller_phone"]);
    d.buyerName = R::strOrNullOf(m["buyer_name"]);
    d.sellerName = R::strOrNullOf(m["seller_name"]);
    d.buyerAccount = R::strOrNullOf(m["buyer_account"]);
    d.sellerAccount = R::strOrNullOf(m["seller_account"]);
    d.buyerVerified = R::boolOrNullOf(m["buyer_verified"]);
    d.sellerVerified = R::boolOrNullOf(m["seller_verified"]);
    d.dealChatId = R::strOrNullOf(m["deal_chat_id"]);
    d.dealChatConversationId = R::strOrNullOf(m["deal_chat_conversation_id"]);
    d.createdAt = R::dateTimeOf(m["created_at"]);
    d.expiresAt = R::dateTimeOf(m["expires_at"]);
    d.deliveryDeadlineAt = R::dateTimeOf(m["delivery_deadline_at"]);
    d.deliveredAt = R::dateTimeOf(m["delivered_at"]);
    d.inspectionStartedAt = R::dateTimeOf(m["inspection_started_at"]);
    d.refundUnlocksAt = R::dateTimeOf(m["refund_unlocks_at"]);
    d.disputeId = R::strOrNullOf(m["dispute_id"]);
    d.disputeStatus = R::strOrNullOf(m["dispute_status"]);
    d.disputeType = R::strOrNullOf(m["dispute_type"]);
    d.disputeSellerDeadline = R::dateTimeOf(m["dispute_seller_deadline"]);
    d.platformFeeMinor = R::strOrNullOf(m["platform_fee_minor"]);
    d.cancellationFeeMinor = R::strOrNullOf(m["cancellation_fee_minor"]);
    d.cancellationFeeReason = R::strOrNullOf(m["cancellation_fee_reason"]);
    d.conditionProofRef = R::strOrNullOf(m["condition_proof_ref"]);
    d.creatorId = R::strOrNullOf(m["creator_id"]);
    d.buyerConfirmedAt = R::dateTimeOf(m["buyer_confirmed_at"]);
    d.deliveryProof = R::strOrNullOf(m["delivery_proof"]);
    d.paymentMethods = R::objectOf(m["payment_methods"], &TradePaymentMethodsDto::fromJson);
    d.deliveryMethod = R::strOrNullOf(m["delivery_method"]);
    d.additionalTerms = R::strOrNullOf(m["additional_terms"]);
    d.returnRequested = R::booleanOf(m["return_requested"]);
    d.amendmentRequestedBy = R::strOrNullOf(m["amendment_requested_by"]);
    d.amendmentReason = R::strOrNullOf(m["amendment_reason"]);
    d.amendmentProposedAmount = R::strOrNullOf(m["amendment_proposed_amount"]);
    d.amendmentProposedChanges = mapOf(m["amendment_proposed_changes"]);
    // "delivery_grace_hours" is part of the reply but unused here.
    d.settlement = R::objectOf(m["settlement"], &TradeSettlementDto::fromJson);
    d.payout = R::objectOf(m["payout"], &TradePayoutDto::fromJson);
    d.inspectionReturn = R::objectOf(m["inspection_return"], &TradeInspectionReturnDto::fromJson);
    d.followUp = R::objectOf(m["follow_up"], &TradeFollowUpDto::fromJson);
    return d;
}

TradePartnerDto TradePartnerDto::fromJson(const json::Object& j) {
    TradePartnerDto d;
    d.account = R::strOrNull(j, u"account");
    d.name = R::strOrNull(j, u"name");
    d.avatarUrl = R::strOrNull(j, u"avatar_url");
    d.completed = R::integer(j, u"completed");
    d.lastAt = R::str(j, u"last_at");
    d.theySold = R::integer(j, u"they_sold");
    d.theyBought = R::integer(j, u"they_bought");
    return d;
}
