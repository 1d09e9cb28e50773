#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "app/core/json/json_value.h"

// The stages of an escrow deal. The order is relied on where positions are compared.
enum class TradeStatus {
    pendingAcceptance,
    awaitingFunding,
    fundedAwaitingCommitment,
    active,
    inDelivery,
    conditionProofSubmitted,
    buyerConfirmed,
    disputed,
    completed,
    cancelled,
    refunded,
    expired,
    unknown,
};

enum class TradeType { directSale, service, conditional, timeBound };
enum class TradeDeliveryType { physical, digital, service };
enum class TradeDeliveryMethod { shipping, inPerson, digital };
enum class TradeFundingSource { escrow, meeza, viban };
enum class TradePaymentMethod { corvelWallet, viban, eWallet, visa, instapay, bankTransfer };
// The side the creator of a new deal takes.
enum class TradePartyRole { buyer, seller };

namespace trade_wire {

// Exact, case-sensitive match of the trimmed text; anything else (or not a text) is unknown.
TradeStatus statusFromWire(const json::Value& value);
TradeStatus statusFromWire(const QString& text);
// Whether the status calls for a step when the user's side is not known.
bool statusNeedsAction(TradeStatus status);

TradeType typeFromWire(const QString& text);
QString typeToWire(TradeType type);

TradeDeliveryType deliveryTypeFromWire(const json::Value& value);
TradeDeliveryType deliveryTypeFromWire(const QString& text);
QString deliveryTypeToWire(TradeDeliveryType type);

std::optional<TradeDeliveryMethod> deliveryMethodFromWire(const json::Value& value);
std::optional<TradeDeliveryMethod> deliveryMethodFromWire(const QString& text);
QString deliveryMethodToWire(TradeDeliveryMethod method);

std::optional<TradeFundingSource> fundingSourceFromWire(const json::Value& value);
std::optional<TradeFundingSource> fundingSourceFromWire(const QString& text);
QString fundingSourceToWire(TradeFundingSource source);

std::optional<TradePaymentMethod> paymentMethodFromWire(const json::Value& value);
std::optional<TradePaymentMethod> paymentMethodFromWire(const QString& text);
QString paymentMethodToWire(TradePaymentMethod method);
// The methods named in the list, in order; unknown names are dropped.
std::vector<TradePaymentMethod> paymentMethodsFromWire(const QStringList& texts);

}  // namespace trade_wire
