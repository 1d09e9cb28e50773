/*
 * Pins how loosely typed JSON becomes creator market records and how those records become text on
 * screen. The first group feeds odd or missing values through the shared readers and then through
 * the card, detail, application and page records, which fall back to defaults instead of failing.
 * The second group checks the formatters for money, durations, labels and dates, and the parsing
 * of typed prices back into minor units. Prices stay text in the records, so the formatters are
 * the ones that must cope with text that is not a whole number. Formatted output depends on the
 * language, which a CreatorLanguage object sets before the checks that rely on it.
 */
#include <gtest/gtest.h>

#include "app/core/contracts/contract_read.h"
#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/creator_market/domain/creator_format.h"
#include "app/features/creator_market/domain/creator_records.h"
#include "creator_test_support.h"

using creator_test::creatorObject;
using creator_test::CreatorLanguage;

TEST(CreatorRecordsTest, ReadersGiveTheirDefaultsAndNeverFail) {
    const json::Value v = json::parse(R"({"n":45.9,"neg":-3.7,"t":"45","tf":"45.5","b":true,"tb":"true","o":{"a":1},
        "l":[1,"x",{"a":1},null,{"b":2}],"big":12345678901234567890})").value;
    // Numbers are cut toward zero, so 45.9 gives 45 and -3.7 gives -3. Text counts only when it is
    // whole: "45" gives 45, but "45.5" gives 0 and not 45.
    EXPECT_EQ(ContractRead::wholeOrTextOf(v["n"]), 45);
    EXPECT_EQ(ContractRead::wholeOrTextOf(v["neg"]), -3);
    EXPECT_EQ(ContractRead::wholeOrTextOf(v["t"]), 45);
    EXPECT_EQ(ContractRead::wholeOrTextOf(v["tf"]), 0);
    EXPECT_EQ(ContractRead::wholeOrTextOf(v["missing"]), 0);
    EXPECT_EQ(ContractRead::wholeOrTextOf(v["b"]), 0);
    EXPECT_DOUBLE_EQ(ContractRead::realOrTextOf(v["tf"]), 45.5);
    EXPECT_DOUBLE_EQ(ContractRead::realOrTextOf(v["o"]), 0);
    EXPECT_EQ(ContractRead::anyTextOrNullOf(v["n"]), QStringLiteral("45.9"));
    EXPECT_EQ(ContractRead::anyTextOrNullOf(v["b"]), QStringLiteral("true"));
    // This value is above the signed 64-bit limit and a double would round it, so the text has to
    // keep the digits as they were sent.
    EXPECT_EQ(ContractRead::anyTextOrNullOf(v["big"]), QStringLiteral("12345678901234567890"));
    EXPECT_FALSE(ContractRead::anyTextOrNullOf(v["missing"]));
    EXPECT_TRUE(ContractRead::isTrueOf(v["b"]));
    // The text "true" is not the boolean true, so a flag sent as a string stays off.
    EXPECT_FALSE(ContractRead::isTrueOf(v["tb"]));
    EXPECT_EQ(ContractRead::objectOrEmptyOf(v["l"]).size(), 0);
    // Of the five entries the two objects are kept, and the number, the text and the null are
    // skipped without an error.
    EXPECT_EQ(ContractRead::objectsOf(v["l"]).size(), 2u);
    EXPECT_EQ(ContractRead::objectsOf(v["o"]).size(), 0u);
    EXPECT_EQ(ContractRead::anyTextOf(v["missing"], QStringLiteral("null")), QStringLiteral("null"));
}

TEST(CreatorRecordsTest, AnEmptyCardTakesEveryDefault) {
    const ClipCard c = ClipCard::fromJson({});
    // A missing id reads as the four-letter text "null", not as an empty string, so testing the id
    // for emptiness does not detect it.
    EXPECT_EQ(c.id, QStringLiteral("null"));
    EXPECT_EQ(c.section, QStringLiteral("READY_CLIP"));
    EXPECT_EQ(c.status, QStringLiteral("LISTED"));
    EXPECT_EQ(c.currency, QStringLiteral("EGP"));
    EXPECT_EQ(c.creator.name, QString());
    // These fields are optionals, so the check is that they hold no value at all, which differs
    // from holding zero.
    EXPECT_FALSE(c.copyPriceMinor || c.exclusivePriceMinor || c.durationSeconds || c.product);
    EXPECT_EQ(c.copiesSold + c.demandCount, 0);
    EXPECT_FALSE(c.priceFinal || c.expertBadge);
}

// The table separates absent from unreadable. A null duration gives no value, while 0 and the
// unreadable "45.5" both give a present 0. Prices are carried over as written, so 1500.0 stays
// "1500.0" and a 20-digit price survives. A product counts only when it is an object, so a list or
// a plain text gives none.
TEST(CreatorRecordsTest, CardValuesReadByTheirRules) {
    struct Case {
        const char* json;
        std::optional<qint64> duration;
        std::optional<QString> copy;
        bool final;
        bool hasProduct;
    } cases[] = {
        {R"({"durationSeconds":0,"copyPriceMinor":2500,"priceFinal":true})", 0, QStringLiteral("2500"), true, false},
        {R"({"durationSeconds":"45","copyPriceMinor":"2500","priceFinal":"true"})", 45, QStringLiteral("2500"), false, false},
        {R"({"durationSeconds":"45.5","copyPriceMinor":1500.0,"product":[1]})", 0, QStringLiteral("1500.0"), false, false},
        {R"({"durationSeconds":null,"product":"x"})", std::nullopt, std::nullopt, false, false},
        {R"({"copyPriceMinor":"98765432109876543210","product":{"model":"X2"}})", std::nullopt,
         QStringLiteral("98765432109876543210"), false, true},
    };
    for (const auto& c : cases) {
        // The JSON is streamed into each check, so a failure names the row that caused it.
        const ClipCard card = ClipCard::fromJson(creatorObject(c.json));
        EXPECT_EQ(card.durationSeconds, c.duration) << c.json;
        EXPECT_EQ(card.copyPriceMinor, c.copy) << c.json;
        EXPECT_EQ(card.priceFinal, c.final) << c.json;
        EXPECT_EQ(card.product.has_value(), c.hasProduct) << c.json;
    }
    const ClipCard modelOnly = ClipCard::fromJson(creatorObject(R"({"title":"T","product":{"model":"X2"}})"));
    // A product without a name still takes precedence over the card's title, which leaves an empty
    // name, the separator and the model.
    EXPECT_EQ(modelOnly.displayTitle(true), QStringLiteral(" · X2"));
    const ClipCard named = ClipCard::fromJson(creatorObject(R"({"title":"T","product":{"nameEn":"Kettle","model":""}})"));
    // An empty model adds no separator, so the name stands alone.
    EXPECT_EQ(named.displayTitle(true), QStringLiteral("Kettle"));
    EXPECT_EQ(ClipCard::fromJson(creatorObject(R"({"title":"T"})")).displayTitle(false), QStringLiteral("T"));
}

TEST(CreatorRecordsTest, DetailRequestAndPageReadNestedValues) {
    const ClipDetail d = ClipDetail::fromJson(creatorObject(R"({"id":12,"isOwner":true,"isCreator":1,
        "creatorRating":{"average":"4.5","count":12},"history":[3,"x",{"event":"CREATED"},{"event":"RESOLD","priceMinor":900,"at":"2025"}],
        "myPurchase":{"id":7,"kind":"COPY","status":"HELD"},"myOffer":[]})"));
    EXPECT_EQ(d.card.id, QStringLiteral("12"));
    EXPECT_TRUE(d.isOwner);
    // The number 1 does not count as true here, so isCreator stays off.
    EXPECT_FALSE(d.isCreator);
    EXPECT_DOUBLE_EQ(d.ratingAverage, 4.5);
    EXPECT_EQ(d.ratingCount, 12);
    // The 3 and the "x" are dropped and the order is kept, so index 1 below is the RESOLD entry.
    // The ASSERT guards that index.
    ASSERT_EQ(d.history.size(), 2u);
    EXPECT_EQ(d.history[1].priceMinor, QStringLiteral("900"));
    ASSERT_TRUE(d.myPurchase);
    EXPECT_EQ(d.myPurchase->id, QStringLiteral("7"));
    // An empty list is not an object, so it reads as no offer and not as an offer full of
    // defaults.
    EXPECT_FALSE(d.myOffer);

    const ClipApplication a = ClipApplication::fromJson(creatorObject(R"({"creator":{"name":"M","rating":4.66,"ratingCount":"8","samples":[1,"a"]}})"));
    EXPECT_EQ(a.status, QStringLiteral("PENDING"));
    // An application without a price gets the text "0", unlike a card, whose missing price stays
    // absent.
    EXPECT_EQ(a.priceMinor, QStringLiteral("0"));
    EXPECT_EQ(a.samples, (QStringList{QStringLiteral("1"), QStringLiteral("a")}));
    EXPECT_EQ(a.ratingCount, 8);

    const CreatorPage p = CreatorPage::fromJson({}, QStringLiteral("KX-1"));
    // The id passed by the caller fills in when the reply has none, and the share link falls back
    // to the site's origin.
    EXPECT_EQ(p.publicId, QStringLiteral("KX-1"));
    EXPECT_EQ(p.shareUrl, creatorMarketWebOrigin());
    EXPECT_TRUE(p.shareUrl.startsWith(QStringLiteral("https://")));
}

TEST(CreatorFormatTest, MoneyDigitsAndDurations) {
    CreatorLanguage en("en");
    struct Money {
        std::optional<QString> minor;
        const char* currency;
        const char* text;
    } money[] = {
        {QStringLiteral("150000"), "EGP", "1,500 EGP"}, {QStringLiteral("250075"), "EGP", "2,500.75 EGP"},
        {QStringLiteral("5"), "EGP", "0.05 EGP"},       {QStringLiteral("abc"), "EGP", "0 EGP"},
        {QStringLiteral("1001"), "USD", "10.01 USD"},   {std::nullopt, "EGP", "0 EGP"},
        {QStringLiteral("1500.0"), "EGP", "0 EGP"},     {QStringLiteral("765432100"), "", "7,654,321 EGP"},
        {QStringLiteral("922337203685477580"), "EGP", "9,223,372,036,854,775.80 EGP"},
    };
    // Whole amounts drop the decimals, so 150000 gives 1,500, while 250075 gives 2,500.75 and 5 is
    // padded to 0.05. Missing or unreadable text shows as 0. The 18-digit row has more digits than
    // a double can hold exactly, so arithmetic in doubles would change its last figures.
    for (const auto& m : money) EXPECT_EQ(clipMoney(m.minor, QString::fromLatin1(m.currency)), QString::fromLatin1(m.text)) << m.text;
    // A price that is not whole minor units is never shown as a free one.
    EXPECT_EQ(clipPrice(QStringLiteral("1500.0")), QStringLiteral("\u2014"));
    EXPECT_EQ(clipPrice(QStringLiteral("-5")), QStringLiteral("\u2014"));
    // Twenty nines do not fit in 64 bits, and an overflowing price gives the dash, not a wrapped
    // number.
    EXPECT_EQ(clipPrice(QStringLiteral("99999999999999999999")), QStringLiteral("\u2014"));
    EXPECT_EQ(clipPrice(QStringLiteral("1500")), QStringLiteral("15 EGP"));
    EXPECT_EQ(clipDigits(QStringLiteral("12,345.67")), QStringLiteral("12,345.67"));
    // Minutes are not carried into hours: 3725 seconds is 62 times 60 plus 5, shown as 62:05.
    // Zero, negative and absent lengths all give an empty text.
    for (auto [s, text] : {std::pair<std::optional<qint64>, const char*>{5, "0:05"}, {125, "2:05"}, {3725, "62:05"}, {60, "1:00"},
                           {0, ""}, {-3, ""}, {std::nullopt, ""}})
        EXPECT_EQ(clipDuration(s), QString::fromLatin1(text));
    // From here on the same helpers must give Arabic digits, Arabic separators and the Arabic
    // currency word, so the order of the two language objects matters.
    CreatorLanguage ar("ar");
    EXPECT_EQ(clipDigits(QStringLiteral("12,345.67")), QStringLiteral(u"١٢٬٣٤٥٫٦٧"));
    EXPECT_EQ(clipMoney(QStringLiteral("150000")), QStringLiteral(u"١٬٥٠٠ جنيه"));
}

// Unknown codes are handled differently by each table. A clip status, purchase status or history
// event shows the raw code, a shape shows nothing, and a topic becomes "Other".
TEST(CreatorFormatTest, LabelsFallBackByTheirTables) {
    CreatorLanguage en("en");
    EXPECT_EQ(clipStatusLabel(QStringLiteral("ARCHIVED")), QStringLiteral("ARCHIVED"));
    EXPECT_EQ(clipStatusLabel(QStringLiteral("PAUSED")), QStringLiteral("Paused"));
    EXPECT_EQ(clipShapeLabel(QStringLiteral("PORTRAIT")), QString());
    EXPECT_EQ(clipShapeLabel(std::nullopt), QString());
    EXPECT_EQ(creatorTopicLabel(QStringLiteral("OTHER")), QStringLiteral("Other"));
    EXPECT_EQ(creatorTopicLabel(QStringLiteral("PETS")), QStringLiteral("Other"));
    EXPECT_EQ(creatorTopicLabel(std::nullopt), QStringLiteral("Other"));
    EXPECT_EQ(offerStatusLabel(QString()), QStringLiteral("Closed"));
    EXPECT_EQ(offerStatusLabel(QStringLiteral("FAILED_BALANCE")), QStringLiteral("The buyer\u2019s balance was short"));
    EXPECT_EQ(clipPurchaseStatusLabel(QStringLiteral("ODD")), QStringLiteral("ODD"));
    EXPECT_EQ(clipHistoryEventLabel(QStringLiteral("GIFTED")), QStringLiteral("GIFTED"));
    // The average is rounded to one decimal, 4.66 to 4.7. With a count of zero the average is
    // ignored, so a stray value cannot appear as a rating.
    EXPECT_EQ(clipRatingLine(4.66, 8), QStringLiteral("4.7 \u2605 (8)"));
    EXPECT_EQ(clipRatingLine(4.66, 0), QStringLiteral("No ratings yet"));
    // The date part needs its full ten characters, and a text one character short gives nothing
    // rather than a cut date.
    EXPECT_EQ(clipDatePart(QStringLiteral("2025-03-01")), QStringLiteral("2025-03-01"));
    EXPECT_EQ(clipDatePart(QStringLiteral("2025-03-0")), QString());
}

// The two parsers agree on Western digits. They part on Arabic and Persian digits, which the plain
// one refuses and the typed one accepts. A single decimal counts as tens of minor units, so
// 1,234.5 gives 123450. A third decimal, a bare point at either end, a minus sign or a tenth pound
// digit gives no value, which is distinct from a typed 0. The largest accepted amount needs 64
// bits.
TEST(CreatorFormatTest, TypedPoundsBecomeMinorUnitsOrNothing) {
    struct Case {
        QString text;
        std::optional<qint64> plain;
        std::optional<qint64> typed;
    } cases[] = {
        {QStringLiteral(" 25 "), 2500, 2500},
        {QStringLiteral("25.75"), 2575, 2575},
        {QStringLiteral("1,234.5"), 123450, 123450},
        {QStringLiteral("7.05"), 705, 705},
        {QStringLiteral("0"), 0, 0},
        {QStringLiteral("999999999.99"), 99999999999, 99999999999},
        {QStringLiteral("12."), std::nullopt, std::nullopt},
        {QStringLiteral(".5"), std::nullopt, std::nullopt},
        {QStringLiteral("1.234"), std::nullopt, std::nullopt},
        {QStringLiteral("-5"), std::nullopt, std::nullopt},
        {QStringLiteral("1000000000"), std::nullopt, std::nullopt},
        {QStringLiteral(""), std::nullopt, std::nullopt},
        {QStringLiteral("abc"), std::nullopt, std::nullopt},
        {QStringLiteral(u"١٥٠"), std::nullopt, 15000},
        {QStringLiteral(u"١٬٥٠٠٫٥"), std::nullopt, 150050},
        {QStringLiteral(u"۱۲"), std::nullopt, 1200},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(poundsToMinor(c.text, 9), c.plain) << c.text.toStdString();
        EXPECT_EQ(typedPoundsToMinor(c.text), c.typed) << c.text.toStdString();
    }
    EXPECT_EQ(minorToPoundsField(QStringLiteral("2575")), QStringLiteral("25.75"));
    EXPECT_EQ(minorToPoundsField(QStringLiteral("150000")), QStringLiteral("1500"));
    // A stored price that is not whole minor units leaves the field empty, so no guessed amount is
    // offered for editing.
    EXPECT_EQ(minorToPoundsField(QStringLiteral("1500.0")), QString());
    EXPECT_EQ(minorToPoundsField(std::nullopt), QString());
    // This variant keeps both decimals, so 100 gives 1.00, where the field version above drops
    // them from whole amounts.
    EXPECT_EQ(minorToPoundsWithCents(1250), QStringLiteral("12.50"));
    EXPECT_EQ(minorToPoundsWithCents(100), QStringLiteral("1.00"));
}
