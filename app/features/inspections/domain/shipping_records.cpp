#include "app/features/inspections/domain/shipping_records.h"

#include "app/features/inspections/domain/insp_read.h"

namespace insp {

ShipmentRequest ShipmentRequest::fromJson(const json::Object& o) {
    ShipmentRequest r;
    r.id = strictText(o, {"id"}, QString());
    r.leg = strictText(o, {"leg"});
    r.distanceKm = anyNumber(o, {"distanceKm"});
    r.waitingMinutes = intFromNumber(o, {"waitingMinutes"});
    r.declaredValueMinor = valueText(o, {"declaredValueMinor"});
    r.currency = strictText(o, {"currency"}, QStringLiteral("EGP"));
    r.alreadyOffered = trueOnlyIfTrue(o, {"alreadyOffered"});
    return r;
}

ShipmentOffer ShipmentOffer::fromJson(const json::Object& o) {
    ShipmentOffer r;
    r.id = strictText(o, {"id"}, QString());
    r.priceMinor = valueText(o, {"priceMinor"}, QStringLiteral("0"));
    r.waitingPriceMinor = valueText(o, {"waitingPriceMinor"}, QStringLiteral("0"));
    r.totalMinor = valueText(o, {"totalMinor"});
    r.companyName = strictText(o, {"companyName"});
    r.currency = strictText(o, {"currency"}, QStringLiteral("EGP"));
    r.status = strictText(o, {"status"}, QStringLiteral("OFFERED"));
    r.shipmentStatus = strictText(o, {"shipmentStatus"});
    r.rejectPathBuyerMinor = valueText(o, {"rejectPathBuyerMinor"});
    r.acceptPathBuyerMinor = valueText(o, {"acceptPathBuyerMinor"});
    r.acceptPathSellerMinor = valueText(o, {"acceptPathSellerMinor"});
    return r;
}

std::optional<ShipmentParty> ShipmentParty::fromJsonOrNull(const json::Value& v) {
    if (!v.isObject() || !v["role"].isString()) return std::nullopt;
    const json::Object& o = v.toObject();
    ShipmentParty p;
    p.role = v["role"].toString();
    p.name = valueText(o, {"name"});
    p.account = valueText(o, {"account"});
    return p;
}

std::optional<ShipmentAtExpert> ShipmentAtExpert::fromJsonOrNull(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const json::Object& o = v.toObject();
    ShipmentAtExpert a;
    a.reportIssued = trueOnlyIfTrue(o, {"reportIssued"});
    a.destination = strictText(o, {"destination"});
    a.isFinal = trueOnlyIfTrue(o, {"final"});
    a.decisionDueAt = localDateTime(valueText(o, {"decisionDueAt"}));
    a.collectedAt = valueText(o, {"collectedAt"});
    return a;
}

TrackedShipment TrackedShipment::fromJson(const json::Object& o) {
    TrackedShipment s;
    s.id = strictText(o, {"id"}, QString());
    s.code = strictText(o, {"code"}, QString());
    s.leg = strictText(o, {"leg"}, QString());
    s.status = strictText(o, {"status"}, QString());
    s.payerRole = strictText(o, {"payerRole"});
    s.item = strictText(o, {"item"});
    s.publicTradeNumber = strictText(o, {"publicTradeNumber"});
    s.currency = strictText(o, {"currency"}, QStringLiteral("EGP"));
    s.from = ShipmentParty::fromJsonOrNull(o.value(u"from"));
    s.to = ShipmentParty::fromJsonOrNull(o.value(u"to"));
    if (const json::Value& carrier = o.value(u"carrier"); carrier.isObject()) {
        s.carrierName = valueText(carrier.toObject(), {"name", "account"});
    }
    const json::Value& custody = o.value(u"custody");
    if (custody.isObject()) {
        const json::Object& c = custody.toObject();
        s.pickedUpAt = valueText(c, {"pickedUpAt"});
        s.handedOverAt = valueText(c, {"handedOverAt"});
        s.backWithCarrierAt = valueText(c, {"backWithCarrierAt"});
    }
    s.canMarkDelivered = trueOnlyIfTrue(o, {"canMarkDelivered"});
    s.canPickUp = trueOnlyIfTrue(o, {"canPickUp"});
    s.canHandOver = trueOnlyIfTrue(o, {"canHandOver"});
    s.canConfirmBack = trueOnlyIfTrue(o, {"canConfirmBack"});
    s.canConfirmReceipt = trueOnlyIfTrue(o, {"canConfirmReceipt"});
    s.canRefuse = trueOnlyIfTrue(o, {"canRefuse"});
    s.canRedirectToMe = trueOnlyIfTrue(o, {"canRedirectToMe"});
    s.canCollectFromExpert = trueOnlyIfTrue(o, {"canCollectFromExpert"});
    s.agreedPriceMinor = valueText(o, {"agreedPriceMinor"});
    s.feeState = strictText(o, {"feeState"}, QStringLiteral("NONE"));
    s.atExpert = ShipmentAtExpert::fromJsonOrNull(o.value(u"atExpert"));
    const json::Value& photos = o.value(u"photos");
    s.hasPickupPhoto = photos.isObject() && photos["pickup"].isBool() && photos["pickup"].toBool();
    s.hasCollectPhoto = photos.isObject() && photos["collect"].isBool() && photos["collect"].toBool();
    return s;
}

ShipmentStage TrackedShipment::stage() const {
    if (status == u"DELIVERED") return ShipmentStage::received;
    if (status == u"REFUSED") return backWithCarrierAt ? ShipmentStage::backWithCarrier : ShipmentStage::refused;
    if (status == u"ASSIGNED") {
        if (handedOverAt) return ShipmentStage::awaitingRecipient;
        if (!pickedUpAt) return ShipmentStage::pickupPending;
        return ShipmentStage::onTheRoad;
    }
    return ShipmentStage::none;
}

ShipmentPhotos ShipmentPhotos::fromJson(const json::Value& v) {
    ShipmentPhotos p;
    if (!v.isObject()) return p;
    if (const json::Value& pu = v["pickup"]; pu.isObject()) p.pickupUrl = valueText(pu["url"]);
    if (const json::Value& co = v["collect"]; co.isObject()) p.collectUrl = valueText(co["url"]);
    return p;
}

}  // namespace insp
