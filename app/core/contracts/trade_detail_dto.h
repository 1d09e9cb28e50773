/*
 * Plain value records for one deal and for one deal partner. TradeDetailDto is the outer record
 * and holds the five smaller ones before it as optionals, so a deal without, say, a payout has no
 * payout record at all. Throughout, std::optional marks a value that can be absent, and plain
 * members fall back to their defaults. Each type pairs a static fromJson with a defaulted
 * comparison that covers all its members, so a new member takes part in equality without further
 * code, provided its type can be compared.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

#include "app/core/json/json_value.h"

// The deal object of the deal API as it arrives; the deal feature builds its own record
// from it. Amounts are minor-unit texts. Reading never fails: a malformed reply gives
// defaults.

struct TradePaymentMethodsDto {
    // Equality of these lists depends on order: {"a", "b"} and {"b", "a"} make two records
    // unequal.
    QStringList sellerReceive;
    QStringList buyerPay;

    static TradePaymentMethodsDto fromJson(const json::Object& json);
    bool operator==(const TradePaymentMethodsDto&) const = default;
};

// Member order matters here and in the other records that fromJson fills with designated
// initialisers: moving a member means moving its line there too. Amounts compare as text, so "100"
// and "0100" are different.
struct TradeSettlementDto {
    QString amountMinor;
    QString platformFeeMinor;
    QString vatAmountMinor;
    bool pspFeeApplied = false;
    QString pspFeeMinor;
    QString netToSellerMinor;
    bool isFinal = false;

    static TradeSettlementDto fromJson(const json::Object& json);
    bool operator==(const TradeSettlementDto&) const = default;
};

struct TradePayoutDto {
    QString status;
    QString destinationType;
    QString maskedRef;
    QString issuer;
    // Compared as a moment in time, not as written: 12:00 UTC equals 14:00 at offset +02:00.
    std::optional<QDateTime> settledAt;

    static TradePayoutDto fromJson(const json::Object& json);
    bool operator==(const TradePayoutDto&) const = default;
};

struct TradeInspectionReturnDto {
    bool awaitingReturn = false;
    std::optional<QString> returnLegStatus;
    bool canConfirm = false;

    static TradeInspectionReturnDto fromJson(const json::Object& json);
    bool operator==(const TradeInspectionReturnDto&) const = default;
};

struct TradeFollowUpDto {
    bool canRemind = false;
    std::optional<QString> remindAvailableAt;
    bool canExtend = false;
    qint64 extendLeft = 0;
    bool canRenew = false;
    std::optional<QString> renewedTo;
    std::optional<QString> renewedFrom;
    bool canReorder = false;
    std::optional<QString> reorderOfferPath;
    std::optional<QString> reorderedFrom;
    // Holding 0 and holding nothing are different states, so test for a value before showing a
    // count.
    std::optional<qint64> linkOpens;

    static TradeFollowUpDto fromJson(const json::Object& json);
    bool operator==(const TradeFollowUpDto&) const = default;
};

// The nested records have to be declared above this one, because std::optional needs the complete
// type.
struct TradeDetailDto {
    QString id;
    std::optional<QString> publicTradeNumber;
    QString status;
    QString tradeType;
    QString deliveryType;
    std::optional<QString> title;
    QString description;
    // A default-built record has an empty text here, not "0", so code that converts it to a number
    // must allow for that.
    QString amountMinor;
    QString currency;
    std::optional<QString> fundingSource;
    std::optional<QString> conditionDescription;
    bool amendmentPending = false;
    QString myRole;
    std::optional<QString> buyerPhone;
    std::optional<QString> sellerPhone;
    std::optional<QString> buyerName;
    std::optional<QString> sellerName;
    std::optional<QString> buyerAccount;
    std::optional<QString> sellerAccount;
    // Three states: verified, not verified and unknown. Testing the optional itself only asks
    // whether a value is there, so one that holds false still passes; read the inner value to get
    // the answer.
    std::optional<bool> buyerVerified;
    std::optional<bool> sellerVerified;
    std::optional<QString> dealChatId;
    std::optional<QString> dealChatConversationId;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> expiresAt;
    std::optional<QDateTime> deliveryDeadlineAt;
    std::optional<QDateTime> deliveredAt;
    std::optional<QDateTime> inspectionStartedAt;
    std::optional<QDateTime> refundUnlocksAt;
    std::optional<QString> disputeId;
    std::optional<QString> disputeStatus;
    std::optional<QString> disputeType;
    std::optional<QString> disputeReason;  // the words the opener gave
    std::optional<QDateTime> disputeSellerDeadline;
    // The deal's own fee text, apart from the one in settlement. Either can be present without the
    // other.
    std::optional<QString> platformFeeMinor;
    std::optional<QString> cancellationFeeMinor;
    std::optional<QString> cancellationFeeReason;
    std::optional<QString> conditionProofRef;
    std::optional<QString> creatorId;
    std::optional<QDateTime> buyerConfirmedAt;
    std::optional<QString> deliveryProof;
    std::optional<TradePaymentMethodsDto> paymentMethods;
    std::optional<QString> deliveryMethod;
    std::optional<QString> additionalTerms;
    bool returnRequested = false;
    std::optional<QString> amendmentRequestedBy;
    std::optional<QString> amendmentReason;
    std::optional<QString> amendmentProposedAmount;
    // Raw JSON, present even when the object is empty; a value that is not an object leaves it
    // unset.
    std::optional<json::Object> amendmentProposedChanges;
    std::optional<TradeSettlementDto> settlement;
    std::optional<TradePayoutDto> payout;
    std::optional<TradeInspectionReturnDto> inspectionReturn;
    std::optional<TradeFollowUpDto> followUp;

    static TradeDetailDto fromJson(const json::Object& json);
    bool operator==(const TradeDetailDto&) const = default;
};

// One element of the "partners" list of the deal-partners reply.
struct TradePartnerDto {
    std::optional<QString> account;
    std::optional<QString> name;
    std::optional<QString> avatarUrl;
    qint64 completed = 0;  // deals completed together
    QString lastAt;        // the last deal's time, as sent
    qint64 theySold = 0;
    qint64 theyBought = 0;

    static TradePartnerDto fromJson(const json::Object& json);
    bool operator==(const TradePartnerDto&) const = default;
};
