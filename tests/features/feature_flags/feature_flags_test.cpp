/*
 * Checks which chat features are shown for each environment and set of switches, how a flag's
 * required capabilities are matched against a user, and that the controller is replaced when the
 * sign-in state changes. The first two tests build their objects directly; the last goes through
 * the provider container, because the rebuild depends on its dependency tracking.
 */
#include <gtest/gtest.h>

#include "app/core/di/provider_container.h"
#include "app/features/feature_flags/presentation/feature_flags_controller.h"

namespace {

// The environment name is dereferenced without a check, so it must be one that appEnvFromName
// knows.
AppConfig config(const char* env, bool tools = false, bool tempId = false, bool calls = false) {
    return AppConfig(QStringLiteral("https://api.example.com"), *appEnvFromName(QString::fromLatin1(env)), tools,
                     tempId, calls);
}

UserContext user(CapabilitySet caps) {
    AuthUser u;
    u.userId = QStringLiteral("u1");
    u.capabilities = std::move(caps);
    return UserContext{u};
}

TEST(FeatureFlags, ChatFlagsFollowTheEnvironmentSwitches) {
    struct Case {
        AppConfig cfg;
        bool deal, tools, messageTools, tempId, clubs, calls;
    };
    // In dev the deal, both tool flags and clubs are on without any switch. In staging chat tools
    // follow their switch while message tools stay on. In prod the tools and temp id switches are
    // ignored, and only calls still follow theirs.
    const Case cases[] = {
        {config("dev"), true, true, true, false, true, false},
        {config("dev", false, true, true), true, true, true, true, true, true},
        {config("staging"), false, false, true, false, false, true},
        {config("staging", true, true), false, true, true, true, false, true},
        {config("prod", true, true, true), false, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cfg.envName().toStdString());
        FeatureFlagsController flags(std::make_shared<LocalFeatureFlagRepository>(c.cfg), std::nullopt, nullptr);
        EXPECT_EQ(flags.canShowChatDeal(), c.deal);
        EXPECT_EQ(flags.canShowChatTools(), c.tools);
        EXPECT_EQ(flags.canShowChatMessageTools(), c.messageTools);
        EXPECT_EQ(flags.canShowChatTempId(), c.tempId);
        EXPECT_EQ(flags.canShowChatClubs(), c.clubs);
        EXPECT_EQ(flags.canShowChatCalls(), c.calls);
        // An id the repository does not know counts as off and does not throw.
        EXPECT_FALSE(flags.isEnabled(QStringLiteral("chat.unknown")));
        EXPECT_FALSE(flags.isEnabled(QStringLiteral("innovation.hub")));
    }
}

TEST(FeatureFlags, RequiredCapabilitiesNeedASignedInUserHoldingAllOfThem) {
    const FeatureFlag promo{QStringLiteral("x"), true, {Capability::promotions}};
    EXPECT_FALSE(promo.isEnabledFor(user(signInCapabilities())));
    EXPECT_FALSE(promo.isEnabledFor(std::nullopt));
    EXPECT_TRUE(promo.isEnabledFor(user({Capability::wallet, Capability::promotions})));
    // One of two required capabilities is not enough; a flag that requires none is open even
    // without a user.
    const FeatureFlag two{QStringLiteral("y"), true, {Capability::rewards, Capability::cards}};
    EXPECT_FALSE(two.isEnabledFor(user({Capability::rewards})));
    const FeatureFlag open{QStringLiteral("z"), true, {}};
    EXPECT_TRUE(open.isEnabledFor(std::nullopt));
}

TEST(FeatureFlags, TheControllerIsRebuiltWhenTheUserChanges) {
    di::ProviderContainer container({appConfigProvider.overrideWithValue(config("dev"))});
    const auto before = container.read(featureFlagsProvider);
    EXPECT_TRUE(before->canShowChatClubs());
    // Signing in rebuilds the controller through the user context.
    container.invalidate(currentAuthStateProvider);
    const auto after = container.read(featureFlagsProvider);
    // The old controller is still held by before, so the new one cannot reuse its address and
    // differing pointers do prove a rebuild.
    EXPECT_NE(before.get(), after.get());
    EXPECT_TRUE(after->canShowChatClubs());
}

}  // namespace
