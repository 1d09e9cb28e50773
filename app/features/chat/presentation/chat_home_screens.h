#pragma once

// The chat home's pages for the chat module: the list, the chat look wrapper, chat settings,
// starting a conversation, conversation settings, deal chats and documented items.

#include <vector>

#include "app/core/bootstrap/feature_module.h"

class ScreenRegistry;

void registerChatHomeScreens(ScreenRegistry& registry);
void addChatHomeScenes(std::vector<ScreenScene>& scenes);
