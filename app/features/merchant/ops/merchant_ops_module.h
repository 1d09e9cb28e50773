#pragma once

#include "app/core/bootstrap/feature_module.h"

// Running the store: the pay codes page, alerts, counter-code stores, store settings and
// the buyers' questions. The two repositories talk HTTP; "dev" gets their samples.
const FeatureModule& merchantOpsModule();
