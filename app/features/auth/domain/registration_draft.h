#pragma once

#include <QString>

#include "app/features/auth/domain/auth_user.h"

// The sign-up data typed on the registration page, kept until the code is confirmed.
struct RegistrationDraft {
    QString fullName;
    UserType userType = UserType::individual;
    QString phone;
    CountryCode country = CountryCode::eg;

    bool operator==(const RegistrationDraft&) const = default;
};
