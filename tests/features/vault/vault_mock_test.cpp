/*
 * Pins down how the in-memory vault behaves, since other tests build on it as their server. Each
 * test starts with a new repository, adds papers through a small helper and then reads the result
 * back through the same calls the app uses. The cases cover listing and search, order, expiry,
 * folder moves, trash, PINs and shares. Many expected values follow from counts and byte sizes
 * that the test itself puts in.
 */
#include <gtest/gtest.h>

#include <QUrl>

#include "app/features/vault/data/vault_repository.h"
#include "tests/support/run_task.h"

using test_support::runTask;

namespace {

// The size is the real length of the bytes, which is what the usage totals add up. Without a
// folder the paper lies loose in the vault.
VaultItem vaultMockAdd(MockVaultRepository& repo, const QString& title, std::optional<QString> folder = std::nullopt,
                       const QString& type = QStringLiteral("image/png"), qint64 size = 10,
                       std::optional<QString> sha = std::nullopt) {
    VaultNewPaper p;
    p.bytes = QByteArray(int(size), 'x');
    p.contentType = type;
    p.title = title;
    p.folderId = std::move(folder);
    p.source = QStringLiteral("FILE");
    p.sha256 = std::move(sha);
    return runTask(repo.addPaper(std::move(p)));
}

QStringList vaultMockTitles(const std::vector<VaultItem>& items) {
    QStringList out;
    for (const auto& i : items) out << i.title;
    return out;
}

}  // namespace

TEST(VaultMock, FreshHome) {
    MockVaultRepository repo;
    const VaultHome h = runTask(repo.home());
    // A new vault already has six folders, so later folder counts start from six and not from
    // zero.
    ASSERT_EQ(h.folders.size(), 6u);
    EXPECT_EQ(h.folders[0].id, "f-PERSONAL");
    EXPECT_EQ(h.folders[5].name, QString::fromUtf8("الأولاد"));
    EXPECT_TRUE(h.recent.empty());
    EXPECT_EQ(h.smart.images + h.smart.pdf + h.smart.sent + h.smart.expiring, 0);
    EXPECT_EQ(h.usage.usedBytes, 0);
    // The quota is 1024 × 1024 × 1024 bytes, one GiB.
    EXPECT_EQ(h.usage.quotaBytes, 1073741824LL);
}

TEST(VaultMock, RecentCountsAndListing) {
    MockVaultRepository repo;
    for (int n = 1; n <= 15; ++n) vaultMockAdd(repo, QStringLiteral("p%1").arg(n), QStringLiteral("f-CAR"));
    const VaultItem pdf = vaultMockAdd(repo, QStringLiteral("car x"), QStringLiteral("f-HOME"),
                                       QStringLiteral("application/pdf"), 500);
    // Ids follow the order of adding, and this is the sixteenth paper.
    EXPECT_EQ(pdf.id, "i-16");
    const VaultHome h = runTask(repo.home());
    // Sixteen papers exist, but the recent list stops at twelve and puts the newest first.
    ASSERT_EQ(h.recent.size(), 12u);
    EXPECT_EQ(h.recent.front().title, "car x");
    EXPECT_EQ(h.folders[1].itemCount, 15);
    EXPECT_EQ(h.smart.images, 15);
    EXPECT_EQ(h.smart.pdf, 1);
    // Fifteen papers of 10 bytes and one of 500 make 650.
    EXPECT_EQ(h.usage.usedBytes, 650);

    VaultItemsQuery search;
    // The spaces around the query are trimmed. The match lies in another folder than the one named
    // below, which shows that a search ignores the folder.
    search.query = QStringLiteral(" x ");
    search.folderId = QStringLiteral("f-CAR");  // a search runs over the whole vault
    EXPECT_EQ(vaultMockTitles(runTask(repo.items(search)).items), (QStringList{"car x"}));

    VaultItemsQuery opened;
    opened.kind = VaultKind::opened;
    EXPECT_TRUE(runTask(repo.items(opened)).items.empty());

    VaultItemsQuery byName;
    byName.folderId = QStringLiteral("f-CAR");
    byName.sort = VaultSort::name;
    const auto named = runTask(repo.items(byName)).items;
    // Names sort by the numbers in them. Plain text order would put p10 right after p1; here p2
    // comes second and p10 tenth.
    EXPECT_EQ(named[1].title, "p2");
    EXPECT_EQ(named[9].title, "p10");
}

TEST(VaultMock, ManualOrderAndExpiring) {
    MockVaultRepository repo;
    const VaultItem a = vaultMockAdd(repo, QStringLiteral("a"));
    const VaultItem b = vaultMockAdd(repo, QStringLiteral("b"));
    vaultMockAdd(repo, QStringLiteral("c"));
    vaultMockAdd(repo, QStringLiteral("d"));
    // Only two of the four papers are given a place. They lead in the given order, and the others
    // follow with the newest first.
    runTask(repo.orderItems({b.id, a.id}));
    VaultItemsQuery mine;
    mine.sort = VaultSort::mine;
    EXPECT_EQ(vaultMockTitles(runTask(repo.items(mine)).items), (QStringList{"b", "a", "d", "c"}));

    // A paper that ran out three days ago still counts as expiring, while one with 61 days left
    // does not yet.
    runTask(repo.setExpiry(a.id, QDate::currentDate().addDays(-3)));
    runTask(repo.setExpiry(b.id, QDate::currentDate().addDays(61)));
    VaultItemsQuery expiring;
    expiring.kind = VaultKind::expiring;
    EXPECT_EQ(vaultMockTitles(runTask(repo.items(expiring)).items), (QStringList{"a"}));
    // An unknown id is reported as std::out_of_range and not as the vault's own error type.
    EXPECT_THROW(runTask(repo.setExpiry(QStringLiteral("nope"), std::nullopt)), std::out_of_range);
    EXPECT_THROW(runTask(repo.updateNote(QStringLiteral("nope"), QStringLiteral("t"))), std::out_of_range);
}

TEST(VaultMock, FolderMovesAndDeletes) {
    MockVaultRepository repo;
    const VaultFolder a = runTask(repo.createFolder(QStringLiteral("A"), std::nullopt, std::nullopt));
    const VaultFolder child = runTask(repo.createFolder(QStringLiteral("C"), std::nullopt, a.id));
    // Moving a folder into itself or into its own child would close a loop in the tree, so both
    // are refused with the same code.
    for (const QString& target : {a.id, child.id}) {
        try {
            runTask(repo.moveFolder(a.id, target));
            // Reached only when the move did not throw, which fails the test.
            FAIL();
        } catch (const VaultStateError& e) {
            EXPECT_EQ(e.code(), "CHAT_VAULT_FOLDER_MOVE");
        }
    }
    // Moving to the top and back again is allowed, and it restores the nesting that the delete
    // below depends on.
    runTask(repo.moveFolder(child.id, std::nullopt));
    runTask(repo.moveFolder(child.id, a.id));
    vaultMockAdd(repo, QStringLiteral("in a"), a.id);
    const VaultItem inChild = vaultMockAdd(repo, QStringLiteral("in child"), child.id);
    vaultMockAdd(repo, QStringLiteral("loose"));
    // Deleting a folder takes its subfolder and the papers of both. They do not pass through the
    // trash, so restoring one afterwards brings back nothing.
    runTask(repo.deleteFolder(a.id));
    const VaultHome h = runTask(repo.home());
    EXPECT_EQ(h.folders.size(), 6u);
    EXPECT_EQ(vaultMockTitles(runTask(repo.items({})).items), (QStringList{"loose"}));
    EXPECT_TRUE(runTask(repo.trash()).items.empty());
    EXPECT_EQ(runTask(repo.restoreItems({inChild.id})), 0);

    // Only two folders are named: they come first, and the rest keep their earlier order behind
    // them.
    runTask(repo.orderFolders({QStringLiteral("f-KIDS"), QStringLiteral("f-CAR")}));
    const VaultHome ordered = runTask(repo.home());
    EXPECT_EQ(ordered.folders[0].id, "f-KIDS");
    EXPECT_EQ(ordered.folders[1].id, "f-CAR");
    EXPECT_EQ(ordered.folders[2].id, "f-PERSONAL");
}

TEST(VaultMock, TrashRoundTripAndDuplicates) {
    MockVaultRepository repo;
    const VaultFolder f = runTask(repo.createFolder(QStringLiteral("F"), std::nullopt, std::nullopt));
    const VaultItem x = vaultMockAdd(repo, QStringLiteral("x"), f.id, QStringLiteral("image/png"), 77, QStringLiteral("h1"));
    // Only h1 matches a stored paper; the answer also names the folder it lies in, so the user can
    // be told where.
    EXPECT_EQ(runTask(repo.duplicates({QStringLiteral("h1"), QStringLiteral("h2")})).at(0).folderName, QStringLiteral("F"));

    const QDateTime before = QDateTime::currentDateTime();
    runTask(repo.deleteItems({x.id}));
    const VaultTrashPage t = runTask(repo.trash());
    ASSERT_EQ(t.items.size(), 1u);
    EXPECT_EQ(t.items[0].trashDaysLeft, 30);
    // One second of slack is left between the two clock readings.
    EXPECT_GE(*t.items[0].deletedAt, before.addSecs(-1));
    EXPECT_EQ(t.usedBytes, 77);
    // A paper in the trash no longer counts as a duplicate, so the same file may be added again.
    EXPECT_TRUE(runTask(repo.duplicates({QStringLiteral("h1")})).empty());

    // The folder is deleted while its paper is in the trash. That paper survives, unlike papers
    // still lying in a folder when it is deleted.
    runTask(repo.deleteFolder(f.id));
    EXPECT_EQ(runTask(repo.restoreItems({x.id})), 1);
    const auto back = runTask(repo.items({})).items;
    ASSERT_EQ(back.size(), 1u);
    EXPECT_FALSE(back[0].folderId);  // its folder is gone

    // An undo of more than one batch of deletions brings every paper back.
    QStringList many;
    for (int n = 0; n < 450; ++n) many << vaultMockAdd(repo, QStringLiteral("m%1").arg(n)).id;
    runTask(repo.deleteItems(many));
    EXPECT_EQ(runTask(repo.restoreItems(many)), 450);
    // The 450 restored papers and x, which came back earlier, make 451.
    EXPECT_EQ(runTask(repo.items({})).items.size(), 451u);
    // The restores have emptied the trash, so there is nothing left to delete and the count is 0.
    EXPECT_EQ(runTask(repo.deleteForever(std::nullopt)), 0);
}

TEST(VaultMock, LockPins) {
    MockVaultRepository repo;
    // A PIN can be checked although no lock has been switched on yet.
    EXPECT_NO_THROW(runTask(repo.verifyLockPin(QStringLiteral("907315"))));
    EXPECT_THROW(runTask(repo.verifyLockPin(QStringLiteral("111111"))), VaultStateError);
    runTask(repo.setLock(true, QStringLiteral("OWN_PIN"), std::nullopt));
    EXPECT_THROW(runTask(repo.verifyLockPin(QStringLiteral("907315"))), VaultStateError);  // no own PIN yet
    runTask(repo.setLock(true, QStringLiteral("OWN_PIN"), QStringLiteral("2468")));
    EXPECT_NO_THROW(runTask(repo.verifyLockPin(QStringLiteral("2468"))));
    // Once an own PIN is set it replaces the wallet PIN and does not stand beside it.
    EXPECT_THROW(runTask(repo.verifyLockPin(QStringLiteral("907315"))), VaultStateError);
    // Switching the lock off keeps the method and the own PIN, so it can be switched on again
    // without a new setup.
    const VaultLock l = runTask(repo.setLock(false, std::nullopt, std::nullopt));
    EXPECT_FALSE(l.enabled);
    EXPECT_EQ(l.method, "OWN_PIN");
    EXPECT_TRUE(l.hasOwnPin);
}

// A share is listed under what it shares and points at the public web host the router opens.
TEST(VaultMock, SharesAreNamedAndOnThePublicHost) {
    MockVaultRepository repo;
    const VaultItem lease = vaultMockAdd(repo, QStringLiteral("Lease"));
    const VaultItem id = vaultMockAdd(repo, QStringLiteral("ID card"));
    // A share takes either a list of papers or one folder, and the other argument stays empty. A
    // single paper lends the share its title.
    const VaultShare one = runTask(repo.createShare(QStringList{lease.id}, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(one.title, QStringLiteral("Lease"));
    const QUrl url(one.url);
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_EQ(url.host(), QStringLiteral("corvelpay.com"));
    EXPECT_TRUE(url.path().startsWith(QStringLiteral("/f/")));
    const VaultShare folder = runTask(repo.createShare(std::nullopt, QStringLiteral("f-CAR"), std::nullopt, std::nullopt));
    EXPECT_EQ(folder.title, QStringLiteral("السيّارة"));
    const VaultShare two = runTask(repo.createShare(QStringList{lease.id, id.id}, std::nullopt, std::nullopt, std::nullopt));
    // Several papers have no single name, so the title is a count, here of no folders and two
    // papers.
    EXPECT_EQ(two.title, vaultFolderCounts(0, 2, true));
}
