#pragma once

#include "app/core/bootstrap/feature_module.h"

// Promoting products: offers to marketers, paid campaigns and video adverts.
const FeatureModule& merchantPromoteModule();
