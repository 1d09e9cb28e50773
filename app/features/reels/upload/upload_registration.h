#pragma once

// Making reels: the upload page, the sound page and their scenes, registered from the
// reels module.

#include <vector>

#include "app/core/bootstrap/feature_module.h"

class ScreenRegistry;

void addReelUploadOverrides(const AppConfig& config, std::vector<di::Override>& out);
void addReelUploadScreens(ScreenRegistry& screens);
// `dev` are the reels' own "dev" overrides, for the scenes' containers.
void addReelUploadScenes(const std::vector<di::Override>& dev, std::vector<ScreenScene>& out);
