#pragma once

// What the agents module registers for the personal tasks: the two screens and their scenes.

#include <vector>

class ScreenRegistry;
struct ScreenScene;

namespace tasks {
void registerTaskScreens(ScreenRegistry& screens);
void addTaskScenes(std::vector<ScreenScene>& out);
}  // namespace tasks
