#pragma once

#include <memory>

#include "app/features/chat/presentation/media/chat_remote_pictures.h"

// Stands in for the network in scenes: every https address answers with a drawn portrait.
std::shared_ptr<ChatRemotePictureFetcher> chatScenePictureFetcher();
