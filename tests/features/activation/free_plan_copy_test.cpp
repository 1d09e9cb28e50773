/*
 * Checks the texts of the free plan journey: error keys turned into messages, fees turned into
 * amounts with a currency, and phone numbers made ready for display. The copy functions read a
 * process-wide runtime language at the moment they are called, so the order of language switch and
 * call decides the result. A scope guard switches to English and returns to Arabic, which the
 * tests take as their starting language.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/bidi_text.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/activation/presentation/journey/free_plan_copy.h"
#include "app/features/activation/presentation/journey/free_plan_number_display.h"

namespace {

// Holds a language for one scope. The destructor sets Arabic outright rather than the language
// found before, so nested guards would not restore each other.
struct FreePlanCopyLanguage {
    explicit FreePlanCopyLanguage(const char* code) { RuntimeLocalizations::use(QString::fromLatin1(code)); }
    ~FreePlanCopyLanguage() { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

}  // namespace

TEST(FreePlanCopy, ErrorKeysMapExactlyAndTheRestIsTemporary) {
    // Comes before the table because its expected messages are evaluated on the spot; built in
    // another language, they would not match what messageForLineError returns in the loop.
    FreePlanCopyLanguage en("en");
    // The last three rows are keys without a message of their own. The upper-case SESSION_EXPIRED
    // among them shows that the match is case-sensitive.
    const std::vector<std::pair<const char*, QString>> cases = {
        {"free_plan_not_eligible", FreePlanCopy::notEligibleMessage()},
        {"free_plan_reservation_unavailable", FreePlanCopy::reservationUnavailableMessage()},
        {"free_plan_no_numbers", FreePlanCopy::noNumbersAvailable()},
        {"free_plan_no_holders", FreePlanCopy::noHoldersAvailable()},
        {"free_plan_location_required", FreePlanCopy::locationRequiredMessage()},
        {"free_plan_gps_unavailable", FreePlanCopy::gpsUnavailableMessage()},
        {"free_plan_gps_permission_denied", FreePlanCopy::gpsPermissionDeniedMessage()},
        {"free_plan_gps_permission_denied_forever", FreePlanCopy::gpsPermissionDeniedForeverMessage()},
        {"free_plan_gps_service_disabled", FreePlanCopy::gpsServiceDisabledMessage()},
        {"free_plan_kyc_required", FreePlanCopy::kycRequiredBody()},
        {"free_plan_not_delivered_yet", FreePlanCopy::notDeliveredYetMessage()},
        {"free_plan_network_error", FreePlanCopy::networkErrorMessage()},
        {"session_expired", FreePlanCopy::sessionExpiredMessage()},
        {"free_plan_temporary_error", FreePlanCopy::tempErrorMessage()},
        {"free_plan_reservation_already_active", FreePlanCopy::tempErrorMessage()},
        {"SESSION_EXPIRED", FreePlanCopy::tempErrorMessage()},
        {"", FreePlanCopy::tempErrorMessage()},
    };
    for (const auto& [key, message] : cases) EXPECT_EQ(FreePlanCopy::messageForLineError(QString::fromLatin1(key)), message) << key;
    // The table compares the copy functions with each other, so one literal text ties the result
    // to real wording.
    EXPECT_EQ(FreePlanCopy::tempErrorMessage(), QStringLiteral("A temporary error occurred. Try again."));
}

TEST(FreePlanCopy, TextsFollowTheRuntimeLanguage) {
    EXPECT_EQ(FreePlanCopy::handoffReceivedCta(), QStringLiteral("استلمت الخط"));
    {
        FreePlanCopyLanguage en("en");
        EXPECT_EQ(FreePlanCopy::handoffReceivedCta(), QStringLiteral("I received the line"));
        EXPECT_EQ(FreePlanCopy::messageForLineError(QStringLiteral("free_plan_no_numbers")),
                  QStringLiteral("No numbers are currently available. Try again later."));
        EXPECT_EQ(FreePlanCopy::forDecision(FreePlanDecision::manualReview), FreePlanCopy::unknownSafeMessage());
    }
    // The guard of the inner block is gone by now, so the same key gives Arabic again; a text
    // cached from the English call would show here.
    EXPECT_EQ(FreePlanCopy::messageForLineError(QStringLiteral("free_plan_no_numbers")),
              QStringLiteral("لا توجد أرقام متاحة حاليًا. حاول مرة أخرى لاحقًا."));
}

TEST(FreePlanCopy, FeeFormats) {
    struct Case {
        // Hundredths of the currency unit: 1999 is 19.99, 5 is 0.05, and 3000 drops its zero
        // fraction to become 30.
        qint64 minor;
        std::optional<QString> currency;
        const char* en;
        QString ar;
    };
    // The documented cases: whole pounds bare, the short pound mark, other codes upper-cased.
    const std::vector<Case> cases = {
        {1250, QStringLiteral("egp"), "Delivery fee: 12.50 EGP", QStringLiteral("رسوم التوصيل: 12.50 ج.م")},
        {3000, std::nullopt, "Delivery fee: 30 EGP", QStringLiteral("رسوم التوصيل: 30 ج.م")},
        {1999, QStringLiteral("  usd "), "Delivery fee: 19.99 USD", QStringLiteral("رسوم التوصيل: 19.99 USD")},
        {5, QStringLiteral(""), "Delivery fee: 0.05 EGP", QStringLiteral("رسوم التوصيل: 0.05 ج.م")},
        {-1250, std::nullopt, "Delivery fee: -12.50 EGP", QStringLiteral("رسوم التوصيل: -12.50 ج.م")},
        {900719925474099101LL, std::nullopt, "Delivery fee: 9007199254740991.01 EGP", QStringLiteral("رسوم التوصيل: 9007199254740991.01 ج.م")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bidi::plain(FreePlanCopy::holderDeliveryFee(c.minor, c.currency)), c.ar);
        // Lives to the end of this turn of the loop, so the Arabic expectation at the top of the
        // next turn sees Arabic again.
        FreePlanCopyLanguage en("en");
        EXPECT_EQ(bidi::plain(FreePlanCopy::holderDeliveryFee(c.minor, c.currency)), QString::fromUtf8(c.en));
    }
    // The other checks strip the direction marks with bidi::plain; this one keeps them, to see
    // that the amount is wrapped as a whole.
    EXPECT_TRUE(FreePlanCopy::holderDeliveryFee(1250, std::nullopt).contains(bidi::ltr(QStringLiteral("12.50")))) << "one left-to-right run";
    // This fee is given in whole pounds, not minor units: 30 here reads the same as 3000 does in
    // holderDeliveryFee.
    EXPECT_EQ(bidi::plain(FreePlanCopy::representativeFee(30)), QStringLiteral("رسوم التوصيل: 30 ج.م"));
    FreePlanCopyLanguage en("en");
    EXPECT_EQ(bidi::plain(FreePlanCopy::representativeFee(30)), QStringLiteral("Delivery fee: 30 EGP"));
    EXPECT_EQ(FreePlanCopy::holderAvailableCount(4), QStringLiteral("Available numbers: 4"));
}

TEST(FreePlanCopy, NumberDisplay) {
    // After trimming, a text of digits alone gains a plus. One that has a plus, spaces, dashes or
    // letters is returned as it stands, and a blank one becomes empty.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {" 201077771201 ", "+201077771201"}, {"+201077771201", "+201077771201"}, {"010 7777 1201", "010 7777 1201"},
        {"010-7777", "010-7777"},            {"   ", ""},                        {"", ""},
        {"12a4", "12a4"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(freePlanNumberDisplay(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}
