/*
 * Checks the records and repositories for a user's own reels in three layers: parsing JSON into
 * records, the requests and error codes of the HTTP repository against a local fake backend, and
 * the rules of the in-memory mock. The backend answers a registered route and logs what it
 * received, so a test registers a reply, runs the call to its end with runTask, then reads the
 * last log entry. Failures are compared through ownReelCode, which turns a thrown exception into
 * its code.
 */
#include <gtest/gtest.h>

#include "app/core/network/dio_client.h"
#include "app/features/reels/data/reel_action_repositories.h"
#include "support/run_task.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {

json::Object ownReelJson(const char* text) { return json::parse(QByteArrayView(text)).value.toObject(); }

json::Object ownReelSent(const FakeRequest& r) { return json::parse(r.body).value.toObject(); }

// A call that throws nothing is reported as a test failure before unknown is returned, so a case
// expecting unknown can't pass by accident. Exceptions of other types are not caught here.
UserReelErrorCode ownReelCode(const std::function<void()>& call) {
    try {
        call();
    } catch (const UserReelException& e) {
        return e.code();
    }
    ADD_FAILURE() << "no UserReelException";
    return UserReelErrorCode::unknown;
}

}  // namespace

// Optional fields are read leniently and identity fields strictly. The number 12.9 is cut to 12, a
// null status becomes PENDING, and the string "true" does not count as a boolean. Of the four
// tags, the blank one and the number are dropped and the padded one is trimmed.
TEST(OwnReelRecords, MyUserReelDefaultsTagsAndTypeErrors) {
    const auto r = feed::MyUserReel::fromJson(ownReelJson(
        R"({"id":"a","videoUrl":"https://v/a.mp4","durationSeconds":12.9,"status":null,"tags":["word"," ",3," spaced "],)"
        R"("isScheduled":"true","ctaType":"DEAL_TEMPLATE","ctaTargetId":"tpl-1","madeFromProduct":true})"));
    EXPECT_EQ(r.durationSeconds, 12);
    EXPECT_EQ(r.status, QStringLiteral("PENDING"));
    EXPECT_EQ(r.tags, (QStringList{QStringLiteral("word"), QStringLiteral("spaced")}));
    EXPECT_FALSE(r.isScheduled);
    EXPECT_TRUE(r.madeFromProduct);
    EXPECT_EQ(r.createdAt, QString());
    EXPECT_EQ(r.linkedProductId(), std::optional<QString>(QStringLiteral("tpl-1")));
    EXPECT_FALSE(r.title);

    const auto bare = feed::MyUserReel::fromJson(ownReelJson(R"({"id":"b","videoUrl":"x","tags":"not a list","ctaTargetId":"t"})"));
    EXPECT_EQ(bare.ctaType, QStringLiteral("NONE"));
    EXPECT_TRUE(bare.tags.isEmpty());
    // The target id alone does not link a product. The type must be DEAL_TEMPLATE too, and here it
    // fell back to NONE.
    EXPECT_FALSE(bare.linkedProductId());

    // Each text has a single defect: a required id or videoUrl is absent, or a field that is
    // present has the wrong type. These throw instead of falling back to a default.
    for (const char* bad : {R"({"videoUrl":"x"})", R"({"id":"c"})", R"({"id":1,"videoUrl":"x"})", R"({"id":"c","videoUrl":"x","title":5})",
                            R"({"id":"c","videoUrl":"x","viewCount":"9"})", R"({"id":"c","videoUrl":"x","pinnedAt":true})"})
        EXPECT_THROW(feed::MyUserReel::fromJson(ownReelJson(bad)), ReelFormatError) << bad;
}

TEST(OwnReelRecords, AnalyticsSalesAndLists) {
    // Sales are accepted as a whole number or as a string of digits. Anything else gives 0,
    // including 2500.0, whose value is whole but which is written with a decimal point.
    const struct {
        const char* sales;
        qint64 minor;
    } cases[] = {{"2500", 2500}, {"\"2500\"", 2500}, {"2500.0", 0}, {"1500.5", 0}, {"\"12a\"", 0}, {"null", 0}, {"true", 0}};
    for (const auto& c : cases) {
        // The value is spliced in as raw text so the parser sees it exactly as written; building
        // it from a number would lose the difference between 2500 and 2500.0.
        const QByteArray text = QByteArray(R"({"salesMinor":)") + c.sales + "}";
        EXPECT_EQ(feed::MyUserReelAnalytics::fromJson(json::parse(text).value.toObject()).salesMinor, c.minor) << c.sales;
    }
    const auto a = feed::MyUserReelAnalytics::fromJson(ownReelJson(
        R"({"viewCount":10.7,"completionRate":0.5,"likeCount":null,"topPlaces":[{"code":"EG-C","count":4},{"code":3},"x",{"code":"EG-A"}],)"
        R"("topInterests":{"a":1},"tips":[{"code":"HOOK","value":0.25},{"code":"LEN"}],"reelId":"r","reportCount":2})"));
    EXPECT_EQ(a.viewCount, 10);
    EXPECT_DOUBLE_EQ(a.completionRate, 0.5);
    EXPECT_EQ(a.likeCount, 0);
    // Entries without a usable string code are dropped, while an entry that only lacks its count
    // stays with 0.
    EXPECT_EQ(a.topPlaces, (std::vector<feed::ReelPlaceCount>{{QStringLiteral("EG-C"), 4}, {QStringLiteral("EG-A"), 0}}));
    // An object where a list belongs reads as an empty list.
    EXPECT_TRUE(a.topInterests.empty());
    EXPECT_EQ(a.tips, (std::vector<feed::ReelAnalyticsTip>{{QStringLiteral("HOOK"), 0.25}, {QStringLiteral("LEN"), std::nullopt}}));
    // Plain counts do not accept strings, unlike salesMinor.
    EXPECT_THROW(feed::MyUserReelAnalytics::fromJson(ownReelJson(R"({"saveCount":"3"})")), ReelFormatError);
}

TEST(OwnReelRepository, CallsOnTheWire) {
    auto backend = test_support::startFakeBackend();
    HttpUserReelRepository repo(buildPlainClient(apiClientOptions(backend->baseUrl())));

    backend->on("GET", "/api/v1/reels/mine",
                FakeReply::json(200, R"({"data":{"reels":[{"id":"a","videoUrl":"v"},7,{"id":"b","videoUrl":"w"}],"total":2,"hasMore":false}})"));
    const auto page = runTask(repo.listMine(50));
    // The stray 7 in the list is skipped because it is not an object.
    ASSERT_EQ(page.reels.size(), 2u);
    EXPECT_EQ(page.reels[1].id, QStringLiteral("b"));
    EXPECT_EQ(backend->log().back().query, QByteArray("limit=50&offset=0"));
    // Registering the same route again replaces the earlier reply. Here the second entry is an
    // object but has no videoUrl.
    backend->on("GET", "/api/v1/reels/mine", FakeReply::json(200, R"({"data":{"reels":[{"id":"a","videoUrl":"v"},{"id":"b"}]}})"));
    EXPECT_THROW(runTask(repo.listMine(50)), ReelFormatError);  // one bad reel fails the list

    backend->on("PATCH", "/api/v1/reels/mine/a", FakeReply::json(200, R"({"data":{"reel":{"id":"a","videoUrl":"v","title":"New"}}})"));
    // Mind the argument order: description, tags, then title.
    EXPECT_EQ(runTask(repo.updateMine(QStringLiteral("a"), QStringLiteral("  "), {QStringLiteral(" x ")}, QStringLiteral(" New "))).title,
              std::optional<QString>(QStringLiteral("New")));
    const json::Object edit = ownReelSent(backend->log().back());
    EXPECT_EQ(edit.keys(), (QStringList{QStringLiteral("title"), QStringLiteral("description"), QStringLiteral("tags")}));
    EXPECT_EQ(edit[u"title"].toString(), QStringLiteral("New"));
    EXPECT_TRUE(edit[u"description"].isNull());  // sent, so the server clears it
    // Tags go out untouched, spaces included, although the title is trimmed.
    EXPECT_EQ(edit[u"tags"].toArray().front().toString(), QStringLiteral(" x "));

    backend->on("POST", "/api/v1/reels/mine/a/pin", FakeReply::json(200, R"({"data":{"pinned":true}})"));
    backend->on("DELETE", "/api/v1/reels/mine/a/pin", FakeReply::json(200, R"({"data":{"pinned":false}})"));
    EXPECT_TRUE(runTask(repo.setPinned(QStringLiteral("a"), true)));
    EXPECT_FALSE(runTask(repo.setPinned(QStringLiteral("a"), false)));
    // Unpinning uses the same path with DELETE and sends no body.
    EXPECT_FALSE(backend->log().back().body.size());

    // An empty 204 reply must count as success, so the call can't insist on a JSON body.
    backend->on("DELETE", "/api/v1/reels/mine/a", FakeReply::text(204, ""));
    runTask(repo.deleteMine(QStringLiteral("a")));
    backend->on("GET", "/api/v1/reels/mine/a/analytics", FakeReply::json(200, R"({"data":{"viewCount":5,"salesMinor":"700"}})"));
    EXPECT_EQ(runTask(repo.fetchAnalytics(QStringLiteral("a"))).salesMinor, 700);

    // The route is registered with a plain slash, while the raw target checked below must carry it
    // as %2F so the id stays one segment.
    backend->on("POST", "/api/v1/knights/u/1/follow", FakeReply::json(200, R"({"data":{"following":true,"followerCount":8}})"));
    const auto follow = runTask(repo.setKnightFollow(QStringLiteral("u/1"), true));
    EXPECT_EQ(follow.followerCount, 8);
    EXPECT_TRUE(follow.following);
    EXPECT_TRUE(backend->log().back().target.startsWith("/api/v1/knights/u%2F1/follow"));
    // An id that would climb out of the route is refused before anything is sent.
    const int sent = backend->log().size();
    // The returned code is not compared; the helper is used because it fails the test if no
    // UserReelException is thrown. The unchanged log size then shows that no request left.
    ownReelCode([&] { runTask(repo.deleteMine(QStringLiteral(".."))); });
    EXPECT_EQ(backend->log().size(), sent);
}

TEST(OwnReelRepository, FailuresMapToCodes) {
    auto backend = test_support::startFakeBackend();
    HttpUserReelRepository repo(buildPlainClient(apiClientOptions(backend->baseUrl())));
    const auto pin = [&] { runTask(repo.setPinned(QStringLiteral("a"), true)); };
    // A code in the body outranks the status: 404 with USER_REEL_KYC_REQUIRED is kycRequired,
    // while 404 without a code is featureOff. A 429 needs no body. A success status with data of
    // the wrong shape and a dropped connection both end as unknown.
    const struct {
        FakeReply reply;
        UserReelErrorCode code;
    } cases[] = {
        {FakeReply::text(429, ""), UserReelErrorCode::quotaExceeded},
        {FakeReply::json(404, R"({"error":{"code":"USER_REEL_KYC_REQUIRED"}})"), UserReelErrorCode::kycRequired},
        {FakeReply::json(404, R"({"error":{}})"), UserReelErrorCode::featureOff},
        {FakeReply::json(400, R"({"error":{"code":"USER_REEL_DURATION_TOO_LONG"}})"), UserReelErrorCode::durationTooLong},
        {FakeReply::json(500, R"({})"), UserReelErrorCode::unknown},
        {FakeReply::json(200, R"({"data":[1]})"), UserReelErrorCode::unknown},
        {FakeReply::drop(), UserReelErrorCode::unknown},
    };
    for (const auto& c : cases) {
        backend->on("POST", "/api/v1/reels/mine/a/pin", c.reply);
        EXPECT_EQ(ownReelCode(pin), c.code) << c.reply.status;
    }
    backend->on("PATCH", "/api/v1/reels/mine/a", FakeReply::json(200, R"({"data":{"reel":null}})"));
    // A 200 whose reel is null is reported as a UserReelException, whereas a malformed entry in
    // the list above surfaced as ReelFormatError.
    EXPECT_EQ(ownReelCode([&] { runTask(repo.updateMine(QStringLiteral("a"), {}, {}, {})); }), UserReelErrorCode::unknown);
}

TEST(OwnReelRepository, DevKeepsOnePinAndResetsTheProductOnEdit) {
    feed::MyUserReel a, b;
    a.id = QStringLiteral("a");
    a.viewCount = 40;
    a.ctaType = QStringLiteral("DEAL_TEMPLATE");
    a.ctaTargetId = QStringLiteral("tpl");
    a.madeFromProduct = true;
    b.id = QStringLiteral("b");
    MockUserReelRepository mock({a, b});
    EXPECT_TRUE(runTask(mock.setPinned(QStringLiteral("a"), true)));
    // Pinning b takes the pin away from a, which the two checks after the listing confirm.
    runTask(mock.setPinned(QStringLiteral("b"), true));
    auto page = runTask(mock.listMine(50));
    EXPECT_FALSE(page.reels[0].pinnedAt);
    EXPECT_TRUE(page.reels[1].pinnedAt);
    runTask(mock.setPinned(QStringLiteral("a"), false));  // unpinning another leaves the pin alone
    EXPECT_TRUE(runTask(mock.listMine(50)).reels[1].pinnedAt);

    // An edit detaches the product: the type returns to NONE, and the link and the madeFromProduct
    // mark are gone. The mock keeps the title as passed, with its spaces.
    const auto edited = runTask(mock.updateMine(QStringLiteral("a"), QStringLiteral(" d "), {QStringLiteral("t")}, QStringLiteral(" T ")));
    EXPECT_EQ(edited.title, std::optional<QString>(QStringLiteral(" T ")));
    EXPECT_EQ(edited.ctaType, QStringLiteral("NONE"));
    EXPECT_FALSE(edited.linkedProductId());
    EXPECT_FALSE(edited.madeFromProduct);
    EXPECT_TRUE(edited.editedAt);
    EXPECT_EQ(ownReelCode([&] { runTask(mock.updateMine(QStringLiteral("zz"), {}, {}, {})); }), UserReelErrorCode::unknown);

    EXPECT_EQ(runTask(mock.fetchAnalytics(QStringLiteral("a"))).viewCount, 40);
    // An unknown id gives zero counts here, while updateMine above throws for one.
    EXPECT_EQ(runTask(mock.fetchAnalytics(QStringLiteral("zz"))).viewCount, 0);
    // The limit is applied: two reels are stored and one is returned.
    EXPECT_EQ(runTask(mock.listMine(1)).reels.size(), 1u);
    runTask(mock.deleteMine(QStringLiteral("a")));
    EXPECT_EQ(runTask(mock.listMine(50)).reels.size(), 1u);
    EXPECT_EQ(runTask(mock.setKnightFollow(QStringLiteral("u"), true)).followerCount, 1);
    EXPECT_EQ(runTask(mock.setKnightFollow(QStringLiteral("u"), false)).followerCount, 0);
}
