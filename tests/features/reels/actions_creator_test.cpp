/*
 * Tests the creator side of reels: posting photos, uploading an image, and managing series and
 * edits. The HTTP repository is run against a fake backend, which lets each test choose the reply
 * and then read the logged request to see exactly what was sent. An image upload takes two steps,
 * an intent sent to the API and then a PUT to the storage address it returned, and both are served
 * by the same backend here. Failures are compared by the reason their exception carries. The last
 * test runs the in-memory repository, which needs no backend and keeps its series and posts in the
 * object.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "app/core/network/dio_client.h"
#include "app/features/reels/actions/reel_share_earn.h"
#include "support/run_task.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {

json::Object creatorSent(const FakeRequest& r) { return json::parse(r.body).value.toObject(); }

QString reasonOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const feed::CreatorException& e) {
        return e.reason();
    }
    return QStringLiteral("<none>");
}

// Members are initialised in the order they are declared, and that order matters: the client needs
// the address of the running backend, and the repository needs the client.
struct CreatorRig {
    std::unique_ptr<FakeBackend> backend = test_support::startFakeBackend();
    std::shared_ptr<HttpClient> api = buildPlainClient(apiClientOptions(backend->baseUrl()));
    // The third argument allows transfers to the plain-http address of the fake backend, which the
    // default check refuses.
    feed::HttpCreatorRepository repo{api, feed::creatorPlainClient(), test_support::loopbackTransfers()};
};

}  // namespace

TEST(FeedCreatorRepository, PhotoPostBodyAndReply) {
    CreatorRig rig;
    rig.backend->on("POST", "/api/v1/reels/from-photos",
                    FakeReply::json(200, R"({"data":{"reel":{"id":"p1","videoUrl":"https://v/p1.mp4","tags":[" a "]},"published":"true"}})"));
    ReelPhotoFields f;
    f.title = QString();  // given, though empty
    // Only blanks, so the field is left out of the body, unlike the title, which was given and is
    // sent although it is empty.
    f.description = QStringLiteral("   ");
    f.postKind = QStringLiteral("NORMAL");
    // 18:00 at two hours ahead of UTC has to go out as 16:00 UTC.
    f.publishAt = QDateTime(QDate(2030, 3, 5), QTime(18, 0), QTimeZone(2 * 3600));
    f.extras.overlayText = QStringLiteral("  Sale  ");
    f.extras.overlayPos = QStringLiteral("TOP");
    const auto result = runTask(rig.repo.publishPhotos({QStringLiteral("k1"), QStringLiteral("k2")}, f));
    EXPECT_EQ(result.reel.id, QStringLiteral("p1"));
    EXPECT_EQ(result.reel.tags, QStringList{QStringLiteral("a")});
    EXPECT_FALSE(result.published);  // only the boolean true counts
    const json::Object body = creatorSent(rig.backend->log().back());
    // The comparison covers the order of the keys as well as their names, so adding a field to the
    // body or moving one breaks it. The missing description is proved here too.
    EXPECT_EQ(body.keys(), (QStringList{QStringLiteral("imageKeys"), QStringLiteral("title"), QStringLiteral("postKind"),
                                        QStringLiteral("scheduledAt"), QStringLiteral("overlayText"), QStringLiteral("overlayPos")}));
    EXPECT_TRUE(body[u"scheduledAt"].toString().startsWith(QStringLiteral("2030-03-05T16:00:00")));
    EXPECT_EQ(body[u"overlayText"].toString(), QStringLiteral("Sale"));

    // A success status is not enough: without a reel in the data the call fails with UNKNOWN.
    rig.backend->on("POST", "/api/v1/reels/from-photos", FakeReply::json(200, R"({"data":{"published":true}})"));
    EXPECT_EQ(reasonOf([&] { runTask(rig.repo.publishPhotos({}, {})); }), QStringLiteral("UNKNOWN"));
}

TEST(FeedCreatorRepository, ImageGoesOnlyToHttpsStorageWithoutTheSession) {
    CreatorRig rig;
    const QString storage = rig.backend->baseUrl() + QStringLiteral("/storage/img1");
    rig.backend->on("POST", "/api/v1/reels/image-intent",
                    FakeReply::json(200, (R"({"data":{"uploadUrl":")" + storage + R"(","objectKey":"reels/img1.jpg"}})").toUtf8()));
    rig.backend->on("PUT", "/storage/img1", FakeReply::text(200, ""));
    EXPECT_EQ(runTask(rig.repo.uploadImage(QByteArray(300, 'x'))), QStringLiteral("reels/img1.jpg"));
    // The log is in order of arrival, so the last entry is the PUT to storage and the one before
    // it is the intent.
    const FakeRequest& put = rig.backend->log().back();
    // Storage gets the raw 300 bytes with their exact length, and the intent must have announced
    // the same number as sizeBytes.
    EXPECT_EQ(put.header("content-length"), std::optional<QByteArray>("300"));
    EXPECT_EQ(put.header("content-type"), std::optional<QByteArray>("image/jpeg"));
    // The session belongs to the API and must not travel to the storage address.
    EXPECT_FALSE(put.header("authorization"));
    EXPECT_EQ(creatorSent(rig.backend->log().at(rig.backend->log().size() - 2))[u"sizeBytes"].toInt64(), std::optional<qint64>(300));

    // The application's own check refuses a plain-http storage address: nothing is put.
    feed::HttpCreatorRepository strict(rig.api, feed::creatorPlainClient());
    // Counted beforehand because the successful upload above has already made one PUT; the number
    // must not move.
    const int puts = rig.backend->count("PUT", "/storage/img1");
    EXPECT_EQ(reasonOf([&] { runTask(strict.uploadImage(QByteArray(3, 'x'))); }), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(rig.backend->count("PUT", "/storage/img1"), puts);

    // An intent without an objectKey is useless, since that key is what the upload returns to its
    // caller.
    rig.backend->on("POST", "/api/v1/reels/image-intent", FakeReply::json(200, R"({"data":{"uploadUrl":"https://s/x"}})"));
    EXPECT_EQ(reasonOf([&] { runTask(rig.repo.uploadImage(QByteArray(3, 'x'))); }), QStringLiteral("UNKNOWN"));
    // When storage itself refuses, the reason is read from error.meta.reason of its reply.
    rig.backend->on("PUT", "/storage/img1", FakeReply::json(403, R"({"error":{"meta":{"reason":"EXPIRED"}}})"));
    rig.backend->on("POST", "/api/v1/reels/image-intent",
                    FakeReply::json(200, (R"({"data":{"uploadUrl":")" + storage + R"(","objectKey":"k"}})").toUtf8()));
    EXPECT_EQ(reasonOf([&] { runTask(rig.repo.uploadImage(QByteArray(3, 'x'))); }), QStringLiteral("EXPIRED"));
}

TEST(FeedCreatorRepository, SeriesRepliesAndEdits) {
    CreatorRig rig;
    rig.backend->on("GET", "/api/v1/reels/series/mine",
                    FakeReply::json(200, R"({"data":{"series":[{"id":"s1","title":"A","episodeCount":2.7,"coverUrl":null},3,{"id":"s2"}]}})"));
    // The entry 3 is no object and is skipped, leaving two series. The count 2.7 is cut to 2, and
    // a series without a title is kept with an empty one.
    const auto mine = runTask(rig.repo.mySeries());
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].episodeCount, 2);
    EXPECT_EQ(mine[1].title, QString());
    // Both the escaped and the unescaped path get a reply, so the call succeeds either way and the
    // logged target shows which was used. The slash in "u/1" must be sent as %2F to stay within
    // one path segment. A series value that is no array reads as an empty list.
    rig.backend->on("GET", "/api/v1/knights/u%2F1/series", FakeReply::json(200, R"({"data":{"series":"none"}})"));
    rig.backend->on("GET", "/api/v1/knights/u/1/series", FakeReply::json(200, R"({"data":{"series":"none"}})"));
    EXPECT_TRUE(runTask(rig.repo.knightSeries(QStringLiteral("u/1"))).empty());
    EXPECT_TRUE(rig.backend->log().back().target.startsWith("/api/v1/knights/u%2F1/series"));

    rig.backend->on("GET", "/api/v1/reels/series/s1",
                    FakeReply::json(200, R"({"data":{"series":{"id":"s1","title":"Tips","authorUserId":null},"reels":[{"id":"r1","videoUrl":"https://v/1"},1]}})"));
    // The null author is accepted and the stray 1 among the reels is dropped, so one episode
    // remains.
    const auto episodes = runTask(rig.repo.fetchSeries(QStringLiteral("s1")));
    EXPECT_EQ(episodes.title, QStringLiteral("Tips"));
    EXPECT_EQ(episodes.reels.size(), 1u);
    // The reels list may be empty, but the series object is required.
    rig.backend->on("GET", "/api/v1/reels/series/s1", FakeReply::json(200, R"({"data":{"reels":[]}})"));
    EXPECT_EQ(reasonOf([&] { runTask(rig.repo.fetchSeries(QStringLiteral("s1"))); }), QStringLiteral("UNKNOWN"));

    rig.backend->on("POST", "/api/v1/reels/series", FakeReply::json(200, R"({"data":{"series":{"id":"s9","title":"New"}}})"));
    // The title is trimmed before it is sent.
    EXPECT_EQ(runTask(rig.repo.createSeries(QStringLiteral("  New  "))).id, QStringLiteral("s9"));
    EXPECT_EQ(creatorSent(rig.backend->log().back())[u"title"].toString(), QStringLiteral("New"));

    rig.backend->on("PATCH", "/api/v1/reels/mine/r1/creator", FakeReply::text(200, ""));
    // Each clear flag is set together with a new value to show that clearing wins: the text and
    // the series are sent as null, and the overlay position is left out altogether.
    CreatorEdit edit;
    edit.overlayText = QStringLiteral("Hi");
    edit.overlayPos = QStringLiteral("TOP");
    edit.clearOverlay = true;
    edit.seriesId = QStringLiteral("s1");
    edit.clearSeries = true;
    runTask(rig.repo.editCreator(QStringLiteral("r1"), edit));
    const json::Object body = creatorSent(rig.backend->log().back());
    EXPECT_EQ(body.keys(), (QStringList{QStringLiteral("overlayText"), QStringLiteral("seriesId")}));
    EXPECT_TRUE(body[u"overlayText"].isNull());
    EXPECT_TRUE(body[u"seriesId"].isNull());

    // Here data is an array where an object is expected, and this is a failure, not an empty list
    // of replies.
    rig.backend->on("GET", "/api/v1/reels/r1/replies", FakeReply::json(200, R"({"data":[]})"));
    EXPECT_EQ(reasonOf([&] { runTask(rig.repo.fetchReplies(QStringLiteral("r1"))); }), QStringLiteral("UNKNOWN"));
    // A reply with only error.code gives UNKNOWN; the reason is taken from error.meta.reason, as
    // the rename below shows.
    rig.backend->on("DELETE", "/api/v1/reels/series/s1", FakeReply::json(409, R"({"error":{"code":"SERIES_BUSY"}})"));
    EXPECT_EQ(reasonOf([&] { runTask(rig.repo.deleteSeries(QStringLiteral("s1"))); }), QStringLiteral("UNKNOWN"));
    rig.backend->on("PATCH", "/api/v1/reels/series/s1", FakeReply::json(409, R"({"error":{"meta":{"reason":"TITLE_TAKEN"}}})"));
    EXPECT_EQ(reasonOf([&] { runTask(rig.repo.renameSeries(QStringLiteral("s1"), QStringLiteral("x"))); }), QStringLiteral("TITLE_TAKEN"));
}

TEST(FeedCreatorRepository, DevKeepsSeriesAndPostsForTheRun) {
    feed::MockCreatorRepository mock;
    // The repository may start with series of its own, so later counts are compared with this one
    // and not with fixed numbers.
    const auto before = runTask(mock.mySeries()).size();
    const auto s = runTask(mock.createSeries(QStringLiteral("  Mine  ")));
    // With n series present the new id is "series-" followed by n + 1, and the new series goes to
    // the front. Unlike the HTTP repository, this one keeps the title as given, blanks included.
    EXPECT_EQ(s.id, QStringLiteral("series-%1").arg(before + 1));
    EXPECT_EQ(s.title, QStringLiteral("  Mine  "));
    EXPECT_EQ(runTask(mock.mySeries()).front().id, s.id);
    runTask(mock.renameSeries(s.id, QStringLiteral("Renamed")));
    EXPECT_EQ(runTask(mock.fetchSeries(s.id)).title, QStringLiteral("Renamed"));
    runTask(mock.deleteSeries(s.id));
    EXPECT_EQ(runTask(mock.mySeries()).size(), before);

    // Made-up object keys end in a counter that starts at zero and grows by one with each upload,
    // so two uploads do not share a key.
    EXPECT_EQ(runTask(mock.uploadImage({})), QStringLiteral("reels/user-images/00000000-0000-4000-8000-000000000000.jpg"));
    EXPECT_TRUE(runTask(mock.uploadImage({})).endsWith(QStringLiteral("000000000001.jpg")));
    ReelPhotoFields later;
    later.publishAt = QDateTime::currentDateTime().addDays(1);
    // No publish time means published at once, while a time in the future gives a scheduled reel
    // that is not yet published. Both draw from the same numbering, and both are kept in posts().
    const auto first = runTask(mock.publishPhotos({QStringLiteral("a"), QStringLiteral("b")}, {}));
    const auto second = runTask(mock.publishPhotos({QStringLiteral("a")}, later));
    EXPECT_EQ(first.reel.id, QStringLiteral("photo-1"));
    EXPECT_EQ(first.reel.durationSeconds, 6);
    EXPECT_TRUE(first.published);
    EXPECT_EQ(second.reel.id, QStringLiteral("photo-2"));
    EXPECT_TRUE(second.reel.isScheduled);
    EXPECT_FALSE(second.published);
    EXPECT_EQ(mock.posts().size(), 2u);
}
