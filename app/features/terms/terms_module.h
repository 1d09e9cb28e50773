#pragma once

#include "app/core/bootstrap/feature_module.h"

// Terms: the acceptance page's scene (the gate itself is placed by the application root).
const FeatureModule& termsModule();
