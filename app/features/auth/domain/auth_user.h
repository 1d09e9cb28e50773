#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <stdexcept>

#include "app/core/json/json_value.h"
#include "app/features/auth/domain/capability.h"
#include "app/core/phone/country_code.h"

// `operator` is a keyword, hence the trailing underscore; the stored name is "operator".
enum class UserType { individual, merchant, business, operator_ };
enum class KycStatus { notStarted, pending, verified, rejected };

QString userTypeName(UserType t);
std::optional<UserType> userTypeFromName(QStringView name);
QString kycStatusName(KycStatus s);
std::optional<KycStatus> kycStatusFromName(QStringView name);

// A stored user that cannot be read back; the caller decides (the session restore drops it).
class AuthUserReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The signed-in user. Every field is always present.
struct AuthUser {
    QString userId;
    QString phoneNumber{};
    QString displayName{};
    UserType userType = UserType::individual;
    CountryCode countryCode = CountryCode::eg;
    KycStatus kycStatus = KycStatus::notStarted;
    CapabilitySet capabilities{};

    // Throws AuthUserReadError when a required key is missing or not a text, or a name
    // does not match. An unknown country reads as eg.
    static AuthUser fromJson(const json::Object& json);
    static AuthUser fromJson(const json::Value& json);
    json::Object toJson() const;

    struct Changes {
        std::optional<QString> userId{};
        std::optional<QString> phoneNumber{};
        std::optional<KycStatus> kycStatus{};
    };
    // Only the id, the phone number and the identity-check status can change.
    AuthUser copyWith(const Changes& changes) const;

    bool operator==(const AuthUser&) const = default;
};

// True for an absent, blank or placeholder name, which screens replace with another one.
bool isGenericDisplayName(const std::optional<QString>& name);

inline const QString kPlaceholderDisplayName = QStringLiteral("مستخدم CorvelPay");
