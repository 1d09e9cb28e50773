#pragma once

#include <optional>

#include "app/core/di/provider.h"
#include "app/features/auth/domain/auth_state.h"

// The signed-in user as feature flags see it.
struct UserContext {
    AuthUser user;

    bool hasCapability(Capability c) const { return user.capabilities.contains(c); }
    bool operator==(const UserContext&) const = default;
};

// The sign-in state as the sign-in controller publishes it. The controller is built
// elsewhere; it is wired in by overriding this provider with the controller's state.
// Until then nobody is signed in.
extern const di::Provider<AuthState> currentAuthStateProvider;

// The current user's context, or none when signed out; follows every sign-in change.
extern const di::Provider<std::optional<UserContext>> userContextProvider;
