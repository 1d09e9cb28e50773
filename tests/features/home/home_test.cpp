/*
 * Checks the rules behind the home screen without building any widget. Most cases pass hand-made
 * values to plain functions and compare the texts they return. The refresh throttle takes its
 * clock as a function and the banner controller works on a memory store, so the tests decide what
 * time it is and which write fails. The locale is shared static state, which is why the tests that
 * compare translated texts run in a fixture that sets it.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/bidi_text.h"

#include "app/core/storage/memory_protected_store.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/home/data/home_preferences_store.h"
#include "app/features/home/data/home_services.h"
#include "app/features/home/domain/home_rules.h"
#include "support/run_task.h"

using test_support::runTask;

namespace {
// Arabic is set after each test whatever was active before, so a test may change the locale
// halfway.
class HomeEnglish : public ::testing::Test {
protected:
    void SetUp() override { RuntimeLocalizations::use(QStringLiteral("en")); }
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

// The name is decoded as UTF-8 because one caller passes Arabic letters.
AuthUser homeUser(const char* name) {
    AuthUser u;
    u.userId = QStringLiteral("u");
    u.displayName = QString::fromUtf8(name);
    return u;
}
}  // namespace

TEST_F(HomeEnglish, HeaderNameFallsBackStepByStep) {
    EXPECT_EQ(homeHeaderName(std::nullopt, std::nullopt), QStringLiteral("Corvel Pay"));
    EXPECT_EQ(homeHeaderName(homeUser(" Mona "), std::nullopt), QStringLiteral("Mona"));
    AccountProfile generic;
    // A placeholder display name counts as no name, so the last name is used, trimmed from "  Adel
    // " to "Adel".
    generic.displayName = kPlaceholderDisplayName;
    generic.lastName = QStringLiteral("  Adel  ");
    EXPECT_EQ(homeHeaderName(homeUser("مستخدم Corvel"), generic), QStringLiteral("Adel"));
    // A last name of spaces is skipped too. With an empty user name nothing is left but the
    // generic text.
    generic.lastName = QStringLiteral(" ");
    EXPECT_EQ(homeHeaderName(homeUser(""), generic), QStringLiteral("A Knight of Corvel Pay"));
    EXPECT_EQ(homeHeaderName(homeUser(" Mona "), generic), QStringLiteral("Mona"));
    AccountProfile renamed;
    renamed.displayName = QStringLiteral(" Hala ");
    EXPECT_EQ(homeHeaderName(homeUser("Mona"), renamed), QStringLiteral("Hala")) << "the name set after registration";
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(homeHeaderName(std::nullopt, std::nullopt), QStringLiteral("CorvelPay"));
    // The flag picks the question mark, not the locale: the second call gives the Latin one while
    // Arabic is active.
    EXPECT_EQ(homeAvatarInitial(QStringLiteral("  "), true), QStringLiteral("؟"));
    EXPECT_EQ(homeAvatarInitial(QStringLiteral("  "), false), QStringLiteral("?"));
}

TEST(HomeRulesTest, BadgeText) {
    // Zero and negative counts give no badge at all. 99 is the last count shown exactly; 100
    // becomes "99+".
    const std::vector<std::pair<int, std::optional<QString>>> cases = {
        {0, std::nullopt}, {-1, std::nullopt}, {7, QStringLiteral("7")}, {99, QStringLiteral("99")}, {100, QStringLiteral("99+")}};
    for (const auto& [count, text] : cases) EXPECT_EQ(homeBadgeText(count), text) << count;
}

TEST_F(HomeEnglish, OverviewTextsFollowTheWalletSummary) {
    WalletSnapshot s;
    s.provisioned = true;
    s.totalText = QStringLiteral("1,250.00");
    s.spendableText = QStringLiteral("1,000.00");
    s.lockedText = QStringLiteral("0.00");
    HomeOverviewTexts t = homeOverviewTexts(HomeWalletPhase::loaded, &s, true);
    EXPECT_EQ(t.headline, QStringLiteral("1,250.00"));
    // Amounts inside a caption carry left-to-right marks, so the expected text needs them as well.
    // The headline is the bare amount.
    const auto run = [](const char* amount) { return bidi::ltr(QString::fromLatin1(amount)); };
    // A locked amount of "0.00" adds no escrow line, and neither does a deal wallet text that was
    // never set.
    EXPECT_EQ(t.caption, QStringList{QStringLiteral("Available to use ") + run("1,000.00")});

    s.lockedText = QStringLiteral("0.05");  // a non-zero digit anywhere adds the escrow line
    s.dealWalletText = QStringLiteral("250.00");
    t = homeOverviewTexts(HomeWalletPhase::loaded, &s, false);
    // With the last argument false each amount turns into the same six dots, without direction
    // marks. The labels stay, and the lines are still chosen from the real amounts.
    EXPECT_EQ(t.headline, QStringLiteral("••••••"));
    EXPECT_EQ(t.caption, (QStringList{QStringLiteral("Available to use ••••••"), QStringLiteral("In the deal wallet ••••••"),
                                      QStringLiteral("In escrow ••••••")}));
    // What is on its way in has its line too, so the lines add up to the total.
    s.pendingText = QStringLiteral("540.00");
    t = homeOverviewTexts(HomeWalletPhase::loaded, &s, true);
    EXPECT_EQ(t.caption, (QStringList{QStringLiteral("Available to use ") + run("1,000.00"), QStringLiteral("In the deal wallet ") + run("250.00"),
                                      QStringLiteral("In escrow ") + run("0.05"), QStringLiteral("Pending ") + run("540.00")}));

    // A null snapshot is accepted while loading and after a failure; the phase alone then picks
    // the text.
    EXPECT_EQ(homeOverviewTexts(HomeWalletPhase::loading, nullptr, true).headline, QStringLiteral("Loading your balance…"));
    EXPECT_EQ(homeOverviewTexts(HomeWalletPhase::failed, nullptr, true).headline, QStringLiteral("Your wallet is being prepared"));
    const WalletSnapshot none = WalletSnapshot::notProvisioned();
    // Loaded but not provisioned is a state of its own, with neither an amount nor the failure
    // text.
    EXPECT_EQ(homeOverviewTexts(HomeWalletPhase::loaded, &none, true).headline, QStringLiteral("Your wallet is waiting for your line"));
    // A reload keeps the previous figures.
    EXPECT_TRUE(homeOverviewTexts(HomeWalletPhase::loading, &s, true).amountHeadline);
}

TEST(HomeRulesTest, SuggestedStepsDependOnVerification) {
    EXPECT_EQ(homeSuggestedSteps(true).size(), 2u);
    const auto steps = homeSuggestedSteps(false);
    // The size must hold before back() is read. The extra step for an unverified user comes last.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps.back().path, QStringLiteral("/kyc-documents"));
}

TEST(ResumeRefreshThrottleTest, AllowsOnceEveryThirtySeconds) {
    QDateTime now = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
    // The lambda reads now by reference, so assigning to it moves the clock of the throttle.
    ResumeRefreshThrottle throttle([&] { return now; });
    EXPECT_TRUE(throttle.allow());
    now = now.addSecs(10);
    // A refusal does not restart the wait. The window runs from the allowed call at 1000, so 1030
    // passes; counted from the refusal at 1010 it would last until 1040.
    EXPECT_FALSE(throttle.allow());
    now = now.addSecs(20);  // exactly 30 s after the first
    EXPECT_TRUE(throttle.allow());
}

TEST(CountryBannerTest, DismissHidesForTheRunEvenWhenTheStoreFails) {
    auto store = std::make_shared<MemoryProtectedStore>();
    // Only writes of this key fail. Reads still work, so build() can load its first state.
    store->failOn(MemoryProtectedStore::Op::Write, SecureHomePreferencesStore::kCountryBannerKey);
    auto prefs = std::make_shared<SecureHomePreferencesStore>(store);
    CountryBannerDismissedController banner(prefs);
    runTask(banner.build());
    // This asks whether a value was loaded at all; the dereference on the next line reads the flag
    // itself.
    ASSERT_TRUE(banner.state().valueOrNull());
    EXPECT_FALSE(*banner.state().valueOrNull());
    // The failed write must not escape from dismiss() or undo the dismissal held in memory.
    runTask(banner.dismiss());
    EXPECT_TRUE(*banner.state().valueOrNull());
    // A second controller on the same store stands for the next run of the app.
    CountryBannerDismissedController restarted(prefs);
    runTask(restarted.build());
    EXPECT_FALSE(*restarted.state().valueOrNull());  // nothing was stored: it shows again

    auto working = std::make_shared<SecureHomePreferencesStore>(std::make_shared<MemoryProtectedStore>());
    runTask(working->writeCountryBannerDismissed(true));
    EXPECT_EQ(runTask(working->readCountryBannerDismissed()), true);
}
