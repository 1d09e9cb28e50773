#include "app/features/trades/domain/trade.h"

#include "app/core/contracts/contract_read.h"
#include "app/core/contracts/trade_detail_dto.h"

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

Trade Trade::fromJson(const json::Object& json) { return fromDto(TradeDetailDto::fromJson(json)); }

Trade Trade::fromDto(const TradeDetailDto& d) {
    Trade t;
    t.tradeId = d.id;
    t.publicTradeNumber = d.publicTradeNumber;
    t.status = trade_wire::statusFromWire(d.status);
    t.rawStatus = nonEmpty(d.status);
    t.tradeType = trade_wire::typeFromWire(d.tradeType);
    t.deliveryType = trade_wire::deliveryTypeFromWire(d.deliveryType);
    t.title = d.title;
    t.description = d.description;
    t.amountMinor = nonEmpty(d.amountMinor);
    t.currency = d.currency.isEmpty() ? QStringLiteral("EGP") : d.currency;
    t.platformFeeMinor = d.platformFeeMinor;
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
    t.cancellationFeeMinor = d.cancellationFeeMinor;
    t.cancellationFeeReason = d.cancellationFeeReason;
    if (d.fundingSource) t.fundingSource = trade_wire::fundingSourceFromWire(*d.fundingSource);
    t.conditionDescription = d.conditionDescription;
    t.conditionProofRef = d.conditionProofRef;
    t.buyerPhone = d.buyerPhone;
    t.sellerPhone = d.sellerPhone;
    t.buyerName = d.buyerName;
    t.sellerName = d.sellerName;
    t.buyerAccount = d.buyerAccount;
    t.sellerAccount = d.sellerAccount;
    t.buyerVerified = d.buyerVerified;
    t.sellerVerified = d.sellerVerified;
    t.myRole = nonEmpty(d.myRole);
    t.creatorId = d.creatorId;
    t.dealChatId = d.dealChatId;
    t.dealChatConversationId = d.dealChatConversationId;
    t.deliveredAt = d.deliveredAt;
    t.inspectionStartedAt = d.inspectionStartedAt;
    t.buyerConfirmedAt = d.buyerConfirmedAt;
    t.createdAt = d.createdAt;
    t.expiresAt = d.expiresAt;
    t.deliveryDeadlineAt = d.deliveryDeadlineAt;
    t.refundUnlocksAt = d.refundUnlocksAt;
    if (d.paymentMethods) {
        t.sellerReceiveMethods = trade_wire::paymentMethodsFromWire(d.paymentMethods->sellerReceive);
        t.buyerPayMethods = trade_wire::paymentMethodsFromWire(d.paymentMethods->buyerPay);
    }
    t.amendmentPending = d.amendmentPending;
    t.returnRequested = d.returnRequested;
    t.amendmentRequestedBy = d.amendmentRequestedBy;
    t.amendmentReason = d.amendmentReason;
    t.amendmentProposedAmount = d.amendmentProposedAmount;
    t.amendmentProposedChanges = d.amendmentProposedChanges;
    t.disputeId = d.disputeId;
    t.disputeStatus = d.disputeStatus;
    t.disputeType = d.disputeType;
    t.disputeSellerDeadline = d.disputeSellerDeadline;
    if (d.deliveryMethod) t.deliveryMethod = trade_wire::deliveryMethodFromWire(*d.deliveryMethod);
    t.additionalTerms = d.additionalTerms;
    t.deliveryProof = d.deliveryProof;
    return t;
}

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
