/*
 * Declares the function that appends the merchant books' scenes to the caller's list.
 */
#pragma once

#include <vector>

#include "app/core/bootstrap/feature_module.h"

void addMerchantBooksScenes(std::vector<ScreenScene>& out);
