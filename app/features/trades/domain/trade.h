#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/features/trades/domain/trade_enums.h"

struct TradeDetailDto;

struct TradeSettlement {
    QString amountMinor;
    QString platformFeeMinor;
    bool pspFeeApplied = false;
    QString pspFeeMinor;
    QString netToSellerMinor;
    bool operator==(const TradeSettlement&) const = default;
};

struct TradePayout {
    QString status;  // "DONE", "FAILED", "RETURNED", ...
    QString destinationType;
    QString maskedRef;
    QString issuer;
    bool operator==(const TradePayout&) const = default;
};

struct TradeInspectionReturn {
    std::optional<QString> returnLegStatus;
    bool canConfirm = false;
    bool operator==(const TradeInspectionReturn&) const = default;
};

struct TradeFollowUp {
    bool canRemind = false;
    std::optional<QDateTime> remindAvailableAt;  // local time
    bool canExtend = false;
    qint64 extendLeft = 0;
    bool canRenew = false;
    std::optional<QString> renewedTo;
    std::optional<QString> renewedFrom;
    bool canReorder = false;
    std::optional<QString> reorderOfferPath;
    std::optional<QString> reorderedFrom;
    std::optional<qint64> linkOpens;

    // extendLeft does not count.
    bool isEmpty() const;
    bool operator==(const TradeFollowUp&) const = default;
};

// One escrow deal as the signed-in user sees it. A newer state of a deal is a new
// value. Amounts are the minor-unit texts exactly as received.
struct Trade {
    QString tradeId;
    std::optional<QString> publicTradeNumber;
    TradeStatus status = TradeStatus::unknown;
    std::optional<QString> rawStatus;  // as received, so "DeliveryOverdue" stays apart
    TradeType tradeType = TradeType::directSale;
    TradeDeliveryType deliveryType = TradeDeliveryType::physical;
    std::optional<QString> title;
    QString description;
    std::optional<QString> amountMinor;
    QString currency = QStringLiteral("EGP");
    std::optional<QString> platformFeeMinor;
    std::optional<TradeSettlement> settlement;
    std::optional<TradePayout> payout;
    std::optional<TradeInspectionReturn> inspectionReturn;
    std::optional<TradeFollowUp> followUp;
    std::optional<QString> cancellationFeeMinor;
    std::optional<QString> cancellationFeeReason;
    std::optional<TradeFundingSource> fundingSource;
    std::optional<QString> conditionDescription;
    std::optional<QString> conditionProofRef;
    std::optional<QString> buyerPhone;
    std::optional<QString> sellerPhone;
    std::optional<QString> buyerName;
    std::optional<QString> sellerName;
    std::optional<QString> buyerAccount;
    std::optional<QString> sellerAccount;
    std::optional<bool> buyerVerified;
    std::optional<bool> sellerVerified;
    std::optional<QString> myRole;  // "buyer" or "seller" as sent
    std::optional<QString> creatorId;
    std::optional<QString> dealChatId;
    std::optional<QString> dealChatConversationId;
    std::optional<QDateTime> deliveredAt;
    std::optional<QDateTime> inspectionStartedAt;
    std::optional<QDateTime> buyerConfirmedAt;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> expiresAt;
    std::optional<QDateTime> deliveryDeadlineAt;
    std::optional<QDateTime> refundUnlocksAt;
    std::vector<TradePaymentMethod> sellerReceiveMethods;
    std::vector<TradePaymentMethod> buyerPayMethods;
    bool amendmentPending = false;
    bool returnRequested = false;
    std::optional<QString> amendmentRequestedBy;
    std::optional<QString> amendmentReason;
    std::optional<QString> amendmentProposedAmount;
    std::optional<json::Object> amendmentProposedChanges;
    std::optional<QString> disputeId;
    std::optional<QString> disputeStatus;
    std::optional<QString> disputeType;
    std::optional<QString> disputeReason;  // the words the opener gave, when the server sends them
    std::optional<QDateTime> disputeSellerDeadline;
    std::optional<TradeDeliveryMethod> deliveryMethod;
    std::optional<QString> additionalTerms;
    std::optional<QString> deliveryProof;

    static Trade fromJson(const json::Object& json);
    static Trade fromDto(const TradeDetailDto& dto);

    // Unset changes keep the current value, so these fields cannot be cleared here.
    struct Changes {
        std::optional<TradeStatus> status{};
        std::optional<QString> myRole{};
        std::optional<QDateTime> deliveredAt{};
        std::optional<QDateTime> buyerConfirmedAt{};
    };
    Trade copyWith(const Changes& changes) const;

    // Whether the signed-in side has the next step.
    bool needsAction() const;

    bool operator==(const Trade&) const = default;
};
