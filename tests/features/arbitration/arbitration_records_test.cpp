/*
 * Checks how JSON objects become case and recommendation records, and how dates, error codes and
 * statuses become display text. Most tests feed a small literal through fromJson or a text
 * function and compare the result, often from a table of inputs. The error text test also depends
 * on refusal texts remembered for the whole process, so it clears them before and after.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "app/core/network/server_refusals.h"
#include "app/features/arbitration/domain/arbitration_records.h"
#include "app/features/arbitration/presentation/arbitration_texts.h"
#include "arbitration_test_support.h"

using namespace arbitration;
using arb_test::arbObject;

TEST(ArbRecords, CaseReadsEachMemberByItsRule) {
    const ArbitrationCase c = ArbitrationCase::fromJson(arbObject(
        R"({"id":12,"dispute_id":"d1","category_label":"سيارات","category_sensitive":"true","amount_minor":250000,
            "trade_description":"Car","recommendation_status":"draft","dispute_status":"OPEN","status":7})"));
    // Id and amount accept a JSON number and keep it as text: 12 becomes "12" and 250000 becomes
    // "250000". The numeric "status" in the same object does not make the read fail.
    EXPECT_EQ(c.id, QStringLiteral("12"));
    EXPECT_EQ(c.categoryLabel, QStringLiteral("سيارات"));
    EXPECT_FALSE(c.categorySensitive);  // a text "true" is not the boolean
    EXPECT_EQ(c.amountMinor, QStringLiteral("250000"));
    EXPECT_EQ(c.recommendationStatus, QStringLiteral("draft"));
    EXPECT_TRUE(ArbitrationCase::fromJson(arbObject(R"({"category_sensitive":true})")).categorySensitive);
    const ArbitrationCase empty = ArbitrationCase::fromJson(json::Object());
    // With nothing to read, the id falls back to an empty string, while the amount and the opening
    // time stay unset, so a caller can tell a missing amount from a zero one.
    EXPECT_EQ(empty.id, QString());
    EXPECT_FALSE(empty.amountMinor);
    EXPECT_FALSE(empty.openedAt);
    // These members are strict, unlike id and amount_minor: a number, object, list or boolean
    // throws instead of being turned into text. One wrong kind fails the entire record.
    for (const char* wrong : {R"({"category_label":3})", R"({"trade_description":{}})", R"({"recommendation_status":true})",
                              R"({"dispute_status":1})", R"({"dispute_type":[]})", R"({"arbitrator_state":false})"})
        EXPECT_THROW(ArbitrationCase::fromJson(arbObject(wrong)), ArbitrationReadError) << wrong;
}

TEST(ArbRecords, OpenedAtKeepsTheZoneItWasReadIn) {
    // An offset is turned into UTC: late on the 6th in New York is the 7th in UTC.
    const auto offset = ArbitrationCase::fromJson(arbObject(R"({"opened_at":"2025-03-06T23:30:00-05:00"})")).openedAt;
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->timeSpec(), Qt::UTC);
    // 23:30 at five hours behind UTC is 04:30 UTC, so both the clock time and the date printed
    // below move past midnight.
    EXPECT_EQ(offset->time(), QTime(4, 30));
    EXPECT_EQ(arbDateText(offset), QStringLiteral("2025-03-07"));
    const auto zulu = ArbitrationCase::fromJson(arbObject(R"({"opened_at":"2025-03-07T10:00:00.123456Z"})")).openedAt;
    ASSERT_TRUE(zulu);
    // QTime holds milliseconds, so the six-digit fraction .123456 is cut to 123.
    EXPECT_EQ(zulu->time(), QTime(10, 0, 0, 123));
    const auto naive = ArbitrationCase::fromJson(arbObject(R"({"opened_at":"2025-03-07T00:30:00"})")).openedAt;
    ASSERT_TRUE(naive);
    // A text without an offset is taken as local time. Its date then stays the 7th on a machine in
    // any zone, where treating 00:30 as UTC and converting it could give the 6th.
    EXPECT_EQ(naive->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(arbDateText(naive), QStringLiteral("2025-03-07"));
    // A text that is no date leaves the value unset and does not throw, in contrast to a member of
    // the wrong JSON kind.
    EXPECT_FALSE(ArbitrationCase::fromJson(arbObject(R"({"opened_at":"yesterday"})")).openedAt);
}

TEST(ArbRecords, DateIsTakenInTheValuesOwnZone) {
    EXPECT_EQ(arbDateText(QDateTime(QDate(2025, 3, 7), QTime(9, 0))), QStringLiteral("2025-03-07"));
    EXPECT_EQ(arbDateText(std::nullopt), QStringLiteral("—"));
    // 23:30 at -05:00 is already the 8th in UTC and in most local zones; the value's own day is the 7th.
    const QDateTime west(QDate(2025, 3, 7), QTime(23, 30), QTimeZone(-5 * 3600));
    EXPECT_EQ(arbDateText(west), QStringLiteral("2025-03-07"));
    // The year is printed without zero padding, so 987 stays three digits, while month and day
    // have two.
    EXPECT_EQ(arbDateText(QDateTime(QDate(987, 12, 1), QTime(0, 0), Qt::UTC)), QStringLiteral("987-12-01"));
}

// The written form decides, not the numeric value: 60.0 and 1e2 are whole numbers yet are dropped,
// as are hex, a leading space and non-ASCII digits. The twenty-digit text does not fit qint64 and
// gives no value rather than a wrapped one. Out-of-range numbers such as 130 and -5 pass
// unchanged, so code that needs 0 to 100 has to clamp them itself.
TEST(ArbRecords, BuyerPercentIsAnIntegerOrAnIntegerText) {
    struct Case {
        const char* json;
        // Empty stands for a missing, null or unreadable percent alike; the reader does not tell
        // them apart or throw.
        std::optional<qint64> percent;
    } cases[] = {
        {R"({"money_distribution_recommendation":{"buyerPercent":70}})", 70},
        {R"({"money_distribution_recommendation":{"buyerPercent":"70"}})", 70},
        {R"({"money_distribution_recommendation":{"buyerPercent":"-5"}})", -5},
        {R"({"money_distribution_recommendation":{"buyerPercent":130}})", 130},
        {R"({"money_distribution_recommendation":{"buyerPercent":null}})", std::nullopt},
        {R"({"money_distribution_recommendation":{}})", std::nullopt},
        {R"({"money_distribution_recommendation":"50"})", std::nullopt},
        {R"({})", std::nullopt},
        {R"({"money_distribution_recommendation":{"buyerPercent":50.5}})", std::nullopt},
        {R"({"money_distribution_recommendation":{"buyerPercent":60.0}})", std::nullopt},
        {R"({"money_distribution_recommendation":{"buyerPercent":1e2}})", std::nullopt},
        {R"({"money_distribution_recommendation":{"buyerPercent":"60.0"}})", std::nullopt},
        {R"({"money_distribution_recommendation":{"buyerPercent":"0x10"}})", std::nullopt},
        {R"({"money_distribution_recommendation":{"buyerPercent":" 70"}})", std::nullopt},
        {R"({"money_distribution_recommendation":{"buyerPercent":"٧٠"}})", std::nullopt},
        {R"({"money_distribution_recommendation":{"buyerPercent":true}})", std::nullopt},
        {R"({"money_distribution_recommendation":{"buyerPercent":"99999999999999999999"}})", std::nullopt},
        {R"({"money_distribution_recommendation":{"buyer_percent":70}})", std::nullopt},
    };
    for (const Case& k : cases) EXPECT_EQ(ArbitratorRecommendation::fromJson(arbObject(k.json)).buyerPercent, k.percent) << k.json;
}

TEST(ArbRecords, RecommendationTextsAndWhatStaysEditable) {
    const auto r = ArbitratorRecommendation::fromJson(arbObject(R"({"status":"SENT","summary":5,"agreed_points":"Works"})"));
    // The summary is lenient, so the number 5 is read as "5", but a number in agreed_points throws
    // below.
    EXPECT_EQ(r.summary, QStringLiteral("5"));
    // A missing opinion is an empty string, whereas missing disputed points stay unset.
    EXPECT_EQ(r.opinion, QString());
    EXPECT_EQ(r.agreedPoints, QStringLiteral("Works"));
    EXPECT_FALSE(r.disputedPoints);
    EXPECT_FALSE(r.editable());
    EXPECT_TRUE(ArbitratorRecommendation::fromJson(arbObject(R"({"status":"DRAFT"})")).editable());
    EXPECT_FALSE(ArbitratorRecommendation::fromJson(json::Object()).editable());  // no status: read-only
    for (const char* wrong : {R"({"agreed_points":1})", R"({"disputed_points":true})", R"({"shipping_return_ruling":[]})"})
        EXPECT_THROW(ArbitratorRecommendation::fromJson(arbObject(wrong)), ArbitrationReadError) << wrong;
}

TEST(ArbTexts, ErrorTextsKnownLearnedAndGeneric) {
    // Learned texts outlive a single test, so leftovers from another one could turn an expected
    // generic text into a specific one.
    ServerRefusals::resetForTests();
    // DISPUTE_CLOSED gets its two texts from this reply; its row in the table below passes because
    // of it.
    ServerRefusals::rememberFrom(json::parse(QByteArray(
        R"({"success":false,"error":{"code":"DISPUTE_CLOSED","display":{"ar":"أُغلق النزاع.","en":"The dispute is closed."}}})")).value);
    // Codes are matched with case: RATING_ALREADY_SUBMITTED has its own text, but the lower-case
    // spelling falls back to the generic one, as do the transport codes and an empty code. Three
    // different state codes share one "refresh" text.
    struct Case {
        const char* code;
        const char* en;
        const char* ar;
    } cases[] = {
        {"ARBITRATOR_NOT_ACTIVE", "Your arbitrator domain isn't active yet.", "مجال المحكّم غير مفعّل لك بعد."},
        {"ARBITRATOR_FORBIDDEN", "This case isn't assigned to you.", "هذه القضية ليست مسندة إليك."},
        {"ARBITRATOR_ASSIGNMENT_INVALID_STATE", "Something changed — refresh the page.", "الحالة تغيّرت — حدّث الصفحة."},
        {"ARBITRATOR_RECOMMENDATION_INVALID_STATE", "Something changed — refresh the page.", "الحالة تغيّرت — حدّث الصفحة."},
        {"ARBITRATOR_RECOMMENDATION_CONFLICT", "Something changed — refresh the page.", "الحالة تغيّرت — حدّث الصفحة."},
        {"ARBITRATOR_RECOMMENDATION_INVALID", "Write the outcome and your opinion with its reasons.", "اكتب الخلاصة ورأيك وأسبابه."},
        {"ARBITRATOR_CONSENT_REQUIRED", "Both commitments are required to join.", "يلزم الالتزامان للانضمام."},
        {"RATING_ALREADY_SUBMITTED", "You already rated this arbitrator.", "قيّمت هذا المحكّم من قبل."},
        {"DISPUTE_CLOSED", "The dispute is closed.", "أُغلق النزاع."},
        {"rating_already_submitted", "Couldn't complete it. Please try again.", "تعذّر التنفيذ. حاول مرة أخرى."},
        {"not_found", "Couldn't complete it. Please try again.", "تعذّر التنفيذ. حاول مرة أخرى."},
        {"unavailable", "Couldn't complete it. Please try again.", "تعذّر التنفيذ. حاول مرة أخرى."},
        {"", "Couldn't complete it. Please try again.", "تعذّر التنفيذ. حاول مرة أخرى."},
    };
    for (const char* lang : {"en", "ar"}) {
        arb_test::ArbLanguage use(lang);
        // The first letter of the language picks the expected column. The Arabic texts need
        // fromUtf8, since a Latin-1 read would break them.
        for (const Case& k : cases)
            EXPECT_EQ(arbitratorErrorText(QString::fromLatin1(k.code)), QString::fromUtf8(lang[0] == 'e' ? k.en : k.ar)) << lang << " " << k.code;
    }
    arb_test::ArbLanguage en("en");
    // Exceptions that carry no service code give the generic text, so their own message, here
    // "boom", does not reach the user.
    EXPECT_EQ(arbitratorFailureText(std::make_exception_ptr(std::runtime_error("boom"))), arbGenericText());
    EXPECT_EQ(arbitratorFailureText(std::make_exception_ptr(ArbitrationReadError("x"))), arbGenericText());
    ServerRefusals::resetForTests();
}

TEST(ArbTexts, RecommendationStatusLabels) {
    arb_test::ArbLanguage en("en");
    // Matching is exact: "draft" and " SENT" count as unknown, and an unknown, null or absent
    // status gets the same label as a recommendation that was not written.
    struct Case {
        std::optional<QString> status;
        const char* label;
    } cases[] = {
        {QStringLiteral("DRAFT"), "Draft"},   {QStringLiteral("SENT"), "Sent"},
        {QStringLiteral("APPROVED"), "Approved"}, {QStringLiteral("draft"), "Not written yet"},
        {QStringLiteral(" SENT"), "Not written yet"}, {QString(), "Not written yet"},
        {std::nullopt, "Not written yet"},
    };
    // The "(none)" fallback serves the failure message alone; the function under test receives the
    // optional itself.
    for (const Case& k : cases) EXPECT_EQ(recStatusText(k.status), QString::fromLatin1(k.label)) << k.status.value_or("(none)").toStdString();
}
