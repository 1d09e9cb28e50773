/*
 * Plain value types hold what the JSON readers return, and free functions turn the journey's
 * choices into a query or a request body. Readers come in two shapes: tryFromJson takes any
 * json::Value and answers with an optional, so a bad list item can be dropped, while fromJson
 * takes an object and returns a record or throws. Optional fields keep a missing value apart from
 * an empty string or a zero.
 */
#pragma once

// The free line's records as the backend and the journey exchange them, their readers and
// the request builders.

#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/features/activation/domain/activation_errors.h"
#include "app/features/activation/domain/free_plan_decision.h"

// unknown is the starting value in both records that carry a state, so code that switches on this
// has to handle it.
enum class FreePlanLineState {
    reserved,
    kycRequired,
    waitingAgentActivation,
    waitingCustomerReceived,
    lineActivationReady,
    walletProvisioningPending,
    unknown
};
FreePlanLineState freePlanLineStateFromWire(const std::optional<QString>& wire);


struct FreePlanNumberOption {
    QString inventoryId;
    QString msisdn;
    // Nothing for an item without a usable id or number.
    static std::optional<FreePlanNumberOption> tryFromJson(const json::Value& json);
    // Compares the id as well as the number, so one msisdn under two inventory ids makes two
    // different options.
    bool operator==(const FreePlanNumberOption&) const = default;
};

struct FreePlanReservation {
    QString id;
    FreePlanLineState state = FreePlanLineState::unknown;
    std::optional<QString> inventoryId;
    std::optional<QString> msisdn;
    std::optional<QString> path;
    std::optional<QString> agentPublicAccountId;
    std::optional<QString> displayNumber() const;
    // Throws FreePlanLineException("malformed_response") without a usable id.
    static FreePlanReservation fromJson(const json::Object& json);
    bool operator==(const FreePlanReservation&) const = default;
};

struct FreePlanLineStatus {
    // Held apart from the reservation's own state, so the journey has a state even when there is
    // no reservation.
    FreePlanLineState journeyState = FreePlanLineState::unknown;
    std::optional<FreePlanReservation> reservation;
    static FreePlanLineStatus fromJson(const json::Object& json);
};

struct FreePlanHolderMapLocation {
    // Zero is a real coordinate; a missing place is an empty optional, not the pair 0, 0.
    double latitude = 0;
    double longitude = 0;
    static std::optional<FreePlanHolderMapLocation> tryFromJson(const json::Value& json);
    bool operator==(const FreePlanHolderMapLocation&) const = default;
};

struct FreePlanFulfillmentHolder {
    QString holderId;
    QString name;
    std::optional<QString> address;
    std::optional<QString> areaLabel;
    std::optional<QString> distanceLabel;
    // Fee and currency are separate optionals, so test both before showing an amount.
    std::optional<qint64> deliveryFeeMinor;
    std::optional<QString> deliveryFeeCurrency;
    std::optional<qint64> availableCount;
    std::optional<FreePlanHolderMapLocation> mapLocation;
    static std::optional<FreePlanFulfillmentHolder> tryFromJson(const json::Value& json);
    bool operator==(const FreePlanFulfillmentHolder&) const = default;
};

struct FreePlanLocationDraft {
    QString id;
    static FreePlanLocationDraft fromJson(const json::Object& json);
};

struct FreePlanLocationConfirmation {
    bool confirmed = false;
    std::optional<QString> locationDraftId;
    static FreePlanLocationConfirmation fromJson(const json::Object& json);
};

std::vector<std::pair<QString, QString>> freePlanNumbersQuery(const std::optional<QString>& holderId,
                                                              const std::optional<QString>& locationDraftId, FreePlanFulfillmentPath path);
// The caller supplies the idempotency key, so it can send the same one again when it repeats a
// request.
json::Object freePlanReservationRequestBody(const std::optional<QString>& holderId, const QString& idempotencyKey, const QString& inventoryId,
                                            const std::optional<QString>& locationDraftId, FreePlanFulfillmentPath path);
json::Object freePlanLocationRequestBody(const std::optional<QString>& addressText, std::optional<double> latitude,
                                         std::optional<double> longitude, bool fromGps);
json::Object freePlanCustomerReceivedRequestBody(const QString& idempotencyKey, const QString& reservationId);
