/*
 * Declares two functions that work on a caller's screen registry and scene list.
 */
#pragma once

#include <vector>

class ScreenRegistry;
struct ScreenScene;

void registerFreelanceScreens(ScreenRegistry& screens);
void addFreelanceScenes(std::vector<ScreenScene>& out);
