#pragma once

#include "app/core/di/live_container.h"

namespace ccash_ui {

using LiveContainer = di::LiveContainer;

}  // namespace ccash_ui
