/*
 * Turns the published sign-in state into the context that feature flags use; the presence of a
 * user, not the status, decides whether there is one.
 */
#include "app/features/auth/domain/user_context.h"

const di::Provider<AuthState> currentAuthStateProvider{
    "currentAuthStateProvider", [](di::Ref&) { return AuthState::initial(); }};

const di::Provider<std::optional<UserContext>> userContextProvider{
    "userContextProvider", [](di::Ref& ref) -> std::optional<UserContext> {
        const AuthState& s = ref.watch(currentAuthStateProvider);
        if (!s.user) return std::nullopt;
        return UserContext{*s.user};
    }};
