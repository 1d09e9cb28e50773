/*
 * Reads shipping JSON into plain records, one field at a time, and works out the stage of a
 * tracked shipment. A missing field does not make a read fail: it becomes an empty optional, an
 * empty text or a fixed fallback such as "EGP". The nested party and at-expert readers can answer
 * with nothing, and TrackedShipment::fromJson stores that answer as it is. The custody times it
 * fills are what stage() later tests together with the status.
 */
#include "app/features/inspections/domain/shipping_records.h"

#include "app/features/inspections/domain/insp_read.h"

namespace insp {

// A record comes back even from an empty object, then with an empty id, so a caller that needs an
// id has to test it. Distance is read as a real number and waiting time as a whole one, while the
// declared value stays text.
ShipmentRequest ShipmentRequest::fromJson(const json::Object& o) {
    ShipmentRequest r;
    r.id = InspStrict::firstText(o, {"id"}).value_or(QString());
    r.leg = InspStrict::firstText(o, {"leg"});
    r.distanceKm = ContractRead::realOf(ContractRead::firstOf(o, {"distanceKm"}));
    r.waitingMinutes = ContractRead::wholeOf(ContractRead::firstOf(o, {"waitingMinutes"}));
    r.declaredValueMinor = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"declaredValueMinor"}));
    r.currency = InspStrict::firstText(o, {"currency"}).value_or(QStringLiteral("EGP"));
    r.alreadyOffered = ContractRead::isTrueOf(ContractRead::firstOf(o, {"alreadyOffered"}));
    return r;
}

// A missing price or waiting price becomes "0", but a missing total stays empty, so "no total
// given" and "a total of 0" remain different. Nothing is added up here: a price of "5000" with a
// waiting price of "1000" and no total leaves totalMinor empty.
ShipmentOffer ShipmentOffer::fromJson(const json::Object& o) {
    ShipmentOffer r;
    r.id = InspStrict::firstText(o, {"id"}).value_or(QString());
    r.priceMinor = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"priceMinor"})).value_or(QStringLiteral("0"));
    r.waitingPriceMinor = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"waitingPriceMinor"})).value_or(QStringLiteral("0"));
    r.totalMinor = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"totalMinor"}));
    r.companyName = InspStrict::firstText(o, {"companyName"});
    r.currency = InspStrict::firstText(o, {"currency"}).value_or(QStringLiteral("EGP"));
    r.status = InspStrict::firstText(o, {"status"}).value_or(QStringLiteral("OFFERED"));
    r.shipmentStatus = InspStrict::firstText(o, {"shipmentStatus"});
    r.rejectPathBuyerMinor = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"rejectPathBuyerMinor"}));
    r.acceptPathBuyerMinor = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"acceptPathBuyerMinor"}));
    r.acceptPathSellerMinor = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"acceptPathSellerMinor"}));
    return r;
}

// The role is the one required field: a value that is not an object, or has no text role, gives
// nothing. A role alone is enough, and the party then has neither name nor account.
std::optional<ShipmentParty> ShipmentParty::fromJsonOrNull(const json::Value& v) {
    if (!v.isObject() || !v["role"].isString()) return std::nullopt;
    const json::Object& o = v.toObject();
    ShipmentParty p;
    p.role = v["role"].toString();
    p.name = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"name"}));
    p.account = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"account"}));
    return p;
}

// Any object counts, even an empty one, which gives a record without destination or deadline.
// Whether the record is there at all is therefore a fact of its own, apart from what its fields
// hold.
std::optional<ShipmentAtExpert> ShipmentAtExpert::fromJsonOrNull(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const json::Object& o = v.toObject();
    ShipmentAtExpert a;
    a.reportIssued = ContractRead::isTrueOf(ContractRead::firstOf(o, {"reportIssued"}));
    a.destination = InspStrict::firstText(o, {"destination"});
    a.isFinal = ContractRead::isTrueOf(ContractRead::firstOf(o, {"final"}));
    // The deadline becomes a local date and time, while the collection time below stays the text
    // it came as.
    a.decisionDueAt = ContractRead::localDateTimeOf(ContractRead::firstOf(o, {"decisionDueAt"}));
    a.collectedAt = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"collectedAt"}));
    return a;
}

TrackedShipment TrackedShipment::fromJson(const json::Object& o) {
    TrackedShipment s;
    s.id = InspStrict::firstText(o, {"id"}).value_or(QString());
    s.code = InspStrict::firstText(o, {"code"}).value_or(QString());
    s.leg = InspStrict::firstText(o, {"leg"}).value_or(QString());
    s.status = InspStrict::firstText(o, {"status"}).value_or(QString());
    s.payerRole = InspStrict::firstText(o, {"payerRole"});
    s.item = InspStrict::firstText(o, {"item"});
    s.publicTradeNumber = InspStrict::firstText(o, {"publicTradeNumber"});
    s.currency = InspStrict::firstText(o, {"currency"}).value_or(QStringLiteral("EGP"));
    s.from = ShipmentParty::fromJsonOrNull(o.value(u"from"));
    s.to = ShipmentParty::fromJsonOrNull(o.value(u"to"));
    // A carrier known only by account still gets a name to show: {"account":"A12"} gives
    // carrierName "A12".
    if (const json::Value& carrier = o.value(u"carrier"); carrier.isObject()) {
        s.carrierName = ContractRead::anyTextOrNullOf(ContractRead::firstOf(carrier.toObject(), {"name", "account"}));
    }
    // Without a custody object the three times stay empty, and stage() takes an ASSIGNED shipment
    // like that as still waiting for pickup.
    const json::Value& custody = o.value(u"custody");
    if (custody.isObject()) {
        const json::Object& c = custody.toObject();
        s.pickedUpAt = ContractRead::anyTextOrNullOf(ContractRead::firstOf(c, {"pickedUpAt"}));
        s.handedOverAt = ContractRead::anyTextOrNullOf(ContractRead::firstOf(c, {"handedOverAt"}));
        s.backWithCarrierAt = ContractRead::anyTextOrNullOf(ContractRead::firstOf(c, {"backWithCarrierAt"}));
    }
    // The permitted actions come from the reply and are not worked out from the status or from
    // stage().
    s.canMarkDelivered = ContractRead::isTrueOf(ContractRead::firstOf(o, {"canMarkDelivered"}));
    s.canPickUp = ContractRead::isTrueOf(ContractRead::firstOf(o, {"canPickUp"}));
    s.canHandOver = ContractRead::isTrueOf(ContractRead::firstOf(o, {"canHandOver"}));
    s.canConfirmBack = ContractRead::isTrueOf(ContractRead::firstOf(o, {"canConfirmBack"}));
    s.canConfirmReceipt = ContractRead::isTrueOf(ContractRead::firstOf(o, {"canConfirmReceipt"}));
    s.canRefuse = ContractRead::isTrueOf(ContractRead::firstOf(o, {"canRefuse"}));
    s.canRedirectToMe = ContractRead::isTrueOf(ContractRead::firstOf(o, {"canRedirectToMe"}));
    s.canCollectFromExpert = ContractRead::isTrueOf(ContractRead::firstOf(o, {"canCollectFromExpert"}));
    s.agreedPriceMinor = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"agreedPriceMinor"}));
    s.feeState = InspStrict::firstText(o, {"feeState"}).value_or(QStringLiteral("NONE"));
    s.atExpert = ShipmentAtExpert::fromJsonOrNull(o.value(u"atExpert"));
    // Here each photo is only a yes or no, and only a JSON true counts: the text "true" or the
    // number 1 gives false. The type is tested before toBool() is called. ShipmentPhotos reads the
    // same two keys as objects with a url instead.
    const json::Value& photos = o.value(u"photos");
    s.hasPickupPhoto = photos.isObject() && photos["pickup"].isBool() && photos["pickup"].toBool();
    s.hasCollectPhoto = photos.isObject() && photos["collect"].isBool() && photos["collect"].toBool();
    return s;
}

// The status is tested first and the times only refine it. For ASSIGNED, the handover is tested
// before the pickup, so a shipment with a handover time but no pickup time still counts as
// awaitingRecipient. With only pickedUpAt set it is onTheRoad, with neither pickupPending. The
// times count by being there; their text is not parsed. Any other status, an empty one included,
// gives none.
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

// A value that is not an object gives a record whose isEmpty() is true. The two photos are read
// independently, so one may be set without the other.
ShipmentPhotos ShipmentPhotos::fromJson(const json::Value& v) {
    ShipmentPhotos p;
    if (!v.isObject()) return p;
    if (const json::Value& pu = v["pickup"]; pu.isObject()) p.pickupUrl = ContractRead::anyTextOrNullOf(pu["url"]);
    if (const json::Value& co = v["collect"]; co.isObject()) p.collectUrl = ContractRead::anyTextOrNullOf(co["url"]);
    return p;
}

}  // namespace insp
