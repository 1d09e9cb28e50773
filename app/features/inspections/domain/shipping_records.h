/*
 * Holds the data of shipping legs as plain value types that are filled from JSON by static readers
 * and then passed around by copy. An empty optional means the reply gave no usable value, while a
 * plain text or flag has a default that a record built by hand also starts with. TrackedShipment
 * nests the parties and the stay at the expert, and derives its stage on demand instead of storing
 * it.
 */
#pragma once

// The records of shipping legs: board requests, carriers' quotes, tracked shipments with their
// custody and the proof photos. Amounts stay the text of the server's digits.

#include <QDateTime>
#include <QString>

#include <optional>

#include "app/core/json/json_value.h"

namespace insp {

struct ShipmentRequest {
    QString id;
    std::optional<QString> leg;
    std::optional<double> distanceKm;
    std::optional<qint64> waitingMinutes;
    std::optional<QString> declaredValueMinor;
    QString currency = QStringLiteral("EGP");
    bool alreadyOffered = false;
    static ShipmentRequest fromJson(const json::Object& o);
    // An absent leg compares unequal to any text, so it reads as not going to the expert.
    bool isToExpert() const { return leg == QStringLiteral("SELLER_TO_EXPERT"); }
};

struct ShipmentOffer {
    QString id;
    QString priceMinor = QStringLiteral("0");
    QString waitingPriceMinor = QStringLiteral("0");
    // Empty when the reply had no total; it is not computed from the two prices above.
    std::optional<QString> totalMinor;
    std::optional<QString> companyName;
    QString currency = QStringLiteral("EGP");
    QString status = QStringLiteral("OFFERED");
    std::optional<QString> shipmentStatus;
    std::optional<QString> rejectPathBuyerMinor;
    std::optional<QString> acceptPathBuyerMinor;
    std::optional<QString> acceptPathSellerMinor;
    static ShipmentOffer fromJson(const json::Object& o);
};

struct ShipmentParty {
    QString role;
    std::optional<QString> name;
    std::optional<QString> account;
    static std::optional<ShipmentParty> fromJsonOrNull(const json::Value& v);
};

struct ShipmentAtExpert {
    bool reportIssued = false;
    std::optional<QString> destination;
    bool isFinal = false;
    // The only time in these records held as a date; the custody and collection times are texts.
    std::optional<QDateTime> decisionDueAt;
    std::optional<QString> collectedAt;
    static std::optional<ShipmentAtExpert> fromJsonOrNull(const json::Value& v);
};

// Derived by TrackedShipment::stage() from status and custody times. A status it does not know
// maps to none, so code that switches over the stage must cope with that value.
enum class ShipmentStage { none, pickupPending, onTheRoad, awaitingRecipient, received, refused, backWithCarrier };

struct TrackedShipment {
    QString id;
    QString code;
    QString leg;
    QString status;
    std::optional<QString> payerRole;
    std::optional<QString> item;
    std::optional<QString> publicTradeNumber;
    QString currency = QStringLiteral("EGP");
    std::optional<ShipmentParty> from;
    std::optional<ShipmentParty> to;
    std::optional<QString> carrierName;
    bool canMarkDelivered = false;
    // The three custody times drive stage() by being set or empty, so an empty time must stay an
    // empty optional and not become an empty text, which would count as set.
    std::optional<QString> pickedUpAt;
    std::optional<QString> handedOverAt;
    std::optional<QString> backWithCarrierAt;
    bool canPickUp = false;
    bool canHandOver = false;
    bool canConfirmBack = false;
    bool canConfirmReceipt = false;
    bool canRefuse = false;
    bool canRedirectToMe = false;
    bool canCollectFromExpert = false;
    std::optional<QString> agreedPriceMinor;
    QString feeState = QStringLiteral("NONE");
    std::optional<ShipmentAtExpert> atExpert;
    bool hasPickupPhoto = false;
    bool hasCollectPhoto = false;
    static TrackedShipment fromJson(const json::Object& o);
    // Computed anew at each call, so it follows any later change of status or custody times.
    ShipmentStage stage() const;
};

struct ShipmentPhotos {
    std::optional<QString> pickupUrl;
    std::optional<QString> collectUrl;
    static ShipmentPhotos fromJson(const json::Value& v);
    // True only when both links are missing; one photo is enough to have something to show.
    bool isEmpty() const { return !pickupUrl && !collectUrl; }
};

}  // namespace insp
