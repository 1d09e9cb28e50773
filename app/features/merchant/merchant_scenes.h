#pragma once

#include <vector>

#include "app/core/bootstrap/feature_module.h"

// The merchant pages and sheets as the screenshot tool renders them.
void addMerchantScenes(std::vector<ScreenScene>& out);
