/*
 * Checks the wording and decision rules of the merchant home feature through direct function
 * calls, with no window, container or backend. Most tests are tables: a row holds an input and the
 * result it must give, with English and Arabic side by side where the words differ. The rule
 * functions take no language argument and read the one last chosen through
 * RuntimeLocalizations::use, so the order of switches and calls matters in tests that compare
 * text.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/bidi_text.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/merchant/home/domain/home_rules.h"
#include "app/features/merchant/home/presentation/product_detail_sheet.h"

using namespace merchant_home;

namespace {

// Runs `f` in English, then in Arabic, and gives both texts.
template <class F>
std::pair<QString, QString> homeRulesBoth(F f) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    const QString en = f();
    // Arabic stays selected after the return, so code that follows and expects English has to
    // switch back itself.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    const QString ar = f();
    return {en, ar};
}

// Sets just the fields the selection of deals is tested on; the others keep their defaults.
EscrowedDeal homeRulesDeal(const char* id, const char* status, bool disputed) {
    EscrowedDeal d;
    d.tradeId = QString::fromLatin1(id);
    d.status = QString::fromLatin1(status);
    d.disputed = disputed;
    return d;
}

}  // namespace

TEST(HomeRules, MoneyTexts) {
    // The product sheets write the plain amount with "EGP " before it or " ج.م" after it;
    // the picture card drops the decimals of whole pounds.
    struct Case {
        qint64 minor;
        const char* sheetEn;
        const char* sheetAr;
        const char* cardEn;
        const char* cardAr;
    };
    // Amounts are in hundredths. 150050 leaves 50 after the whole pounds, so the card keeps
    // "1500.50", while 150000 divides evenly and becomes "1500". The amount 5 needs both a leading
    // zero and a padded fraction: "0.05".
    for (const Case& c : {Case{150000, "EGP 1500.00", "1500.00 ج.م", "EGP 1500", "1500 ج.م"},
                          Case{150050, "EGP 1500.50", "1500.50 ج.م", "EGP 1500.50", "1500.50 ج.م"},
                          Case{5, "EGP 0.05", "0.05 ج.م", "EGP 0.05", "0.05 ج.م"},
                          Case{250000, "EGP 2500.00", "2500.00 ج.م", "EGP 2500", "2500 ج.م"}}) {
        // The price passes through bidi::plain before the comparison, so the expected strings can
        // be written as plain visible text.
        const auto sheet = homeRulesBoth([&] { return bidi::plain(productPrice(c.minor)); });
        EXPECT_EQ(sheet.first, QString::fromUtf8(c.sheetEn));
        EXPECT_EQ(sheet.second, QString::fromUtf8(c.sheetAr));
        const auto card = homeRulesBoth([&] { return bidi::plain(cardPrice(c.minor)); });
        EXPECT_EQ(card.first, QString::fromUtf8(c.cardEn));
        EXPECT_EQ(card.second, QString::fromUtf8(c.cardAr));
    }
    // The escrow block: an unknown sum is never shown as zero.
    const auto held = homeRulesBoth([] { return escrowMoney(QStringLiteral("125000"), QStringLiteral("EGP")); });
    // Unlike the product prices, the escrow sum puts the currency after the number in both
    // languages, and Arabic replaces the code EGP with a word.
    EXPECT_EQ(held.first, QStringLiteral("1250.00 EGP"));
    EXPECT_EQ(held.second, QStringLiteral("1250.00 جنيه"));
    // The whole part of -5 hundredths is 0, which has no sign of its own, so the minus must be
    // written separately. Arabic is still selected from the call above, and USD keeps its code
    // there.
    EXPECT_EQ(escrowMoney(QStringLiteral("-5"), QStringLiteral("USD")), QStringLiteral("-0.05 USD"));
    // Only a whole number counts as a sum: a fraction, letters, empty text and exponent notation
    // each give the dash. The streamed value names the input that failed.
    for (const char* bad : {"12.5", "abc", "", "1e3"}) EXPECT_EQ(escrowMoney(QString::fromLatin1(bad), QStringLiteral("EGP")), QStringLiteral("—")) << bad;
}

TEST(HomeRules, EscrowListsAndReleaseDates) {
    const std::vector<EscrowedDeal> deals{homeRulesDeal("a", "Active", false), homeRulesDeal("b", "DeliveryOverdue", false),
                                          homeRulesDeal("c", "deliveryoverdue", false), homeRulesDeal("d", "Active", true)};
    std::vector<QString> needs;
    for (const EscrowedDeal& d : dealsNeedingYou(deals)) needs.push_back(d.tradeId);
    // "b" is picked for its status and "d" for its dispute, in the order of the input. "c" is left
    // out because the status is compared with regard to case.
    EXPECT_EQ(needs, (std::vector<QString>{QStringLiteral("b"), QStringLiteral("d")}));

    // The part before the "T" is kept. "next week" has only a small t, so it comes back whole.
    // With nothing before the "T", the result is empty, the same as for a missing date.
    EXPECT_EQ(releaseDuePart(QStringLiteral("2026-12-19T12:00:00Z")), QStringLiteral("2026-12-19"));
    EXPECT_EQ(releaseDuePart(QStringLiteral("next week")), QStringLiteral("next week"));
    EXPECT_EQ(releaseDuePart(QStringLiteral("T12:00")), QString());
    EXPECT_EQ(releaseDuePart(std::nullopt), QString());
}

TEST(HomeRules, StockAndDayPlurals) {
    struct Case {
        qint64 n;
        const char* qtyEn;
        const char* qtyAr;
        const char* daysEn;
        const char* daysAr;
    };
    // The rows sample the Arabic plural groups. Days have their own words for 1 and 2, one form
    // for 7 and another for 11 and 14. 103 takes the form of 7 again, because its last two digits,
    // 03, decide. Quantities have special words for 0, 1 and 2, then one form with the number.
    const Case cases[] = {
        {0, "Sold out", "نفدت", "0 days", "0 يومًا"},   {1, "1 left", "متبقّية واحدة", "1 day", "يوم واحد"},
        {2, "2 left", "متبقّيتان", "2 days", "يومان"},     {7, "7 left", "متبقٍّ 7", "7 days", "7 أيّام"},
        {11, "11 left", "متبقٍّ 11", "11 days", "11 يومًا"}, {14, "14 left", "متبقٍّ 14", "14 days", "14 يومًا"},
        {103, "103 left", "متبقٍّ 103", "103 days", "103 أيّام"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(homeRulesBoth([&] { return quantityText(c.n); }), std::pair(QString::fromUtf8(c.qtyEn), QString::fromUtf8(c.qtyAr))) << c.n;
        EXPECT_EQ(homeRulesBoth([&] { return deliveryDaysText(c.n); }), std::pair(QString::fromUtf8(c.daysEn), QString::fromUtf8(c.daysAr))) << c.n;
    }
    // A missing method and an unknown one both fall back to "In person", and PHYSICAL is a second
    // name for shipping.
    for (const auto& [method, en] : std::vector<std::pair<std::optional<QString>, const char*>>{
             {QStringLiteral("SHIPPING"), "Shipping"}, {QStringLiteral("PHYSICAL"), "Shipping"}, {QStringLiteral("DIGITAL"), "Digital"},
             {QStringLiteral("IN_PERSON"), "In person"}, {std::nullopt, "In person"}, {QStringLiteral("drone"), "In person"}}) {
        // The init-capture gives the lambda a reference of its own, since C++17 does not let a
        // lambda capture a structured binding directly. Only the English half is compared.
        EXPECT_EQ(homeRulesBoth([&m = method] { return deliveryLabel(m); }).first, QString::fromLatin1(en));
    }
}

TEST(HomeRules, DealCardPillsAndDetailControls) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    MerchantProduct p;
    // A quantity that was never set gives no pill at all, which differs from a quantity of 0.
    EXPECT_FALSE(stockPill(p));
    p.availableQty = 0;
    EXPECT_EQ(stockPill(p)->text, QStringLiteral("Sold out"));
    EXPECT_TRUE(stockPill(p)->soldOut);
    p.restockWaiting = 3;
    EXPECT_EQ(stockPill(p)->text, QStringLiteral("Sold out · 3 waiting"));
    // restockWaiting is still 3 here, so this also shows that the waiting count is added only when
    // the product is sold out.
    p.availableQty = 2;
    EXPECT_EQ(stockPill(p)->text, QStringLiteral("2 left"));
    EXPECT_FALSE(stockPill(p)->soldOut);
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(stockPill(p)->text, QStringLiteral("متبقّيتان"));
    p.availableQty = 7;  // the card has no "few" form
    EXPECT_EQ(stockPill(p)->text, QStringLiteral("متبقٍّ 7"));

    struct Case {
        bool active, pinned, photo;
        bool clip, pin, hide, show;
    };
    // A hidden product loses the clip and hide controls, gains show and can still be pinned. The
    // third row is already pinned and has no photo, and offers neither clip nor pin.
    for (const Case& c : {Case{true, false, true, true, true, true, false}, Case{false, false, true, false, true, false, true},
                          Case{true, true, false, false, false, true, false}}) {
        MerchantProduct q;
        q.isActive = c.active;
        q.isPinned = c.pinned;
        if (c.photo) q.galleryUrls = {QStringLiteral("https://cdn.example/a.jpg")};
        const DetailControls d = detailControlsFor(q);
        EXPECT_EQ(d.clipButton, c.clip);
        EXPECT_EQ(d.pin, c.pin);
        EXPECT_EQ(d.hide, c.hide);
        EXPECT_EQ(d.show, c.show);
    }
}

TEST(HomeRules, EditorReadings) {
    struct Price {
        const char* text;
        std::optional<qint64> minor;
    };
    // The Arabic decimal sign and blanks around the number are accepted. The price is rounded to
    // the nearest hundredth: 0.005 is half a unit and becomes 1, while 0.004 becomes 0, and zero
    // is not a price.
    for (const Price& c : {Price{"12.5", 1250}, Price{"7", 700}, Price{"12٫5", 1250}, Price{" 1500.00 ", 150000}, Price{"0", std::nullopt},
                           Price{"", std::nullopt}, Price{"1.2.3", std::nullopt}, Price{"0.004", std::nullopt}, Price{"0.005", 1},
                           Price{"-3", std::nullopt}, Price{"abc", std::nullopt}}) {
        EXPECT_EQ(editorPriceMinor(QString::fromUtf8(c.text)), c.minor) << c.text;
    }
    // Empty, unreadable and negative text fall back to 1, but a typed 0 is kept as 0.
    for (const auto& [text, qty] : std::vector<std::pair<const char*, qint64>>{{"", 1}, {"0", 0}, {"12", 12}, {"x", 1}, {"-2", 1}})
        EXPECT_EQ(editorQuantity(QString::fromLatin1(text)), qty) << text;
    // Zero days counts as no delivery time, and larger values are capped at 365, so 400 becomes
    // 365.
    for (const auto& [text, days] : std::vector<std::pair<const char*, std::optional<qint64>>>{
             {"", std::nullopt}, {"0", std::nullopt}, {"3", 3}, {"400", 365}, {"x", std::nullopt}})
        EXPECT_EQ(editorDeliveryDays(QString::fromLatin1(text)), days) << text;
    EXPECT_EQ(editorPriceText(150000), QStringLiteral("1500.00"));
    EXPECT_EQ(editorPriceText(5), QStringLiteral("0.05"));
    // The filter drops characters but does not judge the number: both separators survive here, and
    // it is editorPriceMinor that refuses text such as "1.2.3".
    EXPECT_EQ(priceFieldFiltered(QStringLiteral("1a2٫5.-")), QStringLiteral("12٫5."));
}

TEST(HomeRules, StatsFirstDealAndShareTexts) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    MerchantStats s;
    s.cancellationRatePct = 12.34;
    std::vector<StatTile> tiles = statTiles(s);
    // The tiles are read by position below, so a wrong count must stop the test before an index
    // runs past the end.
    ASSERT_EQ(tiles.size(), 6u);
    EXPECT_EQ(tiles[3].value, QStringLiteral("—"));
    EXPECT_EQ(tiles[5].value, QStringLiteral("12.3%"));
    s.avgRating = 4;
    EXPECT_EQ(statTiles(s)[3].value, QStringLiteral("4.0"));

    // The list is passed by pointer to tell "loaded and empty" from "not loaded". The card needs
    // the first of these and an address that is not empty.
    const std::vector<MerchantProduct> none, one{MerchantProduct{}};
    EXPECT_FALSE(showsFirstDealCard(s, &none));  // no showroom address
    s.businessSlug = QString();
    EXPECT_FALSE(showsFirstDealCard(s, &none));
    s.businessSlug = QStringLiteral("demo");
    EXPECT_TRUE(showsFirstDealCard(s, &none));
    EXPECT_FALSE(showsFirstDealCard(s, &one));
    EXPECT_FALSE(showsFirstDealCard(s, nullptr));  // products not loaded

    EXPECT_EQ(showroomShareText(QString(), QStringLiteral("L")), QStringLiteral("Visit  on Corvel Pay - L"));
    EXPECT_EQ(inviteLinkText(QStringLiteral("Cup"), QStringLiteral("L")), QStringLiteral("An invitation to the deal «Cup» on CorvelPay:\nL"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(inviteLinkText(QStringLiteral("Cup"), QStringLiteral("L")), QStringLiteral("دعوةٌ لصفقة «Cup» على CorvelPay:\nL"));
    // Stats without a store name give a general heading in the selected language.
    EXPECT_EQ(storeHeaderName(MerchantStats{}), QStringLiteral("نشاطي"));
}

TEST(HomeRules, ShareCardFileNameKeepsOnlySafeCharacters) {
    EXPECT_EQ(shareCardFileName(QStringLiteral("p-1")), QStringLiteral("corvel-product-p-1.png"));
    // Characters outside the kept set are removed, not replaced, so "../a b/c" shrinks to "abc"
    // and the id cannot add a folder step to the name.
    EXPECT_EQ(shareCardFileName(QStringLiteral("../a b/c")), QStringLiteral("corvel-product-abc.png"));
    EXPECT_EQ(shareCardFileName(QStringLiteral("/ ./")), QStringLiteral("corvel-product-.png"));
    // Arabic letters are dropped as well, which leaves just the prefix and the extension.
    EXPECT_EQ(shareCardFileName(QStringLiteral("منتج")), QStringLiteral("corvel-product-.png"));
}
