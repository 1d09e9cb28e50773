/*
 * Declares the function that appends the merchant home scenes to a list.
 */
#pragma once

#include <vector>

#include "app/core/bootstrap/feature_module.h"

void addMerchantHomeScenes(std::vector<ScreenScene>& out);
