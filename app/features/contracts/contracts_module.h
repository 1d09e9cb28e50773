#pragma once

#include "app/core/bootstrap/feature_module.h"

// Contracts: the list, the wizard with its drafts, signing and invitations.
const FeatureModule& contractsModule();
