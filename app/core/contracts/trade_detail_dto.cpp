#include "app/core/contracts/trade_detail_dto.h"

#include "app/core/contracts/contract_read.h"

using R = ContractRead;

TradePaymentMethodsDto TradePaymentMethodsDto::fromJson(const json::Object& j) {
    TradePaymentMethodsDto d;
    d.sellerReceive = R::strings(j, u"seller_receive");
    d.buyerPay = R::strings(j, u"buyer_pay");
    return d;
}

TradeSettlementDto TradeSettlementDto::fromJson(const json::Object& j) {
    TradeSettlementDto d;
    d.amountMinor = R::str(j, u"amount_minor");
    d.platformFeeMinor = R::str(j, u"platform_fee_minor");
    d.vatAmountMinor = R::str(j, u"vat_amount_minor");
    d.pspFeeApplied = R::boolean(j, u"psp_fee_applied");
    d.pspFeeMinor = R::str(j, u"psp_fee_minor");
    d.netToSellerMinor = R::str(j, u"net_to_seller_minor");
    d.isFinal = R::boolean(j, u"is_final");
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
    TradeFollowUpDto d;
    d.canRemind = R::boolean(j, u"can_remind");
    d.remindAvailableAt = R::strOrNull(j, u"remind_available_at");
    d.canExtend = R::boolean(j, u"can_extend");
    d.extendLeft = R::integer(j, u"extend_left");
    d.canRenew = R::boolean(j, u"can_renew");
    d.renewedTo = R::strOrNull(j, u"renewed_to");
    d.renewedFrom = R::strOrNull(j, u"renewed_from");
    d.canReorder = R::boolean(j, u"can_reorder");
    d.reorderOfferPath = R::strOrNull(j, u"reorder_offer_path");
    d.reorderedFrom = R::strOrNull(j, u"reordered_from");
    d.linkOpens = R::intOrNull(j, u"link_opens");
    return d;
}

TradeDetailDto TradeDetailDto::fromJson(const json::Object& j) {
    TradeDetailDto d;
    d.id = R::str(j, u"id");
    d.publicTradeNumber = R::strOrNull(j, u"public_trade_number");
    d.status = R::str(j, u"status");
    d.tradeType = R::str(j, u"trade_type");
    d.deliveryType = R::str(j, u"delivery_type");
    d.title = R::strOrNull(j, u"title");
    d.description = R::str(j, u"description");
    d.amountMinor = R::str(j, u"amount_minor");
    d.currency = R::str(j, u"currency");
    d.fundingSource = R::strOrNull(j, u"funding_source");
    d.conditionDescription = R::strOrNull(j, u"condition_description");
    d.amendmentPending = R::boolean(j, u"amendment_pending");
    d.myRole = R::str(j, u"my_role");
    d.buyerPhone = R::strOrNull(j, u"buyer_phone");
    d.sellerPhone = R::strOrNull(j, u"seller_phone");
    d.buyerName = R::strOrNull(j, u"buyer_name");
    d.sellerName = R::strOrNull(j, u"seller_name");
    d.buyerAccount = R::strOrNull(j, u"buyer_account");
    d.sellerAccount = R::strOrNull(j, u"seller_account");
    d.buyerVerified = R::boolOrNull(j, u"buyer_verified");
    d.sellerVerified = R::boolOrNull(j, u"seller_verified");
    d.dealChatId = R::strOrNull(j, u"deal_chat_id");
    d.dealChatConversationId = R::strOrNull(j, u"deal_chat_conversation_id");
    d.createdAt = R::dateTime(j, u"created_at");
    d.expiresAt = R::dateTime(j, u"expires_at");
    d.deliveryDeadlineAt = R::dateTime(j, u"delivery_deadline_at");
    d.deliveredAt = R::dateTime(j, u"delivered_at");
    d.inspectionStartedAt = R::dateTime(j, u"inspection_started_at");
    d.refundUnlocksAt = R::dateTime(j, u"refund_unlocks_at");
    d.disputeId = R::strOrNull(j, u"dispute_id");
    d.disputeStatus = R::strOrNull(j, u"dispute_status");
    d.disputeType = R::strOrNull(j, u"dispute_type");
    d.disputeSellerDeadline = R::dateTime(j, u"dispute_seller_deadline");
    d.platformFeeMinor = R::strOrNull(j, u"platform_fee_minor");
    d.cancellationFeeMinor = R::strOrNull(j, u"cancellation_fee_minor");
    d.cancellationFeeReason = R::strOrNull(j, u"cancellation_fee_reason");
    d.conditionProofRef = R::strOrNull(j, u"condition_proof_ref");
    d.creatorId = R::strOrNull(j, u"creator_id");
    d.buyerConfirmedAt = R::dateTime(j, u"buyer_confirmed_at");
    d.deliveryProof = R::strOrNull(j, u"delivery_proof");
    d.paymentMethods = R::object(j, u"payment_methods", &TradePaymentMethodsDto::fromJson);
    d.deliveryMethod = R::strOrNull(j, u"delivery_method");
    d.additionalTerms = R::strOrNull(j, u"additional_terms");
    d.returnRequested = R::boolean(j, u"return_requested");
    d.amendmentRequestedBy = R::strOrNull(j, u"amendment_requested_by");
    d.amendmentReason = R::strOrNull(j, u"amendment_reason");
    d.amendmentProposedAmount = R::strOrNull(j, u"amendment_proposed_amount");
    d.amendmentProposedChanges = R::map(j);
    // "delivery_grace_hours" is part of the reply but unused here.
    d.settlement = R::object(j, u"settlement", &TradeSettlementDto::fromJson);
    d.payout = R::object(j, u"payout", &TradePayoutDto::fromJson);
    d.inspectionReturn = R::object(j, u"inspection_return", &TradeInspectionReturnDto::fromJson);
    d.followUp = R::object(j, u"follow_up", &TradeFollowUpDto::fromJson);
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
