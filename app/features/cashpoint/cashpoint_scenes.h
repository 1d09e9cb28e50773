/*
 * Declares two functions that put the cash point's screens and scenes into collections the caller
 * owns.
 */
#pragma once

#include <vector>

class ScreenRegistry;
struct ScreenScene;

void registerCashpointScreens(ScreenRegistry& screens);
void addCashpointScenes(std::vector<ScreenScene>& out);
