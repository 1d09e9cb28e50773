#pragma once

#include <vector>

class ScreenRegistry;
struct ScreenScene;

// The treasury, approvals and audit pages, and their screenshot scenes.
void registerTreasuryPages(ScreenRegistry& screens);
void addTreasuryScenes(std::vector<ScreenScene>& out);
