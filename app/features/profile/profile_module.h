#pragma once

#include "app/core/bootstrap/feature_module.h"

// The own account and the reputation of accounts.
const FeatureModule& profileModule();
