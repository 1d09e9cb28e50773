#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/features/auth/domain/auth_user.h"
#include "app/core/phone/country_code.h"
#include "app/features/auth/domain/registration_draft.h"

struct AuthSession {
    AuthUser user;
    bool pinSet = true;
};

// The sign-in backend as the sign-in controller sees it.
class AuthRepository {
public:
    virtual ~AuthRepository() = default;
    // The development code when the backend gave one.
    virtual QCoro::Task<std::optional<QString>> requestOtp(CountryCode country, QString phone) = 0;
    // Throws LoginPinRequired or AuthException.
    virtual QCoro::Task<AuthSession> verifyOtp(QString code, CountryCode country, std::optional<RegistrationDraft> draft,
                                               QString phone) = 0;
    virtual QCoro::Task<AuthSession> submitLoginPin(QString challenge, CountryCode country, QString pin) = 0;
    // None when there is no usable session; throws RestoreTransientException.
    virtual QCoro::Task<std::optional<AuthSession>> restoreSession() = 0;
    // The user of the session this device holds, read without the network, so the home can
    // show while `restoreSession` confirms it. None (the default) makes the start wait for it.
    virtual QCoro::Task<std::optional<AuthUser>> storedSession() { co_return std::nullopt; }
    virtual QCoro::Task<> logout() = 0;
};

// The placeholder name of a user who signed in without registration data.
inline QString placeholderDisplayName() { return QStringLiteral("مستخدم CorvelPay"); }
