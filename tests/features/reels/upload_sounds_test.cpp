/*
 * Drives the sound and publishing repositories over real HTTP requests to a fake backend, checking
 * both what they send and how they read replies. The fixture starts a new backend for a test,
 * registers canned replies by method and path, then runs the coroutine to its end with runTask.
 * Sent requests are read back from the backend's log, where order matters: an upload writes an
 * intent request first and the storage PUT after it. The two repositories share two clients, one
 * bound to the API's base address and one plain client for storage.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimeZone>

#include "app/core/network/dio_client.h"
#include "app/features/reels/upload/reel_publish_repository.h"
#include "app/features/reels/upload/reel_sounds_repository.h"
#include "support/run_task.h"
#include "tests/features/reels/upload_fakes.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {

// The backend must start before the clients, because the API client is built from its base
// address. The last constructor argument decides which storage addresses may receive a file. Here
// it accepts any address, since the fake storage has an address that the default check refuses.
class UploadSoundsHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        api = buildPlainClient(apiClientOptions(backend->baseUrl()));
        plain = buildPlainClient(HttpOptions{});
        sounds = std::make_shared<HttpReelSoundsRepository>(api, plain, [](const QString&) { return true; });
        ASSERT_TRUE(dir.isValid());
    }
    // Refers to the newest entry of the backend's log, so at least one request must have gone out.
    // Finish with the reference before sending another, as a growing log may move its entries.
    const FakeRequest& last() const { return backend->log().back(); }
    json::Object lastBody() const { return json::parse(last().body).value.toObject(); }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> api, plain;
    std::shared_ptr<HttpReelSoundsRepository> sounds;
    QTemporaryDir dir;
};

}  // namespace

TEST_F(UploadSoundsHttpTest, ListQueryAndReplyShapes) {
    // The reply mixes one valid sound with the bare number 7. The number is skipped rather than
    // failing the list, and a duration of 65.9 is cut to 65, not rounded to 66.
    backend->on("GET", "/api/v1/reels/sounds",
                FakeReply::json(200, R"({"data":{"sounds":[{"id":"s1","title":"Tala","durationSeconds":65.9,"useCount":1},7]}})"));
    // A search of spaces counts as no search, so the q parameter is left out; the next one is
    // trimmed to "nile".
    auto list = runTask(sounds->list(QStringLiteral("   ")));
    EXPECT_EQ(last().query, QByteArray("limit=50"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].durationSeconds, 65);
    runTask(sounds->list(QStringLiteral("  nile ")));
    EXPECT_EQ(last().query, QByteArray("limit=50&q=nile"));

    // A data value that is an array instead of an object reads as an empty list. An object in the
    // sounds array without an id is different: it fails the whole call with ReelFormatError.
    backend->on("GET", "/api/v1/reels/sounds", FakeReply::json(200, R"({"data":[1,2]})"));
    EXPECT_TRUE(runTask(sounds->list({})).empty());
    backend->on("GET", "/api/v1/reels/sounds", FakeReply::json(200, R"({"data":{"sounds":[{"title":"no id"}]}})"));
    EXPECT_THROW(runTask(sounds->list({})), ReelFormatError);
}

TEST_F(UploadSoundsHttpTest, MixBodiesAndReplies) {
    backend->on("POST", "/api/v1/reels/mix", FakeReply::json(200, R"({"data":{"objectKey":"reels/mixed.mp4"}})"));
    // The arguments are object key, sound id, voice key, clip volume and sound volume. An absent
    // sound or voice must leave its key out of the body, not send it as null, so the exact key
    // list is compared.
    EXPECT_EQ(runTask(sounds->mix({QStringLiteral("k1"), std::nullopt, QStringLiteral("v1"), 20, 100})), "reels/mixed.mp4");
    EXPECT_EQ(lastBody().keys(), (QStringList{"objectKey", "voiceKey", "clipVolume", "soundVolume"}));
    runTask(sounds->mix({QStringLiteral("k1"), QStringLiteral("s1"), std::nullopt, 30, 100}));
    EXPECT_EQ(lastBody().keys(), (QStringList{"objectKey", "soundId", "clipVolume", "soundVolume"}));
    EXPECT_EQ(lastBody()[u"clipVolume"].toInt64(), 30);

    // A successful status is not enough: without an objectKey there is nothing to publish, so the
    // call must throw.
    backend->on("POST", "/api/v1/reels/mix", FakeReply::json(200, R"({"data":{}})"));
    EXPECT_THROW(runTask(sounds->mix({QStringLiteral("k1"), QStringLiteral("s1"), std::nullopt, 30, 100})), ReelFormatError);
}

TEST_F(UploadSoundsHttpTest, MomentsPathAndDefaults) {
    // The route is registered with the decoded path, while the raw target below shows the slash in
    // the id escaped as %2F. Unescaped, "a/b" would become two path segments. The reply has no
    // reels key, which reads as an empty page.
    backend->on("GET", "/api/v1/public/sounds/a/b/moments",
                FakeReply::json(200, R"({"data":{"sound":{"id":"a/b","title":"T"},"total":12,"hasMore":true}})"));
    const SoundMomentsPage page = runTask(sounds->moments(QStringLiteral("a/b")));
    EXPECT_EQ(last().target, QByteArray("/api/v1/public/sounds/a%2Fb/moments?limit=30&offset=0"));
    EXPECT_TRUE(page.reels.empty());
    EXPECT_EQ(page.total, 12);
    // As a path segment, ".." means the parent directory, so an id of that form must end in an
    // exception.
    EXPECT_ANY_THROW(runTask(sounds->moments(QStringLiteral(".."))));
    // The opposite gap from the first reply: reels may be missing, but a page without its sound is
    // a format error.
    backend->on("GET", "/api/v1/public/sounds/x/moments", FakeReply::json(200, R"({"data":{"reels":[]}})"));
    EXPECT_THROW(runTask(sounds->moments(QStringLiteral("x"))), ReelFormatError);
}

TEST_F(UploadSoundsHttpTest, VoiceAndClipGoToStorageStreamedWithoutTheSession) {
    const QString voice = upload_fakes::writeFile(dir.filePath("voice.m4a"), QByteArray(200000, 'v'));
    // The storage address points back at the same backend, so the intent and the PUT land in one
    // log and can be compared.
    const QString storage = backend->baseUrl() + QStringLiteral("/storage/voice");
    backend->on("POST", "/api/v1/reels/voice-upload-intent",
                FakeReply::json(200, QStringLiteral(R"({"data":{"uploadUrl":"%1","objectKey":"voice/1"}})").arg(storage).toUtf8()));
    backend->on("PUT", "/storage/voice", FakeReply::json(200, "{}"));
    EXPECT_EQ(runTask(sounds->uploadVoice(voice)), "voice/1");
    const FakeRequest& put = last();
    EXPECT_EQ(put.body.size(), 200000);
    EXPECT_EQ(put.header("content-type"), QByteArray("audio/mp4"));
    // The storage PUT goes to an address handed out by the reply, so it must not carry the
    // session's authorization header.
    EXPECT_FALSE(put.header("authorization").has_value());
    // The PUT is the last entry, so the intent is the one before it. Its declared size must equal
    // the 200000 bytes that were then sent.
    const json::Object intent = json::parse(backend->log()[backend->log().size() - 2].body).value.toObject();
    EXPECT_EQ(intent[u"sizeBytes"].toInt64(), 200000);

    // The application's own check refuses a plain-http storage address: nothing goes out.
    HttpReelSoundsRepository strict(api, plain);
    // The address is known once the intent has been answered, so the log grows by one request
    // before the refusal; a second new entry would mean the file had been sent.
    const auto before = backend->log().size();
    EXPECT_THROW(runTask(strict.uploadVoice(voice)), RefusedTransferAddress);
    EXPECT_EQ(backend->log().size(), before + 1);  // the intent only

    // The clip: progress grows to the whole file, and a refused PUT is an upload failure.
    HttpUserReelPublishRepository reels(api, plain, [](const QString&) { return true; });
    // The voice file stands in for a clip, as the bytes themselves are not inspected. Progress may
    // come in any number of steps, so the test asks for a rising sequence that ends at 200000, not
    // for exact values.
    std::vector<qint64> sent;
    backend->on("PUT", "/storage/clip", FakeReply::json(200, "{}"));
    runTask(reels.uploadVideoFile(backend->baseUrl() + "/storage/clip", voice, QStringLiteral("video/mp4"),
                                  [&](qint64 s, qint64 total) {
                                      EXPECT_EQ(total, 200000);
                                      sent.push_back(s);
                                  }));
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), 200000);
    EXPECT_TRUE(std::is_sorted(sent.begin(), sent.end()));
    backend->on("PUT", "/storage/clip", FakeReply::json(500, "{}"));
    try {
        runTask(reels.uploadVideoFile(backend->baseUrl() + "/storage/clip", voice, QStringLiteral("video/mp4"), {}));
        ADD_FAILURE() << "no failure";
    } catch (const UserReelException& e) {
        EXPECT_EQ(e.code(), UserReelErrorCode::uploadFailed);
    }
    // For clips the refused address reaches the caller as a UserReelException, the type that a
    // failed PUT also gives.
    HttpUserReelPublishRepository strictReels(api, plain);
    EXPECT_THROW(runTask(strictReels.uploadVideoFile("http://storage.example/x", voice, "video/mp4", {})), UserReelException);
}

TEST_F(UploadSoundsHttpTest, CommitBodyKeepsOnlyWhatIsSet) {
    HttpUserReelPublishRepository reels(api, plain, [](const QString&) { return true; });
    backend->on("POST", "/api/v1/reels", FakeReply::json(200, R"({"data":{"reel":{"id":"r1","videoUrl":"https://v"},"published":true}})"));
    ReelCommitFields f;
    f.durationSeconds = 9;
    f.description = QStringLiteral("   ");
    f.extras.overlayPos = QStringLiteral("TOP");  // without a text the position is not sent
    EXPECT_TRUE(runTask(reels.commit(QStringLiteral("k"), f)).published);
    // The blank description and the lone position are gone, yet the three flags are sent although
    // the test never set them.
    EXPECT_EQ(lastBody().keys(), (QStringList{"objectKey", "durationSeconds", "contentPolicyAccepted", "containsMusic", "containsNudity"}));

    // The zone is two hours ahead of UTC, so 18:00 local must be sent as 16:00 with a Z suffix and
    // milliseconds.
    f.publishAt = QDateTime(QDate(2030, 3, 5), QTime(18, 0), QTimeZone(2 * 3600));
    f.extras.overlayText = QStringLiteral("  20% off  ");
    f.tags = {QStringLiteral("cars")};
    runTask(reels.commit(QStringLiteral("k"), f));
    EXPECT_EQ(lastBody()[u"scheduledAt"].toString(), QStringLiteral("2030-03-05T16:00:00.000Z"));
    EXPECT_EQ(lastBody()[u"overlayText"].toString(), QStringLiteral("20% off"));
    EXPECT_EQ(lastBody()[u"overlayPos"].toString(), QStringLiteral("TOP"));

    // Status 429 has its own code, so a used-up quota can be told apart from other failures.
    backend->on("POST", "/api/v1/reels", FakeReply::json(429, "{}"));
    try {
        runTask(reels.commit(QStringLiteral("k"), f));
        ADD_FAILURE() << "no failure";
    } catch (const UserReelException& e) {
        EXPECT_EQ(e.code(), UserReelErrorCode::quotaExceeded);
    }
}
