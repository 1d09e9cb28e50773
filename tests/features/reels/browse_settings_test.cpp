/*
 * Checks the reel settings sheet, the report sheet and the download row, from plain row lists up
 * to a container filled by the reels module. Sheets are opened as running tasks; a test spins the
 * event loop until a named button or overlay appears, acts on it, and spins again until the task
 * is done. The fake report repository, preferences store and gallery record what reached them, so
 * the side effect is checked along with the visible result. The download tests replace fewer parts
 * and leave the rest to the overrides the module makes from the configuration.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/reels/browse/settings/reel_report_sheet.h"
#include "app/features/reels/browse/settings/reel_settings_sheet.h"
#include "app/features/reels/data/reel_action_repositories.h"
#include "app/features/reels/presentation/controllers/reel_preferences.h"
#include "app/features/reels/reels_module.h"
#include "app/platform/platform_providers.h"
#include "app/platform/private_files.h"
#include "support/run_task.h"
#include "tests/features/reels/reels_fakes.h"
#include "tests/support/fake_backend.h"

using test_support::spinUntil;
using test_support::startTask;

namespace {

// Reduces the rows to their keys in order, so one list comparison checks presence, absence and
// position together.
QStringList settingsKeys(const FeedReel& reel, const QString& user) {
    QStringList out;
    for (const auto& r : reelSettingsRows(reel, user)) out << r.key;
    return out;
}

class SettingsReports : public MockUserReelRepository {
public:
    QStringList sent;
    bool fails = false;
    // The report is recorded before the failure is raised, so an attempt that fails still counts
    // as sent. An entry reads like "r1 SCAM".
    QCoro::Task<> reportReel(QString reelId, QString category) override {
        sent << reelId + QStringLiteral(" ") + category;
        if (fails) throw UserReelException(UserReelErrorCode::unknown);
        co_return;
    }
};

// Stored preferences the test can read back.
class SettingsPrefs : public ReelPreferencesStore {
public:
    // Empty means the choice was never stored, which the sheet shows as sound on.
    std::optional<bool> muted;
    QCoro::Task<std::optional<bool>> readMuted() override { co_return muted; }
    QCoro::Task<> writeMuted(bool m) override {
        muted = m;
        co_return;
    }
    // Auto-play is never remembered here: reads give nothing and writes are discarded. When a
    // second sheet shows it switched on, that state came from the shared container and not from
    // storage.
    QCoro::Task<std::optional<bool>> readAutoPlayNext() override { co_return std::nullopt; }
    QCoro::Task<> writeAutoPlayNext(bool) override { co_return; }
};

// The fixed id "r1" matters beyond this helper: the expected report text and the fake download
// route both contain it.
FeedReel settingsReel(ReelSource source, std::optional<QString> author) {
    FeedReel r;
    r.id = QStringLiteral("r1");
    r.source = source;
    r.authorUserId = std::move(author);
    return r;
}

// Only a button really on screen counts, so the host must be shown first. Null serves as "not
// there yet" in the spin loops.
QPushButton* settingsButton(QWidget* host, const QString& key) {
    for (QPushButton* b : host->findChildren<QPushButton*>(key))
        if (b->isVisible()) return b;
    return nullptr;
}

// The fakes come before the container because its initializer wraps them. The host comes after it,
// so any sheet still open is destroyed while the container exists. The user is overridden with
// none, so these tests run signed out.
struct SettingsWorld {
    std::shared_ptr<SettingsReports> reports = std::make_shared<SettingsReports>();
    std::shared_ptr<SettingsPrefs> prefs = std::make_shared<SettingsPrefs>();
    di::ProviderContainer c{{userReelRepositoryProvider.overrideWithValue(std::shared_ptr<UserReelRepository>(reports)),
                             reelPreferencesStoreProvider.overrideWithValue(std::shared_ptr<ReelPreferencesStore>(prefs)),
                             currentUserProvider.overrideWithValue(std::optional<AuthUser>())}};
    QWidget host;
    SettingsWorld() {
        host.resize(420, 760);
        host.show();
    }
    ModalOverlay* top() { return ModalOverlay::topmostOver(&host); }
};

}  // namespace

// Download depends on the source alone: member reels have it and the merchant's does not. Block
// needs an author who is not the current user, so it is missing for one's own reel and for a reel
// without an author, but present for a signed-out viewer when there is an author.
TEST(ReelSettingsRows, DownloadAndBlockFollowTheReelAndTheUser) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    const QStringList common{QStringLiteral("reel_settings_upload"), QStringLiteral("reel_settings_studio"), QStringLiteral("reel_settings_send_chat")};
    const QStringList tail{QStringLiteral("reel_settings_interests"), QStringLiteral("reel_settings_connections"), QStringLiteral("reel_settings_blocks"),
                           QStringLiteral("reel_settings_identity"), QStringLiteral("reel_settings_account")};
    struct Case {
        const char* what;
        FeedReel reel;
        QString user;
        bool download, block;
    } cases[] = {
        {"someone's member reel", settingsReel(ReelSource::user, QStringLiteral("a")), QStringLiteral("me"), true, true},
        {"own reel", settingsReel(ReelSource::user, QStringLiteral("me")), QStringLiteral("me"), true, false},
        {"a merchant's reel", settingsReel(ReelSource::merchant, QStringLiteral("a")), QStringLiteral("me"), false, true},
        {"no author, signed out", settingsReel(ReelSource::user, std::nullopt), QString(), true, false},
        {"an author, signed out", settingsReel(ReelSource::user, QStringLiteral("a")), QString(), true, true},
    };
    // The expected list is built in display order, with the report row between the two optional
    // ones. For one's own reel that gives three common rows, download, report and the five tail
    // rows, ten in all; someone else's member reel adds block and has eleven.
    for (const Case& c : cases) {
        QStringList want = common;
        if (c.download) want << QStringLiteral("reel_settings_download");
        want << QStringLiteral("reel_settings_report");
        if (c.block) want << QStringLiteral("reel_settings_block");
        want << tail;
        EXPECT_EQ(settingsKeys(c.reel, c.user), want) << c.what;
    }
}

TEST(ReelReportSheet, RowsReturnTheirCodeAndDismissingReturnsNothing) {
    // The codes are what gets reported, so they must be the same in both languages; only the
    // labels are translated.
    for (const char* lang : {"en", "ar"}) {
        RuntimeLocalizations::use(QString::fromLatin1(lang));
        QStringList codes;
        for (const auto& r : reelReportReasons()) codes << r.code;
        EXPECT_EQ(codes, (QStringList{QStringLiteral("NUDITY"), QStringLiteral("MUSIC"), QStringLiteral("INAPPROPRIATE"), QStringLiteral("SCAM"),
                                      QStringLiteral("COUNTERFEIT"), QStringLiteral("OTHER")}));
    }
    // This relies on the loop having ended with "ar". English is chosen again before the sheet is
    // opened.
    EXPECT_EQ(reelReportReasons().back().label, QStringLiteral("سبب آخر"));
    RuntimeLocalizations::use(QStringLiteral("en"));
    QWidget host;
    host.resize(420, 760);
    host.show();
    auto picked = startTask(showReelReportSheet(&host));
    ASSERT_TRUE(spinUntil([&] { return settingsButton(&host, QStringLiteral("reel_report_OTHER")) != nullptr; }));
    settingsButton(&host, QStringLiteral("reel_report_OTHER"))->click();
    ASSERT_TRUE(spinUntil([&] { return picked->done; }));
    EXPECT_EQ(picked->value.value(), QStringLiteral("OTHER"));

    auto dismissed = startTask(showReelReportSheet(&host));
    ASSERT_TRUE(spinUntil([&] { return ModalOverlay::topmostOver(&host) != nullptr; }));
    ModalOverlay::topmostOver(&host)->dismiss();
    ASSERT_TRUE(spinUntil([&] { return dismissed->done; }));
    // Two layers are unwrapped here: the outer value exists because the task finished, and the
    // inner one is empty because nothing was chosen. A sheet that never completed would have
    // failed at the wait above.
    EXPECT_FALSE(dismissed->value.value());
}

TEST(ReelSettingsSheet, ReportSendsOnlyAChosenReasonAndClosesTheSettings) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    SettingsWorld w;
    auto open = startTask(showReelSettingsSheet(&w.host, w.c, settingsReel(ReelSource::user, QStringLiteral("a"))));
    ASSERT_TRUE(spinUntil([&] { return settingsButton(&w.host, QStringLiteral("reel_settings_report")) != nullptr; }));
    // The overlay is remembered while it is alone on top, so the report sheet can later be
    // recognised as a different topmost one, and its closing as the return of this one.
    ModalOverlay* settings = w.top();

    settingsButton(&w.host, QStringLiteral("reel_settings_report"))->click();
    ASSERT_TRUE(spinUntil([&] { return w.top() != settings; }));
    w.top()->dismiss();
    ASSERT_TRUE(spinUntil([&] { return w.top() == settings; }));
    EXPECT_TRUE(w.reports->sent.isEmpty());
    // Backing out of the reasons only goes one step back: the settings stay open and can be used
    // again for the second attempt.
    EXPECT_FALSE(open->done);

    settingsButton(&w.host, QStringLiteral("reel_settings_report"))->click();
    ASSERT_TRUE(spinUntil([&] { return settingsButton(&w.host, QStringLiteral("reel_report_SCAM")) != nullptr; }));
    settingsButton(&w.host, QStringLiteral("reel_report_SCAM"))->click();
    // Closing the settings and sending the report may finish in either order, so the wait covers
    // both before the content is checked.
    ASSERT_TRUE(spinUntil([&] { return open->done && !w.reports->sent.isEmpty(); }));
    EXPECT_EQ(w.reports->sent, QStringList{QStringLiteral("r1 SCAM")});
    // The confirmation is looked up on the host, since the sheet that started the report is
    // already closed.
    ASSERT_TRUE(spinUntil([&] { return AppSnackHost::of(&w.host)->current() != nullptr; }));
    EXPECT_EQ(AppSnackHost::of(&w.host)->current()->message(), QStringLiteral("Your report was received. Thank you."));
}

TEST(ReelSettingsSheet, SoundSwitchWritesMutedAndReopensAsLeft) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    SettingsWorld w;
    const FeedReel reel = settingsReel(ReelSource::user, QStringLiteral("a"));
    {
        // The sheet is built directly as a child of the host, without an overlay. Both sheets in
        // this test use one container, which is how the second learns what the first changed.
        ReelSettingsSheet sheet(w.c, reel, nullptr, &w.host);
        ASSERT_TRUE(spinUntil([&] { return sheet.soundSwitch()->isChecked(); }));  // not muted at first
        // The switch means sound on, the opposite of the stored value, so switching it off must
        // give muted = true. The controller changes at once, while the write to the store is
        // waited for.
        sheet.soundSwitch()->click();
        EXPECT_TRUE(w.c.read(reelAudioControllerProvider));
        ASSERT_TRUE(spinUntil([&] { return w.prefs->muted == true; }));
        EXPECT_FALSE(sheet.autoPlaySwitch()->isChecked());
        sheet.autoPlaySwitch()->click();
        EXPECT_TRUE(w.c.read(reelAutoPlayControllerProvider));
    }
    ReelSettingsSheet again(w.c, reel, nullptr, &w.host);
    EXPECT_FALSE(again.soundSwitch()->isChecked());
    EXPECT_TRUE(again.autoPlaySwitch()->isChecked());
    // A change made elsewhere shows at once.
    w.c.read(reelAudioControllerProvider.notifier)->setMuted(false);
    EXPECT_TRUE(again.soundSwitch()->isChecked());
}

namespace {

// The gallery has two separate ways to say no: access is refused before anything is saved, whereas
// refuse makes the save itself fail.
struct SettingsGallery : ReelGallery {
    bool access = true;
    // Empty lets the save go through. Setting either value makes it throw, and false stands for a
    // failure that has nothing to do with permission.
    std::optional<bool> refuse;  // true: permission taken away
    QList<QByteArray> saved;
    bool hasAccess() override { return access; }
    bool requestAccess() override { return access; }
    // The bytes are read during the call because the file is gone once the download has ended. A
    // video for another album is not recorded, so the count of saved items checks the album too.
    void saveVideo(const QString& file, const QString& album) override {
        if (refuse) throw ReelGalleryError(*refuse, "refused");
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        if (album == kReelGalleryAlbum) saved << f.readAll();
    }
};

// The settings sheet in a container the reels module filled, as the application builds it.
struct ModuleDownloadWorld {
    std::shared_ptr<SettingsGallery> gallery = std::make_shared<SettingsGallery>();
    // Declared before files, which takes its path from it, and removed from disk with this object.
    QTemporaryDir dir;
    std::shared_ptr<platform::PrivateFiles> files = std::make_shared<platform::PrivateFiles>(dir.filePath(QStringLiteral("private")));
    std::unique_ptr<di::ProviderContainer> c;
    QWidget host;
    // The container takes its overrides at construction, so it is held by pointer and created only
    // when the list is complete.
    explicit ModuleDownloadWorld(const AppConfig& config) {
        std::vector<di::Override> out;
        reelsModule().addOverrides(config, out);
        out.push_back(appConfigProvider.overrideWithValue(config));
        out.push_back(protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()));
        out.push_back(reelGalleryProvider.overrideWithValue(std::shared_ptr<ReelGallery>(gallery)));
        out.push_back(platform::privateFilesProvider.overrideWithValue(files));
        out.push_back(currentUserProvider.overrideWithValue(std::optional<AuthUser>()));
        c = std::make_unique<di::ProviderContainer>(std::move(out));
        host.resize(420, 760);
        host.show();
    }
    // Taps "Download" on a member's reel and gives the message the row ends with.
    QString download() {
        // Failures come back as texts such as "no row", so the caller's comparison reports which
        // step was not reached.
        auto open = startTask(showReelSettingsSheet(&host, *c, settingsReel(ReelSource::user, QStringLiteral("a"))));
        if (!spinUntil([&] { return settingsButton(&host, QStringLiteral("reel_settings_download")) != nullptr; })) return QStringLiteral("no row");
        settingsButton(&host, QStringLiteral("reel_settings_download"))->click();
        if (!spinUntil([&] { return open->done; })) return QStringLiteral("sheet stayed open");
        QString last;
        // The progress message is passed over and the text is read anew on each turn. If the wait
        // runs out, the last text seen is returned and the caller's comparison fails on it.
        spinUntil([&] {
            AppSnackBar* bar = AppSnackHost::of(&host)->current();
            last = bar ? bar->message() : QString();
            return !last.isEmpty() && !last.startsWith(QStringLiteral("Preparing"));
        });
        return last;
    }
};

}  // namespace

// The fake server answers 404, which has to appear as "not available" rather than as a general
// failure. The count of one shows that the request went out and was not repeated.
TEST(ReelSettingsSheet, DownloadRowSavesThroughTheDownloadService) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto backend = test_support::startFakeBackend();
    int asked = 0;
    backend->on("POST", "/api/v1/reels/r1/download", [&](const FakeRequest&) {
        ++asked;
        return FakeReply::json(404, R"({"success":false})");
    });
    ModuleDownloadWorld w(AppConfig(backend->baseUrl(), AppEnv::staging, false, false, false));
    EXPECT_EQ(w.download(), QStringLiteral("Downloading this clip isn't available right now."));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(w.gallery->saved.isEmpty());

    // Refused gallery access asks nothing of the server.
    w.gallery->access = false;
    EXPECT_EQ(w.download(), QStringLiteral("Allow the app to save photos and videos in Settings."));
    EXPECT_EQ(asked, 1);
}

// No backend is started: under the development configuration the clip comes from a sample, and it
// must arrive with content.
TEST(ReelSettingsSheet, DownloadRowInDevSavesTheSampleClip) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    ModuleDownloadWorld w(AppConfig::developmentDefault());
    EXPECT_EQ(w.download(), QStringLiteral("The clip was saved to your gallery."));
    ASSERT_EQ(w.gallery->saved.size(), 1);
    EXPECT_FALSE(w.gallery->saved[0].isEmpty());
    // The copy handed to the gallery does not stay behind.
    QDirIterator left(w.dir.filePath(QStringLiteral("private")), QDir::Files, QDirIterator::Subdirectories);
    // The streamed part is evaluated only when the check fails, so next() is not called when there
    // is no file left to name.
    EXPECT_FALSE(left.hasNext()) << left.next().toStdString();

    // Setting false still makes the save fail, because the fake tests whether refuse holds a value
    // and not what the value is. The two values must lead to different messages.
    w.gallery->refuse = false;
    EXPECT_EQ(w.download(), QStringLiteral("Couldn't download, try again."));
    w.gallery->refuse = true;
    EXPECT_EQ(w.download(), QStringLiteral("Allow the app to save photos and videos in Settings."));
}
