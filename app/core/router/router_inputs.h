#pragma once

// What the router reads from other areas, reduced to plain values so the router can be
// built and tested on its own. The provider wiring (router_provider.h) fills them in.

// Where the user stands in sign-in, in its declared order.
enum class AuthStatus { restoring, restoreFailed, unauthenticated, otpRequired, loginPinRequired, authenticated };

// The window kind taken from the start arguments.
enum class AppWindow { main, zenvar, chat, dravel };
