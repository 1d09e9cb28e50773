#pragma once

#include "app/core/bootstrap/feature_module.h"

// The chat feature's contributions: for now its data layer's sign-out clean-up.
const FeatureModule& chatModule();
