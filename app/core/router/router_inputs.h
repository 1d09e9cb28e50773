#pragma once

// What the router reads from other areas.
#include "app/features/auth/domain/auth_state.h"

// The window kind taken from the start arguments. Stand-in until the window module
// provides it; the router only needs the four kinds.
enum class AppWindow { main, zenvar, chat, dravel };
