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

inline const di::Provider<std::shared_ptr<ExpertRepository>> expertRepositoryProvider{
    "expertRepositoryProvider",
    [](di::Ref& ref) -> std::shared_ptr<ExpertRepository> { return std::make_shared<ApiExpertRepository>(ref.watch(dioProvider)); }};

inline const di::FutureProvider<std::vector<InspectionRequest>> buyerInspectionsProvider{
    "buyerInspectionsProvider", [](di::Ref& ref) { return ref.watch(expertRepositoryProvider)->fetchMyBuyerRequests(); }, true};
inline const di::FutureProvider<std::vector<InspectionRequest>> expertRequestsProvider{
    "expertRequestsProvider", [](di::Ref& ref) { return ref.watch(expertRepositoryProvider)->fetchMyRequests(); }, true};
inline const di::FutureProvider<std::vector<OpenInspectionRequest>> expertBoardProvider{
    "expertBoardProvider", [](di::Ref& ref) { return ref.watch(expertRepositoryProvider)->fetchBoard(); }, true};
inline const di::FutureProviderFamily<InspectionDetail, QString> inspectionDetailProvider{
    "inspectionDetailProvider", [](di::Ref& ref, const QString& id) { return ref.watch(expertRepositoryProvider)->fetchRequest(id); }, true};
inline const di::FutureProviderFamily<std::vector<VisitConsentRequest>, QString> visitConsentRequestsProvider{
    "visitConsentRequestsProvider",
    [](di::Ref& ref, const QString& tradeId) { return ref.watch(expertRepositoryProvider)->fetchVisitsAwaitingMyConsent(tradeId); }, true};
// The experts' offers on one open request.
inline const di::FutureProviderFamily<std::vector<ExpertOffer>, QString> expertOffersProvider{
    "expertOffersProvider", [](di::Ref& ref, const QString& id) { return ref.watch(expertRepositoryProvider)->fetchOffersFor(id); }, true};
inline const di::FutureProviderFamily<std::vector<ExpertPublishState>, QString> tradePublishStatesProvider{
    "tradePublishStatesProvider",
    [](di::Ref& ref, const QString& tradeId) { return ref.watch(expertRepositoryProvider)->fetchTradePublishStates(tradeId); }, true};
inline const di::FutureProvider<std::optional<ExpertProfile>> expertProfileProvider{
    "expertProfileProvider", [](di::Ref& ref) { return ref.watch(expertRepositoryProvider)->fetchProfile(); }, true};
inline const di::FutureProvider<std::vector<ExpertSpecialization>> expertSpecializationCatalogueProvider{
    "expertSpecializationCatalogueProvider", [](di::Ref& ref) { return ref.watch(expertRepositoryProvider)->fetchSpecializationCatalogue(); }, true};
inline const di::FutureProvider<QStringList> expertMySpecializationsProvider{
    "expertMySpecializationsProvider", [](di::Ref& ref) { return ref.watch(expertRepositoryProvider)->fetchMySpecializations(); }, true};
inline const di::FutureProvider<std::vector<ExpertInspectionType>> expertInspectionTypesProvider{
    "expertInspectionTypesProvider", [](di::Ref& ref) { return ref.watch(expertRepositoryProvider)->fetchMyInspectionTypes(); }, true};

inline const di::Provider<std::shared_ptr<ShippingRepository>> shippingRepositoryProvider{
    "shippingRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ShippingRepository> {
        return std::make_shared<ApiShippingRepository>(ref.watch(dioProvider), shippingUploadClient());
    }};

inline const di::FutureProvider<std::vector<ShipmentRequest>> shipmentBoardProvider{
    "shipmentBoardProvider", [](di::Ref& ref) { return ref.watch(shippingRepositoryProvider)->fetchBoard(); }, true};
inline const di::FutureProvider<std::vector<ShipmentOffer>> myShipmentOffersProvider{
    "myShipmentOffersProvider", [](di::Ref& ref) { return ref.watch(shippingRepositoryProvider)->fetchMyOffers(); }, true};
inline const di::FutureProvider<std::vector<TrackedShipment>> myShipmentsProvider{
    "myShipmentsProvider", [](di::Ref& ref) { return ref.watch(shippingRepositoryProvider)->fetchMyShipments(); }, true};
inline const di::FutureProviderFamily<std::vector<TrackedShipment>, QString> tradeShipmentsProvider{
    "tradeShipmentsProvider",
    [](di::Ref& ref, const QString& tradeId) { return ref.watch(shippingRepositoryProvider)->fetchTradeShipments(tradeId); }, true};
inline const di::FutureProviderFamily<std::vector<ShipmentOffer>, QString> shipmentOffersProvider{
    "shipmentOffersProvider",
    [](di::Ref& ref, const QString& shipmentId) { return ref.watch(shippingRepositoryProvider)->fetchOffersFor(shipmentId); }, true};

}  // namespace insp
