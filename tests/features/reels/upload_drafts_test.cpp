/*
 * Tests the draft store on real files below a temporary directory. save copies picked media into a
 * folder named after the draft's id and writes draft.json beside it, list reads the folders back,
 * and remove deletes one. The draft that save returns points at the copies, and several tests pass
 * it to save again. The fixture also writes into the draft folders directly, to plant drafts that
 * save would not produce.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "app/features/reels/upload/reel_draft_store.h"
#include "support/run_task.h"
#include "tests/features/reels/upload_fakes.h"

using test_support::runTask;

namespace {

class UploadDraftsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Neither folder of this path exists yet, so the store has to make both.
        root = dir.filePath("docs/zenvar_drafts");
        store = std::make_shared<ReelDraftStore>([this] { return root; });
    }
    // Picked files lie outside the root, so save has to copy them.
    QString source(const QString& name, const QByteArray& bytes = "media") {
        QDir().mkpath(dir.filePath("picked"));
        return upload_fakes::writeFile(dir.filePath("picked/" + name), bytes);
    }
    ReelDraft videoDraft(const QString& id, const QString& video) {
        ReelDraft d;
        d.id = id;
        d.videoPath = video;
        d.durationSeconds = 30;
        d.title = QStringLiteral("Koshary");
        return d;
    }
    void writeJson(const QString& id, const QByteArray& text) {
        QDir().mkpath(root + "/" + id);
        upload_fakes::writeFile(root + "/" + id + "/draft.json", text);
    }
    // A file that can't be opened reads as empty, so a missing copy shows up as a failed
    // comparison of bytes.
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
    QString root;
    std::shared_ptr<ReelDraftStore> store;
};

}  // namespace

TEST_F(UploadDraftsTest, SaveCopiesMediaAndSavingAgainCopiesNothing) {
    EXPECT_TRUE(runTask(store->list()).empty());  // the root is made
    EXPECT_TRUE(QFileInfo(root).isDir());

    const QString picked = source("clip.MP4", "video-bytes");
    ReelDraft saved = runTask(store->save(videoDraft("d1", picked)));
    // The copy is called "video" plus the suffix of the picked file, with its upper case kept.
    EXPECT_EQ(*saved.videoPath, root + "/d1/video.MP4");
    EXPECT_EQ(read(*saved.videoPath), QByteArray("video-bytes"));
    QFile::remove(picked);  // the draft no longer needs the picked file
    const QDateTime first = saved.savedAt;

    // Without the pause both saves could fall into the same millisecond, and the later time would
    // not compare as greater.
    QThread::msleep(5);
    ReelDraft again = runTask(store->save(saved));
    // The path already lies in the draft's own folder, so it is kept as it is. The picked file is
    // gone by now and could not be copied a second time.
    EXPECT_EQ(again.videoPath, saved.videoPath);
    EXPECT_GT(again.savedAt, first);

    const auto listed = runTask(store->list());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].title, QStringLiteral("Koshary"));
    EXPECT_EQ(listed[0].durationSeconds, 30);

    // All eighteen keys, absent ones as null, the time without a zone.
    const json::Object stored = json::parse(read(root + "/d1/draft.json")).value.toObject();
    // Comparing the lists also fixes the order in which the keys are written.
    EXPECT_EQ(stored.keys(), (QStringList{"id", "savedAt", "videoPath", "photoPaths", "durationSeconds", "title",
                                          "description", "tags", "category", "placeCode", "postKind", "template",
                                          "overlayText", "overlayPos", "seriesId", "trimStart", "trimEnd", "coverMs"}));
    EXPECT_TRUE(stored[u"trimEnd"].isNull());
    EXPECT_FALSE(stored[u"savedAt"].toString().endsWith(u'Z'));
}

TEST_F(UploadDraftsTest, CopiesNeverOverwriteKeptCopies) {
    ReelDraft d;
    d.id = QStringLiteral("d7");
    d.photoPaths = {source("a.jpg", "A"), source("noext", "B")};
    ReelDraft saved = runTask(store->save(d));
    // Photos are numbered by their place in the list, and a file without a suffix gets a name
    // without a dot.
    EXPECT_EQ(saved.photoPaths, (QStringList{root + "/d7/photo0.jpg", root + "/d7/photo1"}));

    // The member puts a new photo first: the kept photo0 moves to index 1 and must survive.
    ReelDraft reordered = saved;
    reordered.photoPaths = {source("c.jpg", "C"), saved.photoPaths[0]};
    ReelDraft second = runTask(store->save(reordered));
    ASSERT_EQ(second.photoPaths.size(), 2);
    // The new photo at index 0 would be called photo0.jpg, the name of the kept copy that now
    // stands at index 1. Writing it there would replace "A" with "C", so it needs another name.
    EXPECT_NE(second.photoPaths[0], second.photoPaths[1]);
    EXPECT_EQ(read(second.photoPaths[0]), QByteArray("C"));
    EXPECT_EQ(read(second.photoPaths[1]), QByteArray("A"));

    // A neighbouring folder whose name starts like this one is not "in the folder".
    QDir().mkpath(root + "/d77");
    const QString neighbour = upload_fakes::writeFile(root + "/d77/x.jpg", "N");
    ReelDraft third = second;
    third.photoPaths = {neighbour};
    // A plain prefix test would find root/d7 at the start of root/d77 and leave the file where it
    // is. The four extra characters are "/d7/", so the check includes the closing slash.
    EXPECT_EQ(runTask(store->save(third)).photoPaths[0].left(root.size() + 4), root + "/d7/");
}

TEST_F(UploadDraftsTest, BadDraftsAreHiddenAndLeftOnDisk) {
    // The one sound draft: it shows that list goes on past the broken folders around it.
    runTask(store->save(videoDraft("d2", source("ok.mp4"))));
    writeJson("d3", "not json");
    writeJson("d4", R"({"title":"no id"})");
    writeJson("d5", R"({"id":"d5","videoPath":"x","durationSeconds":"30"})");   // a text where a number goes
    QDir().mkpath(root + "/d6");                                                   // no draft.json
    writeJson("d8", R"({"id":"d8","photoPaths":[]})");                              // no media
    writeJson("d9", QByteArray(R"({"id":"d9","videoPath":")") + source("outside.mp4").toUtf8() + "\"}");  // media elsewhere
    writeJson("evil", R"({"id":"evil","videoPath":"/etc/passwd"})");
    ReelDraft gone = runTask(store->save(videoDraft("d10", source("gone.mp4"))));
    // draft.json stays valid here, only the copied video is missing, so list has to look at the
    // files too.
    QFile::remove(*gone.videoPath);

    const auto listed = runTask(store->list());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, QStringLiteral("d2"));
    // Hiding is not deleting: the folders stay although list leaves them out.
    EXPECT_TRUE(QFileInfo(root + "/d10").isDir());
    EXPECT_TRUE(QFileInfo(root + "/d3/draft.json").exists());
}

TEST_F(UploadDraftsTest, NewestFirstAndIdsAreChecked) {
    runTask(store->save(videoDraft("d1", source("one.mp4"))));
    // Keeps the two savedAt values apart, since the order of the list depends on them.
    QThread::msleep(5);
    runTask(store->save(videoDraft("d2", source("two.mp4"))));
    auto listed = runTask(store->list());
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].id, QStringLiteral("d2"));

    // The id becomes a folder name, so path parts are refused, and so are a lone "d", another
    // first letter and a letter after the digits. The check returns false, while save throws.
    for (const char* bad : {"", "..", "../x", "d1/..", "x1", "d", "d1a"}) {
        EXPECT_FALSE(isReelDraftId(QString::fromLatin1(bad))) << bad;
        EXPECT_THROW(runTask(store->save(videoDraft(QString::fromLatin1(bad), source("b.mp4")))), ReelDraftError) << bad;
    }
    EXPECT_TRUE(isReelDraftId(newReelDraftId()));

    // Delete takes only a direct child of the root; a link out of it is left alone.
    const QString outside = dir.filePath("keep");
    QDir().mkpath(outside);
    upload_fakes::writeFile(outside + "/precious", "P");
    // d99 is a well-formed id, so only a look at the entry itself shows that it leads out of the
    // root.
    QFile::link(outside, root + "/d99");
    runTask(store->remove(QStringLiteral("d99")));
    EXPECT_TRUE(QFileInfo(outside + "/precious").exists());
    // Unlike save, remove passes over a malformed id without throwing.
    runTask(store->remove(QStringLiteral("../keep")));
    EXPECT_TRUE(QFileInfo(outside + "/precious").exists());
    runTask(store->remove(QStringLiteral("d12345")));  // unknown: nothing
    runTask(store->remove(QStringLiteral("d1")));
    EXPECT_FALSE(QFileInfo(root + "/d1").exists());
    EXPECT_EQ(runTask(store->list()).size(), 1u);
}
