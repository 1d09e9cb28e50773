/*
 * Runs the reels repositories against a fake HTTP backend and checks how each status and JSON body
 * becomes a value or a typed exception. Every test starts with its own backend and a client built
 * on its base URL. A test registers a reply with on(), runs the coroutine to its end with runTask,
 * then looks at the result or at the newest entry of the backend's log. A later on() for the same
 * method and path answers from then on, so it has to come before the call it is meant for.
 */
#include <gtest/gtest.h>

#include "app/core/network/dio_client.h"
#include "app/core/network/http_types.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/reels/data/feed_repository.h"
#include "app/features/reels/data/reel_live_repository.h"
#include "app/features/reels/data/reel_view_reporter.h"
#include "app/features/reels/data/zenvar_repository.h"
#include "support/run_task.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {

class ReelsHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        client = buildPlainClient(apiClientOptions(backend->baseUrl()));
    }
    // Turns a feed call into one text, the exception's code or "ok", so a table can hold both
    // outcomes. The returned value is dropped, and an exception of another type is not caught and
    // fails the test.
    template <class T>
    QString code(QCoro::Task<T> task) {
        try {
            runTask(std::move(task));
        } catch (const FeedException& e) {
            return e.code();
        }
        return QStringLiteral("ok");
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
};

// Valid as a page of reels, but malformed as a single reel, because its data has no videoUrl of
// its own.
const char* kReelsOnePage = R"({"success":true,"data":{"reels":[{"id":"r1","videoUrl":"https://v/1"}],"total":1,"hasMore":false}})";

}  // namespace

TEST_F(ReelsHttpTest, FeedFailureTable) {
    HttpFeedRepository repo(client);
    struct Case {
        int status;
        const char* body;
        const char* feed;
        const char* byId;
    };
    // Each reply is served to both endpoints. A 404 is a failure for the feed but means "no such
    // reel" for the lookup by id, while 403 and 409 are refusals for both and 503 counts as a
    // network error.
    const Case cases[] = {
        {404, "{}", "feed_unavailable", "none"},
        {403, "{}", "feed_unavailable", "feed_unavailable"},
        {409, "{}", "feed_unavailable", "feed_unavailable"},
        {503, "{}", "feed_network_error", "feed_network_error"},
        {200, R"({"success":false,"data":{"reels":[],"total":0,"hasMore":false}})", "feed_unavailable", "malformed_feed: bad single-reel envelope"},
        {200, R"({"success":true,"data":{"reels":[],"hasMore":false}})", "malformed_feed: FeedData.total must be a number", "malformed_feed: FeedReel.videoUrl must be a text"},
        {200, kReelsOnePage, "ok", "malformed_feed: FeedReel.videoUrl must be a text"},
    };
    for (const auto& c : cases) {
        backend->on("GET", "/api/v1/public/reels", FakeReply::json(c.status, c.body));
        backend->on("GET", "/api/v1/reels/a/b", FakeReply::json(c.status, c.body));  // the fake matches the decoded path
        EXPECT_EQ(code(repo.fetchFeed(10, 0)), QString::fromLatin1(c.feed)) << c.status << c.body;
        QString byId;
        try {
            // A reel that is not there comes back as an empty value, not as an exception, so
            // presence is tested here.
            byId = runTask(repo.fetchReelById("a/b")) ? QStringLiteral("reel") : QStringLiteral("none");
        } catch (const FeedException& e) {
            byId = e.code();
        }
        EXPECT_EQ(byId, QString::fromLatin1(c.byId)) << c.status << c.body;
    }
    // An empty id fails before a request goes out, so the last log entry below is still the loop's
    // own lookup. Its target shows the slash sent as %2F, which keeps "a/b" one path segment.
    EXPECT_EQ(code(repo.fetchReelById("")), "feed_unavailable");
    EXPECT_EQ(backend->log().back().target, QByteArray("/api/v1/reels/a%2Fb"));
}

TEST_F(ReelsHttpTest, LanesAndViews) {
    HttpZenvarRepository zenvar(client, nullptr);
    backend->on("GET", "/api/v1/public/reels", FakeReply::json(400, "{}"));
    EXPECT_EQ(code(zenvar.fetchLane("near", 10, 0)), "feed_network_error");
    backend->on("GET", "/api/v1/public/reels", FakeReply::json(200, kReelsOnePage));
    EXPECT_EQ(runTask(zenvar.fetchLane("near", 10, 20)).reels.size(), 1u);
    EXPECT_TRUE(backend->log().back().query.contains("lane=near"));

    HttpReelViewReporter views(client);
    // The marks are static and outlive a test, so leftovers would change the body sent below.
    SharedReelOrigin::clearForTest();
    SharedReelOrigin::mark("r1");
    backend->on("POST", "/api/v1/public/reels/r1/view", FakeReply::json(200, R"({"success":true,"data":{"counted":true}})"));
    EXPECT_TRUE(runTask(views.reportView("r1")));
    EXPECT_EQ(backend->log().back().body, QByteArray(R"({"source":"SHARE"})"));
    backend->on("POST", "/api/v1/public/reels/r1/view", FakeReply::json(200, R"({"success":true,"data":{"counted":false}})"));
    EXPECT_FALSE(runTask(views.reportView("r1")));
    // The first report used up the mark, so the second one for the same reel names no source.
    EXPECT_TRUE(backend->log().back().body.isEmpty());
    backend->on("POST", "/api/v1/public/reels/r1/view", FakeReply::drop());
    // A dropped connection gives false and no exception, so a lost view never disturbs the caller.
    EXPECT_FALSE(runTask(views.reportView("r1")));
}

TEST_F(ReelsHttpTest, LiveRefusals) {
    ReelLiveRepository live(client);
    struct Case {
        int status;
        const char* body;
        LiveRefusal refusal;
    };
    // The code is found both under "error" and at the top level. With a code that says nothing, as
    // in OTHER, the 410 status still gives ended.
    const Case cases[] = {
        {429, R"({"error":{"code":"ZENVAR_LIVE_QUOTA_REACHED"}})", LiveRefusal::quota},
        {409, R"({"code":"ZENVAR_LIVE_ALREADY"})", LiveRefusal::already},
        {410, R"({"error":{"code":"OTHER"}})", LiveRefusal::ended},
        {500, "", LiveRefusal::other},
    };
    for (const auto& c : cases) {
        backend->on("POST", "/api/v1/reels/lives/L1/join", FakeReply::json(c.status, c.body));
        try {
            runTask(live.join("L1"));
            ADD_FAILURE() << "joined";
        } catch (const LiveException& e) {
            EXPECT_EQ(e.refusal, c.refusal) << c.body;
        }
    }
    backend->on("GET", "/api/v1/reels/lives/quota", FakeReply::json(200, "{}"));
    // A reply without quota data reads as not available.
    EXPECT_FALSE(runTask(live.available()));
    backend->on("GET", "/api/v1/reels/lives", FakeReply::json(200, R"({"data":{"lives":[{"id":"L","hostUserId":"h","productIds":[1,"p"]},3]}})"));
    // Entries of the wrong type are skipped without losing the list: the bare 3 gives no live, and
    // the number 1 is left out of productIds.
    const auto lives = runTask(live.active());
    ASSERT_EQ(lives.size(), 1u);
    EXPECT_EQ(lives[0].productIds, QStringList{"p"});
}

TEST_F(ReelsHttpTest, SocialLayerReplies) {
    auto store = std::make_shared<MemoryProtectedStore>();
    HttpZenvarRepository zenvar(client, store);

    backend->on("GET", "/api/v1/reels/interests", FakeReply::json(200, R"({"data":{"categories":[1,2],"mine":"TECH"}})"));
    const ReelInterests interests = runTask(zenvar.fetchInterests());
    // Numbers are no category codes, so the built-in list stands in. A "mine" that is a text and
    // not a list counts as no choice.
    EXPECT_EQ(interests.categories, reelCategoryCodes());
    EXPECT_TRUE(interests.mine.isEmpty());
    // Asked once: a stored "TRUE" is not the mark, an empty choice asks.
    runTask(store->write(kReelInterestsAskedKey, "TRUE"));
    EXPECT_TRUE(runTask(zenvar.shouldAskInterests()));
    runTask(zenvar.markInterestsAsked());
    EXPECT_FALSE(runTask(zenvar.shouldAskInterests()));

    backend->on("GET", "/api/v1/reels/places", FakeReply::json(200, R"({"data":{"places":[{"code":7},{"code":"EG-C"},{"code":"EG-GZ","nameEn":5}]}})"));
    const ReelPlaces places = runTask(zenvar.fetchPlaces());
    // The code has to be a text, so the entry with 7 is dropped. Names are read loosely: a missing
    // one falls back to the code, and the number 5 becomes "5".
    ASSERT_EQ(places.places.size(), 2u);
    EXPECT_EQ(places.places[0].nameAr, "EG-C");
    EXPECT_EQ(places.places[1].nameEn, "5");

    // With the log emptied first, an empty log afterwards proves that a one-letter search sent
    // nothing.
    backend->clearLog();
    EXPECT_TRUE(runTask(zenvar.searchPeople(" a ")).empty());
    EXPECT_TRUE(backend->log().isEmpty());

    backend->on("POST", "/api/v1/knights/u 1/connect", FakeReply::json(200, "{}"));
    // A success that names no state counts as REQUESTED.
    EXPECT_EQ(runTask(zenvar.connect("u 1")), "REQUESTED");
    EXPECT_EQ(backend->log().back().target, QByteArray("/api/v1/knights/u%201/connect"));
    backend->on("POST", "/api/v1/knights/u2/connect", FakeReply::json(409, R"({"error":{"meta":{"reason":"CONNECT_BLOCKED"}}})"));
    try {
        runTask(zenvar.connect("u2"));
        ADD_FAILURE();
    } catch (const ConnectRefused& e) {
        EXPECT_TRUE(e.blocked);
    }
    backend->on("POST", "/api/v1/reels/r1/inquire", FakeReply::json(400, R"({"error":{"code":"CHAT_USER_BLOCKED","meta":{"reason":"OWN_REEL"}}})"));
    try {
        runTask(zenvar.inquire("r1"));
        ADD_FAILURE();
    } catch (const ZenvarException& e) {
        // The reply carries a code and a meta reason that disagree, and the reason decides.
        EXPECT_EQ(e.refusal, ZenvarRefusal::ownReel);
    }
    backend->on("POST", "/api/v1/reels/r1/inquire", FakeReply::json(200, R"({"data":{"conversationId":""}})"));
    // A 200 without a usable conversation id is still a failure.
    EXPECT_THROW(runTask(zenvar.inquire("r1")), ZenvarException);
    // An empty id never reaches a path.
    EXPECT_THROW(runTask(zenvar.unblock("")), HttpFailure);

    backend->on("PUT", "/api/v1/reels/place", FakeReply::json(200, "{}"));
    runTask(zenvar.savePlace(std::nullopt));
    // Clearing the place sends an explicit null, not a body without the key.
    EXPECT_EQ(backend->log().back().body, QByteArray(R"({"placeCode":null})"));
    backend->on("GET", "/api/v1/reels/blocks", FakeReply::json(200, R"({"data":{"blocked":[{"userId":3}]}})"));
    // Unlike places, one bad entry here fails the whole list, so a block can't go missing
    // unnoticed.
    EXPECT_THROW(runTask(zenvar.fetchBlocks()), ReelFormatError);
}
