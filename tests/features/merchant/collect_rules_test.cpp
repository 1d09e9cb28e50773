/*
 * Checks the plain functions behind the collect screens: reading typed amounts, the wording and
 * colour of statuses, which invoice actions are offered, and the date limits of a new plan. The
 * functions are called with literal input and no widget is built. Wording depends on the current
 * language, which the fixture sets to English and one test switches on the way.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/merchant/books/presentation/collect_rules.h"

namespace {

// The language is set through a static call and would outlast the test, so Arabic is put back
// afterwards for the tests that follow.
class CollectRulesTest : public ::testing::Test {
protected:
    void SetUp() override { RuntimeLocalizations::use(QStringLiteral("en")); }
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

}  // namespace

TEST_F(CollectRulesTest, TypedAmountReadsAsciiDigitsOnlyAndNeverWraps) {
    struct Case {
        const char* typed;
        std::optional<qint64> minor;
    };
    // Amounts become hundredths: "12.5" is 12 * 100 + 50 = 1250. A point needs digits on both
    // sides and at most two after it. The largest accepted text gives 92233720368547758 * 100 + 7,
    // exactly the qint64 maximum; one hundredth more must be refused, because wrapping would give
    // a negative amount.
    const Case cases[] = {
        {"1,500", 150000},
        {" 12.5 ", 1250},
        {"0.05", 5},
        {"0.07", 7},
        {"3", 300},
        {"1,250.5", 125050},
        {"1,5", 1500},  // a comma is dropped, never a decimal point
        {"007.10", 710},
        {"0", 0},
        {"", std::nullopt},
        {",,", std::nullopt},
        {"12.", std::nullopt},
        {".5", std::nullopt},
        {"12.345", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"1 000", std::nullopt},
        {"\u0661\u0662", std::nullopt},  // Arabic-Indic digits
        {"92233720368547758.07", 9223372036854775807LL},
        {"92233720368547758.08", std::nullopt},
        {"9223372036854775808", std::nullopt},
    };
    // Optionals are compared, so a typed zero (0) stays distinct from refused text (no value).
    for (const Case& k : cases) EXPECT_EQ(books::typedAmountMinor(QString::fromUtf8(k.typed)), k.minor) << k.typed;

    EXPECT_FALSE(books::collectInputAcceptable(QStringLiteral("ab"), 100));
    // Length is counted after trimming: this text has four characters but only one that counts,
    // and three are needed.
    EXPECT_FALSE(books::collectInputAcceptable(QStringLiteral("   a"), 100));
    EXPECT_TRUE(books::collectInputAcceptable(QStringLiteral("abc"), 1));
    EXPECT_FALSE(books::collectInputAcceptable(QStringLiteral("abc"), 0));
    EXPECT_FALSE(books::collectInputAcceptable(QStringLiteral("abc"), std::nullopt));
    // Blank input becomes absent, so it is not taken for a name.
    EXPECT_FALSE(books::optionalField(QStringLiteral("   ")));
    EXPECT_EQ(books::optionalField(QStringLiteral(" Mona ")), QStringLiteral("Mona"));
}

TEST_F(CollectRulesTest, InvoiceStatusGivesLabelToneAndActions) {
    struct Case {
        const char* status;
        const char* label;
        QRgb tone;  // 0: none
        bool send, copy, cancel;
    };
    // An unknown status gets a neutral label and no colour, and allows copying but neither sending
    // nor cancelling. A cancelled or expired invoice offers no action even though it has a token.
    const Case cases[] = {
        {"DRAFT", "Draft", 0, true, true, true},
        {"SENT", "Sent", 0xFFE59B47, true, true, true},
        {"VIEWED", "Opened", 0xFFE59B47, false, true, true},
        {"PAID", "Paid", 0xFF4DD2B5, false, true, false},
        {"CANCELLED", "Cancelled", 0xFFE26B6B, false, false, false},
        {"EXPIRED", "Expired", 0xFFE26B6B, false, false, false},
        {"SEND_FAILED", "Send failed", 0xFFE26B6B, true, true, false},
        {"UNDER_REVIEW", "Under review", 0xFFE59B47, false, true, false},
        {"ON_HOLD", "Unknown status", 0, false, true, false},
    };
    for (const Case& k : cases) {
        MerchantInvoice i;
        i.status = QString::fromLatin1(k.status);
        i.deepLinkToken = QStringLiteral("t");
        EXPECT_EQ(books::invoiceStatusLabel(i.status), QString::fromLatin1(k.label));
        const std::optional<QColor> tone = books::invoiceStatusTone(i.status);
        // Zero can stand for "no tone" because the colours in the table are opaque and so never
        // zero.
        EXPECT_EQ(tone ? tone->rgba() : 0u, k.tone) << k.status;
        const books::InvoiceActions a = books::invoiceActions(i);
        EXPECT_EQ(a.send, k.send) << k.status;
        EXPECT_EQ(a.copy, k.copy) << k.status;
        EXPECT_EQ(a.cancel, k.cancel) << k.status;
        // Without a token there is no link to copy, whatever the status.
        i.deepLinkToken.reset();
        EXPECT_FALSE(books::invoiceActions(i).copy) << k.status;
    }
    MerchantInvoice cancelled;
    cancelled.status = QStringLiteral("CANCELLED");
    cancelled.deepLinkToken = QStringLiteral("t");
    EXPECT_FALSE(books::invoiceActions(cancelled).any());
    MerchantInvoice named;
    named.buyerName = QStringLiteral("Mona");
    EXPECT_TRUE(books::invoiceStatusLine(named).startsWith(QStringLiteral("Draft · ")));
    EXPECT_EQ(books::invoiceStatusLine(MerchantInvoice{}), QStringLiteral("Draft"));
}

TEST_F(CollectRulesTest, ChannelsInstalmentRowsAndClientFigures) {
    // Must have one entry per channel in kSendChannels, in the same order, as n walks both
    // together.
    const char* lines[] = {"Free", "Free", "Uses 2 message credits", "Uses 3 message credits"};
    int n = 0;
    for (SendChannel c : kSendChannels) EXPECT_EQ(books::channelCreditLine(c), QString::fromLatin1(lines[n++]));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(books::channelCreditLine(SendChannel::smsCorvel), QStringLiteral("يخصم 3 من رصيد الرسائل"));
    InstalmentRow three;
    three.status = QStringLiteral("SENT");
    three.reminderCount = 3;
    EXPECT_EQ(books::instalmentSecondLine(three), QStringLiteral("أُرسل تذكيره · 3 تذكير"));
    // The checks below expect English again, so the switch back has to come before them.
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(books::instalmentSecondLine(three), QStringLiteral("Reminded · 3 reminders"));
    InstalmentRow odd;
    odd.status = QStringLiteral("FROZEN");
    // A status the code does not know is shown as it came, without a colour.
    EXPECT_EQ(books::instalmentSecondLine(odd), QStringLiteral("FROZEN"));
    EXPECT_FALSE(books::instalmentTone(odd.status));
    EXPECT_EQ(books::instalmentTone(QStringLiteral("OVERDUE"))->rgba(), 0xFFE59B47u);
    EXPECT_EQ(books::instalmentTone(QStringLiteral("PAID"))->rgba(), 0xFF4DD2B5u);
    EXPECT_EQ(books::instalmentTone(QStringLiteral("SKIPPED"))->rgba(), 0xFF8C95A7u);
    EXPECT_FALSE(books::instalmentTone(QStringLiteral("PENDING")));

    InstalmentPlanDetail p;
    EXPECT_EQ(books::planTitle(p), QStringLiteral("Instalment plan"));
    EXPECT_EQ(books::planCustomer(p), QStringLiteral("—"));

    // Halves round up: 2.5 gives 3 and 4.5 gives 5, where rounding to even would give 2 and 4. The
    // noun follows the rounded number, so 1.2 reads "1 day".
    const std::pair<double, const char*> delays[] = {{2.5, "3 days"}, {2.4, "2 days"}, {4.5, "5 days"}, {0, "0 days"}, {1.2, "1 day"}};
    for (const auto& [days, text] : delays) EXPECT_EQ(books::averageDelayText(days), QString::fromLatin1(text)) << days;

    // The new plan's dates: 30 days after opening, the picker from yesterday to 1,095 days on.
    const QDateTime opened(QDate(2026, 12, 16), QTime(23, 30));
    EXPECT_EQ(books::planDayText(books::planDefaultFirstDue(opened)), QStringLiteral("2027-01-15"));
    EXPECT_EQ(books::planPickerFirst(opened), QDate(2026, 12, 15));
    EXPECT_EQ(books::planPickerLast(opened), QDate(2029, 12, 15));
}
