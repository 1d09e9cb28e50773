#pragma once

// The screenshot scenes of chat media: the picture viewer, the video viewer and the
// voice-note player in a thread, over the dev conversation that carries sample media.

#include <memory>
#include <vector>

#include "app/core/bootstrap/feature_module.h"
#include "app/features/chat/presentation/media/chat_remote_pictures.h"

void addChatMediaScenes(std::vector<ScreenScene>& scenes);

// Stands in for the network in scenes: every https address answers with a drawn portrait.
std::shared_ptr<ChatRemotePictureFetcher> chatScenePictureFetcher();
