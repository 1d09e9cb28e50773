#pragma once

#include "app/core/di/provider.h"

// Where the user stands in sign-in. The order matters: routing compares positions, and
// restoring and restoreFailed are treated alike (both stay on the splash page).
enum class AuthStatus {
    restoring = 0,
    restoreFailed = 1,
    unauthenticated = 2,
    otpRequired = 3,
    loginPinRequired = 4,
    authenticated = 5,
};

inline constexpr int authStatusPosition(AuthStatus s) { return static_cast<int>(s); }

// The sign-in status as core (router, shell) reads it. The sign-in feature's module
// overrides it with its controller's status; without it nobody is signed in yet.
extern const di::Provider<AuthStatus> signInStatusProvider;

// The signed-in user's id, empty when nobody is signed in. The sign-in feature's module
// overrides it; user-scoped core state (the money intents) follows it.
extern const di::Provider<QString> signedInUserIdProvider;

// The signed-in user's phone as the server gave it, empty when nobody is signed in. The
// sign-in feature's module overrides it; the "dev" samples read it to tell the person's own
// number from others'.
extern const di::Provider<QString> signedInPhoneProvider;
