/*
 * Checks how the reels money and studio repositories turn calls into HTTP requests, and how
 * replies become values or typed exceptions. Reader tests feed JSON literals straight to the
 * fromJson functions, often with wrong types, to pin which fields fall back and which throw.
 * Request tests share a fixture: a fake backend records what arrives, and a prompt that approves
 * or cancels sits in the client, ahead of the payments. A reply queued on the backend serves one
 * request and goes before the standing reply for the same path. Many checks compare exact bytes,
 * so key order and escaping in a request matter.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "app/core/json/json_value.h"
#include "app/features/reels/live/data/promotion_repository.h"
#include "app/features/reels/live/data/studio_repository.h"
#include "app/features/reels/live/data/zenvar_pro_repository.h"
#include "support/run_task.h"
#include "tests/features/reels/live_test_support.h"

using test_support::runTask;

namespace {

class LiveMoneyHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        prompt = std::make_shared<LivePrompt>();
        client = livePromptedClient(backend->baseUrl(), prompt);
    }
    // Turns an expected exception into a return value so its fields can be compared. If the start
    // succeeds, the test is marked as failed and a placeholder refusal is returned, which lets a
    // loop over cases go on. Exceptions of other types are not caught.
    PromoteException startFailure(const PromoteStart& s, const QString& key = QStringLiteral("k")) {
        HttpPromotionRepository repo(client);
        try {
            runTask(repo.start(s, key));
        } catch (const PromoteException& e) {
            return e;
        }
        ADD_FAILURE() << "started";
        return PromoteException(PromoteRefusal::unknown);
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<LivePrompt> prompt;
    std::shared_ptr<HttpClient> client;
};

json::Object liveObject(const char* text) { return json::parse(QByteArray(text)).value.toObject(); }

}  // namespace

TEST(LivePromotionRead, QuoteAndCampaignReadings) {
    struct Case {
        const char* data;
        qint64 view, click, min;
    };
    // Digits are accepted as a number or as a string. Anything else reads as 0: a missing field,
    // null, a boolean, a leading space or an exponent. A decimal point is enough to be turned
    // down, even in 150.0, so a price is never made up by rounding.
    const Case quotes[] = {
        {R"({"viewPricePer1000Minor":"2500","clickPriceMinor":50,"minBudgetMinor":5000})", 2500, 50, 5000},
        {R"({"viewPricePer1000Minor":25.5,"clickPriceMinor":150.0,"minBudgetMinor":null})", 0, 0, 0},
        {R"({})", 0, 0, 0},
        {R"({"viewPricePer1000Minor":" 25","clickPriceMinor":"2e3","minBudgetMinor":true})", 0, 0, 0},
    };
    for (const Case& c : quotes) {
        const PromoteQuote q = PromoteQuote::fromJson(liveObject(c.data));
        EXPECT_EQ(q.viewPricePer1000Minor, c.view) << c.data;
        EXPECT_EQ(q.clickPriceMinor, c.click) << c.data;
        EXPECT_EQ(q.minBudgetMinor, c.min) << c.data;
    }
    // Campaign amounts are read more loosely than the quote: 9000.9 is cut to 9000 where the quote
    // reader gives 0. A numeric id becomes text, and a count that is no number becomes 0.
    const KnightCampaign paused = KnightCampaign::fromJson(
        liveObject(R"({"id":7,"pricing":"CLICK","budgetMinor":9000.9,"spentMinor":"100","paidClicks":"x","status":"PAUSED","thumbnailUrl":null})"));
    EXPECT_EQ(paused.id, QStringLiteral("7"));
    EXPECT_TRUE(paused.byClick);
    EXPECT_EQ(paused.budgetMinor, 9000);
    EXPECT_EQ(paused.spentMinor, 100);
    EXPECT_EQ(paused.paidClicks, 0);
    // PAUSED still counts as running; ENDED and a missing status do not.
    EXPECT_TRUE(paused.running());
    EXPECT_FALSE(KnightCampaign::fromJson(liveObject(R"({"id":"c","status":"ENDED"})")).running());
    const KnightCampaign bare = KnightCampaign::fromJson(liveObject(R"({"id":"c"})"));
    // A missing status turns into the word "null", not an empty string, so a test for emptiness
    // would not detect it.
    EXPECT_EQ(bare.status, QStringLiteral("null"));
    EXPECT_FALSE(bare.running());
    EXPECT_FALSE(bare.byClick);
    // Not every field is forgiving: a number where the place text belongs throws instead of being
    // dropped.
    EXPECT_THROW(KnightCampaign::fromJson(liveObject(R"({"id":"c","targetPlace":3})")), std::exception);
    EXPECT_EQ(promoteRefusalName(PromoteRefusal::budgetTooLow), QStringLiteral("PromoteRefusal.budgetTooLow"));
}

TEST_F(LiveMoneyHttpTest, StartIsPromptedKeyedAndShapedByItsChoices) {
    // The reply is registered under the decoded path, while the raw target checked below carries
    // the space as %20.
    backend->on("POST", "/api/v1/reels/mine/r 1/promote", FakeReply::json(200, R"({"success":true,"data":{"campaignId":42}})"));
    HttpPromotionRepository repo(client);
    EXPECT_EQ(runTask(repo.start({QStringLiteral("r 1"), 5050, false, std::nullopt, std::nullopt}, QStringLiteral("key-1"))), QStringLiteral("42"));
    const FakeRequest& sent = backend->log().last();
    EXPECT_EQ(sent.target, QByteArray("/api/v1/reels/mine/r%201/promote"));
    // Targets that were not chosen are left out of the body altogether, not sent as null.
    EXPECT_EQ(sent.body, QByteArray(R"({"budgetMinor":5050,"pricing":"VIEW"})"));
    EXPECT_EQ(sent.header("Idempotency-Key").value_or(""), "key-1");
    EXPECT_EQ(sent.header("X-Action-Authorization").value_or(""), "pin-ok");
    // The authorization is asked for the action together with the clip's id as given, before any
    // escaping, which ties it to this one clip.
    EXPECT_EQ(prompt->asked, QStringList{QStringLiteral("REEL_PROMOTE_PAY:r 1")});

    runTask(repo.start({QStringLiteral("r 1"), 7000, true, QStringLiteral("TECH"), QStringLiteral("EG-C")}, QStringLiteral("key-2")));
    EXPECT_EQ(backend->log().last().body, QByteArray(R"({"budgetMinor":7000,"pricing":"CLICK","targetPlace":"EG-C","targetCategory":"TECH"})"));

    // The two successful starts are wiped from the log so that the zero count below means
    // something.
    backend->clearLog();
    prompt->cancel = true;
    EXPECT_EQ(startFailure({QStringLiteral("r 1"), 5000}).refusal, PromoteRefusal::cancelled);
    EXPECT_EQ(backend->count("POST", "/api/v1/reels/mine/r 1/promote"), 0) << "a cancelled prompt sends nothing";
    // As a path segment, ".." would point at the parent path. The prompt is still set to cancel,
    // so getting unknown and not cancelled shows that the id is checked before the prompt is
    // asked.
    EXPECT_EQ(startFailure({QStringLiteral("..")}).refusal, PromoteRefusal::unknown) << "refused before anything leaves";
    EXPECT_TRUE(backend->log().isEmpty());
}

TEST_F(LiveMoneyHttpTest, StartRefusalsIncludingTheFailedEnvelope) {
    // One reply and what must come of it. The outcome says whether the payment surely did not
    // happen (refused) or may have (unknown).
    struct Case {
        int status;
        const char* body;
        PromoteRefusal refusal;
        std::optional<qint64> min;
        MoneyOutcome outcome;
    };
    // A minimum that is no whole number, such as "75.5", is dropped, but the refusal keeps its
    // meaning. The 503 is the one case with an unknown outcome: the server may have acted before
    // it failed, so it cannot be reported as a plain refusal.
    const Case cases[] = {
        {400, R"({"error":{"code":"BUDGET_BELOW_MINIMUM","meta":{"minBudgetMinor":5000}}})", PromoteRefusal::budgetTooLow, 5000, MoneyOutcome::refused},
        {400, R"({"error":{"code":"BUDGET_BELOW_MINIMUM","meta":{"minBudgetMinor":"75.5"}}})", PromoteRefusal::budgetTooLow, std::nullopt, MoneyOutcome::refused},
        {400, R"({"error":{"code":"BUDGET_BELOW_MINIMUM"}})", PromoteRefusal::budgetTooLow, std::nullopt, MoneyOutcome::refused},
        {402, R"({"error":{"code":"INSUFFICIENT_WALLET_BALANCE"}})", PromoteRefusal::notEnoughBalance, std::nullopt, MoneyOutcome::refused},
        {423, R"({"error":{"code":"ACCOUNT_FROZEN"}})", PromoteRefusal::frozen, std::nullopt, MoneyOutcome::refused},
        {409, R"({"error":{"code":"REEL_ALREADY_PROMOTED"}})", PromoteRefusal::alreadyPromoted, std::nullopt, MoneyOutcome::refused},
        {404, R"({"error":{"code":"REEL_NOT_FOUND_OR_NOT_YOURS"}})", PromoteRefusal::notApproved, std::nullopt, MoneyOutcome::refused},
        {503, "", PromoteRefusal::unknown, std::nullopt, MoneyOutcome::unknown},
        // A 2xx that says it failed started nothing.
        {200, R"({"success":false,"error":{"code":"ACCOUNT_FROZEN"}})", PromoteRefusal::frozen, std::nullopt, MoneyOutcome::refused},
        {200, R"({"success":false})", PromoteRefusal::unknown, std::nullopt, MoneyOutcome::refused},
    };
    for (const Case& c : cases) {
        backend->queue("POST", "/api/v1/reels/mine/r1/promote", FakeReply::json(c.status, c.body));
        const PromoteException e = startFailure({QStringLiteral("r1"), 5000});
        EXPECT_EQ(e.refusal, c.refusal) << c.body;
        EXPECT_EQ(e.minBudgetMinor, c.min) << c.body;
        EXPECT_EQ(e.moneyOutcome(), c.outcome) << c.body;
    }
    // With no answer at all, nobody can tell whether the money moved. The exception goes through
    // the general moneyOutcomeOf() here, which has to agree with what the exception itself
    // reports.
    backend->queue("POST", "/api/v1/reels/mine/r1/promote", FakeReply::drop());
    EXPECT_EQ(moneyOutcomeOf(std::make_exception_ptr(startFailure({QStringLiteral("r1"), 5000}))), MoneyOutcome::unknown);
}

TEST_F(LiveMoneyHttpTest, CampaignsAndStop) {
    HttpPromotionRepository repo(client);
    // The bare string is skipped and the other entries survive, including the one that has only an
    // id.
    backend->on("GET", "/api/v1/reels/promotions/mine",
                FakeReply::json(200, R"({"data":{"campaigns":[{"id":"a","status":"ACTIVE","budgetMinor":100},"x",{"id":"b"}]}})"));
    const auto list = runTask(repo.mine());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, QStringLiteral("a"));
    // An object where the list belongs counts as no campaigns and does not throw.
    backend->on("GET", "/api/v1/reels/promotions/mine", FakeReply::json(200, R"({"data":{"campaigns":{}}})"));
    EXPECT_TRUE(runTask(repo.mine()).empty());

    backend->queue("POST", "/api/v1/reels/promotions/a/stop", FakeReply::json(200, R"({"success":true,"data":{"refundedMinor":"1200"}})"));
    EXPECT_EQ(runTask(repo.stop(QStringLiteral("a"))), 1200);
    EXPECT_TRUE(prompt->asked.isEmpty()) << "stopping is no money exit";
    // Success without an amount is a refund of 0, not an error.
    backend->queue("POST", "/api/v1/reels/promotions/a/stop", FakeReply::json(200, R"({"success":true})"));
    EXPECT_EQ(runTask(repo.stop(QStringLiteral("a"))), 0);
    // The amount of 900 must not be returned, because the envelope says the stop failed even
    // though the HTTP status is 200.
    backend->queue("POST", "/api/v1/reels/promotions/a/stop", FakeReply::json(200, R"({"success":false,"data":{"refundedMinor":900}})"));
    EXPECT_THROW(runTask(repo.stop(QStringLiteral("a"))), PromoteException) << "a refusal is no refund";
}

TEST(LiveProRead, StatusAndInsightsReadings) {
    // A price may arrive as a string, a period of 7.9 days is cut to 7, and a missing canRenew
    // counts as true.
    const ZenvarProStatus pro = ZenvarProStatus::fromJson(
        liveObject(R"({"isPro":true,"activeUntil":"2026-03-01T10:00:00Z","priceMinor":"4900","periodDays":7.9,"pinLimit":3})"));
    EXPECT_TRUE(pro.isPro);
    ASSERT_TRUE(pro.activeUntil);
    EXPECT_EQ(pro.activeUntil->toUTC(), QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));
    // The moment is the same as in the reply, but it is held in local time, ready for display.
    EXPECT_EQ(pro.activeUntil->timeSpec(), Qt::LocalTime);
    EXPECT_TRUE(pro.canRenew);
    EXPECT_EQ(pro.priceMinor, 4900);
    EXPECT_EQ(pro.periodDays, 7);
    // Here each odd value takes its fallback. The text "true" is not a boolean, so isPro stays
    // false, and a period sent as text becomes 30 although a price sent as text would be read.
    const ZenvarProStatus odd = ZenvarProStatus::fromJson(
        liveObject(R"({"isPro":"true","activeUntil":"soon","canRenew":false,"priceMinor":49.5,"periodDays":"7"})"));
    EXPECT_FALSE(odd.isPro);
    EXPECT_FALSE(odd.activeUntil);
    EXPECT_FALSE(odd.canRenew);
    EXPECT_EQ(odd.priceMinor, 0);
    EXPECT_EQ(odd.periodDays, 30);
    EXPECT_FALSE(odd.forSale()) << "a price read as 0 is never offered";
    EXPECT_TRUE(ZenvarProStatus::fromJson(liveObject(R"({"canRenew":null})")).canRenew);

    // The entry that is no object is dropped, so the totals cover two days: 12 + 5 = 17 views,
    // with 5.7 cut to 5, and 3 + 0 = 3 presses. The best hour must be a number; as text it counts
    // as not known.
    const ZenvarProInsights in = ZenvarProInsights::fromJson(
        liveObject(R"({"days":[{"day":"d1","views":"12","presses":3},"x",{"views":5.7}],"bestHour":"21","uniqueViewers":4.2})"));
    ASSERT_EQ(in.days.size(), 2u);
    EXPECT_EQ(in.days[1].views, 5);
    EXPECT_EQ(in.days[1].presses, 0);
    EXPECT_EQ(in.totalViews(), 17);
    EXPECT_EQ(in.totalPresses(), 3);
    EXPECT_FALSE(in.bestHour);
    EXPECT_EQ(in.uniqueViewers, 4);
}

TEST_F(LiveMoneyHttpTest, ProSubscribeFailures) {
    HttpZenvarProRepository repo(client);
    // An empty result means the subscription went through, so each failing case below first
    // asserts that there is an exception to look at.
    const auto failure = [&]() -> std::optional<ZenvarProException> {
        try {
            runTask(repo.subscribe(QStringLiteral("pro-key")));
        } catch (const ZenvarProException& e) {
            return e;
        }
        return std::nullopt;
    };
    backend->on("POST", "/api/v1/reels/pro/subscribe", FakeReply::json(200, R"({"success":true})"));
    EXPECT_FALSE(failure());
    EXPECT_EQ(backend->log().last().header("Idempotency-Key").value_or(""), "pro-key");
    // There is no clip to tie this authorization to, so its target is the fixed word "self".
    EXPECT_EQ(prompt->asked, QStringList{QStringLiteral("ZENVAR_PRO_PAY:self")});

    backend->queue("POST", "/api/v1/reels/pro/subscribe", FakeReply::json(402, R"({"error":{"code":"INSUFFICIENT_WALLET_BALANCE"}})"));
    auto e = failure();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), QStringLiteral("INSUFFICIENT_WALLET_BALANCE"));
    // The lower-level failure stays attached, so the details behind the code are not lost.
    EXPECT_TRUE(e->cause());
    // A 500 without a body gives no code to read, hence UNKNOWN, and it leaves open whether the
    // wallet was charged.
    backend->queue("POST", "/api/v1/reels/pro/subscribe", FakeReply::json(500, ""));
    e = failure();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(e->moneyOutcome(), MoneyOutcome::unknown);
    // A 200 that reports failure is thrown with its own code, just like a refusal sent with an
    // error status.
    backend->queue("POST", "/api/v1/reels/pro/subscribe", FakeReply::json(200, R"({"success":false,"error":{"code":"PRO_NOT_RENEWABLE"}})"));
    e = failure();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), QStringLiteral("PRO_NOT_RENEWABLE"));

    backend->clearLog();
    // The standing reply would have granted the purchase, so the exception can only come from the
    // prompt.
    prompt->cancel = true;
    e = failure();
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->cancelled());
    EXPECT_EQ(backend->count("POST", "/api/v1/reels/pro/subscribe"), 0);

    // A status reply that reports failure is not thrown; it reads as a user who is not Pro, with
    // the default period.
    backend->on("GET", "/api/v1/reels/pro", FakeReply::json(200, R"({"success":false})"));
    const ZenvarProStatus none = runTask(repo.status());
    EXPECT_FALSE(none.isPro);
    EXPECT_EQ(none.periodDays, 30);
    backend->on("GET", "/api/v1/reels/pro/insights", FakeReply::json(500, "{}"));
    EXPECT_THROW(runTask(repo.insights()), HttpFailure) << "reads pass the failure through";
}

TEST_F(LiveMoneyHttpTest, StudioSeriesAndCreatorEdits) {
    HttpCreatorStudioRepository repo(client);
    backend->on("GET", "/api/v1/reels/series/mine", FakeReply::json(200, R"({"data":{"series":[{"id":"s1","title":"T","episodeCount":2.7},"x"]}})"));
    const auto series = runTask(repo.mySeries());
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].episodeCount, 2);
    // The slash in the id has to travel as %2F. Left as it is, it would split the id into two path
    // segments and address something else.
    backend->on("PATCH", "/api/v1/reels/mine/r/1/creator", FakeReply::json(200, "{}"));
    // Each field is both cleared and set, to fix which one counts.
    CreatorEdit both;
    both.clearOverlay = true;
    both.overlayText = QStringLiteral("x");
    both.clearSeries = true;
    both.seriesId = QStringLiteral("s1");
    runTask(repo.editCreator(QStringLiteral("r/1"), both));
    EXPECT_EQ(backend->log().last().target, QByteArray("/api/v1/reels/mine/r%2F1/creator"));
    // Clearing is sent as an explicit null, which is not the same as leaving the key out.
    EXPECT_EQ(backend->log().last().body, QByteArray(R"({"overlayText":null,"seriesId":null})")) << "a clear wins";
    backend->on("POST", "/api/v1/reels/series", FakeReply::json(200, R"({"data":{"series":{"id":"s2","title":"New"}}})"));
    // The title is trimmed before it is sent, and the result is read from the "series" object
    // nested in the data.
    EXPECT_EQ(runTask(repo.createSeries(QStringLiteral("  New  "))).id, QStringLiteral("s2"));
    EXPECT_EQ(backend->log().last().body, QByteArray(R"({"title":"New"})"));
}
