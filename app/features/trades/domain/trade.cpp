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
    // Built in place, in the record's field order: each field straight from the deal object's.
    return Trade{
        .tradeId = take(d.id),
        .publicTradeNumber = take(d.publicTradeNumber),
        .status = trade_wire::statusFromWire(d.status),
        .rawStatus = nonEmpty(d.status),
        .tradeType = trade_wire::typeFromWire(d.tradeType),
        .deliveryType = trade_wire::deliveryTypeFromWire(d.deliveryType),
        .title = take(d.title),
        .description = take(d.description),
        .amountMinor = nonEmpty(d.amountMinor),
        .currency = d.currency.isEmpty() ? QStringLiteral("EGP") : take(d.currency),
        .platformFeeMinor = take(d.platformFeeMinor),
        .settlement = d.settlement ? std::optional<TradeSettlement>(TradeSettlement{
                                         take(d.settlement->amountMinor), take(d.settlement->platformFeeMinor),
                                         d.settlement->pspFeeApplied, take(d.settlement->pspFeeMinor),
                                         take(d.settlement->netToSellerMinor)})
                                   : std::nullopt,
        .payout = d.payout && !d.payout->status.isEmpty()
                      ? std::optional<TradePayout>(TradePayout{take(d.payout->status), take(d.payout->destinationType),
                                                               take(d.payout->maskedRef), take(d.payout->issuer)})
                      : std::nullopt,
        .inspectionReturn = d.inspectionReturn && d.inspectionReturn->awaitingReturn
                                ? std::optional<TradeInspectionReturn>(TradeInspectionReturn{
                                      take(d.inspectionReturn->returnLegStatus), d.inspectionReturn->canConfirm})
                                : std::nullopt,
        .followUp = d.followUp ? std::optional<TradeFollowUp>(TradeFollowUp{
                                     d.followUp->canRemind, localIso(d.followUp->remindAvailableAt),
                                     d.followUp->canExtend, d.followUp->extendLeft, d.followUp->canRenew,
                                     take(d.followUp->renewedTo), take(d.followUp->renewedFrom), d.followUp->canReorder,
                                     take(d.followUp->reorderOfferPath), take(d.followUp->reorderedFrom),
                                     d.followUp->linkOpens})
                               : std::nullopt,
        .cancellationFeeMinor = take(d.cancellationFeeMinor),
        .cancellationFeeReason = take(d.cancellationFeeReason),
        .fundingSource = d.fundingSource ? trade_wire::fundingSourceFromWire(*d.fundingSource) : std::nullopt,
        .conditionDescription = take(d.conditionDescription),
        .conditionProofRef = take(d.conditionProofRef),
        .buyerPhone = take(d.buyerPhone),
        .sellerPhone = take(d.sellerPhone),
        .buyerName = take(d.buyerName),
        .sellerName = take(d.sellerName),
        .buyerAccount = take(d.buyerAccount),
        .sellerAccount = take(d.sellerAccount),
        .buyerVerified = take(d.buyerVerified),
        .sellerVerified = take(d.sellerVerified),
        .myRole = nonEmpty(d.myRole),
        .creatorId = take(d.creatorId),
        .dealChatId = take(d.dealChatId),
        .dealChatConversationId = take(d.dealChatConversationId),
        .deliveredAt = take(d.deliveredAt),
        .inspectionStartedAt = take(d.inspectionStartedAt),
        .buyerConfirmedAt = take(d.buyerConfirmedAt),
        .createdAt = take(d.createdAt),
        .expiresAt = take(d.expiresAt),
        .deliveryDeadlineAt = take(d.deliveryDeadlineAt),
        .refundUnlocksAt = take(d.refundUnlocksAt),
        .sellerReceiveMethods = d.paymentMethods ? trade_wire::paymentMethodsFromWire(d.paymentMethods->sellerReceive)
                                                 : std::vector<TradePaymentMethod>(),
        .buyerPayMethods = d.paymentMethods ? trade_wire::paymentMethodsFromWire(d.paymentMethods->buyerPay)
                                            : std::vector<TradePaymentMethod>(),
        .amendmentPending = take(d.amendmentPending),
        .returnRequested = take(d.returnRequested),
        .amendmentRequestedBy = take(d.amendmentRequestedBy),
        .amendmentReason = take(d.amendmentReason),
        .amendmentProposedAmount = take(d.amendmentProposedAmount),
        .amendmentProposedChanges = take(d.amendmentProposedChanges),
        .disputeId = take(d.disputeId),
        .disputeStatus = take(d.disputeStatus),
        .disputeType = take(d.disputeType),
        .disputeReason = take(d.disputeReason),
        .disputeSellerDeadline = take(d.disputeSellerDeadline),
        .deliveryMethod = d.deliveryMethod ? trade_wire::deliveryMethodFromWire(*d.deliveryMethod) : std::nullopt,
        .additionalTerms = take(d.additionalTerms),
        .deliveryProof = take(d.deliveryProof)};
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
