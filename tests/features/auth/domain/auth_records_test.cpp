/*
 * Pins down the stored form of a user and the rules for changing the sign-in state. The first
 * tests take a sample user through JSON and back, then break it one field at a time to see which
 * damage is tolerated and which makes the read fail. The state tests cover the defaults and
 * copyWith. The last two put an auth state into a provider container and check that the user
 * context derived from it follows each change.
 */
#include <gtest/gtest.h>

#include "app/core/di/provider_container.h"
#include "app/features/auth/domain/auth_state.h"
#include "app/features/auth/domain/user_context.h"

namespace {

// Its values make mistakes visible: a name outside ASCII, a country other than the Egypt fallback,
// and capabilities in an order unlike that of the sign-in set.
AuthUser sampleUser() {
    AuthUser u;
    u.userId = "u-1";
    u.phoneNumber = "+201012345678";
    u.displayName = "منى";
    u.userType = UserType::operator_;
    u.countryCode = CountryCode::sa;
    u.kycStatus = KycStatus::verified;
    u.capabilities = {Capability::viban, Capability::wallet, Capability::campaignGames};
    return u;
}

TEST(AuthUserTest, RoundTripsThroughStoredText) {
    // The exact text is compared, not just the round trip, because users already stored on devices
    // must stay readable: a renamed key or enum name would pass a round trip but break them. The
    // capabilities come out in list order, viban before wallet here and after it in the sign-in
    // set.
    const AuthUser u = sampleUser();
    const QByteArray text = json::serialize(json::Value(u.toJson()));
    EXPECT_EQ(text, QByteArray(R"({"userId":"u-1","phoneNumber":"+201012345678","displayName":"منى",)"
                               R"("userType":"operator","countryCode":"SA","kycStatus":"verified",)"
                               R"("capabilities":["viban","wallet","campaignGames"]})"));
    EXPECT_EQ(AuthUser::fromJson(json::parse(text).value), u);

    AuthUser signIn = u;
    signIn.capabilities = signInCapabilities();
    const json::Object o = signIn.toJson();
    EXPECT_EQ(json::serialize(o.value(u"capabilities")), R"(["wallet","escrow","qr","viban"])");
}

// Capabilities come from kAllCapabilities, while user types and statuses are listed by hand, so a
// new type or status has to be added here to be covered.
TEST(AuthUserTest, EveryEnumNameRoundTrips) {
    for (Capability c : kAllCapabilities) EXPECT_EQ(capabilityFromName(capabilityName(c)), c);
    for (auto t : {UserType::individual, UserType::merchant, UserType::business, UserType::operator_})
        EXPECT_EQ(userTypeFromName(userTypeName(t)), t);
    for (auto k : {KycStatus::notStarted, KycStatus::pending, KycStatus::verified, KycStatus::rejected})
        EXPECT_EQ(kycStatusFromName(kycStatusName(k)), k);
}

// An unrecognised country text does not fail the read. Matching is exact, so "eg" and "SA " with
// its trailing space both fall back to Egypt, even though the second looks like Saudi Arabia.
// Capabilities may be absent or null.
TEST(AuthUserTest, UnknownCountryReadsAsEgyptAndMissingCapabilitiesAsEmpty) {
    for (const char* country : {"AE", "eg", "", "SA "}) {
        json::Object o = sampleUser().toJson();
        o.insert("countryCode", QString::fromLatin1(country));
        o.remove(u"capabilities");
        const AuthUser u = AuthUser::fromJson(o);
        EXPECT_EQ(u.countryCode, CountryCode::eg) << country;
        EXPECT_TRUE(u.capabilities.isEmpty());
    }
    json::Object nullCaps = sampleUser().toJson();
    nullCaps.insert("capabilities", json::Value());
    EXPECT_TRUE(AuthUser::fromJson(nullCaps).capabilities.isEmpty());
}

// Each entry has a single fault, because both helpers start from a new copy of the good record.
// The tolerance for countries covers unknown text only: a missing or non-text country fails, as
// does a user type in the wrong case. One unknown capability rejects the whole user, even beside a
// known one.
TEST(AuthUserTest, MalformedStoredUserFailsToRead) {
    const json::Object good = sampleUser().toJson();
    auto with = [&](const char* key, json::Value v) {
        json::Object o = good;
        o.insert(QString::fromLatin1(key), std::move(v));
        return o;
    };
    auto without = [&](const char* key) {
        json::Object o = good;
        o.remove(QString::fromLatin1(key));
        return o;
    };
    const std::vector<json::Object> bad{
        without("userId"), without("phoneNumber"), without("displayName"), without("userType"),
        without("countryCode"), without("kycStatus"), with("userId", 5), with("displayName", json::Value()),
        with("countryCode", true), with("userType", "Merchant"), with("userType", "admin"),
        with("kycStatus", "VERIFIED"), with("capabilities", json::Array{json::Value("wallet"), json::Value("teleport")}),
        with("capabilities", json::Array{json::Value(1)}), with("capabilities", "wallet"),
    };
    for (const json::Object& o : bad)
        EXPECT_THROW(AuthUser::fromJson(o), AuthUserReadError) << json::serialize(json::Value(o)).toStdString();
    // The top level must be an object, so an array and a null are refused as well.
    EXPECT_THROW(AuthUser::fromJson(json::parse("[1]").value), AuthUserReadError);
    EXPECT_THROW(AuthUser::fromJson(json::Value()), AuthUserReadError);
}

// Fields left out of the designated initialiser keep their old value, and an empty change gives an
// equal user.
TEST(AuthUserTest, CopyWithReplacesOnlyIdPhoneAndStatus) {
    const AuthUser u = sampleUser();
    const AuthUser c = u.copyWith({.userId = "u-2", .kycStatus = KycStatus::pending});
    EXPECT_EQ(c.userId, "u-2");
    EXPECT_EQ(c.phoneNumber, u.phoneNumber);
    EXPECT_EQ(c.kycStatus, KycStatus::pending);
    EXPECT_EQ(c.displayName, u.displayName);
    EXPECT_EQ(c.capabilities, u.capabilities);
    EXPECT_EQ(u.copyWith({}), u);
}

// A missing name, one of spaces only and the placeholder texts count as generic. Surrounding
// spaces are ignored, but the rest must match in full: the first word of the placeholder alone, or
// the placeholder with a digit added, is a real name.
TEST(AuthUserTest, GenericDisplayNames) {
    for (const std::optional<QString>& n : {std::optional<QString>(), std::optional<QString>(QString()),
                                            std::optional<QString>("   "), std::optional<QString>(" مستخدم CorvelPay "),
                                            std::optional<QString>("مستخدم Corvel")})
        EXPECT_TRUE(isGenericDisplayName(n)) << n.value_or("<none>").toStdString();
    for (const char* n : {"منى", "مستخدم", "مستخدم CorvelPay2", "CorvelPay"})
        EXPECT_FALSE(isGenericDisplayName(QString::fromUtf8(n))) << n;
}

// fromIso gives an empty result for "sa" and "AE"; the fallback to Egypt belongs to reading a
// stored user, not to this lookup.
TEST(CountryCodeTest, TextsAndExactLookup) {
    EXPECT_EQ(CountryCode(CountryCode::eg).iso(), "EG");
    EXPECT_EQ(CountryCode(CountryCode::eg).dial(), "+20");
    EXPECT_EQ(CountryCode(CountryCode::sa).iso(), "SA");
    EXPECT_EQ(CountryCode(CountryCode::sa).dial(), "+966");
    EXPECT_EQ(CountryCode::fromIso(u"SA"), CountryCode::sa);
    EXPECT_EQ(CountryCode::fromIso(u"sa"), std::nullopt);
    EXPECT_EQ(CountryCode::fromIso(u"AE"), std::nullopt);
}

TEST(AuthStateTest, InitialStateIsRestoringWithDefaults) {
    const AuthState s = AuthState::initial();
    EXPECT_EQ(s.status, AuthStatus::restoring);
    EXPECT_FALSE(s.user || s.pendingPhone || s.devOtp || s.errorKey);
    EXPECT_FALSE(s.isSubmitting || s.suggestPin);
    // Positions give the statuses an order: a failed restore comes before signed out, and
    // authenticated sits at 5. A status inserted in between would shift these numbers.
    EXPECT_LT(authStatusPosition(AuthStatus::restoreFailed), authStatusPosition(AuthStatus::unauthenticated));
    EXPECT_EQ(authStatusPosition(AuthStatus::authenticated), 5);
}

TEST(AuthStateTest, CopyWithKeepsUnsetFieldsAndClearErrorWins) {
    const AuthState s = AuthState::initial().copyWith(
        {.status = AuthStatus::otpRequired, .pendingPhone = "0101", .devOtp = "123456", .errorKey = "invalid_otp"});
    EXPECT_EQ(s.status, AuthStatus::otpRequired);
    EXPECT_EQ(s.devOtp, QStringLiteral("123456"));

    const AuthState kept = s.copyWith({.isSubmitting = true});
    EXPECT_EQ(kept.devOtp, QStringLiteral("123456"));
    EXPECT_EQ(kept.pendingPhone, QStringLiteral("0101"));
    EXPECT_EQ(kept.errorKey, QStringLiteral("invalid_otp"));
    EXPECT_TRUE(kept.isSubmitting);

    // Both are set in one call to show which wins: the error is cleared and the new key dropped,
    // while devOtp stays.
    const AuthState cleared = s.copyWith({.errorKey = "rate_limited", .clearError = true});
    EXPECT_EQ(cleared.errorKey, std::nullopt);
    EXPECT_EQ(cleared.devOtp, QStringLiteral("123456"));

    // Booleans can be turned back off.
    EXPECT_FALSE(kept.copyWith({.isSubmitting = false}).isSubmitting);
}

TEST(UserContextTest, FollowsTheSignInState) {
    AuthState signedIn = AuthState::initial().copyWith({.status = AuthStatus::authenticated, .user = sampleUser()});
    {
        // Without an override there is no signed-in user, so the context is empty. The scope ends
        // this container before the next one is built.
        di::ProviderContainer c;
        EXPECT_EQ(c.read(userContextProvider), std::nullopt);
    }
    di::ProviderContainer c({currentAuthStateProvider.overrideWithValue(signedIn)});
    const auto& ctx = c.read(userContextProvider);
    ASSERT_TRUE(ctx);
    // The context carries the user unchanged, and hasCapability answers from that user's own list,
    // which holds viban but not escrow.
    EXPECT_EQ(ctx->user, sampleUser());
    EXPECT_TRUE(ctx->hasCapability(Capability::viban));
    EXPECT_FALSE(ctx->hasCapability(Capability::escrow));
}

// The change travels through three links: the controller's state, the auth state provider that
// watches it, and the user context built from that.
TEST(UserContextTest, RecomputedWhenTheStateChanges) {
    struct FakeController : di::StateNotifier<AuthState> {
        FakeController() : StateNotifier(AuthState::initial()) {}
        void set(AuthState s) { setState(std::move(s)); }
    };
    // Static, so that the override's lambda below can name it without a capture.
    static const di::StateNotifierProvider<FakeController> fakeControllerProvider{
        "fakeControllerProvider", [](di::Ref&) { return std::make_shared<FakeController>(); }};
    di::ProviderContainer c({currentAuthStateProvider.overrideWith(
        [](di::Ref& ref) { return ref.watch(fakeControllerProvider); })});
    std::vector<bool> seen;
    // The final true asks for a call at once with the current value. That gives the first false;
    // signing in adds true and signing out adds the last false. Without it, seen would hold two
    // entries.
    auto sub = c.listen<std::optional<UserContext>>(
        userContextProvider, [&](const std::optional<UserContext>*, const std::optional<UserContext>& next) {
            seen.push_back(next.has_value());
        },
        true);
    auto ctl = c.read(fakeControllerProvider.notifier);
    ctl->set(AuthState::initial().copyWith({.status = AuthStatus::authenticated, .user = sampleUser()}));
    ctl->set(AuthState{.status = AuthStatus::unauthenticated});
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

}  // namespace
