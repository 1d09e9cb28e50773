#pragma once

#include <QString>

#include <optional>

#include "app/core/session/sign_in_status.h"
#include "app/features/auth/domain/auth_user.h"
#include "app/features/auth/domain/registration_draft.h"

// Which flow asked for the pending one-time code.
enum class AuthMode { login, register_ };

// The sign-in controller's state; replaced whole on every change.
struct AuthState {
    AuthStatus status = AuthStatus::restoring;
    std::optional<AuthUser> user{};  // only while authenticated
    std::optional<QString> pendingPhone{};  // as typed, for the requested code
    std::optional<CountryCode> pendingCountry{};
    std::optional<AuthMode> pendingMode{};
    std::optional<RegistrationDraft> pendingDraft{};
    std::optional<QString> devOtp{};  // code a non-production backend echoed
    std::optional<QString> pendingChallenge{};  // login challenge while the PIN is required
    std::optional<QString> errorKey{};  // client code of the last failed step
    bool isSubmitting = false;
    bool suggestPin = false;

    static AuthState initial() { return AuthState{}; }

    // Unset fields keep their value, so this never clears a field back to none, except
    // errorKey when clearError is set. To drop the pending fields, build a fresh state.
    struct Changes {
        std::optional<AuthStatus> status{};
        std::optional<AuthUser> user{};
        std::optional<QString> pendingPhone{};
        std::optional<CountryCode> pendingCountry{};
        std::optional<AuthMode> pendingMode{};
        std::optional<RegistrationDraft> pendingDraft{};
        std::optional<QString> devOtp{};
        std::optional<QString> pendingChallenge{};
        std::optional<QString> errorKey{};
        std::optional<bool> isSubmitting{};
        std::optional<bool> suggestPin{};
        bool clearError = false;
    };
    AuthState copyWith(const Changes& c) const {
        AuthState s = *this;
        if (c.status) s.status = *c.status;
        if (c.user) s.user = c.user;
        if (c.pendingPhone) s.pendingPhone = c.pendingPhone;
        if (c.pendingCountry) s.pendingCountry = c.pendingCountry;
        if (c.pendingMode) s.pendingMode = c.pendingMode;
        if (c.pendingDraft) s.pendingDraft = c.pendingDraft;
        if (c.devOtp) s.devOtp = c.devOtp;
        if (c.pendingChallenge) s.pendingChallenge = c.pendingChallenge;
        if (c.errorKey) s.errorKey = c.errorKey;
        if (c.isSubmitting) s.isSubmitting = *c.isSubmitting;
        if (c.suggestPin) s.suggestPin = *c.suggestPin;
        if (c.clearError) s.errorKey.reset();
        return s;
    }

    bool operator==(const AuthState&) const = default;
};
