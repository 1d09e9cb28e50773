#pragma once

// The signed-in account as the backend describes it. It sits beside the session user because
// the home header, the account pages and the identity checks all read the one cached profile
// (`accountProfileControllerProvider`), and the session user fills what the server leaves out.

#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

#include "app/core/json/json_value.h"
#include "app/core/phone/country_code.h"
#include "app/features/auth/domain/auth_user.h"

enum class AccountStatus { active, frozen, closurePending };

std::optional<AccountStatus> accountStatusFromWire(const json::Value& value);

// A reply the strict readers refuse: a required key missing or any typed key of the wrong type.
class AccountProfileFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AccountProfile {
    QString id;
    std::optional<QString> publicAccountId;
    QString phone;
    std::optional<QString> email;
    bool emailVerified = false;
    std::optional<QString> pendingEmail;
    bool emailVerificationAvailable = false;
    QString role = QStringLiteral("USER");
    int kycLevel = 0;
    bool isFrozen = false;
    std::optional<QString> displayName;
    std::optional<CountryCode> countryCode;
    std::optional<QString> countryIso;
    std::optional<UserType> userType;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> avatarUrl;
    std::optional<QString> accountType;
    std::optional<AccountStatus> status;
    std::optional<QDateTime> createdAt;

    bool hasAvatar() const { return avatarUrl && !avatarUrl->trimmed().isEmpty(); }

    // Both throw AccountProfileFormatError.
    static AccountProfile fromAccountJson(const json::Value& map);
    static AccountProfile fromMeJson(const json::Value& map);

    struct Changes {
        std::optional<QString> displayName{};
        std::optional<CountryCode> countryCode{};
        std::optional<QString> firstName{};
        std::optional<QString> lastName{};
        std::optional<UserType> userType{};
    };
    // Each given value replaces the old one; nothing can be cleared this way.
    AccountProfile copyWith(const Changes& changes) const;
    // What the server left out (display name, country, user type) comes from the session user.
    AccountProfile withSessionIdentity(const std::optional<AuthUser>& user) const;

    bool operator==(const AccountProfile&) const = default;
};
