/*
 * Checks the promotion arithmetic and wording as plain functions, without widgets or network.
 * Amounts are whole hundredths and rates are basis points; typed text is turned into hundredths
 * first, and the sale split builds on that. Tables pair each input with its exact result, with an
 * empty optional standing for input that gives no answer. Texts are checked in both languages,
 * since wording and number forms differ between them.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/bidi_text.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/features/merchant/promote/promote_rules.h"

using namespace promote;

namespace {

// Amounts are passed as text, as the preview holds them, so a row can also carry one that is not a
// whole number, such as "2.5".
TradeFeesPreview promoteFees(const char* platform, const char* net, bool card = false, std::optional<QString> cardFee = std::nullopt) {
    TradeFeesPreview f;
    f.platformFeeMinor = QString::fromLatin1(platform);
    f.netToSellerMinor = QString::fromLatin1(net);
    f.pspFeeApplies = card;
    f.pspFeeMinor = cardFee;
    return f;
}

}  // namespace

// Commission and remainder need only the price and the typed text. Fee and net are added when a
// preview is present and its amounts can be read as integers.
TEST(PromoteRules, SaleSplit) {
    struct Case {
        const char* name;
        std::optional<TradeFeesPreview> fees;
        bool percentage;
        qint64 price;
        const char* text;
        std::optional<SaleSplit> want;
    };
    // Order is commission, remainder, platform fee, net, card fee. What is left out stays empty,
    // meaning "not known" rather than 0.
    const auto split = [](qint64 c, qint64 r, std::optional<qint64> fee = {}, std::optional<qint64> net = {}, std::optional<qint64> card = {}) {
        return std::optional<SaleSplit>(SaleSplit{c, r, fee, net, card});
    };
    // 10% of 900 is 90, leaving 810; less the fee of 23 that is 787. Typed text rounds, the
    // percentage product truncates: 0.125 is 12.5 hundredths and becomes 13, while 2.5% of 999 is
    // 24.975 and becomes 24. More than 100% is not capped and turns the remainder negative.
    // Overflow yields no split, whether in the typed number or only once it is multiplied by the
    // price.
    const Case cases[] = {
        {"10% with fees", promoteFees("23", "877"), true, 900, "10", split(90, 810, 23, 787)},
        {"amount without fees", std::nullopt, false, 900, "1.5", split(150, 750)},
        {"2.5% truncated", std::nullopt, true, 999, "2.5", split(24, 975)},
        {"halves away from zero", std::nullopt, false, 1000, "0.125", split(13, 987)},
        {"150% goes negative", promoteFees("23", "877"), true, 900, "150", split(1350, -450, 23, -473)},
        {"card fee 0 is not told", promoteFees("23", "877", true, QStringLiteral("0")), true, 900, "10", split(90, 810, 23, 787)},
        {"card fee told, not subtracted", promoteFees("23", "877", true, QStringLiteral("1500")), true, 900, "10", split(90, 810, 23, 787, 1500)},
        {"fees not integers", promoteFees("2.5", "877"), true, 900, "10", split(90, 810)},
        {"price 0", std::nullopt, true, 0, "10", split(0, 0)},
        {"under one hundredth", std::nullopt, false, 900, "0.004", split(0, 900)},
        {"empty", std::nullopt, true, 900, "", std::nullopt},
        {"zero", std::nullopt, true, 900, "0", std::nullopt},
        {"lone point", std::nullopt, true, 900, ".", std::nullopt},
        {"two points", std::nullopt, true, 900, "1.2.3", std::nullopt},
        {"sign", std::nullopt, true, 900, "-5", std::nullopt},
        {"hundredths past 64 bits", std::nullopt, false, 900, "99999999999999999999", std::nullopt},
        {"price times rate past 64 bits", std::nullopt, true, std::numeric_limits<qint64>::max(), "90000000000000000", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(saleSplitFor(c.fees, c.percentage, c.price, QString::fromLatin1(c.text)), c.want) << c.name;
}

// Reads what a merchant types into hundredths, used for amounts and percentages alike.
TEST(PromoteRules, TypedHundredthsAndTheArabicSeparator) {
    struct Case {
        const char* text;
        bool arabic;
        std::optional<qint64> want;
    };
    // A third decimal rounds: 0.005 gives 1 and 0.004 gives 0. That 0 differs from a typed "0",
    // which gives no value, so callers must handle both. Digits may be missing on one side of the
    // point, outer spaces are ignored and exponents are refused. U+066B, the Arabic decimal
    // separator, counts only when the Arabic flag is set.
    const Case cases[] = {
        {"150.5", false, 15050}, {"150\u066B5", true, 15050}, {"150\u066B5", false, std::nullopt}, {" 12.5 ", false, 1250},
        {"0.005", false, 1},     {"0.004", false, 0},         {"5.", false, 500},                  {".5", false, 50},
        {"0", false, std::nullopt}, {"", false, std::nullopt}, {"1e3", false, std::nullopt},
    };
    // Decoded as UTF-8, because the separator takes more than one byte and Latin-1 would split it
    // into several characters.
    for (const Case& c : cases) EXPECT_EQ(hundredthsOf(QString::fromUtf8(c.text), c.arabic), c.want) << c.text;
}

TEST(PromoteRules, Texts) {
    // Basis points are divided by 100: 1250 is 12.50%, while 700 drops its empty decimals and
    // reads 7%. Amounts keep both decimals, and a missing one becomes a dash.
    EXPECT_EQ(commissionText(QStringLiteral("PCT"), 1250, std::nullopt), QStringLiteral("12.50%"));
    EXPECT_EQ(commissionText(QStringLiteral("PCT"), 700, std::nullopt), QStringLiteral("7%"));
    EXPECT_EQ(commissionText(QStringLiteral("FIXED"), std::nullopt, 1500), QStringLiteral("15.00"));
    EXPECT_EQ(commissionText(QStringLiteral("FIXED"), std::nullopt, std::nullopt), QStringLiteral("—"));
    EXPECT_EQ(commissionText(QStringLiteral("FIXED_PCT"), 500, 250), QStringLiteral("2.50"));  // only its fixed part
    EXPECT_EQ(plainMoney(125000), QStringLiteral("1250.00"));
    // Hundredths below ten need a leading zero: 905 is 9.05, not 9.5.
    EXPECT_EQ(plainMoney(905), QStringLiteral("9.05"));
    EXPECT_EQ(majorAmountText(100), QStringLiteral("1.00"));

    // The noun follows the last two digits: 103 and 110 end in 3 to 10 and take the plural like 5,
    // while 11 and 100 take the singular. Zero, one and two are words without a digit.
    const std::pair<qint64, const char*> arabic[] = {{0, "لا مشاهدات"}, {1, "مشاهدة واحدة"}, {2, "مشاهدتان"},   {5, "5 مشاهدات"},
                                                      {11, "11 مشاهدة"}, {103, "103 مشاهدات"}, {100, "100 مشاهدة"}, {110, "110 مشاهدات"}};
    for (const auto& [n, want] : arabic) EXPECT_EQ(viewsText(n, false), QString::fromUtf8(want)) << n;
    EXPECT_EQ(viewsText(0, true), QStringLiteral("no views"));
    EXPECT_EQ(viewsText(1, true), QStringLiteral("1 view"));
    EXPECT_EQ(viewsText(2, true), QStringLiteral("2 views"));
}

TEST(PromoteRules, CancellationTextsInTheirOwnWords) {
    // The dialog names what is refundable, the snack what came back: the plain amount, then
    // the currency word of the sentence; the amount is one left-to-right run.
    struct Case {
        bool english;
        bool question;
        qint64 minor;
        const char* text;
    };
    // A refund of 0 is still named, as 0.00, and large amounts get no thousands separators.
    const Case cases[] = {
        {true, true, 37500, "375.00 EGP goes back to your wallet - the part of the budget that was never spent."},
        {false, true, 37500, "سيُعاد إلى محفظتك 375.00 جنيه — ما لم يُنفَق من الميزانية."},
        {true, false, 37000, "Campaign cancelled; 370.00 EGP returned."},
        {false, false, 37000, "أُلغيت الحملة وأُعيد 370.00 جنيه."},
        {true, false, 0, "Campaign cancelled; 0.00 EGP returned."},
        {false, true, 123456789, "سيُعاد إلى محفظتك 1234567.89 جنيه — ما لم يُنفَق من الميزانية."},
    };
    for (const Case& c : cases) {
        const QString text = c.question ? campaignCancelQuestion(c.minor, c.english) : campaignCancelledText(c.minor, c.english);
        EXPECT_EQ(bidi::plain(text), QString::fromUtf8(c.text));
        // Needed beside the comparison above, which strips the direction marks and would not
        // notice an amount left unwrapped. Inside an Arabic sentence an unwrapped amount could be
        // displayed out of order.
        EXPECT_TRUE(text.contains(bidi::ltr(plainMoney(c.minor)))) << c.text;
    }
}

TEST(PromoteRules, CampaignRefusalsAndAdvertStatuses) {
    // A code without its own text falls back to the general message, so a new server code still
    // tells the merchant something.
    const std::pair<const char*, const char*> codes[] = {
        {"INSUFFICIENT_BALANCE", "Your wallet balance is short of that budget."},
        {"CAMPAIGN_REVIEW_REQUIRED", "Your account needs admin review before running campaigns."},
        {"BUDGET_BELOW_MINIMUM", "That budget is below the minimum."},
        {"SOMETHING_NEW", "Could not complete that. Try again."},
    };
    for (const auto& [code, text] : codes) EXPECT_EQ(campaignStartRefusal(QString::fromLatin1(code), true), QString::fromLatin1(text)) << code;
    EXPECT_EQ(campaignStartRefusal(QStringLiteral("INSUFFICIENT_BALANCE"), false), QStringLiteral("رصيد محفظتك لا يكفي لهذه الميزانية."));

    EXPECT_EQ(advertStatus(QStringLiteral("APPROVED"), true).tone, AdvertTone::live);
    EXPECT_EQ(advertStatus(QStringLiteral("FLAGGED"), false).label, QStringLiteral("موقوف"));
    EXPECT_EQ(advertStatus(QStringLiteral("REJECTED"), true).tone, AdvertTone::refused);
    EXPECT_EQ(advertStatus(QStringLiteral("PENDING"), true).label, QStringLiteral("Under review"));
    // An unknown status reads as waiting, so it is not shown as live or refused by mistake.
    EXPECT_EQ(advertStatus(QStringLiteral("ANYTHING"), true).tone, AdvertTone::waiting);
}
