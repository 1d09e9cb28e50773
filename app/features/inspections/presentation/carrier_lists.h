#pragma once

// The carrier's own lists as painted cards: the shipments they carry, with the custody actions,
// the chats with both ends and the proof photos; and the quotes they sent, with their state.

#include <functional>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/widgets/painted_card_list.h"
#include "app/features/inspections/domain/shipping_records.h"
#include "app/features/inspections/presentation/shipment_views.h"

namespace insp {

// The custody actions a carried shipment offers now, in the card's order.
std::vector<ShipmentAction> carriedShipmentActions(di::ProviderContainer& c, const TrackedShipment& s);
// The card of a carried shipment with a button for each of its actions (keyed as the action).
PaintedCard carriedShipmentCardOf(const TrackedShipment& s, const std::vector<ShipmentAction>& actions);
PaintedCard myShipmentOfferCardOf(const ShipmentOffer& o);
// The fee line of a carried shipment; nothing for another state.
std::optional<QString> shipmentFeeLine(const QString& feeState);

class CarriedShipmentsList : public PaintedCardList {
    Q_OBJECT
public:
    explicit CarriedShipmentsList(di::ProviderContainer& c, QWidget* parent = nullptr);
    void setShipments(const std::vector<TrackedShipment>& rows);

private:
    di::ProviderContainer* container_;
};

class MyShipmentOffersList : public PaintedCardList {
    Q_OBJECT
public:
    explicit MyShipmentOffersList(di::ProviderContainer& c, QWidget* parent = nullptr);
    void setOffers(const std::vector<ShipmentOffer>& rows);

private:
    di::ProviderContainer* container_;
};

}  // namespace insp
