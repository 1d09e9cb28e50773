/*
 * Declares the entry points that register company screens and add their scenes.
 */
#pragma once

#include <vector>

class ScreenRegistry;
struct ScreenScene;

void registerCompanyPages(ScreenRegistry& screens);
void addCompanyScenes(std::vector<ScreenScene>& out);
