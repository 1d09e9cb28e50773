#pragma once

// What the agents module registers for the field agent's hand-overs: the two pages and their
// screenshot scenes.

#include <vector>

class ScreenRegistry;
struct ScreenScene;

void registerFieldAgentScreens(ScreenRegistry& screens);
void addFieldAgentScenes(std::vector<ScreenScene>& out);
