/*
 * Publishes the merchant's own showroom as a provider running ownShowroomFor.
 */
#include "app/features/merchant/home/data/home_providers.h"

const di::Provider<di::AsyncValue<PublicShowroom>> merchantShowroomProvider{"merchantShowroomProvider", &merchant_home::ownShowroomFor, true};
