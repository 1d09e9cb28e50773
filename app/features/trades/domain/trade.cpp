#include "app/features/trades/domain/trade.h"

#include "app/core/contracts/contract_read.h"
#include "app/core/contracts/trade_detail_dto.h"

#include <type_traits>
#include <utility>

namespace {

std::optional<QString> nonEmpty(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    return text;
}

std::optional<QDateTime> localIso(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    json::Object holder{{QStringLiteral("t"), *text}};
    std::optional<QDateTime> t = ContractRead::dateTime(holder, u"t");
    if (!t || !t->isValid()) return std::nullopt;
    return t->toLocalTime();
}

}  // namespace

bool TradeFollowUp::isEmpty() const {
    return !canRemind && !canExtend && !canRenew && !canReorder && !remindAvailableAt && !renewedTo && !renewedFrom &&
           !reorderOfferPath && !reorderedFrom && !linkOpens;
}

namespace {

// The record from the deal object; a read reply's texts move over instead of being copied.
template <class Dto>
Trade tradeFromDto(Dto&& dto) {
    auto& d = dto;
    const auto take = [](auto& field) -> decltype(auto) {
        if constexpr (std::is_lvalue_reference_v<Dto>) return std::as_const(field);
        else return std::move(field);
    };
    Trade t;
    t.tradeId = take(d.id);
    t.publicTradeNumber = take(d.publicTradeNumber);
    t.status = trade_wire::statusFromWire(d.status);
    t.rawStatus = nonEmpty(d.status);
    t.tradeType = trade_wire::typeFromWire(d.tradeType);
    t.deliveryType = trade_wire::deliveryTypeFromWire(d.deliveryType);
    t.title = take(d.title);
    t.description = take(d.description);
    t.amountMinor = nonEmpty(d.amountMinor);
    t.currency = d.currency.isEmpty() ? QStringLiteral("EGP") : d.currency;
    t.platformFeeMinor = take(d.platformFeeMinor);
    if (d.settlement)
        t.settlement = TradeSettlement{d.settlement->amountMinor, d.settlement->platformFeeMinor,
                                       d.settlement->pspFeeApplied, d.settlement->pspFeeMinor,
                                       d.settlement->netToSellerMinor};
    if (d.payout && !d.payout->status.isEmpty())
        t.payout = TradePayout{d.payout->status, d.payout->destinationType, d.payout->maskedRef, d.payout->issuer};
    if (d.inspectionReturn && d.inspectionReturn->awaitingReturn)
        t.inspectionReturn = TradeInspectionReturn{d.inspectionReturn->returnLegStatus, d.inspectionReturn->canConfirm};
    if (d.followUp) {
        const TradeFollowUpDto& f = *d.followUp;
        t.followUp = TradeFollowUp{f.canRemind,   localIso(f.remindAvailableAt), f.canExtend, f.extendLeft,
                                   f.canRenew,    f.renewedTo,                   f.renewedFrom, f.canReorder,
                                   f.reorderOfferPath, f.reorderedFrom,         f.linkOpens};
    }
    t.cancellationFeeMinor = take(d.cancellationFeeMinor);
    t.cancellationFeeReason = take(d.cancellationFeeReason);
    if (d.fundingSource) t.fundingSource = trade_wire::fundingSourceFromWire(*d.fundingSource);
    t.conditionDescription = take(d.conditionDescription);
    t.conditionProofRef = take(d.conditionProofRef);
    t.buyerPhone = take(d.buyerPhone);
    t.sellerPhone = take(d.sellerPhone);
    t.buyerName = take(d.buyerName);
    t.sellerName = take(d.sellerName);
    t.buyerAccount = take(d.buyerAccount);
    t.sellerAccount = take(d.sellerAccount);
    t.buyerVerified = take(d.buyerVerified);
    t.sellerVerified = take(d.sellerVerified);
    t.myRole = nonEmpty(d.myRole);
    t.creatorId = take(d.creatorId);
    t.dealChatId = take(d.dealChatId);
    t.dealChatConversationId = take(d.dealChatConversationId);
    t.deliveredAt = take(d.deliveredAt);
    t.inspectionStartedAt = take(d.inspectionStartedAt);
    t.buyerConfirmedAt = take(d.buyerConfirmedAt);
    t.createdAt = take(d.createdAt);
    t.expiresAt = take(d.expiresAt);
    t.deliveryDeadlineAt = take(d.deliveryDeadlineAt);
    t.refundUnlocksAt = take(d.refundUnlocksAt);
    if (d.paymentMethods) {
        t.sellerReceiveMethods = trade_wire::paymentMethodsFromWire(d.paymentMethods->sellerReceive);
        t.buyerPayMethods = trade_wire::paymentMethodsFromWire(d.paymentMethods->buyerPay);
    }
    t.amendmentPending = take(d.amendmentPending);
    t.returnRequested = take(d.returnRequested);
    t.amendmentRequestedBy = take(d.amendmentRequestedBy);
    t.amendmentReason = take(d.amendmentReason);
    t.amendmentProposedAmount = take(d.amendmentProposedAmount);
    t.amendmentProposedChanges = take(d.amendmentProposedChanges);
    t.disputeId = take(d.disputeId);
    t.disputeStatus = take(d.disputeStatus);
    t.disputeType = take(d.disputeType);
    t.disputeSellerDeadline = take(d.disputeSellerDeadline);
    if (d.deliveryMethod) t.deliveryMethod = trade_wire::deliveryMethodFromWire(*d.deliveryMethod);
    t.additionalTerms = take(d.additionalTerms);
    t.deliveryProof = take(d.deliveryProof);
    return t;
}

}  // namespace

Trade Trade::fromJson(const json::Object& json) { return tradeFromDto(TradeDetailDto::fromJson(json)); }

Trade Trade::fromDto(const TradeDetailDto& d) { return tradeFromDto(d); }

Trade Trade::copyWith(const Changes& c) const {
    Trade t = *this;
    if (c.status) t.status = *c.status;
    if (c.myRole) t.myRole = *c.myRole;
    if (c.deliveredAt) t.deliveredAt = *c.deliveredAt;
    if (c.buyerConfirmedAt) t.buyerConfirmedAt = *c.buyerConfirmedAt;
    return t;
}

bool Trade::needsAction() const {
    const QString role = myRole.value_or(QString()).trimmed().toLower();
    const bool buyer = role == u"buyer";
    const bool seller = role == u"seller";
    if (!buyer && !seller) return trade_wire::statusNeedsAction(status);
    switch (status) {
    case TradeStatus::pendingAcceptance: return true;
    case TradeStatus::awaitingFunding: return buyer;
    case TradeStatus::fundedAwaitingCommitment:
    case TradeStatus::active: return seller;
    case TradeStatus::inDelivery:
    case TradeStatus::conditionProofSubmitted: return buyer;
    case TradeStatus::disputed: return seller && disputeStatus.value_or(QString()).toUpper() == u"OPEN";
    default: return false;
    }
}
