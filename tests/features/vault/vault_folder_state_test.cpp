/*
 * Runs the folder page's state object against an in-memory vault and the thumbnail cache against a
 * local fake server. The folder tests share one rig: papers go straight into the repository, the
 * state object lists them through it, and view choices pass through the preferences into a memory
 * store that the test can read back. Calls that return a task are run to their end with runTask,
 * while calls that start work in the background need the event loop spun before their result is
 * checked. The cache tests count the requests the server saw to tell a stored thumbnail from a
 * fetched one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <qcoro/qcorotimer.h>

#include "app/core/storage/memory_protected_store.h"
#include "app/features/vault/data/vault_thumb_cache.h"
#include "app/features/vault/data/vault_view_prefs.h"
#include "app/features/vault/presentation/screens/vault_folder_state.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// The in-memory vault whose listings of chosen folders answer late.
class VaultSlowMock : public MockVaultRepository {
public:
    // Extra wait in milliseconds by folder id; a folder without an entry answers with no added
    // wait.
    QHash<QString, int> delayMs;
    int itemsCalls = 0;
    QCoro::Task<VaultItemsPage> items(VaultItemsQuery q) override {
        // A QCoro task starts running when it is called, so the count rises at once, before the
        // caller awaits anything. The reload check after setOrder relies on this.
        ++itemsCalls;
        const int delay = delayMs.value(q.folderId.value_or(QString()), 0);
        auto inner = MockVaultRepository::items(q);
        VaultItemsPage page = co_await std::move(inner);
        // The page is already read when the wait begins, so a late answer carries the listing as
        // it was when it was asked for.
        if (delay > 0) co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
        co_return page;
    }
};

// Runs the upload to its end and returns the stored item, whose id the tests use afterwards. The
// ten bytes are filler.
VaultItem vaultStateAdd(MockVaultRepository& repo, const QString& title, const QString& folder,
                        const QString& type = QStringLiteral("application/pdf")) {
    VaultNewPaper p;
    p.bytes = QByteArray(10, 'x');
    p.contentType = type;
    p.title = title;
    p.folderId = folder;
    p.source = QStringLiteral("FILE");
    return runTask(repo.addPaper(std::move(p)));
}

// Papers not loaded yet and a loaded but empty folder both give an empty list here, so a test that
// must tell them apart checks has_value() itself.
QStringList vaultStateTitles(const std::optional<std::vector<VaultItem>>& items) {
    QStringList out;
    if (items)
        for (const auto& i : *items) out << i.title;
    return out;
}

// The store is kept beside the preferences built on it, so a test can read the raw stored text,
// and a second state object can be built on the same preferences.
struct VaultStateRig {
    std::shared_ptr<VaultSlowMock> repo = std::make_shared<VaultSlowMock>();
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    std::shared_ptr<SecureVaultViewPrefs> prefs = std::make_shared<SecureVaultViewPrefs>(store);
};

}  // namespace

TEST(VaultFolderState, AStaleLoadNeverLandsInAnotherFolder) {
    VaultStateRig r;
    vaultStateAdd(*r.repo, "personal paper", "f-PERSONAL");
    vaultStateAdd(*r.repo, "work paper", "f-WORK");
    r.repo->delayMs["f-PERSONAL"] = 150;  // the first folder's answer comes last
    VaultFolderState s(r.repo, r.prefs, QStringLiteral("f-PERSONAL"), std::nullopt);
    // Neither task is awaited, so both loads are in flight together. Dropping a QCoro task does
    // not cancel it, and the first answer still arrives about 150 ms later.
    s.open(QStringLiteral("f-PERSONAL"));
    s.open(QStringLiteral("f-WORK"));
    ASSERT_TRUE(spinUntil([&] { return s.papers().has_value(); }));
    EXPECT_EQ(vaultStateTitles(s.papers()), QStringList{"work paper"});
    // Let the slow answer arrive: it is dropped.
    spinUntil([] { return false; }, 300);
    // The 300 ms spin outlasts the 150 ms delay, so the late answer has had its chance to
    // overwrite the papers.
    EXPECT_EQ(s.folderId(), "f-WORK");
    EXPECT_EQ(vaultStateTitles(s.papers()), QStringList{"work paper"});
}

TEST(VaultFolderState, ViewAndSortComeFromTheStoreAndOnlyASortChangeReloads) {
    VaultStateRig r;
    for (int i = 0; i < 3; ++i) vaultStateAdd(*r.repo, QStringLiteral("photo %1").arg(i), "f-PERSONAL", "image/jpeg");
    VaultFolderState s(r.repo, r.prefs, QStringLiteral("f-PERSONAL"), std::nullopt);
    runTask(s.open(QStringLiteral("f-PERSONAL")));
    EXPECT_EQ(s.sort(), VaultSort::newest);
    EXPECT_EQ(s.view(), VaultViewMode::grid) << "mostly images";
    // Opening has already used some calls, so later checks compare with this count and not with a
    // fixed number.
    const int calls = r.repo->itemsCalls;
    // An empty argument leaves that half of the choice as it is. A new view only shows the loaded
    // papers differently, while a new sort needs a new listing.
    s.setOrder(VaultViewMode::list, std::nullopt);
    EXPECT_EQ(r.repo->itemsCalls, calls);
    s.setOrder(std::nullopt, VaultSort::name);
    EXPECT_EQ(r.repo->itemsCalls, calls + 1);
    // setOrder gives no task to wait for, so the event loop gets a moment to finish writing before
    // the store is read.
    spinUntil([] { return false; }, 50);
    // The key ends in the folder id, so the choice belongs to one folder. The sort stands before
    // the view.
    EXPECT_EQ(runTask(r.store->read(QStringLiteral("corvelpay.vault.view.f-PERSONAL"))), QStringLiteral("name|list"));
    // Opened again, the folder keeps the stored choice.
    VaultFolderState again(r.repo, r.prefs, QStringLiteral("f-PERSONAL"), std::nullopt);
    // Without the stored choice this folder would open as newest and grid, as it did the first
    // time.
    runTask(again.open(QStringLiteral("f-PERSONAL")));
    EXPECT_EQ(again.sort(), VaultSort::name);
    EXPECT_EQ(again.view(), VaultViewMode::list);
}

TEST(VaultFolderState, WalkingUpAndTheSelectionActions) {
    VaultStateRig r;
    const VaultFolder sub = runTask(r.repo->createFolder(QStringLiteral("Sub"), std::nullopt, QStringLiteral("f-PERSONAL")));
    const VaultItem a = vaultStateAdd(*r.repo, "a", sub.id);
    const VaultItem b = vaultStateAdd(*r.repo, "b", sub.id);
    runTask(r.repo->pinItem(a.id, true));
    VaultFolderState s(r.repo, r.prefs, sub.id, std::nullopt);
    runTask(s.open(sub.id));
    // A mixed selection pins all of it; then all pinned unpins.
    s.toggle(a.id);
    s.toggle(b.id);
    // Only a was pinned beforehand, so the selection is mixed.
    EXPECT_FALSE(s.allPickedPinned());
    runTask(s.pinSelected());
    EXPECT_TRUE(s.selection().isEmpty());
    for (const auto& i : *s.papers()) EXPECT_TRUE(i.pinned) << i.title.toStdString();
    // Moving to the folder shown does nothing; elsewhere it moves.
    s.toggle(a.id);
    // The target is the folder on show, so the call ends early and leaves the selection alone; a
    // real move would have taken the paper off the page.
    runTask(s.moveTo({a.id}, sub.id));
    EXPECT_EQ(s.selection(), QStringList{a.id});
    runTask(s.moveTo({a.id}, QStringLiteral("f-WORK")));
    EXPECT_EQ(vaultStateTitles(s.papers()), QStringList{"b"});
    // Deleting sends every selected id to the trash.
    s.toggle(b.id);
    // The result holds b alone although a was picked earlier: moving a away also took it out of
    // the selection.
    EXPECT_EQ(runTask(s.deleteSelected()), QStringList{b.id});
    EXPECT_EQ(runTask(r.repo->trash()).items.size(), 1u);
    // Up goes to the parent inside the page; from the top level the page is left.
    EXPECT_TRUE(s.up());
    // up() returns before the parent is loaded, so both the new folder id and its papers are
    // waited for.
    ASSERT_TRUE(spinUntil([&] { return s.folderId() == "f-PERSONAL" && s.papers().has_value(); }));
    EXPECT_FALSE(s.up());
}

TEST(VaultFolderState, AFailedFirstLoadKeepsTheErrorAndNoPapers) {
    class VaultFailingMock : public MockVaultRepository {
    public:
        QCoro::Task<VaultHome> home() override {
            throw VaultStateError(QStringLiteral("down"));
            // Never reached, but a co_return makes the function a coroutine. The exception is then
            // kept in the task and thrown where it is awaited, not at the call itself.
            co_return VaultHome{};
        }
    };
    auto repo = std::make_shared<VaultFailingMock>();
    VaultFolderState s(repo, std::make_shared<SecureVaultViewPrefs>(std::make_shared<MemoryProtectedStore>()),
                       QStringLiteral("f-PERSONAL"), std::nullopt);
    // runTask returns normally here: open() catches the failure and keeps it in lastError().
    runTask(s.open(QStringLiteral("f-PERSONAL")));
    EXPECT_TRUE(s.lastError());
    EXPECT_FALSE(s.papers().has_value());
}

TEST(VaultThumbCache, KeysDropTheQueryAndFilesAreStable) {
    // Only the part before the question mark counts, so a link signed anew still finds the same
    // thumbnail.
    EXPECT_EQ(vaultThumbKey("https://cdn/x.jpg?sig=1"), vaultThumbKey("https://cdn/x.jpg?sig=2"));
    EXPECT_EQ(vaultThumbKey("https://cdn/x.jpg"), QStringLiteral("https://cdn/x.jpg"));
    EXPECT_EQ(vaultThumbKey("?a=b"), QString());
    const QString key = QStringLiteral("https://cdn/x.jpg");
    // The name is the hash and then the key's length, both in hex. This key has 17 characters, so
    // its name ends in "11.jpg".
    EXPECT_EQ(vaultThumbFileName(key), QString::number(vaultThumbHash(key), 16) + QString::number(key.size(), 16) + ".jpg");
    // FNV-1a of "a": a fixed value, so files outlive the run.
    EXPECT_EQ(vaultThumbHash(QStringLiteral("a")), 0xe40c292cu);
}

TEST(VaultThumbCache, DownloadsOnceStoresOwnerOnlyAndForgets) {
    auto backend = test_support::startFakeBackend();
    backend->on("GET", "/t/1.jpg", FakeReply::text(200, "JPEGBYTES", "image/jpeg"));
    backend->on("GET", "/t/empty.jpg", FakeReply::text(200, "", "image/jpeg"));
    QTemporaryDir dir;
    // Neither of the two levels exists yet, so the cache has to create both.
    const QString folder = dir.path() + QStringLiteral("/vault_thumbs/acct");
    VaultThumbCache cache([folder] { return std::optional<QString>(folder); }, HttpVaultRepository::makeBareClient(),
                          test_support::loopbackTransfers());
    const QString url = backend->baseUrl() + QStringLiteral("/t/1.jpg");
    EXPECT_EQ(runTask(cache.bytes(url + "?sig=a")), QByteArray("JPEGBYTES"));
    EXPECT_EQ(runTask(cache.bytes(url + "?sig=b")), QByteArray("JPEGBYTES"));
    EXPECT_EQ(backend->log().size(), 1) << "a changed query is the same thumbnail";
    const QString file = *cache.fileFor(vaultThumbKey(url));
    EXPECT_TRUE(QFile::exists(file));
    // The mask keeps just the read bits of group and others; an empty result means neither may
    // read.
    EXPECT_EQ(QFile::permissions(folder) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    // A 200 answer with an empty body counts as a failure. It still reaches the server as the
    // second request, which is why the later count is 3.
    EXPECT_THROW(runTask(cache.bytes(backend->baseUrl() + "/t/empty.jpg")), VaultStateError);
    // Forgetting no address, or one that was never stored, must pass without an error.
    cache.forget(std::nullopt);
    cache.forget(backend->baseUrl() + QStringLiteral("/t/never.jpg"));
    cache.forget(url);
    EXPECT_FALSE(QFile::exists(file));
    runTask(cache.bytes(url));
    EXPECT_EQ(backend->log().size(), 3) << "fetched again after forgetting";
    // Wiping removes the account's folder itself, not just the files in it.
    cache.wipe();
    EXPECT_FALSE(QDir(folder).exists());
}
