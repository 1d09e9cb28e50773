/*
 * Covers how exported papers get their file names, how a target is kept inside the export root,
 * and what a whole export leaves on disk. ExportVault hands out a prepared list and makes each
 * download's bytes from its address, so a written file can be traced to its entry. The fake share
 * service records the fallback used when the root cannot be written. The helpers are tested
 * directly first, and the fixture then runs vaultExportAll with a temporary folder in place of
 * Downloads.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/presentation/add/vault_drafts.h"
#include "app/features/vault/presentation/export/vault_export.h"
#include "app/platform/fakes/platform_fakes.h"
#include "tests/support/run_task.h"

using test_support::runTask;

namespace {
class ExportVault : public MockVaultRepository {
public:
    std::vector<VaultExportEntry> entries;
    // Zero-based number of the download that throws. The default of -1 matches none, because
    // fetched starts at 0.
    int failAt = -1;
    int fetched = 0;
    QCoro::Task<std::vector<VaultExportEntry>> exportAll() override { co_return std::vector<VaultExportEntry>(entries); }
    QCoro::Task<QByteArray> fetchBytes(QString url) override {
        // Compares the count before raising it: with failAt at 1 the first download passes and the
        // second throws.
        if (fetched++ == failAt) throw std::runtime_error("download failed");
        co_return url.toUtf8();
    }
};

// The address is "u-" and the title, and fetchBytes returns it as the content, so Lease yields a
// file that reads u-Lease.
VaultExportEntry exportEntry(const char* title, std::optional<QString> folder, const char* type = "application/pdf") {
    return {QString::fromUtf8(title), std::move(folder), QString::fromLatin1(type), QStringLiteral("u-") + QString::fromUtf8(title)};
}
}  // namespace

TEST(VaultExportNames, NamingTable) {
    // Characters unfit for a file name turn into spaces and the ends are trimmed, so "a/b:c*?"
    // gives "a b c". A blank title becomes "file", and an unknown type gets the extension bin.
    const struct {
        const char* title;
        const char* type;
        const char* file;
    } names[] = {{"Lease", "application/pdf", "Lease.pdf"}, {"a/b:c*?", "image/png", "a b c.png"},
                 {"  ", "image/jpeg", "file.jpg"},          {"x", "application/x-unknown", "x.bin"}};
    for (const auto& n : names) EXPECT_EQ(vaultFileName(QString::fromUtf8(n.title), QString::fromLatin1(n.type)), n.file);

    VaultExportNames used;
    EXPECT_EQ(used.place("F", "Lease.pdf"), "Lease.pdf");
    EXPECT_EQ(used.place("F", "Lease.pdf"), "Lease (2).pdf");
    // A further clash adds its number to the name just tried, not to the original: "Lease (2)" is
    // taken, so "(3)" goes after it.
    EXPECT_EQ(used.place("F", "Lease.pdf"), "Lease (2) (3).pdf");
    // Names are tracked per folder, so the same file name is free again in G.
    EXPECT_EQ(used.place("G", "Lease.pdf"), "Lease.pdf");

    EXPECT_EQ(VaultExportNames::folderName(QStringLiteral("Bills/2024")), "Bills 2024");
    // An empty name stands for the root itself, while no value at all means the name cannot be
    // used as a folder. Spaces around the dots do not hide them.
    EXPECT_EQ(VaultExportNames::folderName(std::nullopt), "");
    EXPECT_FALSE(VaultExportNames::folderName(QStringLiteral(".")));
    EXPECT_FALSE(VaultExportNames::folderName(QStringLiteral(" .. ")));
}

TEST(VaultExportNames, TargetsStayInsideTheRoot) {
    QTemporaryDir dir;
    const QString root = dir.filePath("root");
    QDir().mkpath(root + "/sub");
    // This folder exists, so the refusals below come from where it lies and not from a missing
    // path.
    QDir().mkpath(dir.filePath("outside"));
    EXPECT_TRUE(vaultExportInside(root, root + "/a.pdf"));
    EXPECT_TRUE(vaultExportInside(root, root + "/sub/a.pdf"));
    EXPECT_FALSE(vaultExportInside(root, root + "/../outside/a.pdf"));
    EXPECT_FALSE(vaultExportInside(root, root + "/.."));
    // The target's folder must already exist for the check to pass, so it has to be created before
    // asking.
    EXPECT_FALSE(vaultExportInside(root, root + "/missing/a.pdf"));
    // A folder link pointing out of the root is followed and refused.
    QFile::link(dir.filePath("outside"), root + "/escape");
    EXPECT_FALSE(vaultExportInside(root, root + "/escape/a.pdf"));
}

// Builds a fresh vault, share service and container for each test. Members are destroyed in
// reverse order, so the screen goes before the container attached to it, and the temporary folder
// goes last.
class VaultExportRun : public ::testing::Test {
protected:
    void SetUp() override {
        RuntimeLocalizations::use(QStringLiteral("en"));
        repo = std::make_shared<ExportVault>();
        share = std::make_shared<platform::fakes::FakeShareService>();
        files = std::make_shared<platform::PrivateFiles>(tmp.filePath("private"));
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo)),
            platform::shareServiceProvider.overrideWithValue(std::shared_ptr<platform::ShareService>(share)),
            platform::privateFilesProvider.overrideWithValue(files)});
        di::ProviderScope::attach(&screen, container.get());
    }
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
    QString root() const { return tmp.filePath("dl/") + vaultExportRootName(); }

    QTemporaryDir tmp;
    std::shared_ptr<ExportVault> repo;
    std::shared_ptr<platform::fakes::FakeShareService> share;
    std::shared_ptr<platform::PrivateFiles> files;
    std::unique_ptr<di::ProviderContainer> container;
    QWidget screen;
};

TEST_F(VaultExportRun, WritesFoldersAndRepeats) {
    // Two equal names in one folder, the same name in another, a paper without a folder, and a
    // folder name that would climb out of the root.
    repo->entries = {exportEntry("Lease", QStringLiteral("Home")), exportEntry("Lease", QStringLiteral("Home")),
                     exportEntry("Lease", QStringLiteral("Car")), exportEntry("Loose", std::nullopt),
                     exportEntry("Escape", QStringLiteral(".."))};
    runTask(vaultExportAll(&screen, tmp.filePath("dl")));
    EXPECT_TRUE(QFile::exists(root() + "/Home/Lease.pdf"));
    EXPECT_TRUE(QFile::exists(root() + "/Home/Lease (2).pdf"));
    EXPECT_TRUE(QFile::exists(root() + "/Car/Lease.pdf"));
    EXPECT_TRUE(QFile::exists(root() + "/Loose.pdf"));
    EXPECT_TRUE(QFile::exists(root() + "/Escape.pdf"));  // ".." never leaves the root
    EXPECT_FALSE(QFile::exists(tmp.filePath("dl/Escape.pdf")));
    QFile f(root() + "/Car/Lease.pdf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "u-Lease");
    EXPECT_TRUE(share->fileShares.isEmpty());
}

TEST_F(VaultExportRun, UnwritableRootSharesEverythingAndFailedDownloadStops) {
    QFile blocker(tmp.filePath("dl"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the Downloads folder should be
    blocker.close();
    repo->entries = {exportEntry("A", std::nullopt), exportEntry("B", QStringLiteral("F"))};
    runTask(vaultExportAll(&screen, tmp.filePath("dl")));
    // Both papers go out in a single share, including the one that belonged to a folder.
    ASSERT_EQ(share->fileShares.size(), 1);
    EXPECT_EQ(share->fileShares[0].size(), 2);
    // The shared copy lies in the app's private files, or has already been removed once the share
    // was over.
    EXPECT_TRUE(files->contains(share->fileShares[0][0].path) || !QFile::exists(share->fileShares[0][0].path));

    // With the blocking file gone the folder can be created, so the second run writes to disk.
    QFile::remove(tmp.filePath("dl"));
    share->fileShares.clear();
    // The first run left the count at 2. Without the reset it would never equal 1 again and no
    // download would fail.
    repo->fetched = 0;
    repo->failAt = 1;
    runTask(vaultExportAll(&screen, tmp.filePath("dl")));
    // What was written before the failure stays, and a failed download does not lead to sharing as
    // an unwritable root does.
    EXPECT_TRUE(QFile::exists(root() + "/A.pdf"));
    EXPECT_FALSE(QFile::exists(root() + "/F/B.pdf"));
    EXPECT_TRUE(share->fileShares.isEmpty());
}
