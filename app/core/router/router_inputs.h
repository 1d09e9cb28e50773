#pragma once

// What the router reads from other areas: the sign-in status and the window kind.
#include "app/core/window/app_window.h"
#include "app/core/session/sign_in_status.h"
