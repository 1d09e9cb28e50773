#pragma once

// The live, studio, promotion and Pro part of the reels module: its overrides, screens and
// screenshot scenes, called from the reels module.

#include <vector>

#include "app/core/bootstrap/feature_module.h"

class AppConfig;
class ScreenRegistry;

void addReelLiveOverrides(const AppConfig& config, std::vector<di::Override>& out);
void addReelLiveScreens(ScreenRegistry& screens);
void addReelLiveScenes(std::vector<ScreenScene>& out, const std::vector<di::Override>& dev);
