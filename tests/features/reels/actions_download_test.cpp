/*
 * Covers two things a viewer can do with a reel: save its video to the gallery and send it in a
 * chat. A save asks for gallery access, polls the API until a copy is ready, streams the file into
 * a private folder, hands it to the gallery and removes it, and each outcome comes back as a
 * result value. The rig joins the real repository to a fake backend, a fake gallery and timers
 * that do not wait. Other tests use the folder gallery on a temporary directory and the streaming
 * transfer on its own. The chat test replaces the conversation picker and the sending call, then
 * checks the text and the result.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/core/network/dio_client.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "app/features/reels/actions/reel_chat_send.h"
#include "app/features/reels/actions/reel_download.h"
#include "app/platform/private_files.h"
#include "support/run_task.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {

// Fires at once and counts the waits.
struct InstantTimers : ReelTimers {
    QList<int> waits;
    std::unique_ptr<ReelTimer> once(int ms, std::function<void()> fire) override {
        waits << ms;
        // Fired before returning, so the polling goes on without real time passing. Nothing is
        // left to cancel, hence the null timer.
        fire();
        return nullptr;
    }
    std::unique_ptr<ReelTimer> every(int, std::function<void()>) override { return nullptr; }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

struct FakeGallery : ReelGallery {
    bool access = true;
    bool grantOnRequest = false;
    // Three states: unset lets the save go through, false refuses it while access remains, and
    // true refuses it because access is gone.
    std::optional<bool> refuseSave;  // true: permission taken away
    QStringList saved;
    QByteArray bytes;
    bool hasAccess() override { return access; }
    // Stores the answer as well as returning it, so a later hasAccess() agrees with it.
    bool requestAccess() override { return access = grantOnRequest; }
    void saveVideo(const QString& file, const QString& album) override {
        if (refuseSave) throw ReelGalleryError(*refuseSave, "refused");
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        // The bytes are read during the call because the repository removes its private file
        // afterwards.
        bytes = f.readAll();
        saved << album;
    }
};

// The order of the members matters: the repository at the end is built from the backend, files,
// gallery and timers above it.
struct DownloadRig {
    std::unique_ptr<FakeBackend> backend = test_support::startFakeBackend();
    QTemporaryDir dir;
    std::shared_ptr<platform::PrivateFiles> files = std::make_shared<platform::PrivateFiles>(dir.filePath(QStringLiteral("private")));
    std::shared_ptr<FakeGallery> gallery = std::make_shared<FakeGallery>();
    std::shared_ptr<InstantTimers> timers = std::make_shared<InstantTimers>();
    ReelDownloadRepository repo{buildPlainClient(apiClientOptions(backend->baseUrl())), nullptr, gallery, files, timers,
                                test_support::loopbackTransfers()};
    QString video() const { return backend->baseUrl() + QStringLiteral("/files/r1.mp4"); }
    // Sets a standing reply that reports the copy as ready at the given address.
    void ready(const QString& url) {
        backend->on("POST", "/api/v1/reels/r1/download", FakeReply::json(200, (R"({"data":{"ready":true,"url":")" + url + R"("}})").toUtf8()));
    }
    ReelDownloadResult run() { return runTask(repo.saveToGallery(QStringLiteral("r1"))); }
    // Nothing of the transfer is left in the private folder.
    bool privateEmpty() const {
        // Counts folders as well as files, so an empty directory left behind would fail the check
        // too.
        return QDir(files->rootPathUnchecked()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort).isEmpty();
    }
};

}  // namespace

TEST(ReelDownloadTest, SavesTheReadyCopyAndLeavesNoPrivateFile) {
    DownloadRig rig;
    // Queued replies are used up before the standing one. Neither of these two counts as ready:
    // the first has no address, and the second has the string "true" where a boolean is needed.
    // The third request therefore finds the copy.
    rig.backend->queue("POST", "/api/v1/reels/r1/download", FakeReply::json(200, R"({"data":{"ready":true,"url":null}})"));
    rig.backend->queue("POST", "/api/v1/reels/r1/download", FakeReply::json(200, R"({"data":{"ready":"true","url":"x"}})"));
    rig.ready(rig.video());
    rig.backend->on("GET", "/files/r1.mp4", FakeReply::text(200, "VIDEO-BYTES", "video/mp4"));
    EXPECT_EQ(rig.run(), ReelDownloadResult::saved);
    EXPECT_EQ(rig.gallery->saved, QStringList{kReelGalleryAlbum});
    EXPECT_EQ(rig.gallery->bytes, QByteArray("VIDEO-BYTES"));
    // One wait of 4000 ms follows each reply that was not ready, and none follows the ready one.
    EXPECT_EQ(rig.timers->waits, (QList<int>{4000, 4000}));
    EXPECT_EQ(rig.backend->log().front().body, QByteArray("{}"));
    // The last request is the one for the video file, and it must not carry the session.
    EXPECT_FALSE(rig.backend->log().back().header("authorization"));
    EXPECT_TRUE(rig.privateEmpty());
}

TEST(ReelDownloadTest, EveryFailureIsAResult) {
    // Each case changes a working rig in one respect, then gives the expected result and the
    // number of download requests made. Refused access must stop before the first request (0), a
    // 404 or 500 is not retried (1), and a copy that is never ready is given up after 30 requests.
    const struct {
        const char* name;
        std::function<void(DownloadRig&)> set;
        ReelDownloadResult result;
        int posts;
    } cases[] = {
        {"access refused", [](DownloadRig& r) { r.gallery->access = false; }, ReelDownloadResult::noPermission, 0},
        {"access granted on asking", [](DownloadRig& r) { r.gallery->access = false; r.gallery->grantOnRequest = true; r.ready(r.video()); },
         ReelDownloadResult::saved, 1},
        {"404 at once", [](DownloadRig& r) { r.backend->on("POST", "/api/v1/reels/r1/download", FakeReply::json(404, "{}")); },
         ReelDownloadResult::unavailable, 1},
        {"500", [](DownloadRig& r) { r.backend->on("POST", "/api/v1/reels/r1/download", FakeReply::json(500, "{}")); },
         ReelDownloadResult::failed, 1},
        {"never ready", [](DownloadRig& r) { r.backend->on("POST", "/api/v1/reels/r1/download", FakeReply::json(200, R"({"data":{"ready":false}})")); },
         ReelDownloadResult::unavailable, 30},
        {"transfer 503", [](DownloadRig& r) { r.ready(r.video()); r.backend->on("GET", "/files/r1.mp4", FakeReply::text(503, "busy")); },
         ReelDownloadResult::unavailable, 1},
        {"transfer cut", [](DownloadRig& r) { r.ready(r.video()); r.backend->on("GET", "/files/r1.mp4", FakeReply::drop()); },
         ReelDownloadResult::failed, 1},
        {"plain http address", [](DownloadRig& r) { r.ready(QStringLiteral("http://media.example/r1.mp4")); }, ReelDownloadResult::failed, 1},
        {"gallery full", [](DownloadRig& r) { r.ready(r.video()); r.gallery->refuseSave = false; }, ReelDownloadResult::failed, 1},
        {"gallery taken away", [](DownloadRig& r) { r.ready(r.video()); r.gallery->refuseSave = true; }, ReelDownloadResult::noPermission, 1},
    };
    for (const auto& c : cases) {
        // A new rig for each case keeps replies, request counts and private files from carrying
        // over.
        DownloadRig rig;
        // Set before the case runs, so that a case can replace it with its own reply for the file.
        rig.backend->on("GET", "/files/r1.mp4", FakeReply::text(200, "VIDEO", "video/mp4"));
        c.set(rig);
        EXPECT_EQ(rig.run(), c.result) << c.name;
        EXPECT_EQ(rig.backend->count("POST", "/api/v1/reels/r1/download"), c.posts) << c.name;
        // Checked after failures as well: a transfer cut short or a refused save must not leave a
        // partial video behind.
        EXPECT_TRUE(rig.privateEmpty()) << c.name;
    }
    EXPECT_EQ(reelDownloadMessage(ReelDownloadResult::unavailable), QStringLiteral("تنزيل هذا المقطع غير متاح الآن."));
}

TEST(ReelDownloadTest, MoviesAlbumNeverOverwrites) {
    QTemporaryDir movies;
    MoviesFolderGallery gallery(movies.path());
    ASSERT_TRUE(gallery.hasAccess());
    ASSERT_TRUE(gallery.requestAccess());
    QTemporaryDir src;
    const QString clip = src.filePath(QStringLiteral("corvelpay-r1.mp4"));
    QFile f(clip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("one");
    // Closing writes out the buffered bytes; saving before this could copy an empty file.
    f.close();
    gallery.saveVideo(clip, kReelGalleryAlbum);
    gallery.saveVideo(clip, kReelGalleryAlbum);
    // The second save of the same clip gets " (2)" before the extension and the first stays. It is
    // listed first because a space sorts before a dot.
    EXPECT_EQ(QDir(gallery.albumPath(kReelGalleryAlbum)).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("corvelpay-r1 (2).mp4"), QStringLiteral("corvelpay-r1.mp4")}));
    // Not even the parent of this folder exists, so the gallery reports no access.
    EXPECT_FALSE(MoviesFolderGallery(movies.filePath(QStringLiteral("missing/deeper"))).hasAccess());
}

// ---- sending a reel in a chat -------------------------------------------------------------------

namespace {
// Records each message as conversation, body and a 1 or 0 for whether a key was passed, joined by
// bars; the key itself is not compared.
struct SendingChat : MockChatRepository {
    QStringList sent;
    bool fails = false;
    QCoro::Task<ChatMessage> sendTextMessage(QString conversationId, QString body, std::optional<QString>, std::optional<QString> key) override {
        if (fails) throw std::runtime_error("offline");
        sent << conversationId + QLatin1Char('|') + body + QLatin1Char('|') + QString::number(key.has_value());
        co_return ChatMessage{};
    }
};
}  // namespace

TEST(ReelChatSendTest, TheMessageHoldsTheTitleAndTheBestLink) {
    FeedReel r;
    r.id = QStringLiteral("3f2b8c1e-7d4a-4e2b-9c1d-5a6b7c8d9e0f");
    // With neither link set, the address is built from the id. A deepLink replaces it, and a
    // publicShareUrl is preferred to both.
    EXPECT_EQ(reelChatMessage(r), QStringLiteral("corvelpay://reels/3f2b8c1e-7d4a-4e2b-9c1d-5a6b7c8d9e0f"));
    r.deepLink = QStringLiteral("corvelpay://reels/deep");
    r.title = QStringLiteral("  Nice bag  ");
    EXPECT_EQ(reelChatMessage(r), QStringLiteral("Nice bag\ncorvelpay://reels/deep"));
    r.publicShareUrl = QStringLiteral("https://corvel.example/reels/x");
    // A blank title is dropped together with its line break, so the message is the link alone.
    r.title = QStringLiteral("   ");
    EXPECT_EQ(reelChatMessage(r), QStringLiteral("https://corvel.example/reels/x"));

    auto chat = std::make_shared<SendingChat>();
    std::optional<ChatConversation> picked;
    ReelChatSendServices s;
    s.chat = chat;
    // Captures picked by reference, so the test can change the choice between sends without
    // rebuilding the services.
    s.pick = [&picked](QWidget*) -> QCoro::Task<std::optional<ChatConversation>> { co_return picked; };
    QWidget screen;
    EXPECT_EQ(runTask(sendReelToChat(&screen, s, r)), std::nullopt);  // the picker closed without a choice
    EXPECT_TRUE(chat->sent.isEmpty());
    picked = ChatConversation{};
    picked->id = QStringLiteral("c1");
    // The result has three values: nothing when no chat was chosen, true when the message was
    // sent, and false when sending threw. The exception does not reach the caller.
    EXPECT_EQ(runTask(sendReelToChat(&screen, s, r)), std::optional<bool>(true));
    EXPECT_EQ(chat->sent, QStringList{QStringLiteral("c1|https://corvel.example/reels/x|1")});
    chat->fails = true;
    EXPECT_EQ(runTask(sendReelToChat(&screen, s, r)), std::optional<bool>(false));
}

TEST(ReelDownloadTest, TheVideoGoesToItsFileAsItArrives) {
    DownloadRig rig;
    QByteArray big(3 * 1024 * 1024, 'v');
    // Gives each 4096-byte block a letter, changing from one block to the next, so that a lost,
    // repeated or swapped piece would show in the comparison. A body of one repeated byte could
    // reveal only a wrong length.
    for (int i = 0; i < big.size(); i += 4096) big[i] = char('a' + (i / 4096) % 26);
    rig.ready(rig.video());
    rig.backend->on("GET", "/files/r1.mp4", FakeReply::text(200, big, "video/mp4"));

    // The transfer hands the body over as it arrives and keeps none of it.
    const auto transfers = plainTransfers();
    QByteArray seen;
    // The sink returns true to go on. The -1 sets no cap here, as the whole 3 MiB body gets
    // through.
    runTask(transfers->getInto(rig.video(), 5000, -1, [&](const QByteArray& piece) {
        seen += piece;
        return true;
    }));
    EXPECT_EQ(seen, big);

    // A sink that cannot keep a piece ends the transfer as a bad reply.
    try {
        runTask(transfers->getInto(rig.video(), 5000, -1, [](const QByteArray&) { return false; }));
        ADD_FAILURE() << "a refused piece must fail the transfer";
    } catch (const HttpFailure& f) {
        EXPECT_EQ(f.kind(), HttpFailure::Kind::BadResponse);
    }
    // Past the cap it fails the same way, whatever the sink says.
    try {
        // The cap is 1024 bytes against a body of 3 MiB, so the transfer has to stop although the
        // sink accepts each piece.
        runTask(transfers->getInto(rig.video(), 5000, 1024, [](const QByteArray&) { return true; }));
        ADD_FAILURE() << "a reply past the cap must fail";
    } catch (const HttpFailure& f) {
        EXPECT_EQ(f.kind(), HttpFailure::Kind::BadResponse);
    }

    // The same body now takes the full path through the private file to the gallery, and must
    // arrive unchanged with nothing left behind.
    EXPECT_EQ(rig.run(), ReelDownloadResult::saved);
    EXPECT_EQ(rig.gallery->bytes, big);
    EXPECT_TRUE(rig.privateEmpty());
}
