#pragma once

#include "app/core/bootstrap/feature_module.h"

// Everything the reputation part of the profile feature adds: the deal page's seller cards,
// the lookup, public profile, rating, received-ratings and showroom screens and their scenes.
// The profile module forwards its hooks to this one registration.
const FeatureModule& reputationRegistration();
