#pragma once

#include <vector>

class FeatureModule;

// The application's features in the order their contributions apply.
const std::vector<const FeatureModule*>& appModules();
