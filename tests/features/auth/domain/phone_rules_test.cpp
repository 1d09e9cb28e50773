/*
 * Runs tables of typed phone numbers through PhoneValidator and PhoneNormalizer for Egypt and
 * Saudi Arabia. The validator rows settle which spellings pass, such as a number with or without
 * its leading 0, with the country code, or with 00 or + in front. The normalizer rows take many of
 * the same spellings and expect a single international form, so a change to the accepted spellings
 * usually touches both sets. The last test covers the spaced display form.
 */
#include <gtest/gtest.h>

#include "app/core/phone/phone_normalizer.h"
#include "app/core/phone/phone_validator.h"

namespace {

// The text is UTF-8 and is decoded with QString::fromUtf8, which the row of Arabic-Indic digits
// depends on.
struct ValidCase {
    const char* typed;
    bool valid;
};

class EgyptianValidatorTest : public ::testing::TestWithParam<ValidCase> {};

TEST_P(EgyptianValidatorTest, ChecksLocalNumber) {
    // The validator answers with an error key, so std::nullopt means the number is accepted.
    // Comparing the exact key also catches a rejection made for another reason.
    const auto r = PhoneValidator::validateEgyptianLocal(QString::fromUtf8(GetParam().typed));
    if (GetParam().valid)
        EXPECT_EQ(r, std::nullopt) << GetParam().typed;
    else
        EXPECT_EQ(r, QStringLiteral("invalid_phone")) << GetParam().typed;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EgyptianValidatorTest,
    ::testing::Values(ValidCase{"01012345678", true}, ValidCase{"1012345678", true}, ValidCase{"201012345678", true},
                      ValidCase{"00201012345678", true}, ValidCase{"+20 101 234 5678", true},
                      ValidCase{"+20 10-1234-5678", true}, ValidCase{"0020 01012345678", true},
                      ValidCase{"0101234567", false},    // nine digits after the 0
                      ValidCase{"2012345678", false},    // ten digits beginning with 2
                      ValidCase{"20101234567", false},   // begins with 20, wrong length: kept whole
                      ValidCase{"010123456789", false}, ValidCase{"", false}, ValidCase{"abc", false},
                      ValidCase{"٠١٠١٢٣٤٥٦٧٨", false},  // only ASCII digits count
                      ValidCase{"0501234567", false}));

class SaudiValidatorTest : public ::testing::TestWithParam<ValidCase> {};

TEST_P(SaudiValidatorTest, ChecksLocalNumber) {
    const auto r = PhoneValidator::validateSaudiLocal(QString::fromUtf8(GetParam().typed));
    // Only the presence of an error is compared, hence the negation: a valid row expects an empty
    // optional. The key itself is not checked for Saudi numbers.
    EXPECT_EQ(r.has_value(), !GetParam().valid) << GetParam().typed;
}

INSTANTIATE_TEST_SUITE_P(Table, SaudiValidatorTest,
                         ::testing::Values(ValidCase{"0512345678", true}, ValidCase{"512345678", true},
                                           ValidCase{"966512345678", true}, ValidCase{"00966512345678", true},
                                           ValidCase{"+966 51 234 5678", true}, ValidCase{"051234567", false},
                                           ValidCase{"412345678", false}, ValidCase{"01012345678", false},
                                           ValidCase{"", false}));

// A number that does not fit the country comes back without a plus: 512345678 stays as it is under
// eg but becomes +966512345678 under sa. Input without digits gives an empty string.
struct NormCase {
    const char* typed;
    CountryCode country;
    const char* expected;
};

class NormalizerTest : public ::testing::TestWithParam<NormCase> {};

TEST_P(NormalizerTest, GivesInternationalForm) {
    const NormCase& c = GetParam();
    EXPECT_EQ(PhoneNormalizer::normalize(QString::fromUtf8(c.typed), c.country), QString::fromUtf8(c.expected))
        << c.typed;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NormalizerTest,
    ::testing::Values(NormCase{"01012345678", CountryCode::eg, "+201012345678"},
                      NormCase{"1012345678", CountryCode::eg, "+201012345678"},
                      NormCase{"201012345678", CountryCode::eg, "+201012345678"},
                      NormCase{"00201012345678", CountryCode::eg, "+201012345678"},
                      NormCase{"+201012345678", CountryCode::eg, "+201012345678"},
                      NormCase{"+20 101-234-5678", CountryCode::eg, "+201012345678"},
                      NormCase{"512345678", CountryCode::eg, "512345678"},
                      NormCase{"", CountryCode::eg, ""}, NormCase{"  --", CountryCode::eg, ""},
                      NormCase{"0512345678", CountryCode::sa, "+966512345678"},
                      NormCase{"512345678", CountryCode::sa, "+966512345678"},
                      NormCase{"966512345678", CountryCode::sa, "+966512345678"},
                      NormCase{"00966512345678", CountryCode::sa, "+966512345678"},
                      NormCase{"+966 51 234 5678", CountryCode::sa, "+966512345678"},
                      NormCase{"1012345678", CountryCode::sa, "1012345678"}));

// For 01001234567 the 0 goes and the rest follows +20 and a space. Unlike normalize, display also
// prefixes a number that does not fit the country: 512345678 under eg gives +20 512345678.
TEST(PhoneDisplay, DropsTheTrunkZeroAfterTheDialPrefix) {
    const NormCase cases[] = {
        {"01001234567", CountryCode::eg, "+20 1001234567"}, {"1001234567", CountryCode::eg, "+20 1001234567"},
        {"+20 100 123 4567", CountryCode::eg, "+20 1001234567"}, {"0512345678", CountryCode::sa, "+966 512345678"},
        {"512345678", CountryCode::eg, "+20 512345678"},
    };
    for (const NormCase& c : cases)
        EXPECT_EQ(PhoneNormalizer::display(QString::fromUtf8(c.typed), c.country), QString::fromUtf8(c.expected)) << c.typed;
}

}  // namespace
