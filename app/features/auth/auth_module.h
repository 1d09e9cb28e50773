#pragma once

#include "app/core/bootstrap/feature_module.h"

// Sign-in: publishes the sign-in controller's status to core.
const FeatureModule& authModule();
