#pragma once

#include "app/core/bootstrap/feature_module.h"

// The merchant store and the buyer's showroom: the store repository and its providers, the
// public showroom and offer link pages, the money views step and the rating photo calls.
const FeatureModule& merchantModule();
