/*
 * Drives the whole upload flow with fake media, sounds, creator tools and publishing, but with the
 * real controller, draft store and private files on a temporary directory. A test fills the form
 * through picks, setters and edit(), then checks the request body, or runs submit or saveDraft and
 * reads what the fakes recorded. All flows of a test share the fixture's controller and fakes, so
 * counts and messages add up over several submits. The language is set through a static call and
 * outlasts a flow, so tests that check English texts switch to "ar" before they end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/reels/upload/reel_upload_flow.h"
#include "support/run_task.h"
#include "tests/features/reels/reels_fakes.h"
#include "tests/features/reels/upload_fakes.h"

using test_support::runTask;
using test_support::startTask;
using namespace upload_fakes;

namespace {

class UploadFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        files = std::make_shared<platform::PrivateFiles>(dir.filePath("private"));
        drafts = std::make_shared<ReelDraftStore>([this] { return dir.filePath("drafts"); });
        // The suffix is in upper case, so the tests for video/webm also prove that case doesn't
        // matter.
        clip = writeFile(dir.filePath("clip.WEBM"), QByteArray(2048, 'c'));
        // A fixed time, so the bounds of the schedule window can be written as plain dates.
        timers->start = QDateTime(QDate(2030, 3, 5), QTime(9, 7));
    }
    // Copies the shared pointers as they are now, so a test that replaces one has to do it before
    // it calls flow().
    ReelUploadServices services() {
        ReelUploadServices s;
        s.controller = controller;
        s.media = media;
        s.creator = creator;
        s.sounds = sounds;
        s.drafts = drafts;
        s.clock = timers;
        s.files = files;
        s.draftsChanged = [this] { ++draftRefreshes; };
        return s;
    }
    // The flow gets a plain pointer to ui, which belongs to the fixture and has to outlive it.
    std::shared_ptr<ReelUploadFlow> flow(ReelUploadInputs in = {}) {
        auto f = std::make_shared<ReelUploadFlow>(services(), std::move(in), &ui);
        f->start();
        return f;
    }
    // Builds the request straight from the form, so the rules for its keys can be checked without
    // an upload.
    json::Object body(const ReelUploadFlow& f) { return reelCommitBody(QStringLiteral("k"), f.commitFields(10, std::nullopt)); }

    QTemporaryDir dir;
    QString clip;
    std::shared_ptr<platform::PrivateFiles> files;
    std::shared_ptr<ReelDraftStore> drafts;
    std::shared_ptr<GatedPublishRepository> repo = std::make_shared<GatedPublishRepository>();
    // Built from repo, which therefore has to be declared before it.
    std::shared_ptr<UserReelUploadController> controller = std::make_shared<UserReelUploadController>(repo);
    std::shared_ptr<FakeMediaTools> media = std::make_shared<FakeMediaTools>();
    std::shared_ptr<FakeCreatorTools> creator = std::make_shared<FakeCreatorTools>();
    std::shared_ptr<FakeSounds> sounds = std::make_shared<FakeSounds>();
    std::shared_ptr<FakeReelTimers> timers = std::make_shared<FakeReelTimers>();
    FakeUploadUi ui;
    int draftRefreshes = 0;
};

}  // namespace

TEST_F(UploadFlowTest, MediaChecksTitleRuleAndTypes) {
    struct Case {
        std::optional<qint64> seconds;
        qint64 bytes;
        const char* error;
    };
    // The limit itself is allowed and one byte more is "size". The length is judged first, so a
    // clip of 0 seconds is "unreadable" even when it is also too big, and an unknown length is
    // passed on as 0.
    const Case cases[] = {{10, kReelMaxVideoBytes, ""}, {10, kReelMaxVideoBytes + 1, "size"},
                          {0, kReelMaxVideoBytes + 1, "unreadable"}, {std::nullopt, 5, "unreadable"}};
    for (const Case& c : cases) EXPECT_EQ(reel_upload::mediaError(c.seconds.value_or(0), c.bytes).value_or(QString()), c.error);

    auto f = flow();
    EXPECT_FALSE(f->canPublish());
    f->applyPickedVideo(clip, 1572864, 30);
    EXPECT_EQ(f->form().videoType, QStringLiteral("video/webm"));
    EXPECT_EQ(reel_upload::videoTypeOf("a/b.mov"), QStringLiteral("video/mp4"));
    // 1572864 is 1.5 times 1048576, so a megabyte counts 1024 times 1024 bytes.
    EXPECT_EQ(reel_upload::megabytes(1572864), QStringLiteral("1.5"));
    // A new pick sets the end of the cut to the full length.
    EXPECT_EQ(f->form().trimEnd, 30);
    // A refused pick keeps the earlier video.
    f->applyPickedVideo(dir.filePath("big.mp4"), kReelMaxVideoBytes + 1, 10);
    EXPECT_EQ(f->form().localError, QStringLiteral("size"));
    EXPECT_EQ(f->form().video, clip);

    // The title may be empty, but otherwise needs two characters after trimming: " a " shrinks to
    // one and blocks publishing.
    for (auto [title, ok] : std::vector<std::pair<QString, bool>>{{"", true}, {" a ", false}, {"ab", true}}) {
        f->edit().title = title;
        EXPECT_EQ(f->canPublish(), ok) << title.toStdString();
    }
    f->setTrim(5, 5);  // narrower than a second: ignored
    EXPECT_EQ(f->form().trimStart, 0);
    // A cut has to keep at least one second, so a clip of one second leaves nothing to edit and
    // two seconds are the least that do.
    f->applyPickedVideo(clip, 100, 1);
    EXPECT_FALSE(f->showsClipEditor());
    f->applyPickedVideo(clip, 100, 2);
    EXPECT_TRUE(f->showsClipEditor());

    QStringList twelve;
    for (int i = 0; i < 12; ++i) twelve << QStringLiteral("p%1.jpg").arg(i);
    f->applyPickedPhotos(twelve);
    // An empty pick changes nothing, otherwise the count below would be 0. The ten come from the
    // twelve picked before, cut to the limit.
    f->applyPickedPhotos({});
    EXPECT_EQ(f->form().photoPaths.size(), 10);
}

TEST_F(UploadFlowTest, RequestBodyKeepsEachKeyOnlyWhenItsRuleHolds) {
    FeedReel answered;
    answered.id = QStringLiteral("reel_9");
    auto f = flow({std::nullopt, answered, false});
    f->applyPickedVideo(clip, 100, 30);
    // The smallest body for an answer: fields that were not filled in are left out, not sent as
    // null.
    EXPECT_EQ(body(*f).keys(), (QStringList{"objectKey", "durationSeconds", "contentPolicyAccepted", "containsMusic",
                                             "containsNudity", "replyToReelId"}));
    EXPECT_FALSE(f->showsTabs());

    f->edit().testimonialDeals = {{QStringLiteral("t1"), QStringLiteral("Phone"), QStringLiteral("Mona")}};
    f->setPostKind(ReelPostKind::testimonial);  // preselects the first deal
    EXPECT_TRUE(body(*f).contains(u"testimonialTradeId"));
    // A testimonial is told by its trade id alone, so the kind itself is not sent.
    EXPECT_FALSE(body(*f).contains(u"postKind"));
    f->setPostKind(ReelPostKind::buyRequest);
    EXPECT_EQ(body(*f)[u"postKind"].toString(), QStringLiteral("BUY_REQUEST"));
    // The chosen deal must not travel with another kind of post.
    EXPECT_FALSE(body(*f).contains(u"testimonialTradeId"));

    f->chooseTemplate(QStringLiteral("TRIP"));
    // Taking the template away keeps the category that it had set.
    f->chooseTemplate(std::nullopt);
    EXPECT_EQ(body(*f)[u"category"].toString(), QStringLiteral("TRAVEL"));
    // Text of spaces only counts as none, so its key is left out.
    f->edit().overlayText = QStringLiteral("   ");
    // Split at spaces, commas and the Arabic comma, and without the # signs, this gives five
    // words. The repeated "cars" and the one-letter "x" fall away, which leaves three.
    f->edit().tags = QStringLiteral("#Cars, cars،#طبخ x ##EGP");
    f->edit().title = QStringLiteral("  Hi ");
    f->chooseNasheed({QStringLiteral("snd1"), QStringLiteral("Tala"), {}, 65, 1});
    const json::Object b = body(*f);
    EXPECT_FALSE(b.contains(u"overlayText"));
    EXPECT_EQ(b[u"title"].toString(), QStringLiteral("Hi"));
    EXPECT_EQ(b[u"soundId"].toString(), QStringLiteral("snd1"));
    EXPECT_EQ(b[u"tags"].toArray().size(), 3u);
    // Choosing a sound also sets the clip's own volume, here to 30.
    EXPECT_EQ(f->form().clipVolume, 30);

    // The photo post never carries the clip's cover, sound or cited deal.
    f->setPostKind(ReelPostKind::testimonial);
    // The form still holds the chosen sound and the testimonial, so the photo body has to leave
    // them out by itself.
    const json::Object photo = reelPhotoPostBody({QStringLiteral("i0")}, f->photoFields());
    for (const char* k : {"coverKey", "soundId", "testimonialTradeId", "postKind"}) EXPECT_FALSE(photo.contains(QString::fromLatin1(k))) << k;
    EXPECT_TRUE(photo.contains(u"replyToReelId"));
    f->chooseOriginalSound();
    // Back on the original sound there is nothing to mix, so both the mixer and the sound id go.
    EXPECT_FALSE(f->mixer());
    EXPECT_FALSE(body(*f).contains(u"soundId"));
}

TEST_F(UploadFlowTest, PublishingChoosesTheFileTypeAndMixesAfterTheTransfer) {
    auto f = flow();
    f->applyPickedVideo(clip, 100, 30);
    runTask(f->submit());
    EXPECT_EQ(repo->uploadedType, QStringLiteral("video/webm"));  // the whole file as it is
    // The range still covers the full clip, so the cutting tool is not called at all.
    EXPECT_TRUE(media->trims.empty());

    // A cut that fails says so and publishes the whole clip.
    f->setTrim(5, 20);
    runTask(f->submit());
    // trimTo is still empty, so the fake refuses this cut after recording it. The commit then
    // states 30 seconds, the length of the file really sent, and not the 15 that were chosen.
    EXPECT_EQ(media->trims.back(), std::make_tuple(5, 20, 30));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(repo->uploadedType, QStringLiteral("video/webm"));
    EXPECT_EQ(repo->committed.durationSeconds, 30);

    // A cut copy goes out as MP4 with its own length and is removed afterwards, and so is
    // the voice-over once it was sent.
    const QString cut = files->write(QStringLiteral("reel_trim"), QStringLiteral("clip.mp4"), "cut");
    const QString take = files->write(QStringLiteral("voice"), QStringLiteral("voice.m4a"), "voice");
    media->trimTo = cut;
    f->useVoice(take);
    // The voice-over covers the stretch that is kept, from 5 to 20, and not the whole clip.
    EXPECT_EQ(f->voiceStretch(), std::make_pair(qint64(5), qint64(20)));
    f->edit().coverBytes = QByteArray("jpeg");
    runTask(f->submit());
    EXPECT_EQ(repo->uploadedType, QStringLiteral("video/mp4"));
    // 20 minus 5, the length of the cut copy.
    EXPECT_EQ(repo->committed.durationSeconds, 15);
    EXPECT_EQ(repo->committed.extras.coverKey, QStringLiteral("img/0"));
    ASSERT_EQ(sounds->mixes.size(), 1u);
    EXPECT_EQ(sounds->mixes[0].voiceKey, QStringLiteral("voice/1"));
    // A voice-over is mixed without a library sound, and it sets the clip's volume to 20 where a
    // chosen sound gave 30.
    EXPECT_FALSE(sounds->mixes[0].soundId);
    EXPECT_EQ(sounds->mixes[0].clipVolume, 20);
    // The mix starts from the transferred object, and its result is what gets committed.
    EXPECT_TRUE(repo->committedKey.endsWith(QStringLiteral(".mix")));
    EXPECT_FALSE(QFileInfo::exists(cut));
    EXPECT_FALSE(QFileInfo::exists(take));
}

TEST_F(UploadFlowTest, PhotoProgressResultsAndErrorTexts) {
    // The last input opens the flow for photos, so submit uploads images and makes no video
    // intent.
    auto f = flow({std::nullopt, std::nullopt, true});
    QStringList photos;
    for (int i = 0; i < 3; ++i) photos << writeFile(dir.filePath(QStringLiteral("p%1.jpg").arg(i)), "jpg");
    f->applyPickedPhotos(photos);
    std::vector<double> progress;
    // The listener refers to a local of this test, while the controller lives on in the fixture,
    // so no job may still run when the test returns.
    controller->addListener([&](const UserReelUploadState&, const UserReelUploadState& s) {
        if (auto* p = std::get_if<UserReelUploadInProgress>(&s)) progress.push_back(p->progress);
    });
    runTask(f->submit());
    // Three photos and the closing publish call make four steps, so each photo adds a quarter. The
    // last step shows as the done state and not as 1.0.
    EXPECT_EQ(progress, (std::vector<double>{0.0, 0.25, 0.5, 0.75}));
    EXPECT_EQ(creator->publishedKeys, (QStringList{"img/0", "img/1", "img/2"}));

    MyUserReel r = reel(QStringLiteral("r"));
    EXPECT_EQ(reel_upload::resultKind(r, true), ReelResultKind::live);
    EXPECT_EQ(reel_upload::resultKind(r, false), ReelResultKind::review);
    r.isScheduled = true;
    r.scheduledAt = QStringLiteral("2030-03-05T16:00:00.000Z");
    EXPECT_EQ(reel_upload::resultKind(r, false), ReelResultKind::scheduled);
    r.scheduledAt = QStringLiteral("soon");
    // The reel is marked as scheduled, but its time can't be read, so the published flag decides
    // as it does for other reels.
    EXPECT_EQ(reel_upload::resultKind(r, true), ReelResultKind::live);

    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(reel_upload::errorText(UserReelErrorCode::uploadFailed, false),
              QStringLiteral("Upload failed. Check your connection and try again."));
    EXPECT_EQ(reel_upload::errorText(UserReelErrorCode::unknown, true), QStringLiteral("Couldn't make the post right now. Try again shortly."));
    EXPECT_EQ(reel_upload::errorText(UserReelErrorCode::quotaExceeded, true),
              QStringLiteral("You reached today's upload limit. Come back tomorrow!"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(reel_upload::errorText(UserReelErrorCode::featureOff, false), QStringLiteral("رفع المقاطع غير مفعّل حاليًا."));
}

TEST_F(UploadFlowTest, ScheduleWindowOnTheClock) {
    const QDateTime now = timers->now();
    const auto [first, last] = reel_upload::scheduleWindow(now);
    EXPECT_EQ(first, QDate(2030, 3, 5));
    // Sixty days after the first: 26 to the end of March, 30 in April and 4 in May.
    EXPECT_EQ(last, QDate(2030, 5, 4));
    EXPECT_FALSE(reel_upload::scheduleCandidate(first, QTime(9, 0), now));
    // The current minute is already too late. A time has to lie after now, so 09:08 is the first
    // one accepted.
    EXPECT_FALSE(reel_upload::scheduleCandidate(first, QTime(9, 7), now));
    EXPECT_EQ(reel_upload::scheduleCandidate(first, QTime(9, 8), now), QDateTime(first, QTime(9, 8)));
    // Day and month carry no leading zero, hour and minute do, and two spaces stand between date
    // and time.
    EXPECT_EQ(reelWhenLabel(QDateTime(QDate(2030, 3, 5), QTime(9, 7))), QStringLiteral("5/3/2030  09:07"));
}

TEST_F(UploadFlowTest, ACoverFrameArrivingAfterTheCoverMovedOnIsDropped) {
    auto f = flow();
    f->applyPickedVideo(clip, 2048, 30);
    // Set after the pick, so only the two loads below are held: index 0 is the frame at 2000 and
    // index 1 the one at 5000.
    media->holdFrames = true;
    f->setCoverMs(2000);
    auto first = test_support::startTask(f->loadCover(2000));
    f->setCoverMs(5000);
    auto second = test_support::startTask(f->loadCover(5000));
    ASSERT_EQ(media->heldFrames.size(), 2u);
    // The newer frame is released first. The older one then arrives while the cover stands at
    // 5000, and without a check of the position it would replace the right picture.
    media->heldFrames[1].complete(true);
    ASSERT_TRUE(test_support::spinUntil([&] { return second->done; }));
    media->heldFrames[0].complete(true);
    ASSERT_TRUE(test_support::spinUntil([&] { return first->done; }));
    EXPECT_EQ(f->form().coverBytes, QByteArray("5000"));
}

TEST_F(UploadFlowTest, DraftRoundTripAndDeletionAfterPublishing) {
    auto f = flow();
    f->applyPickedVideo(clip, 2048, 30);
    f->applyPickedPhotos({writeFile(dir.filePath("p.jpg"), "jpg")});  // video mode: not kept
    f->setTrim(3, 25);
    f->setCoverMs(4000);
    // The spaces are gone when the draft is opened again, so the title is trimmed on its way
    // through saving.
    f->edit().title = QStringLiteral(" Koshary ");
    f->edit().tags = QStringLiteral("food cairo");
    f->setPostKind(ReelPostKind::opportunity);
    runTask(f->saveDraft());
    EXPECT_EQ(ui.closes, 1);
    // The list of drafts is told once, so it can show the new entry.
    EXPECT_EQ(draftRefreshes, 1);
    auto listed = runTask(drafts->list());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_TRUE(listed[0].photoPaths.isEmpty());

    auto g = flow({listed[0], std::nullopt, false});
    EXPECT_FALSE(g->showsTabs());
    EXPECT_EQ(g->form().title, QStringLiteral("Koshary"));
    EXPECT_EQ(g->form().postKind, ReelPostKind::opportunity);
    EXPECT_EQ(g->form().trimStart, 3);
    EXPECT_EQ(g->form().trimEnd, 25);
    // Size and type are not among the stored keys of a draft. They are found again from the copied
    // file, which kept its 2048 bytes and its suffix.
    EXPECT_EQ(g->form().videoBytes, 2048);
    EXPECT_EQ(g->form().videoType, QStringLiteral("video/webm"));
    // The draft stores only the position of the cover, so the frame is loaded again in the
    // background and the test has to wait for it.
    EXPECT_TRUE(test_support::spinUntil([&] { return g->form().coverBytes == QByteArray("4000"); }));

    // A failed upload keeps the draft.
    repo->failCommit = UserReelErrorCode::unknown;
    runTask(g->submit());
    EXPECT_EQ(runTask(drafts->list()).size(), 1u);
    // A done upload deletes it, also when the screen closed while the upload ran.
    repo->failCommit.reset();
    // Holds the job in the transfer, so the flow is gone before the commit and the job itself has
    // to see to the deletion.
    repo->gate = true;
    auto job = startTask(g->submit());
    g.reset();
    repo->open();
    ASSERT_TRUE(test_support::spinUntil([&] { return job->done; }));
    EXPECT_TRUE(runTask(drafts->list()).empty());
}

TEST_F(UploadFlowTest, AFailedDraftSaveSaysSoAndKeepsTheScreen) {
    // No folder can be made below /proc, so the save fails whatever rights the test runs with. The
    // store is swapped before flow() copies the pointer.
    drafts = std::make_shared<ReelDraftStore>([] { return QStringLiteral("/proc/none/zenvar_drafts"); });
    auto f = flow();
    f->applyPickedVideo(clip, 100, 30);
    RuntimeLocalizations::use(QStringLiteral("en"));
    runTask(f->saveDraft());
    // Set back before the checks, because a failed ASSERT leaves the test at once and would pass
    // English on to later tests.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(ui.closes, 0);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0], QStringLiteral("Couldn't save the draft. Try again."));
}
