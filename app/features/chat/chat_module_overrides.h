#pragma once

#include <vector>

#include "app/core/di/provider_container.h"

// What the chat module puts into the container: desktop alerts, the thread header, calls,
// media and the deal cards. The module and the chat scenes both start from these.
void addChatModuleOverrides(std::vector<di::Override>& out);
