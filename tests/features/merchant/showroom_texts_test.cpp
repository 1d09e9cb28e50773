/*
 * Checks the functions that turn showroom data into amounts, basket lines and shown texts, by
 * calling them directly with no window and no repository. Amounts are whole minor units, a hundred
 * to one unit, so 3000 typed is 300000. Tests that compare wording first create a ShowroomEnglish,
 * which holds the language for the length of the test. Texts that may carry invisible direction
 * marks go through showroomPlain before they are compared.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/l10n/shown_dates.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/merchant/presentation/showroom/showroom_texts.h"

using namespace showroom;

namespace {

// Remembers the current language before switching, then puts it back on leaving the scope, also
// when an ASSERT ends the test early. It needs a named variable: a temporary would restore the
// language at the end of its own statement.
struct ShowroomEnglish {
    ShowroomEnglish() : before(RuntimeLocalizations::localeCode()) { RuntimeLocalizations::use(QStringLiteral("en")); }
    ~ShowroomEnglish() { RuntimeLocalizations::use(before); }
    QString before;
};

// A left-out quantity means that no stock figure is known. That is not the same as 0, which means
// sold out.
MerchantProduct showroomProduct(const char* id, qint64 price, std::optional<qint64> qty = std::nullopt) {
    MerchantProduct p;
    p.id = QString::fromLatin1(id);
    p.priceMinor = price;
    p.availableQty = qty;
    return p;
}

// Removes the Unicode direction isolates and marks. They do not show on screen, but would make two
// texts that look the same compare as different.
QString showroomPlain(QString s) {
    for (QChar c : {QChar(0x2066), QChar(0x2067), QChar(0x2068), QChar(0x2069), QChar(0x200E), QChar(0x200F)}) s.remove(c);
    return s;
}

}  // namespace

TEST(ShowroomTexts, ProposedTotalIsWholeMinorUnitsAboveZero) {
    struct Case {
        const char* text;
        std::optional<qint64> minor;
    };
    // Halves round up: 0.015 is 1.5 minor units and gives 2, while 1.004 is 100.4 and gives 100.
    // Blanks at the ends and the Arabic decimal sign are accepted; signs and exponents are not.
    // The last row would still fit into qint64 as minor units, so the refusal comes from a lower
    // limit than overflow.
    const Case cases[] = {
        {"3000", 300000}, {"2800", 280000}, {" 12٫5 ", 1250}, {"12.5", 1250}, {"0.015", 2}, {"1.004", 100},
        {"0", std::nullopt}, {"0.004", std::nullopt},  // under one minor unit: refused, never sent as 0
        {".", std::nullopt}, {"1.2.3", std::nullopt}, {"-5", std::nullopt}, {"1e3", std::nullopt}, {".5", 50},
        {"99999999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(proposedTotalMinor(QString::fromUtf8(c.text)), c.minor) << c.text;
    // 150000 times 2 is 300000, so a proposal of that sum is the normal price and yields no custom
    // amount. 280000 differs and is passed on.
    EXPECT_EQ(customAmountFor(300000, 150000, 2), std::nullopt);
    EXPECT_EQ(customAmountFor(280000, 150000, 2), 280000);
}

TEST(ShowroomTexts, BasketAddsClampAndKeepOrder) {
    struct Step {
        MerchantProduct product;
        qint64 add;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::pair<QString, qint64>> lines;
    };
    // In the first row 2 + 3 would be 5, but the stock of 4 caps it. In the last, adding "a" again
    // raises its line to 2 without moving it behind "b".
    const Case cases[] = {
        {"clamped to stock", {{showroomProduct("a", 100, 4), 2}, {showroomProduct("a", 100, 4), 3}}, {{"a", 4}}},
        {"no stock figure allows 99", {{showroomProduct("a", 100), 120}}, {{"a", 99}}},
        {"zero stores one", {{showroomProduct("a", 100), 0}}, {{"a", 1}}},
        {"first place kept", {{showroomProduct("a", 100), 1}, {showroomProduct("b", 100), 1}, {showroomProduct("a", 100), 1}}, {{"a", 2}, {"b", 1}}},
    };
    for (const Case& c : cases) {
        std::vector<CartLine> lines;
        // cartWithAdded hands back the new basket, so the result of one step has to be fed into
        // the next.
        for (const Step& s : c.steps) lines = cartWithAdded(lines, s.product, s.add);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.name;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].product.id, c.lines[i].first) << c.name;
            EXPECT_EQ(lines[i].quantity, c.lines[i].second) << c.name;
        }
    }
    // The newer record replaces the stored one.
    MerchantProduct cheaper = showroomProduct("a", 90, 4);
    const std::vector<CartLine> lines = cartWithAdded(cartWithAdded({}, showroomProduct("a", 100, 4), 1), cheaper, 1);
    EXPECT_EQ(lines[0].product.priceMinor, 90);

    ShowroomEnglish en;
    // 2 × 125000 + 78000 = 328000, shown as 3,280.00. The number in the bar counts pieces, 2 + 1 =
    // 3, not lines.
    const std::vector<CartLine> bar{{showroomProduct("a", 125000), 2}, {showroomProduct("b", 78000), 1}};
    EXPECT_EQ(cartTotalMinor(bar), 328000);
    EXPECT_EQ(showroomPlain(cartBarText(bar)), QStringLiteral("3 in basket · 3,280.00"));
    EXPECT_EQ(cartItemCount({{showroomProduct("a", 1), 2}, {showroomProduct("b", 1), 3}}), 5);
}

TEST(ShowroomTexts, SheetLabelsAndFacts) {
    ShowroomEnglish en;
    OfferingInputs in;
    in.product = showroomProduct("p", 150000);
    // No stock figure is set at this point, and that does not stop a purchase.
    EXPECT_TRUE(offeringCanBuy(in));
    EXPECT_EQ(offeringMainLabel(in, false), QStringLiteral("Start a deal"));
    // The second argument says whether the shopper is proposing a price.
    EXPECT_EQ(offeringMainLabel(in, true), QStringLiteral("Send the deal to the seller"));
    in.product.availableQty = 0;
    EXPECT_EQ(offeringMainLabel(in, true), QStringLiteral("Sold out"));
    EXPECT_FALSE(offeringCanBuy(in));
    // The stock is still 0 here, so this also fixes the order of the labels: being away goes
    // before sold out, and sold out goes before the proposal text.
    in.awayUntil = QDateTime(QDate(2026, 7, 9), QTime(23, 59));
    EXPECT_EQ(offeringMainLabel(in, true), QStringLiteral("On vacation until ") + shown::day(QDate(2026, 7, 9)));

    struct Pill {
        std::optional<qint64> qty;
        const char* text;
        Tone tone;
    };
    // The warning tone ends at 3 pieces; 4 is already muted. A negative figure is treated like 0.
    for (const Pill& c : {Pill{3, "3 left", Tone::warning}, Pill{4, "4 left", Tone::muted}, Pill{0, "Sold out", Tone::error},
                          Pill{-2, "Sold out", Tone::error}}) {
        const auto a = availabilityOf(showroomProduct("p", 1, c.qty));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text, QString::fromLatin1(c.text));
        EXPECT_EQ(a->tone, c.tone);
    }
    // Without a stock figure there is no pill at all, rather than one with an empty text.
    EXPECT_FALSE(availabilityOf(showroomProduct("p", 1)));

    // Day numbers wrap round the week from Sunday at 0: 7 comes back to 0, and -1 becomes 6,
    // Saturday. A bare % in C++ would leave -1 negative.
    EXPECT_EQ(weekdayName(7), QStringLiteral("Sunday"));
    EXPECT_EQ(weekdayName(-1), QStringLiteral("Saturday"));
    PublicShowroom s;
    // A showroom with nothing filled in yields no facts, so unknown values are left out instead of
    // being shown as blanks.
    EXPECT_TRUE(factsOf(s).empty());
    s.openNow = false;
    s.nextOpen = ShowroomNextOpen{6, QStringLiteral("10:00")};
    s.responseBucket = QStringLiteral("WEEK");
    const auto facts = factsOf(s);
    ASSERT_EQ(facts.size(), 2u);
    EXPECT_EQ(showroomPlain(facts[0].text), QStringLiteral("Closed · opens Saturday 10:00"));
    EXPECT_EQ(facts[1].text, QStringLiteral("Usually replies within a day"));
    EXPECT_EQ(ratingText(4.66), QStringLiteral("4.7"));
    EXPECT_EQ(ratingText(std::nullopt), QStringLiteral("—"));
    // A note made of blanks counts as no note and gets the standard sentence. A real one is
    // trimmed and put in quotation marks.
    EXPECT_EQ(awayNoteText(QStringLiteral("   ")), QStringLiteral("The merchant takes no new orders until they are back."));
    EXPECT_EQ(showroomPlain(awayNoteText(QStringLiteral(" back soon "))), QStringLiteral("«back soon»"));
}

TEST(ShowroomTexts, SheetInputsCreditTheStatusToTheNamedOfferingOnly) {
    PublicShowroom s;
    s.sellerId = QStringLiteral("u-seller");
    // The time is passed in, so the outcome does not depend on the clock. The away date is two
    // days later: still ahead for the first call, but past for the second, which asks three days
    // on.
    const QDateTime now(QDate(2026, 7, 2), QTime(12, 0));
    s.awayUntil = now.addDays(2);
    const OfferingInputs named = offeringInputsFor(QStringLiteral("x"), &s, QStringLiteral("u-buyer"), QStringLiteral("p1"),
                                                   QStringLiteral("s1"), showroomProduct("p1", 1), now);
    EXPECT_EQ(named.statusId, QStringLiteral("s1"));
    EXPECT_FALSE(named.viewerIsSeller);
    EXPECT_EQ(named.awayUntil, s.awayUntil);
    const OfferingInputs other = offeringInputsFor(QStringLiteral("x"), &s, QStringLiteral("u-seller"), QStringLiteral("p1"),
                                                   QStringLiteral("s1"), showroomProduct("p2", 1), now.addDays(3));
    EXPECT_FALSE(other.statusId);
    EXPECT_TRUE(other.viewerIsSeller);
    EXPECT_FALSE(other.awayUntil);  // the away date has passed
    // With no showroom loaded there is no seller id to compare, so the viewer is not taken for the
    // seller.
    EXPECT_FALSE(offeringInputsFor(QStringLiteral("x"), nullptr, QStringLiteral("u-seller"), QString(), QString(), showroomProduct("p2", 1), now)
                     .viewerIsSeller);
}
