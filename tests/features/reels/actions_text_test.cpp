/*
 * Checks the small rules behind a reel's texts and prices, and the HTTP calls that feed them.
 * Plain functions are run over tables of input and expected output. The repositories talk to a
 * fake backend whose reply is set anew before a request, and the tests look at the parsed result
 * and in places at the logged request. Translation and exchange rates turn a bad reply into an
 * empty result, whereas a click on the call to action throws.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/http_types.h"
#include "app/features/reels/actions/reel_deals.h"
#include "app/features/reels/actions/reel_text.h"
#include "app/features/reels/data/reel_action_repositories.h"
#include "support/run_task.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {

// Each test gets its own backend, and the client is built from that backend's address, so SetUp
// must start the backend first. The client is declared last and so is destroyed before the
// backend.
class ActionsHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        client = buildPlainClient(apiClientOptions(backend->baseUrl()));
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
};

}  // namespace

TEST(ReelTextLang, CountsOnlyTheArabicBlockAndBasicLatin) {
    // The result is "en" only if Latin letters outnumber Arabic ones. Text with neither, such as
    // digits or an empty string, is a tie at zero and therefore "ar".
    const struct {
        const char* text;
        const char* lang;
    } cases[] = {
        {"abc", "en"},
        {"", "ar"},
        {"12345 !?", "ar"},
        {"مرحبا hello", "ar"},         // five and five: a tie is Arabic
        {"مرحب hello", "en"},          // four Arabic, five Latin
        {"ﻣﺮﺣﺒﺎ ab", "en"},            // presentation forms count for neither side
        {"éèà", "ar"},                 // accented Latin letters do not count
        {"حقيبة جلد Leather bag", "en"},  // eight Arabic, ten Latin
    };
    for (const auto& c : cases) EXPECT_EQ(reelTextLang(QString::fromUtf8(c.text)), QString::fromLatin1(c.lang)) << c.text;
}

TEST_F(ActionsHttpTest, TranslationRepliesAndFailuresGiveTextOrNothing) {
    HttpReelTranslateRepository repo(client);
    const struct {
        int status;
        const char* body;
        // Empty means that the caller gets no text. The failing cases must end that way without an
        // exception, and blank text counts as none.
        std::optional<const char*> result;
    } cases[] = {
        {200, R"({"data":{"translated":"  a bag  "}})", "a bag"},
        {200, R"({"success":false,"data":{"translated":"kept"}})", "kept"},  // the envelope's flag is not read
        {200, R"({"data":{"translated":"   "}})", std::nullopt},
        {200, R"({"data":{"translated":7}})", std::nullopt},
        {200, R"({"data":"bag"})", std::nullopt},
        {200, R"({})", std::nullopt},
        {500, R"({})", std::nullopt},
    };
    for (const auto& c : cases) {
        backend->on("POST", "/api/v1/reels/translate", FakeReply::json(c.status, c.body));
        const auto got = runTask(repo.translate(QStringLiteral("حقيبة"), QStringLiteral("en")));
        if (c.result) EXPECT_EQ(got, std::optional<QString>(QString::fromUtf8(*c.result))) << c.body;
        else EXPECT_FALSE(got) << c.body;
    }
    // This refers into the log, so the body is parsed before another request is made. It belongs
    // to the last case of the table.
    const auto& last = backend->log().back();
    auto body = json::parse(last.body);
    EXPECT_EQ(body.value["text"].toString(), QStringLiteral("حقيبة"));
    EXPECT_EQ(body.value["to"].toString(), QStringLiteral("en"));
    // A connection that breaks off gives no text either, just like an error status.
    backend->on("POST", "/api/v1/reels/translate", FakeReply::drop());
    EXPECT_FALSE(runTask(repo.translate(QStringLiteral("x"), QStringLiteral("ar"))));
}

TEST(ReelApproxPrice, LabelTable) {
    // The rates say how much one pound is worth: 150000 minor units are 1500 pounds, times 0.0206
    // is 30.9 USD.
    const QMap<QString, double> rates{{QStringLiteral("USD"), 0.0206}, {QStringLiteral("EUR"), 0.0196}, {QStringLiteral("SAR"), 0.02}};
    const struct {
        qint64 minor;
        const char* country;
        // Empty means that no label is shown. Otherwise the amount decides the form: 499.50 pounds
        // at 0.02 is 9.99 and keeps two decimals, while 500 pounds gives exactly 10 and has none.
        std::optional<const char*> label;
    } cases[] = {
        {150000, "US", "≈ 31 USD"},    // 30.9 rounds to 31
        {25000, "DE", "≈ 4.90 EUR"},   // below ten: two decimals
        {50000, "SA", "≈ 10 SAR"},     // exactly ten has no decimals
        {49950, "SA", "≈ 9.99 SAR"},
        {0, "US", std::nullopt},
        {150000, "EG", std::nullopt},  // Egypt sees no rough price
        {150000, "", std::nullopt},
        {150000, "GB", std::nullopt},  // no GBP rate
        {150000, "fr", "≈ 29 EUR"},    // the country is compared upper-cased
    };
    for (const auto& c : cases) {
        const auto got = approxPriceLabel(c.minor, rates, QString::fromLatin1(c.country));
        if (c.label) EXPECT_EQ(got, std::optional<QString>(QString::fromUtf8(*c.label))) << c.minor << c.country;
        else EXPECT_FALSE(got) << c.minor << c.country;
    }
    EXPECT_EQ(viewerCurrency(QStringLiteral("GR")), std::optional<QString>(QStringLiteral("EUR")));
    EXPECT_EQ(reelLocaleCountry(QLocale(QLocale::Arabic, QLocale::SaudiArabia)), QStringLiteral("SA"));
}

TEST_F(ActionsHttpTest, FxRatesKeepOnlyPositiveNumbersAndFailQuietly) {
    HttpFxRatesRepository repo(client);
    backend->on("GET", "/api/v1/reels/fx",
                FakeReply::json(200, R"({"data":{"rates":{"USD":"0.02","EUR":0,"GBP":"abc","SAR":0.0773,"AED":-1,"TRY":null}}})"));
    const auto rates = runTask(repo.fetchRates());
    // A rate sent as a string is accepted; zero, negative, unreadable and null ones are dropped.
    // QMap sorts its keys, so SAR comes before USD whatever the order in the reply.
    EXPECT_EQ(rates.keys(), (QStringList{QStringLiteral("SAR"), QStringLiteral("USD")}));
    EXPECT_DOUBLE_EQ(rates.value(QStringLiteral("USD")), 0.02);
    // A list in place of the object gives no rates instead of an error.
    backend->on("GET", "/api/v1/reels/fx", FakeReply::json(200, R"({"data":{"rates":[1,2]}})"));
    EXPECT_TRUE(runTask(repo.fetchRates()).isEmpty());
    backend->on("GET", "/api/v1/reels/fx", FakeReply::json(503, "{}"));
    EXPECT_TRUE(runTask(repo.fetchRates()).isEmpty());

    // Fetched once for the run, however many prices ask.
    backend->on("GET", "/api/v1/reels/fx", FakeReply::json(200, R"({"data":{"rates":{"USD":0.02}}})"));
    // Forgets the three requests above, so the count at the end covers only the shared rates.
    backend->clearLog();
    auto shared = std::make_shared<FxDisplayRates>(std::make_shared<HttpFxRatesRepository>(client));
    int told = 0;
    // The first call starts the fetch and returns empty at once; the callback tells when the rates
    // are there. The second call joins the running fetch, and both callbacks are called.
    EXPECT_TRUE(shared->rates([&] { ++told; }).isEmpty());
    shared->rates([&] { ++told; });
    ASSERT_TRUE(test_support::spinUntil([&] { return shared->isLoaded(); }));
    EXPECT_EQ(told, 2);
    EXPECT_EQ(shared->rates().size(), 1);
    EXPECT_EQ(backend->count("GET", "/api/v1/reels/fx"), 1);
}

TEST(ReelDealPrice, FromWholeMinorUnitsText) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(reelDealPriceText(QStringLiteral("150000")), QStringLiteral("1500.00 EGP"));
    EXPECT_EQ(reelDealPriceText(QStringLiteral("5")), QStringLiteral("0.05 EGP"));
    // Text that is not a whole number gives zero, and that includes "12.5", because the input is
    // already in minor units.
    EXPECT_EQ(reelDealPriceText(QStringLiteral("abc")), QStringLiteral("0.00 EGP"));
    EXPECT_EQ(reelDealPriceText(QStringLiteral("12.5")), QStringLiteral("0.00 EGP"));
    // Beyond a double's exact range the piastres stay exact.
    EXPECT_EQ(reelDealPriceText(QStringLiteral("900719925474099399")), QStringLiteral("9007199254740993.99 EGP"));
    EXPECT_EQ(reelDealPriceMinor(QStringLiteral("42050")), 42050);
    EXPECT_EQ(reelDealPriceMinor(QStringLiteral("x")), 0);
}

TEST_F(ActionsHttpTest, CtaClickOnTheWire) {
    HttpUserReelRepository reels(client);
    // The route is registered with the space as it is, while the logged target further down shows
    // it encoded as %20.
    backend->on("POST", "/api/v1/reels/r 1/click",
                FakeReply::json(200, R"({"data":{"clicked":true,"ctaType":"SHOWROOM","targetSlug":"nile-shop"}})"));
    const auto target = runTask(reels.recordCtaClick(QStringLiteral("r 1")));
    EXPECT_TRUE(target.clicked);
    EXPECT_EQ(target.targetSlug, std::optional<QString>(QStringLiteral("nile-shop")));
    EXPECT_EQ(backend->log().back().target, QByteArray("/api/v1/reels/r%201/click"));
    backend->on("POST", "/api/v1/reels/r2/click", FakeReply::json(200, R"({"data":{"clicked":"true"}})"));
    EXPECT_FALSE(runTask(reels.recordCtaClick(QStringLiteral("r2"))).clicked);  // true only for the JSON boolean
    // A list where the object should be is an error, not a click that was merely not counted.
    backend->on("POST", "/api/v1/reels/r3/click", FakeReply::json(200, R"({"data":[]})"));
    EXPECT_THROW(runTask(reels.recordCtaClick(QStringLiteral("r3"))), UserReelException);
    backend->on("POST", "/api/v1/reels/r4/click", FakeReply::json(404, "{}"));
    try {
        runTask(reels.recordCtaClick(QStringLiteral("r4")));
        ADD_FAILURE() << "no failure";
    } catch (const UserReelException& e) {
        // This call reads a 404 as the feature being switched off.
        EXPECT_EQ(e.code(), UserReelErrorCode::featureOff);
    }
}
