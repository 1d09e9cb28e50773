/*
 * Defines the one provider object its header declares; read unfilled, it yields an empty function.
 */
#include "app/features/trades/presentation/disputes/dispute_rating_slot.h"

const di::Provider<DisputeArbitratorRating> disputeArbitratorRatingProvider{"disputeArbitratorRatingProvider",
                                                                           [](di::Ref&) { return DisputeArbitratorRating(); }};
