#pragma once

// The merchant's home and product pages, registered from the merchant module: one call in
// each of its hooks.

#include <vector>

#include "app/core/bootstrap/feature_module.h"

const FeatureModule& merchantHomeRegistration();
