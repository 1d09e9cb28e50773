/*
 * Covers adding papers to the vault, from raw picked bytes to the saved item and the texts that
 * report it. Helpers for image size, digests, file types and labels are called directly, while
 * single coroutines run to their end through runTask. The full add flow needs clicks in between,
 * so it is started, spun until its widgets appear, and then finished. A repository with switchable
 * failures shows what survives when one step breaks, and the last tests count the holds that keep
 * the vault from locking while a picker or sheet is open.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/vault/presentation/add/vault_add_flow.h"
#include "app/features/vault/presentation/add/vault_batch_save.h"
#include "app/features/vault/presentation/lock/vault_lock.h"
#include "app/platform/fakes/platform_fakes.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;
using test_support::startTask;

namespace {
// The fill matters because a new QImage starts with undefined pixels. Format_RGB32 has no
// transparency, so the same picture can be written as PNG or JPEG.
QByteArray addPicture(int w, int h, const char* format) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(120, 30, 200));
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format, 95);
    return out;
}

// Fails the papers whose title is listed, and optionally every end date.
class AddFlakyVault : public MockVaultRepository {
public:
    // Each entry fails one attempt and is then used up, so a retry of the same title goes through.
    // The other two switches stay on until a test clears them.
    QStringList failTitles;
    bool failExpiry = false;
    bool failDuplicates = false;
    std::vector<VaultNewPaper> sent;
    QCoro::Task<VaultItem> addPaper(VaultNewPaper p) override {
        // Recorded before the failure check, so refused attempts are in the list too and take up
        // an index.
        sent.push_back(p);
        if (failTitles.contains(p.title)) {
            failTitles.removeOne(p.title);
            throw std::runtime_error("upload failed");
        }
        auto t = MockVaultRepository::addPaper(std::move(p));
        VaultItem item = co_await std::move(t);
        co_return item;
    }
    QCoro::Task<VaultItem> setExpiry(QString id, std::optional<QDate> d) override {
        // Thrown before the base call, so the stored paper keeps the end date it had.
        if (failExpiry) throw std::runtime_error("expiry failed");
        auto t = MockVaultRepository::setExpiry(id, d);
        VaultItem item = co_await std::move(t);
        co_return item;
    }
    QCoro::Task<std::vector<VaultDuplicate>> duplicates(QStringList h) override {
        if (failDuplicates) throw std::runtime_error("no");
        auto t = MockVaultRepository::duplicates(h);
        std::vector<VaultDuplicate> found = co_await std::move(t);
        co_return found;
    }
};

// Restores Arabic after tests that switch the process-wide language, even when an assertion ends
// one early.
class AddLanguage : public ::testing::Test {
protected:
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
};
}  // namespace

// The longer side is brought down to 2400 and the other follows in proportion: 3000x2000 scales by
// 0.8 to 2400x1600. Exactly 2400 is left alone, and smaller pictures are not enlarged. For 4801x3
// the height comes to about 1.4997 and ends as 1.
TEST(VaultAddImages, PreparedSizes) {
    const struct {
        QSize in, out;
    } cases[] = {{{3000, 2000}, {2400, 1600}}, {{2000, 3000}, {1600, 2400}}, {{2400, 100}, {2400, 100}},
                 {{4801, 3}, {2400, 1}}, {{1000, 800}, {1000, 800}}, {{2401, 2401}, {2400, 2400}}};
    for (const auto& c : cases) EXPECT_EQ(vaultPreparedSize(c.in), c.out) << c.in.width() << "x" << c.in.height();
}

TEST(VaultAddImages, PngBecomesSmallerJpegAndJpegKeptUnlessShorter) {
    platform::QtImageEncoder enc;
    // Two changes at once: the picture is over the size bound and its format is turned into JPEG.
    const VaultPrepared png = vaultPrepareImage(enc, addPicture(3000, 2000, "PNG"), QStringLiteral("image/png"));
    EXPECT_EQ(png.mime, "image/jpeg");
    EXPECT_EQ(enc.imageSize(png.bytes), QSize(2400, 1600));

    // A tiny JPEG at top quality re-encodes longer? Then it stays as it was.
    const QByteArray jpeg = addPicture(1000, 800, "JPEG");
    // This picture is within the size bound, so either outcome is allowed, as long as the result
    // is not longer than the input.
    const VaultPrepared kept = vaultPrepareImage(enc, jpeg, QStringLiteral("image/jpeg"));
    EXPECT_EQ(kept.mime, "image/jpeg");
    EXPECT_LE(kept.bytes.size(), jpeg.size());

    // Without a working encoder the bytes and type pass through untouched, even for a picture over
    // the bound, and there is no thumbnail. Adding a paper must still work then.
    platform::fakes::NoImageEncoder none;
    const QByteArray raw = addPicture(3000, 2000, "PNG");
    const VaultPrepared same = vaultPrepareImage(none, raw, QStringLiteral("image/png"));
    EXPECT_EQ(same.bytes, raw);
    EXPECT_EQ(same.mime, "image/png");
    EXPECT_FALSE(vaultThumb(none, raw));
    const auto thumb = vaultThumb(enc, raw);
    ASSERT_TRUE(thumb);
    // The thumbnail keeps the 3:2 shape: 3000x2000 times 0.16 is 480x320.
    EXPECT_EQ(enc.imageSize(*thumb), QSize(480, 320));
}

TEST(VaultAddDigests, SameDigestOnBothSidesOfTheWorkerBound) {
    EXPECT_EQ(vaultSha256Of(QByteArray("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The bound is 2 * 1024 * 1024 bytes and belongs to the worker side; one byte less is hashed
    // in place.
    EXPECT_TRUE(vaultHashesOnWorker(2097152));
    EXPECT_FALSE(vaultHashesOnWorker(2097151));
    // Both paths must give the digest of the plain function, since duplicates are found by
    // comparing digests.
    for (int size : {2097151, 2097152}) {
        const QByteArray bytes(size, 'z');
        EXPECT_EQ(runTask(vaultHash(bytes)), vaultSha256Of(bytes)) << size;
    }
}

TEST(VaultAddDrafts, TypesNamesAndRefusals) {
    platform::fakes::NoImageEncoder enc;
    QTemporaryDir dir;
    QList<platform::PickedFile> picked;
    // The upper-case extension must still be recognised, and it is cut from the name.
    picked.append({QString(), QStringLiteral("Report.PDF"), {}, 9, QByteArray("%PDF-1.7\n")});
    picked.append({QString(), QStringLiteral("photo.jpeg"), {}, 3, QByteArray("\xFF\xD8\xFF")});
    picked.append({QString(), QStringLiteral("archive.zip"), {}, 3, QByteArray("PK!")});
    // Over the bound by its reported size: refused without its bytes ever being read.
    picked.append({dir.filePath(QStringLiteral("missing.pdf")), QStringLiteral("huge.pdf"), {}, kVaultMaxFileBytes + 1, std::nullopt});
    // Runs of spaces become one, and the spaces at the start and before the extension are dropped.
    picked.append({QString(), QStringLiteral("  My   car   licence .png"), {}, 3, QByteArray("png")});
    // Filled through the reference: a refused pick is counted by reason and does not stop the
    // others.
    VaultRefusals refused;
    const auto drafts = vaultDraftsFromPicked(enc, picked, QStringLiteral("FILE"), refused);
    // Five picks less the zip and the oversized file. The rest keep their order, so drafts[2] is
    // the fifth pick.
    ASSERT_EQ(drafts.size(), 3u);
    EXPECT_EQ(drafts[0].contentType, "application/pdf");
    EXPECT_EQ(drafts[0].name, "Report");
    EXPECT_EQ(drafts[1].contentType, "image/jpeg");
    EXPECT_EQ(drafts[2].name, "My car licence");
    EXPECT_EQ(refused.wrongType, 1);
    EXPECT_EQ(refused.tooLarge, 1);

    // Chat attachments: a known content type wins, else the name decides, else nothing.
    EXPECT_EQ(vaultDraftFromChat(enc, "x", QStringLiteral("a.bin"), QStringLiteral("application/pdf"))->contentType, "application/pdf");
    EXPECT_EQ(vaultDraftFromChat(enc, "x", QStringLiteral("scan.pdf"), QStringLiteral("application/x-weird"))->contentType, "application/pdf");
    // An unknown type and no name leave nothing to decide by, so there is no draft.
    EXPECT_FALSE(vaultDraftFromChat(enc, "x", std::nullopt, QStringLiteral("application/x-weird")));
    // A missing name does not block a known type; the draft just starts with an empty name.
    EXPECT_EQ(vaultDraftFromChat(enc, "x", std::nullopt, QStringLiteral("application/pdf"))->name, "");
}

TEST(VaultAddDrafts, SniffingByFirstBytes) {
    // All five characters "%PDF-" are needed, and only at the very start: four are too few, and a
    // later match inside other text does not count.
    EXPECT_TRUE(vaultLooksPdf("%PDF-1.4"));
    EXPECT_FALSE(vaultLooksPdf("%PDF"));
    EXPECT_FALSE(vaultLooksPdf("<html>%PDF-"));
    // The lengths are passed so that each array holds exactly the bytes under test: three are
    // enough for a JPEG, the first two are not.
    EXPECT_TRUE(vaultLooksJpeg(QByteArray("\xFF\xD8\xFF", 3)));
    EXPECT_FALSE(vaultLooksJpeg(QByteArray("\xFF\xD8", 2)));
    EXPECT_FALSE(vaultLooksJpeg(QByteArray("\x89PNG", 4)));
}

TEST(VaultAddDrafts, TypeIconsFollowTheFirstMatchingRule) {
    using K = VaultTypeIconKind;
    // Order matters for the long Office types: all three contain the word "document", so tables
    // and slideshows must be settled before the document kind can be the answer.
    const struct {
        const char* type;
        K kind;
    } cases[] = {{"image/heic", K::picture},
                 {"application/pdf", K::pdf},
                 {"video/mp4", K::film},
                 {"audio/aac", K::sound},
                 {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", K::table},
                 {"application/vnd.ms-excel", K::table},
                 {"application/vnd.openxmlformats-officedocument.presentationml.presentation", K::slideshow},
                 {"application/vnd.ms-powerpoint", K::slideshow},
                 {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", K::document},
                 {"text/plain", K::document}};
    for (const auto& c : cases) EXPECT_EQ(vaultTypeIconKind(QString::fromLatin1(c.type)), c.kind) << c.type;
    // The source is looked at before the content type: the same PDF item shows the note icon as
    // NOTE and the PDF icon as FILE.
    VaultItem note;
    note.contentType = QStringLiteral("application/pdf");
    note.source = QStringLiteral("NOTE");
    EXPECT_EQ(vaultItemIconKind(note), K::note);
    note.source = QStringLiteral("FILE");
    EXPECT_EQ(vaultItemIconKind(note), K::pdf);
}

TEST(VaultAddDrafts, DuplicatesMarkedAndFailureLeavesDigests) {
    auto repo = std::make_shared<AddFlakyVault>();
    VaultNewPaper kept;
    kept.bytes = "same";
    kept.contentType = QStringLiteral("image/png");
    kept.title = QStringLiteral("old");
    kept.folderId = QStringLiteral("f-CAR");
    kept.sha256 = vaultSha256Of("same");
    runTask(repo->addPaper(kept));
    // The drafts carry nothing but bytes, so a match can rest only on the digest worked out from
    // them.
    VaultDraft a, b;
    a.bytes = "same";
    b.bytes = "other";
    auto marked = runTask(vaultMarkDuplicates(repo, {a, b}));
    ASSERT_TRUE(marked[0].duplicate);
    EXPECT_EQ(marked[0].duplicate->folderName, QString::fromUtf8("السيّارة"));
    EXPECT_FALSE(marked[1].duplicate);
    EXPECT_EQ(marked[1].sha256, vaultSha256Of("other"));

    // A failed lookup is not passed on as an error. The draft comes back unmarked but with its
    // digest, so adding can go on.
    repo->failDuplicates = true;
    marked = runTask(vaultMarkDuplicates(repo, {a}));
    EXPECT_FALSE(marked[0].duplicate);
    EXPECT_EQ(marked[0].sha256, vaultSha256Of("same"));
}

TEST_F(AddLanguage, SaveButtonLabels) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    // 0.456 is 45.6 percent, shown as 46. At exactly 0 the number is left out, and after a failure
    // the label offers a retry whatever the progress was.
    EXPECT_EQ(vaultSaveLabel(true, false, 0.456), QStringLiteral(u"Saving… 46٪"));
    EXPECT_EQ(vaultSaveLabel(true, false, 0), QStringLiteral(u"Saving…"));
    EXPECT_EQ(vaultSaveLabel(false, true, 0.3), "Try again");
    EXPECT_EQ(vaultSaveLabel(false, false, 0), "Save");
    EXPECT_EQ(vaultSaveLabel(true, false, 0.005), QStringLiteral(u"Saving… 1٪"));  // half away from zero
    RuntimeLocalizations::use(QStringLiteral("ar"));
    // Arabic also changes the digits, not only the words.
    EXPECT_EQ(vaultSaveLabel(true, false, 0.456), QStringLiteral(u"جارٍ الحفظ… ٤٦٪"));
}

TEST_F(AddLanguage, FailedEndDateIsToldNotHidden) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto repo = std::make_shared<AddFlakyVault>();
    // The paper is stored first and its end date set in a second step, so this breaks only the
    // second one.
    repo->failExpiry = true;
    VaultDraft d;
    d.bytes = "x";
    d.contentType = QStringLiteral("application/pdf");
    d.source = QStringLiteral("FILE");
    d.sha256 = QStringLiteral("abc");
    // The failure comes back as a flag in the outcome. Were it thrown, the caller would take the
    // whole save as failed and might add the paper again.
    const VaultSaveOutcome out = runTask(vaultSaveDraft(repo, d, std::nullopt, QStringLiteral("Lease"), QDate(2030, 1, 1), {}));
    EXPECT_TRUE(out.expiryFailed);
    EXPECT_EQ(runTask(repo->item(out.item.id)).title, "Lease");  // the paper stays saved
    EXPECT_NE(vaultSavedText(out), "Saved to your vault");
    EXPECT_TRUE(vaultSavedText(out).contains("end date"));
    // "abc" is not the real digest of "x", which proves that a digest already in the draft is sent
    // on and not worked out again.
    EXPECT_EQ(repo->sent.back().sha256, QStringLiteral("abc"));

    repo->failExpiry = false;
    const VaultSaveOutcome ok = runTask(vaultSaveDraft(repo, d, std::nullopt, QStringLiteral("Lease"), QDate(2030, 1, 1), {}));
    EXPECT_EQ(ok.item.expiresOn, QDate(2030, 1, 1));
    EXPECT_EQ(vaultSavedText(ok), "Saved to your vault");
}

TEST_F(AddLanguage, BatchRetryCountsEveryPaper) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto repo = std::make_shared<AddFlakyVault>();
    // B fails on its first attempt only, so the second run can succeed.
    repo->failTitles = {QStringLiteral("B")};
    std::vector<VaultDraft> drafts(4);
    const QStringList names{"A", "B", "C", ""};
    for (int i = 0; i < 4; ++i) {
        drafts[i].name = names[i];
        drafts[i].bytes = "x";
        drafts[i].contentType = QStringLiteral("image/png");
    }
    // Only the first draft gets a page count and a digest, to show below that neither leaks into
    // another row.
    drafts[0].pageCount = 2;
    drafts[0].sha256 = QStringLiteral("d1");
    VaultBatchSave model(drafts, std::nullopt);
    int bumps = 0;
    std::function<bool()> shown = [] { return true; };
    std::function<void()> changed = [] {};
    // Counts across both runs, so a paper saved in the first run and announced again in the second
    // would show up.
    std::function<void()> bump = [&bumps] { ++bumps; };
    // The run does not stop at B: A and C are saved, and the result is false because B failed.
    EXPECT_FALSE(runTask(model.saveAll(repo, shown, changed, bump)));
    EXPECT_EQ(model.rows()[1].state, VaultRowState::failed);
    EXPECT_EQ(model.rows()[3].state, VaultRowState::waiting);  // blank name skipped
    EXPECT_EQ(model.progressLabel(), "2 of 4 saved");
    // The two are B, which failed, and the row with the blank name, which is still unsaved.
    EXPECT_EQ(model.buttonLabel(), "Try again (2)");
    EXPECT_EQ(repo->sent[0].pageCount, 2);
    EXPECT_EQ(repo->sent[0].sha256, QStringLiteral("d1"));
    // Index 2 is C, because B's failed attempt takes index 1.
    EXPECT_FALSE(repo->sent[2].pageCount);
    EXPECT_FALSE(repo->sent[2].sha256);

    // Dropping the blank row returns false since other rows remain. It also clears the way for the
    // next run to report full success.
    EXPECT_FALSE(model.remove(3));
    // Only B is still open. Three bumps in all, two from the first run and one from this, show
    // that A and C were not saved twice.
    EXPECT_TRUE(runTask(model.saveAll(repo, shown, changed, bump)));
    EXPECT_EQ(model.savedCount(), 3);
    EXPECT_EQ(bumps, 3);
    EXPECT_EQ(model.doneMessage(), "3 saved to the vault");
}

TEST(VaultAddBatch, RemovingEveryRowEndsTheScreen) {
    std::vector<VaultDraft> drafts(2);
    VaultBatchSave model(drafts, std::nullopt);
    EXPECT_FALSE(model.remove(0));
    // The second row is still addressed as 1 after row 0 has gone. True means no row is left, so
    // the screen can close even though nothing was saved.
    EXPECT_TRUE(model.remove(1));
    EXPECT_EQ(model.savedCount(), 0);
}

namespace {
// A system picker that notes whether the vault was held while it was open.
class AddHoldPicker : public platform::fakes::FakeFilePicker {
public:
    // Must be set before the first pick, which reads through it. The fixture does so as soon as
    // the container exists.
    std::shared_ptr<VaultUnlockController> lock;
    QList<int> holdsWhilePicking;
    QCoro::Task<QList<platform::PickedFile>> pickFiles(QWidget* w, platform::PickRequest r) override {
        // Read before the base call, so it shows the holds at the moment the picker opens, with
        // one entry for each pick.
        holdsWhilePicking.append(lock->holds());
        auto t = FakeFilePicker::pickFiles(w, r);
        QList<platform::PickedFile> files = co_await std::move(t);
        co_return files;
    }
};

// Runs the whole add flow on a shown screen, with the picker replaced by one that watches the
// lock.
class AddFlowHold : public ::testing::Test {
protected:
    void SetUp() override {
        picker = std::make_shared<AddHoldPicker>();
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(std::make_shared<MockVaultRepository>())),
            platform::filePickerProvider.overrideWithValue(std::shared_ptr<platform::FilePicker>(picker)),
            platform::imageEncoderProvider.overrideWithValue(
                std::shared_ptr<platform::ImageEncoder>(std::make_shared<platform::fakes::NoImageEncoder>()))});
        // The picker goes into the container as an override, so it is created first and can only
        // be given the lock afterwards.
        picker->lock = container->read(vaultUnlockedProvider.notifier);
        di::ProviderScope::attach(&screen, container.get());
        screen.resize(420, 760);
        screen.show();
    }
    // Opens the add sheet and picks its "From files" row.
    std::shared_ptr<test_support::TaskOutcome<bool>> startFromFiles() {
        // A closed sheet waiting for deletion is still a child of the screen. Without this, a
        // second run could find and click the old row.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the last run's sheet
        auto out = startTask(showVaultAddFlow(&screen));
        // EXPECT and not ASSERT, because ASSERT returns without a value and will not compile in a
        // function that returns one. The code therefore goes on after a failure, and the row is
        // checked for null before the click.
        EXPECT_TRUE(spinUntil([&] { return screen.findChild<QPushButton*>(QStringLiteral("vaultAddFiles")) != nullptr; }));
        if (auto* row = screen.findChild<QPushButton*>(QStringLiteral("vaultAddFiles"))) row->click();
        return out;
    }
    int holds() { return picker->lock->holds(); }
    std::shared_ptr<AddHoldPicker> picker;
    std::unique_ptr<di::ProviderContainer> container;
    QWidget screen;
};
}  // namespace

TEST_F(AddFlowHold, HeldFromThePickerToTheEndOfTheSaveSheet) {
    picker->picks.append({{QString(), QStringLiteral("Lease.pdf"), {}, 9, QByteArray("%PDF-1.7\n")}});
    auto out = startFromFiles();
    ASSERT_TRUE(spinUntil([&] { return screen.findChild<QWidget*>(QStringLiteral("vaultSaveSheet")) != nullptr; }));
    // One entry of 1: the picker opened once, and the hold was already taken by then.
    EXPECT_EQ(picker->holdsWhilePicking, QList<int>{1});
    EXPECT_EQ(holds(), 1) << "the save sheet is no guarded screen either";
    // Closing the overlays stands for the user backing out: the flow ends with false and must
    // still give its hold back.
    for (ModalOverlay* o : screen.findChildren<ModalOverlay*>()) o->dismiss();
    ASSERT_TRUE(spinUntil([&] { return out->done; }));
    EXPECT_FALSE(out->value.value_or(true));
    EXPECT_EQ(holds(), 0);
}

TEST_F(AddFlowHold, GivenBackWhenThePickerFailsOrIsCancelled) {
    // An error from the picker ends the flow with false, and the hold must be released on that
    // path too.
    picker->failNext = true;
    auto failed = startFromFiles();
    ASSERT_TRUE(spinUntil([&] { return failed->done; }));
    EXPECT_FALSE(failed->value.value_or(true));
    EXPECT_EQ(holds(), 0);

    auto cancelled = startFromFiles();  // nothing picked
    ASSERT_TRUE(spinUntil([&] { return cancelled->done; }));
    // The second 1 shows that each run takes its own hold. Had the failed run kept its hold, this
    // entry would be 2.
    EXPECT_EQ(picker->holdsWhilePicking, (QList<int>{1, 1}));
    EXPECT_EQ(holds(), 0);
}
