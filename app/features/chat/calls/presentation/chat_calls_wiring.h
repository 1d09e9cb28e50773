#pragma once

// What the chat module adds for calls: the call page, the controller kept for the run, the
// entry points of the thread header and the chat home, and the screenshot scenes.

#include <vector>

#include "app/core/bootstrap/feature_module.h"

class ScreenRegistry;

void registerChatCallScreens(ScreenRegistry& registry);
void addChatCallOverrides(std::vector<di::Override>& out);
void addChatCallScenes(std::vector<ScreenScene>& scenes);
