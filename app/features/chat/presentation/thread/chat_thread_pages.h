#pragma once

#include <vector>

#include "app/core/bootstrap/feature_module.h"

class ScreenRegistry;

// The thread page's registration and its screenshot scenes, for the chat module.
void registerChatThreadScreens(ScreenRegistry& registry);
void addChatThreadScenes(std::vector<ScreenScene>& scenes);
