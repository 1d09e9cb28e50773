#pragma once

#include "app/core/bootstrap/feature_module.h"

// App update: the forced-update page's scene (the gate is placed by the application root).
const FeatureModule& appUpdateModule();
