/*
 * Holds the data exchanged when a deal is created, cancelled or returned. The drafts only write
 * JSON and the results and previews only read it. After a creation, the result is combined with
 * its draft to show a deal before the full one is read. Amounts stay text throughout: drafts use
 * pounds, and fields ending in Minor use minor units.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "app/core/contracts/trade_detail_dto.h"
#include "app/core/json/json_value.h"
#include "app/features/trades/domain/trade.h"

struct TradeListResult {
    std::vector<Trade> trades;
};

struct TradeInstallmentDraft {
    std::optional<QString> label;
    QString amount;  // pounds
    json::Object toJson() const;
};

// What the create-deal screen sends.
struct TradeCreateDraft {
    // Reaches the body only when it is above 1 and unitPrice is filled.
    int quantity = 1;
    std::optional<QString> unitPrice;
    TradePartyRole creatorRole = TradePartyRole::seller;
    QString counterpartyPhone;
    std::optional<QString> fromConversationId;
    QString amount;  // pounds, two decimals, no separators
    QString currency = QStringLiteral("EGP");
    TradeType tradeType = TradeType::directSale;
    TradeDeliveryType deliveryType = TradeDeliveryType::physical;
    QString description;
    QString title;
    std::optional<QDateTime> deliveryDeadline;
    // Null and blank mean the same here: no fee is sent.
    std::optional<QString> cancellationFee;
    std::optional<TradeDeliveryMethod> deliveryMethod;
    std::optional<QString> additionalTerms;
    // Null and an empty list both send no installments.
    std::optional<std::vector<TradeInstallmentDraft>> installments;
    // Sent as the "Idempotency-Key" header, not in the body: one per submission, so a
    // retried creation is recognised by the server.
    std::optional<QString> idempotencyKey;

    json::Object toJson() const;
};

struct TradeCreateResult {
    // Empty, not null, when the reply carries no identifier, so test isEmpty() before using it.
    QString tradeId;
    TradeStatus status = TradeStatus::unknown;
    std::optional<QString> publicTradeNumber;
    std::optional<QString> shareLink;
    std::optional<TradeFundingSource> fundingSource;
    std::optional<QString> dealChatId;
    std::optional<QString> dealChatConversationId;

    static TradeCreateResult fromJson(const json::Object& json);
    // A provisional deal to show at once after the creation.
    Trade toTrade(const TradeCreateDraft& draft) const;
};

// The initial values match what fromJson() uses for missing fields, so a default preview and one
// read from an empty reply are equal.
struct BuyerCancelPreview {
    bool cancellable = false;
    QString amountMinor = QStringLiteral("0");
    QString penaltyMinor = QStringLiteral("0");
    QString refundMinor = QStringLiteral("0");
    QString refundDestination = QStringLiteral("WALLET");

    static BuyerCancelPreview fromJson(const json::Object& json);
    // An exact, case-sensitive match; any other destination, including the default "WALLET", gives
    // false.
    bool refundsToCard() const { return refundDestination == QStringLiteral("CARD"); }
};

struct BuyerReturnPreview {
    bool returnable = false;
    QString amountMinor = QStringLiteral("0");
    QString shippingMinor = QStringLiteral("0");
    QString refundMinor = QStringLiteral("0");
    bool alreadyRequested = false;
    // Open unless the server says otherwise, while the other flags start false.
    bool windowOpen = true;
    bool hasOpenDispute = false;

    static BuyerReturnPreview fromJson(const json::Object& json);
};

struct TradePartnersDto {
    std::vector<TradePartnerDto> partners;
};
