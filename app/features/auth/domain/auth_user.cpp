/*
 * Converts an AuthUser to and from its stored JSON, and its enums to and from names. One table per
 * enum serves both directions, so what toJson writes, fromJson can read. Reading is strict and
 * throws AuthUserReadError at the first bad field, with two exceptions: an unknown country code
 * and an absent or null capability list are accepted.
 */
#include "app/features/auth/domain/auth_user.h"

#include <array>
#include <utility>

namespace {

// These names are the stored form, so changing one makes users saved under the old name
// unreadable. An enumerator without a row here would be written as an empty text, which fromJson
// refuses.
constexpr std::array<std::pair<UserType, const char*>, 4> kUserTypes{{
    {UserType::individual, "individual"},
    {UserType::merchant, "merchant"},
    {UserType::business, "business"},
    {UserType::operator_, "operator"},
}};

constexpr std::array<std::pair<KycStatus, const char*>, 4> kKycStatuses{{
    {KycStatus::notStarted, "notStarted"},
    {KycStatus::pending, "pending"},
    {KycStatus::verified, "verified"},
    {KycStatus::rejected, "rejected"},
}};

// The message carries the key and the reason but not the stored value, for example: stored user:
// "userType" names no account kind.
[[noreturn]] void fail(QAnyStringView key, const char* why) {
    throw AuthUserReadError("stored user: \"" + key.toString().toStdString() + "\" " + why);
}

// A member that must be a text; an absent one reads as the shared null value.
template <std::size_t N>
const QString& requiredText(const json::KeyedMembers& json, const char (&key)[N]) {
    const json::Value& v = json[key];
    // Compares addresses, not contents. Only an absent key yields the shared null object; a key
    // stored with null is another object and fails the next test as not a text. An empty text
    // passes both.
    if (&v == &json::nullValue()) fail(QLatin1StringView(key), "is missing");
    if (!v.isString()) fail(QLatin1StringView(key), "is not a text");
    return v.toString();
}

}  // namespace

QString userTypeName(UserType t) {
    for (const auto& [v, n] : kUserTypes)
        if (v == t) return QString::fromLatin1(n);
    return {};
}

std::optional<UserType> userTypeFromName(QStringView name) {
    // The match is exact and case-sensitive: "merchant" is found, "Merchant" is not.
    for (const auto& [v, n] : kUserTypes)
        if (name == QLatin1StringView(n)) return v;
    return std::nullopt;
}

QString kycStatusName(KycStatus s) {
    for (const auto& [v, n] : kKycStatuses)
        if (v == s) return QString::fromLatin1(n);
    return {};
}

std::optional<KycStatus> kycStatusFromName(QStringView name) {
    for (const auto& [v, n] : kKycStatuses)
        if (name == QLatin1StringView(n)) return v;
    return std::nullopt;
}

AuthUser AuthUser::fromJson(const json::Object& object) {
    // One pass over the members: a sign-in list carries thousands of users.
    static const json::KeySet keys{"userId", "phoneNumber", "displayName", "userType", "countryCode", "kycStatus",
                                   "capabilities"};
    const json::KeyedMembers json(object, keys);
    AuthUser u;
    u.userId = requiredText(json, "userId");
    u.phoneNumber = requiredText(json, "phoneNumber");
    u.displayName = requiredText(json, "displayName");

    const auto type = userTypeFromName(requiredText(json, "userType"));
    if (!type) fail(u"userType", "names no account kind");
    u.userType = *type;

    // Only an unknown code falls back to eg. A missing country, or one that is not a text, still
    // throws in requiredText.
    u.countryCode = CountryCode::fromIso(requiredText(json, "countryCode")).value_or(CountryCode::eg);

    const auto kyc = kycStatusFromName(requiredText(json, "kycStatus"));
    if (!kyc) fail(u"kycStatus", "names no identity-check status");
    u.kycStatus = *kyc;

    const json::Value& caps = json["capabilities"];
    // The one key that may be absent or null; the user then has an empty capability set.
    if (!caps.isNull()) {
        if (!caps.isArray()) fail(u"capabilities", "is not a list");
        for (const json::Value& e : caps.toArray()) {
            const auto c = e.isString() ? capabilityFromName(e.toString()) : std::nullopt;
            // One entry that is unknown or not a text refuses the whole user: "wallet" beside an
            // unknown name gives an error, not a user with only the wallet.
            if (!c) fail(u"capabilities", "holds an unknown capability");
            u.capabilities.insert(*c);
        }
    }
    return u;
}

AuthUser AuthUser::fromJson(const json::Value& json) {
    // Tested before toObject, so a value of another kind fails with the same error type as a bad
    // field.
    if (!json.isObject()) throw AuthUserReadError("stored user: not an object");
    return fromJson(json.toObject());
}

// Writes the same seven keys that fromJson looks up. A key added or renamed here must change there
// too, or the reader will miss it.
json::Object AuthUser::toJson() const {
    json::Array caps;
    caps.reserve(capabilities.size());
    for (Capability c : capabilities) caps.emplace_back(capabilityName(c));
    json::Object o;
    o.insert(QStringLiteral("userId"), userId);
    o.insert(QStringLiteral("phoneNumber"), phoneNumber);
    o.insert(QStringLiteral("displayName"), displayName);
    o.insert(QStringLiteral("userType"), userTypeName(userType));
    o.insert(QStringLiteral("countryCode"), countryCode.iso());
    o.insert(QStringLiteral("kycStatus"), kycStatusName(kycStatus));
    o.insert(QStringLiteral("capabilities"), json::Value(std::move(caps)));
    return o;
}

AuthUser AuthUser::copyWith(const Changes& c) const {
    AuthUser u = *this;
    if (c.userId) u.userId = *c.userId;
    if (c.phoneNumber) u.phoneNumber = *c.phoneNumber;
    if (c.kycStatus) u.kycStatus = *c.kycStatus;
    return u;
}

bool isGenericDisplayName(const std::optional<QString>& name) {
    const QString t = name.value_or(QString()).trimmed();
    // The whole trimmed name must equal one of the two placeholders, so a longer name that merely
    // contains one counts as real.
    return t.isEmpty() || t == QStringLiteral("مستخدم Corvel") || t == kPlaceholderDisplayName;
}
