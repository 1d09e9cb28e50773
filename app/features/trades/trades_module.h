#pragma once

#include "app/core/bootstrap/feature_module.h"

// Deals: the deal page, its repositories and providers.
const FeatureModule& tradesModule();
