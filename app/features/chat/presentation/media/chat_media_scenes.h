#pragma once

// The screenshot scenes of chat media: the picture viewer, the video viewer and the
// voice-note player in a thread, over the dev conversation that carries sample media.

#include <vector>

#include "app/core/bootstrap/feature_module.h"

void addChatMediaScenes(std::vector<ScreenScene>& scenes);
