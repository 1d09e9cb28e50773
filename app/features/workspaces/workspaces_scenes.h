#pragma once

#include <vector>

struct ScreenScene;
class ScreenRegistry;

// The feature's pages for the router, and its screenshot scenes on the development samples.
void registerWorkspacesScreens(ScreenRegistry& screens);
void addWorkspacesScenes(std::vector<ScreenScene>& out);
