#pragma once

#include "app/core/bootstrap/feature_module.h"

// The private document vault.
const FeatureModule& vaultModule();
