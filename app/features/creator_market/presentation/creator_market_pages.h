#pragma once

#include <vector>

class ScreenRegistry;
struct ScreenScene;

// The market's pages by their route table names, and its screenshot scenes.
void registerCreatorMarketPages(ScreenRegistry& screens);
void addCreatorMarketScenes(std::vector<ScreenScene>& out);
