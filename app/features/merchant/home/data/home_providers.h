#pragma once

// The merchant's own public showroom, found by the stats' showroom address.

#include "app/core/di/provider.h"
#include "app/features/merchant/books/data/merchant_repository.h"
#include "app/features/merchant/data/merchant_store_repository.h"

namespace merchant_home {

// Follows the stats: loading while they load, their failure when they fail, "not_found"
// without a showroom address (nothing is asked), else the showroom of that address.
di::AsyncValue<PublicShowroom> ownShowroomFor(di::Ref& ref);

}  // namespace merchant_home

extern const di::Provider<di::AsyncValue<PublicShowroom>> merchantShowroomProvider;
