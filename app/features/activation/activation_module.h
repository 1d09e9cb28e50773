/*
 * Gives access to the one module object of the activation feature.
 */
#pragma once

#include "app/core/bootstrap/feature_module.h"

const FeatureModule& activationModule();
