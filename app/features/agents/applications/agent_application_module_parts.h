#pragma once

// What the agents module registers for the applications: their two screens and scenes.

#include <vector>

class ScreenRegistry;
struct ScreenScene;

void registerAgentApplicationScreens(ScreenRegistry& screens);
void addAgentApplicationScenes(std::vector<ScreenScene>& out);
