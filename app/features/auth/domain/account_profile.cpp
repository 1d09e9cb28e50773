/*
 * Turns the backend's account replies into an AccountProfile and fills its gaps from the session
 * user. Both JSON entry points start from accountProfileBase, which throws on a missing id or
 * phone and on wrongly typed base fields; fromAccountJson then adds the rest. Some readers refuse
 * a wrong type and others treat it as absent, so the choice of reader decides whether one bad
 * field costs the whole profile.
 */
#include "app/features/auth/domain/account_profile.h"
#include "app/core/contracts/contract_read.h"

#include <cmath>
#include <limits>

namespace {

[[noreturn]] void accountProfileRefuse(const char* key, const char* what) {
    throw AccountProfileFormatError(std::string(key) + ": " + what);
}

// Only the empty text is refused. A text of spaces passes and is returned untrimmed, unlike in
// accountProfileText.
QString accountProfileRequired(const json::Value& map, const char* key) {
    const json::Value& v = map[key];
    if (!v.isString() || v.toString().isEmpty()) accountProfileRefuse(key, "missing or not a text");
    return v.toString();
}

// Text or null; anything else refuses the reply.
std::optional<QString> accountProfileText(const json::Value& map, const char* key) {
    const json::Value& v = map[key];
    if (v.isNull()) return std::nullopt;
    if (!v.isString()) accountProfileRefuse(key, "not a text");
    const QString t = v.toString().trimmed();
    // Blank text counts as absent: "  " gives nullopt, while " a " gives "a".
    if (t.isEmpty()) return std::nullopt;
    return t;
}

int accountProfileLevel(const json::Value& map) {
    const json::Value& v = map["kyc_level"];
    if (v.isNull()) return 0;
    if (!v.isNumber()) accountProfileRefuse("kyc_level", "not a number");
    const double d = v.toDouble().value_or(0);
    if (!std::isfinite(d)) accountProfileRefuse("kyc_level", "not a finite number");
    // A level beyond what an int holds is no level at all.
    const qint64 level = ContractRead::wholeOf(v).value_or(0);
    // The range is checked in 64 bits before narrowing. A level of 3000000000 is above 2147483647
    // and gives 0, where the bare cast would give -1294967296.
    return level >= std::numeric_limits<int>::min() && level <= std::numeric_limits<int>::max() ? int(level) : 0;
}

// Strict: null reads as false, but any other value that is not a boolean throws.
bool accountProfileFlag(const json::Value& map, const char* key) {
    const json::Value& v = map[key];
    if (v.isNull()) return false;
    if (!v.isBool()) accountProfileRefuse(key, "not a boolean");
    return v.toBool();
}

// Lenient: everything but a real true reads as false, so the text "true" or the number 1 neither
// counts nor throws.
bool accountProfileIsTrue(const json::Value& map, const char* key) {
    const json::Value& v = map[key];
    return v.isBool() && v.toBool();
}

AccountProfile accountProfileBase(const json::Value& map) {
    // Checked before any key is read, so a list or a text is reported as such and not as a missing
    // id.
    if (!map.isObject()) throw AccountProfileFormatError("not an object");
    AccountProfile p;
    p.id = accountProfileRequired(map, "id");
    p.phone = accountProfileRequired(map, "phone");
    p.email = accountProfileText(map, "email");
    p.role = accountProfileText(map, "role").value_or(QStringLiteral("USER"));
    p.kycLevel = accountProfileLevel(map);
    p.isFrozen = accountProfileFlag(map, "is_frozen");
    return p;
}

}  // namespace

// The match is exact and case-sensitive. An unknown status gives nullopt and not an error, so a
// new backend status doesn't cost the whole profile.
std::optional<AccountStatus> accountStatusFromWire(const json::Value& value) {
    if (!value.isString()) return std::nullopt;
    const QString& s = value.toString();
    if (s == QLatin1String("ACTIVE")) return AccountStatus::active;
    if (s == QLatin1String("FROZEN")) return AccountStatus::frozen;
    if (s == QLatin1String("CLOSURE_PENDING")) return AccountStatus::closurePending;
    return std::nullopt;
}

AccountProfile AccountProfile::fromAccountJson(const json::Value& map) {
    AccountProfile p = accountProfileBase(map);
    // The order is the priority, and the first text that isn't blank wins. With
    // "public_account_id" as " " and "account_number" as "42", the id becomes "42". Values that
    // are not text are passed over without an error.
    for (const char* key : {"public_account_id", "publicAccountId", "account_number", "accountNumber"}) {
        const json::Value& v = map[key];
        if (v.isString() && !v.toString().trimmed().isEmpty()) {
            p.publicAccountId = v.toString().trimmed();
            break;
        }
    }
    p.emailVerified = accountProfileIsTrue(map, "email_verified");
    p.pendingEmail = accountProfileText(map, "pending_email");
    p.emailVerificationAvailable = accountProfileIsTrue(map, "email_verification_available");
    p.displayName = accountProfileText(map, "display_name");
    p.firstName = accountProfileText(map, "first_name");
    p.lastName = accountProfileText(map, "last_name");
    p.avatarUrl = accountProfileText(map, "avatar_url");
    if (auto country = accountProfileText(map, "country")) {
        // "eg" becomes "EG". The text is kept in countryIso even when fromIso finds no country and
        // countryCode stays empty.
        p.countryIso = country->toUpper();
        p.countryCode = CountryCode::fromIso(*p.countryIso);
    }
    p.accountType = accountProfileText(map, "account_type");
    p.status = accountStatusFromWire(map["account_status"]);
    const json::Value& created = map["created_at"];
    if (created.isString() && !created.toString().isEmpty()) {
        QDateTime at = QDateTime::fromString(created.toString(), Qt::ISODateWithMs);
        // A date that can't be parsed leaves createdAt unset and doesn't refuse the reply.
        if (at.isValid()) p.createdAt = at;
    }
    return p;
}

// Fills only the base fields; the others keep their defaults, such as an empty status and
// emailVerified false.
AccountProfile AccountProfile::fromMeJson(const json::Value& map) { return accountProfileBase(map); }

AccountProfile AccountProfile::copyWith(const Changes& c) const {
    AccountProfile p = *this;
    if (c.displayName) p.displayName = c.displayName;
    if (c.countryCode) p.countryCode = c.countryCode;
    if (c.firstName) p.firstName = c.firstName;
    if (c.lastName) p.lastName = c.lastName;
    if (c.userType) p.userType = c.userType;
    return p;
}

AccountProfile AccountProfile::withSessionIdentity(const std::optional<AuthUser>& user) const {
    if (!user) return *this;
    Changes c;
    // The server's value wins, and the session user is used only where the profile has none. The
    // same rule holds for the country and the user type below.
    c.displayName = displayName ? displayName : std::optional<QString>(user->displayName);
    c.countryCode = countryCode ? countryCode : std::optional<CountryCode>(user->countryCode);
    c.userType = userType ? userType : std::optional<UserType>(user->userType);
    return copyWith(c);
}
