#pragma once

#include "app/core/bootstrap/feature_module.h"

// Sign-in: the controller as the source of the sign-in state, the sign-in pages and their scenes.
const FeatureModule& authModule();
