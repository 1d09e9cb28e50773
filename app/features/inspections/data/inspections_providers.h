#pragma once

// The repositories (kept for the run, rebuilt only with the shared client) and the reads the
// screens watch (auto-disposed: a screen that watches one again loads afresh). A write never
// patches what is shown; it invalidates the reads whose data it changed.

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider.h"
#include "app/core/network/network_providers.h"
#include "app/features/inspections/data/expert_repository.h"
#include "app/features/inspections/data/shipping_repository.h"

namespace insp {

extern const di::Provider<std::shared_ptr<ExpertRepository>> expertRepositoryProvider;

extern const di::FutureProvider<std::vector<InspectionRequest>> buyerInspectionsProvider;
extern const di::FutureProvider<std::vector<InspectionRequest>> expertRequestsProvider;
extern const di::FutureProvider<std::vector<OpenInspectionRequest>> expertBoardProvider;
extern const di::FutureProviderFamily<InspectionDetail, QString> inspectionDetailProvider;
extern const di::FutureProviderFamily<std::vector<VisitConsentRequest>, QString> visitConsentRequestsProvider;
// The experts' offers on one open request.
extern const di::FutureProviderFamily<std::vector<ExpertOffer>, QString> expertOffersProvider;
extern const di::FutureProviderFamily<std::vector<ExpertPublishState>, QString> tradePublishStatesProvider;
extern const di::FutureProvider<std::optional<ExpertProfile>> expertProfileProvider;
extern const di::FutureProvider<std::vector<ExpertSpecialization>> expertSpecializationCatalogueProvider;
extern const di::FutureProvider<QStringList> expertMySpecializationsProvider;
extern const di::FutureProvider<std::vector<ExpertInspectionType>> expertInspectionTypesProvider;

extern const di::Provider<std::shared_ptr<ShippingRepository>> shippingRepositoryProvider;

extern const di::FutureProvider<std::vector<ShipmentRequest>> shipmentBoardProvider;
extern const di::FutureProvider<std::vector<ShipmentOffer>> myShipmentOffersProvider;
extern const di::FutureProvider<std::vector<TrackedShipment>> myShipmentsProvider;
extern const di::FutureProviderFamily<std::vector<TrackedShipment>, QString> tradeShipmentsProvider;
extern const di::FutureProviderFamily<std::vector<ShipmentOffer>, QString> shipmentOffersProvider;

}  // namespace insp
