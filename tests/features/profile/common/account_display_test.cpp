/*
 * Checks the small display pieces of the profile pages: country and account type texts, avatar
 * initials, the identity badge and the feedback bar. The expected words depend on the current
 * language, which is shared by the whole process. The fixture therefore sets English before each
 * test and Arabic after it, and a test may switch in between.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/profile/common/account_feedback.h"
#include "app/features/profile/common/account_formatters.h"
#include "app/features/profile/common/kyc_badge.h"
#include "app/features/profile/common/profile_avatar.h"

namespace {

class AccountDisplayEnglish : public ::testing::Test {
protected:
    void SetUp() override { RuntimeLocalizations::use(QStringLiteral("en")); }
    // Runs even when a test has switched the language itself or failed half way, so later tests in
    // the process do not inherit English.
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

TEST_F(AccountDisplayEnglish, CountryNamesAndAccountTypes) {
    // The text is trimmed and upper-cased before the lookup, so " ae " finds AE.
    EXPECT_EQ(accountCountryName(std::nullopt, QStringLiteral(" ae ")), QStringLiteral("United Arab Emirates"));
    EXPECT_EQ(accountCountryName(CountryCode::sa, std::nullopt), QStringLiteral("Saudi Arabia"));
    EXPECT_EQ(accountCountryName(CountryCode::sa, QStringLiteral("EG")), QStringLiteral("Egypt"));  // the ISO text wins
    EXPECT_FALSE(accountCountryName(std::nullopt, QStringLiteral("FR")));
    // Normalising does not ask whether the country is known: FR comes back as a code although it
    // has no name above.
    EXPECT_EQ(accountNormalizedIso(std::nullopt, QStringLiteral(" fr ")), QStringLiteral("FR"));
    EXPECT_FALSE(accountNormalizedIso(std::nullopt, QStringLiteral("  ")));

    EXPECT_EQ(accountTypeLabel(QStringLiteral("PREMIUM")), QStringLiteral("Personal account"));
    EXPECT_EQ(accountTypeLabel(QStringLiteral("CORVEL_CASH")), QStringLiteral("CorvelPay Cash"));
    EXPECT_EQ(accountTypeLabel(QStringLiteral("premium")), QStringLiteral("premium"));  // matched exactly
    // An unknown type is shown as its own trimmed text, and a blank one gives no label.
    EXPECT_EQ(accountTypeLabel(QStringLiteral(" GOLD ")), QStringLiteral("GOLD"));
    EXPECT_FALSE(accountTypeLabel(QStringLiteral("  ")));
    // The same functions answer in Arabic right after the switch, so the language is read at call
    // time.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(accountCountryName(std::nullopt, QStringLiteral("EG")), QStringLiteral("مصر"));
    EXPECT_EQ(accountTypeLabel(QStringLiteral("BUSINESS")), QStringLiteral("حساب أعمال"));
}

TEST_F(AccountDisplayEnglish, AvatarInitialAndHero) {
    EXPECT_EQ(ProfileAvatar::initialFor(QStringLiteral("  Mona"), false), QStringLiteral("M"));
    EXPECT_EQ(ProfileAvatar::initialFor(QStringLiteral("منى"), true), QStringLiteral("م"));
    // With no letter to show, the flag picks the Latin or the Arabic question mark.
    EXPECT_EQ(ProfileAvatar::initialFor(QStringLiteral("   "), false), QStringLiteral("?"));
    EXPECT_EQ(ProfileAvatar::initialFor(std::nullopt, true), QStringLiteral("؟"));
    // A picture address of spaces counts as none, so the tag passed in is not kept.
    ProfileAvatar noPhoto(QStringLiteral("Mona"), QStringLiteral("  "), 76, QStringLiteral("account-avatar"));
    EXPECT_FALSE(noPhoto.heroTag());  // no address: never inside a hero
    ProfileAvatar photo(QStringLiteral("Mona"), QStringLiteral("https://cdn.example/a.png"), 76, QStringLiteral("account-avatar"));
    EXPECT_EQ(photo.heroTag(), QStringLiteral("account-avatar"));
    EXPECT_FALSE(photo.hasPicture());  // until it loads, the initial shows
    EXPECT_EQ(photo.size(), QSize(76, 76));
}

TEST_F(AccountDisplayEnglish, KycBadgeTexts) {
    EXPECT_EQ(KycBadge(KycStatus::verified).text(), QStringLiteral("Verified"));
    EXPECT_EQ(KycBadge(KycStatus::pending).text(), QStringLiteral("Under review"));
    // Rejected and not started share one text, so the wording alone does not tell them apart.
    EXPECT_EQ(KycBadge(KycStatus::rejected).text(), QStringLiteral("Unverified"));
    KycBadge badge(KycStatus::notStarted);
    EXPECT_EQ(badge.accessibleName(), QStringLiteral("Unverified"));
    EXPECT_EQ(badge.color(), QColor(0x8C, 0x95, 0xA7));
}

TEST_F(AccountDisplayEnglish, OneTonedBarAtATime) {
    QWidget window;
    window.resize(400, 600);
    showAccountSnack(&window, QStringLiteral("first"));
    // Shown with no wait in between, so the second bar has to replace the first at once and not
    // queue behind it.
    showAccountSnack(&window, QStringLiteral("second"), AccountFeedbackTone::error);
    AppSnackHost* host = AppSnackHost::of(&window);
    ASSERT_TRUE(host->current());
    EXPECT_EQ(host->current()->message(), QStringLiteral("second"));
    // The host hands out its bar as a more general type, and the tone is read through
    // AccountSnackBar.
    auto* bar = qobject_cast<AccountSnackBar*>(host->current());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->tone(), AccountFeedbackTone::error);
    // Counts the bars still in the window's widget tree: the replaced one must be gone from it,
    // not merely hidden.
    EXPECT_EQ(window.findChildren<AccountSnackBar*>(QStringLiteral("accountSnackBar")).size(), 1);
}

}  // namespace
