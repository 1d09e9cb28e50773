/*
 * Wires the inspection and shipping data into dependency injection. Two plain providers build the
 * repositories on the HTTP client from dioProvider, and each future provider wraps one fetch of a
 * repository. Because they reach the repository through its provider, replacing that provider
 * changes the source of all the reads that depend on it. Only reads are provided here; actions
 * such as paying or choosing an offer are called on the repository itself.
 */
#include "app/features/inspections/data/inspections_providers.h"

namespace insp {

// The return type is spelled out because make_shared yields a pointer to the concrete class, while
// the provider hands out the interface.
const di::Provider<std::shared_ptr<ExpertRepository>> expertRepositoryProvider{
    "expertRepositoryProvider",
    [](di::Ref& ref) -> std::shared_ptr<ExpertRepository> { return std::make_shared<ApiExpertRepository>(ref.watch(dioProvider)); }};

const di::FutureProvider<std::vector<InspectionRequest>> buyerInspectionsProvider{
    "buyerInspectionsProvider", [](di::Ref& ref) { return ref.watch(expertRepositoryProvider)->fetchMyBuyerRequests(); }, true};

const di::FutureProvider<std::vector<InspectionRequest>> expertRequestsProvider{
    "expertRequestsProvider", [](di::Ref& ref) { return ref.watch(expertRepositoryProvider)->fetchMyRequests(); }, true};

const di::FutureProvider<std::vector<OpenInspectionRequest>> expertBoardProvider{
    "expertBoardProvider", [](di::Ref& ref) { return ref.watch(expertRepositoryProvider)->fetchBoard(); }, true};

// Keyed by request id, one entry for each id. A missing request shows up as an error, since
// fetchRequest has no empty result.
const di::FutureProviderFamily<InspectionDetail, QString> inspectionDetailProvider{
    "inspectionDetailProvider", [](di::Ref& ref, const QString& id) { return ref.watch(expertRepositoryProvider)->fetchRequest(id); }, true};

// Keyed by trade id, not request id. Both are plain QStrings, so the compiler does not notice a
// mix-up.
const di::FutureProviderFamily<std::vector<VisitConsentRequest>, QString> visitConsentRequestsProvider{
    "visitConsentRequestsProvider",
    [](di::Ref& ref, const QString& tradeId) { return ref.watch(expertRepositoryProvider)->fetchVisitsAwaitingMyConsent(tradeId); }, true};

// Here the key is the inspection request's id again, the one whose offers are listed.
const di::FutureProviderFamily<std::vector<ExpertOffer>, QString> expertOffersProvider{
    "expertOffersProvider", [](di::Ref& ref, const QString& id) { return ref.watch(expertRepositoryProvider)->fetchOffersFor(id); }, true};

const di::FutureProviderFamily<std::vector<ExpertPublishState>, QString> tradePublishStatesProvider{
    "tradePublishStatesProvider",
    [](di::Ref& ref, const QString& tradeId) { return ref.watch(expertRepositoryProvider)->fetchTradePublishStates(tradeId); }, true};

// Loading can succeed with an empty optional, so users of this value must handle "no profile"
// apart from an error.
const di::FutureProvider<std::optional<ExpertProfile>> expertProfileProvider{
    "expertProfileProvider", [](di::Ref& ref) { return ref.watch(expertRepositoryProvider)->fetchProfile(); }, true};

const di::FutureProvider<std::vector<ExpertSpecialization>> expertSpecializationCatalogueProvider{
    "expertSpecializationCatalogueProvider", [](di::Ref& ref) { return ref.watch(expertRepositoryProvider)->fetchSpecializationCatalogue(); }, true};

// Holds only codes; their full records are in the catalogue provider above.
const di::FutureProvider<QStringList> expertMySpecializationsProvider{
    "expertMySpecializationsProvider", [](di::Ref& ref) { return ref.watch(expertRepositoryProvider)->fetchMySpecializations(); }, true};

const di::FutureProvider<std::vector<ExpertInspectionType>> expertInspectionTypesProvider{
    "expertInspectionTypesProvider", [](di::Ref& ref) { return ref.watch(expertRepositoryProvider)->fetchMyInspectionTypes(); }, true};

const di::Provider<std::shared_ptr<ShippingRepository>> shippingRepositoryProvider{
    "shippingRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ShippingRepository> {
        // The repository gets two clients: the shared one for its requests and a second one from
        // shippingUploadClient.
        return std::make_shared<ApiShippingRepository>(ref.watch(dioProvider), shippingUploadClient());
    }};

const di::FutureProvider<std::vector<ShipmentRequest>> shipmentBoardProvider{
    "shipmentBoardProvider", [](di::Ref& ref) { return ref.watch(shippingRepositoryProvider)->fetchBoard(); }, true};

// The offers fetched for the user; shipmentOffersProvider below instead lists the offers on one
// given shipment.
const di::FutureProvider<std::vector<ShipmentOffer>> myShipmentOffersProvider{
    "myShipmentOffersProvider", [](di::Ref& ref) { return ref.watch(shippingRepositoryProvider)->fetchMyOffers(); }, true};

const di::FutureProvider<std::vector<TrackedShipment>> myShipmentsProvider{
    "myShipmentsProvider", [](di::Ref& ref) { return ref.watch(shippingRepositoryProvider)->fetchMyShipments(); }, true};

// Yields the same record type as myShipmentsProvider, but for a single trade, whose id is the key.
const di::FutureProviderFamily<std::vector<TrackedShipment>, QString> tradeShipmentsProvider{
    "tradeShipmentsProvider",
    [](di::Ref& ref, const QString& tradeId) { return ref.watch(shippingRepositoryProvider)->fetchTradeShipments(tradeId); }, true};

const di::FutureProviderFamily<std::vector<ShipmentOffer>, QString> shipmentOffersProvider{
    "shipmentOffersProvider",
    [](di::Ref& ref, const QString& shipmentId) { return ref.watch(shippingRepositoryProvider)->fetchOffersFor(shipmentId); }, true};

}  // namespace insp
