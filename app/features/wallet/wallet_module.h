#pragma once

#include "app/core/bootstrap/feature_module.h"

// The wallet: the money-exit table, the money views refresher, the wallet lock around
// the money pages and the PIN screens.
const FeatureModule& walletModule();
