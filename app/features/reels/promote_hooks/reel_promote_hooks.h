#pragma once

// Fills the merchant promotions' slots for the member's own reels and the clip style sheet.

#include <vector>

#include "app/core/di/provider.h"

void addReelPromoteHooks(std::vector<di::Override>& out);
