/*
 * Declares one function that takes the caller's scene vector by reference.
 */
#pragma once

#include <vector>

#include "app/core/bootstrap/feature_module.h"

void addMerchantOpsScenes(std::vector<ScreenScene>& out);
