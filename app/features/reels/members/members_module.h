#pragma once

// The members' part of the reels module: comments, the reels identity, knight pages and
// cards, connections and the creator bar's sheets. The reels module calls these.

#include <vector>

#include "app/core/bootstrap/feature_module.h"

class ScreenRegistry;

void addReelMembersOverrides(const AppConfig& config, std::vector<di::Override>& out);
void addReelMembersScreens(ScreenRegistry& screens);
// `dev` are the overrides the reels scenes run with.
void addReelMembersScenes(const std::vector<di::Override>& dev, std::vector<ScreenScene>& out);
