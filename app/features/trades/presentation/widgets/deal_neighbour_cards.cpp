/*
 * Defines the three card slots with defaults whose build function is empty, so code that reads a
 * slot has to test build before calling it, unless a feature has supplied a value of its own.
 */
#include "app/features/trades/presentation/widgets/deal_neighbour_cards.h"

const di::Provider<DealNeighbourCards> dealNeighbourCardsProvider{"dealNeighbourCardsProvider",
                                                                          [](di::Ref&) { return DealNeighbourCards{}; }};

const di::Provider<DealNeighbourCards> dealMerchantCardsProvider{"dealMerchantCardsProvider",
                                                                        [](di::Ref&) { return DealNeighbourCards{}; }};

const di::Provider<DealReloadingCards> dealInspectionCardsProvider{"dealInspectionCardsProvider",
                                                                          [](di::Ref&) { return DealReloadingCards{}; }};
