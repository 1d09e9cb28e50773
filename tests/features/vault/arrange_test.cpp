/*
 * Exercises the hand-made order of folders and papers, first on VaultArrangeState alone and then
 * through VaultArrangeScreen. ArrangeRepo invents the papers and records the orders it is sent,
 * and ArrangeRig joins it to real view preferences over an in-memory store and to a change
 * counter. A test loads, moves rows and saves, then compares the lists with what was sent, stored
 * and announced. A save sends the folder order before the paper order, and writes the preference
 * and announces the change after both have gone through.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/data/vault_view_prefs.h"
#include "app/features/vault/presentation/arrange/vault_arrange.h"
#include "app/platform/platform_providers.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// The in-memory vault whose folder listings come in pages of a chosen size from a chosen
// number of papers, and whose order calls are counted and can fail.
class ArrangeRepo : public MockVaultRepository {
public:
    // Papers are made on demand as p-0 up to p-(total - 1), so a test sets this before the state
    // loads.
    int total = 0;
    int pageSize = 100;
    int itemsCalls = 0;
    QList<QStringList> folderOrders;
    QList<QStringList> itemOrders;
    // How many of the next orderItems calls will throw. It counts down, so 1 makes the first save
    // fail and lets the second pass.
    int failItemOrders = 0;

    // Serves the papers from the offset, or from 0 when there is none, and gives a next offset
    // only while papers remain. With 620 papers in pages of 100, offset 600 yields p-600 to p-619
    // and no next offset, since 700 is past the end. The sort is checked on each call because
    // positions would mean nothing in a list sorted another way.
    QCoro::Task<VaultItemsPage> items(VaultItemsQuery q) override {
        ++itemsCalls;
        EXPECT_EQ(q.sort, VaultSort::mine);
        VaultItemsPage page;
        const int from = q.offset.value_or(0);
        for (int n = from; n < std::min(total, from + pageSize); ++n) {
            VaultItem i;
            i.id = QStringLiteral("p-%1").arg(n);
            i.title = QStringLiteral("paper %1").arg(n);
            i.contentType = QStringLiteral("application/pdf");
            i.folderId = q.folderId;
            page.items.push_back(i);
        }
        if (from + pageSize < total) page.nextOffset = from + pageSize;
        co_return page;
    }
    // The ids are recorded but not passed to the base class, so its own folder order stays as it
    // was.
    QCoro::Task<int> orderFolders(QStringList ids) override {
        folderOrders << ids;
        co_return int(ids.size());
    }
    QCoro::Task<int> orderItems(QStringList ids) override {
        // Recorded before the possible throw, so a failed call is counted too.
        itemOrders << ids;
        if (failItemOrders > 0) {
            --failItemOrders;
            throw VaultStateError(QStringLiteral("down"));
        }
        co_return int(ids.size());
    }
};

// The parts one arrange state needs, shared with the test so it can look at them afterwards. The
// store must be declared before prefs, whose initializer uses it.
struct ArrangeRig {
    std::shared_ptr<ArrangeRepo> repo = std::make_shared<ArrangeRepo>();
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    std::shared_ptr<SecureVaultViewPrefs> prefs = std::make_shared<SecureVaultViewPrefs>(store);
    std::shared_ptr<VaultChanged> changes = std::make_shared<VaultChanged>();

    // Returns a state that has finished loading, so its lists can be read at once. No folder id
    // means the top level.
    std::unique_ptr<VaultArrangeState> state(std::optional<QString> folder) {
        auto s = std::make_unique<VaultArrangeState>(repo, prefs, changes, std::move(folder));
        runTask(s->load());
        return s;
    }
    // Reads through folders() without a check, so the state must have loaded first.
    QStringList folderIds(const VaultArrangeState& s) const {
        QStringList out;
        for (const VaultFolder& f : *s.folders()) out << f.id;
        return out;
    }
};

}  // namespace

TEST(VaultArrange, PapersAreReadPageByPageUntilFiveHundredAreIn) {
    // Loading stops once at least 500 papers are in or no page follows, and the last page is kept
    // whole. With pages of 120, four calls give 480, so a fifth is made and 600 are kept. With
    // pages of 100, the fifth call reaches 500 and the other 120 papers stay out. An empty folder
    // still costs one call.
    struct Case {
        int total, pageSize, expected, calls;
    } cases[] = {{620, 100, 500, 5}, {620, 120, 600, 5}, {620, 1000, 620, 1}, {0, 100, 0, 1}, {500, 250, 500, 2}};
    for (const Case& c : cases) {
        ArrangeRig r;
        r.repo->total = c.total;
        r.repo->pageSize = c.pageSize;
        auto s = r.state(QStringLiteral("f-CAR"));
        ASSERT_TRUE(s->loaded());
        EXPECT_EQ(int(s->papers()->size()), c.expected) << c.total << "/" << c.pageSize;
        EXPECT_EQ(r.repo->itemsCalls, c.calls) << c.total << "/" << c.pageSize;
        // The saved order names only the papers that were loaded.
        s->moveItem(0, 1);
        ASSERT_TRUE(runTask(s->save()));
        // In the empty case the move has no row to act on, and the save still succeeds.
        if (c.expected > 1) {
            ASSERT_EQ(r.repo->itemOrders.size(), 1);
            EXPECT_EQ(int(r.repo->itemOrders[0].size()), c.expected);
        }
    }
}

TEST(VaultArrange, TheTopLevelListsFoldersOnlyAndSavesNoPapersOrPreference) {
    ArrangeRig r;
    // A folder inside f-CAR must not show up among the top-level folders.
    runTask(r.repo->createFolder(QStringLiteral("inner"), std::nullopt, QStringLiteral("f-CAR")));
    // There are papers to be had, so the zero calls below show that the top level does not ask for
    // them.
    r.repo->total = 50;
    auto s = r.state(std::nullopt);
    EXPECT_EQ(r.folderIds(*s), (QStringList{"f-PERSONAL", "f-CAR", "f-HOME", "f-WORK", "f-HEALTH", "f-KIDS"}));
    EXPECT_TRUE(s->papers()->empty());
    EXPECT_EQ(r.repo->itemsCalls, 0);
    EXPECT_FALSE(s->canSave());
    // The target is the index after the row has been taken out: PERSONAL, CAR, HOME becomes CAR,
    // HOME, PERSONAL.
    s->moveFolder(0, 2);
    EXPECT_EQ(r.folderIds(*s).mid(0, 3), (QStringList{"f-CAR", "f-HOME", "f-PERSONAL"}));
    const int before = r.changes->value();
    ASSERT_TRUE(runTask(s->save()));
    ASSERT_EQ(r.repo->folderOrders.size(), 1);
    EXPECT_EQ(r.repo->folderOrders[0], r.folderIds(*s));
    EXPECT_TRUE(r.repo->itemOrders.isEmpty());
    EXPECT_TRUE(r.store->values().isEmpty());
    EXPECT_EQ(r.changes->value(), before + 1);
}

TEST(VaultArrange, MovesChangeOnlyTheirListAndCountEvenWhenUndone) {
    ArrangeRig r;
    r.repo->total = 3;
    auto s = r.state(QStringLiteral("f-CAR"));
    EXPECT_FALSE(s->canSave());
    // Out of range (the first row's up, the last row's down): nothing.
    s->moveItem(0, -1);
    s->moveItem(2, 3);
    s->moveFolder(0, 0 + 1);  // no subfolders in this folder
    EXPECT_FALSE(s->canSave());
    EXPECT_FALSE(s->foldersMoved());
    // Dragging the first of three below the third: gap 3 becomes index 2.
    EXPECT_EQ(vaultArrangeDropIndex(0, 3), 2);
    // An upward drop, or one at the row's own gap, needs no such correction, because no row above
    // the gap is taken out.
    EXPECT_EQ(vaultArrangeDropIndex(2, 0), 0);
    EXPECT_EQ(vaultArrangeDropIndex(1, 1), 1);
    s->moveItem(0, vaultArrangeDropIndex(0, 3));
    EXPECT_EQ(s->papers()->back().id, "p-0");
    s->moveItem(2, 0);  // back where it was
    EXPECT_EQ(s->papers()->front().id, "p-0");
    // The flag records that a move happened and does not compare with the loaded order, so saving
    // stays possible although the list looks the same.
    EXPECT_TRUE(s->papersMoved());
    EXPECT_TRUE(s->canSave());
}

TEST(VaultArrange, SavingPapersMakesTheFolderShowItsOwnOrder) {
    // The stored text is the sort and the layout joined by a bar. Saving replaces the sort with
    // mine and keeps the layout, and a missing value or one without a layout part falls back to
    // list.
    struct Case {
        std::optional<QString> stored;
        QString expected;
    } cases[] = {{QStringLiteral("name|grid"), QStringLiteral("mine|grid")},
                 {std::nullopt, QStringLiteral("mine|list")},
                 {QStringLiteral("size"), QStringLiteral("mine|list")}};
    for (const Case& c : cases) {
        ArrangeRig r;
        r.repo->total = 2;
        const QString key = SecureVaultViewPrefs::keyFor(QStringLiteral("f-CAR"));
        // Written before the save, which has to read the old value to keep its layout.
        if (c.stored) runTask(r.store->write(key, *c.stored));
        auto s = r.state(QStringLiteral("f-CAR"));
        s->moveItem(1, 0);
        ASSERT_TRUE(runTask(s->save()));
        EXPECT_EQ(runTask(r.store->read(key)).value_or(QString()), c.expected);
        EXPECT_TRUE(r.repo->folderOrders.isEmpty());  // folders did not move
    }
}

TEST(VaultArrange, AFailedPaperOrderKeepsTheMovesAndSendsBothAgain) {
    ArrangeRig r;
    runTask(r.repo->createFolder(QStringLiteral("a"), std::nullopt, QStringLiteral("f-CAR")));
    runTask(r.repo->createFolder(QStringLiteral("b"), std::nullopt, QStringLiteral("f-CAR")));
    r.repo->total = 2;
    r.repo->failItemOrders = 1;
    auto s = r.state(QStringLiteral("f-CAR"));
    ASSERT_EQ(s->folders()->size(), 2u);
    // Both lists are moved so that the save has two calls to make, and the second of them is the
    // one that fails.
    s->moveFolder(1, 0);
    s->moveItem(1, 0);
    const int before = r.changes->value();
    // runTask rethrows what the coroutine threw, so the caller of save() sees the repository's own
    // error.
    EXPECT_THROW(runTask(s->save()), VaultStateError);
    EXPECT_FALSE(s->saving());
    EXPECT_TRUE(s->canSave());
    EXPECT_EQ(s->papers()->front().id, "p-1");
    EXPECT_EQ(r.changes->value(), before);  // nothing announced
    // The preference waits for the paper order to be accepted; otherwise the folder would switch
    // to an order that was never stored.
    EXPECT_TRUE(runTask(r.store->read(SecureVaultViewPrefs::keyFor("f-CAR"))).value_or(QString()).isEmpty());
    ASSERT_TRUE(runTask(s->save()));
    EXPECT_EQ(r.repo->folderOrders.size(), 2);  // sent again although stored
    EXPECT_EQ(r.repo->itemOrders.size(), 2);
    EXPECT_EQ(r.repo->itemOrders[1], (QStringList{"p-1", "p-0"}));
}

// Gives the screens a container whose repository and preferences come from the rig, so a test can
// set up the vault before it builds a screen. The temporary folder is declared first and so is
// removed last, after the container that uses it.
class VaultArrangePage : public ::testing::Test {
protected:
    void SetUp() override {
        // Headings and texts are compared in English. TearDown switches to Arabic again, because
        // the language is shared by the whole process.
        RuntimeLocalizations::use(QStringLiteral("en"));
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(rig.repo)),
            vaultViewPrefsProvider.overrideWithValue(std::shared_ptr<VaultViewPrefs>(rig.prefs)),
            platform::privateFilesProvider.overrideWithValue(std::make_shared<platform::PrivateFiles>(tmp.filePath("private")))});
    }
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
    // Collects the text of the heading rows in model order, which shows the sections present
    // without depending on the rows between them.
    QStringList headings(VaultArrangeScreen& screen) {
        QStringList out;
        auto* m = screen.view()->arrangeModel();
        for (int n = 0; n < m->rowCount(); ++n)
            if (m->rowAt(n).kind == VaultArrangeModel::Kind::heading) out << m->rowAt(n).text;
        return out;
    }
    QTemporaryDir tmp;
    ArrangeRig rig;
    std::unique_ptr<di::ProviderContainer> container;
};

TEST_F(VaultArrangePage, SectionsEmptyTextAndTheSaveButton) {
    rig.repo->total = 0;
    VaultArrangeScreen empty(*container, QStringLiteral("Car"), QStringLiteral("f-CAR"), nullptr);
    ASSERT_TRUE(spinUntil([&] { return empty.state()->loaded(); }));
    // The screen itself is never shown, so isVisible() would be false whatever the view does.
    // These two calls also tell when the view, or a parent of it inside the screen, was hidden on
    // purpose.
    EXPECT_TRUE(empty.view()->isHidden() || !empty.view()->isVisibleTo(&empty));
    auto* save = empty.findChild<GoldCtaButton*>(QStringLiteral("vaultArrangeSave"));
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->hasAction());
    auto* text = empty.findChild<QLabel*>(QStringLiteral("vaultCentredText"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "Nothing here yet. Tap Add.");

    // The first screen has already loaded, so the new total affects just the screens built from
    // here on.
    rig.repo->total = 2;
    VaultArrangeScreen papers(*container, QStringLiteral("Car"), QStringLiteral("f-CAR"), nullptr);
    ASSERT_TRUE(spinUntil([&] { return papers.state()->loaded(); }));
    EXPECT_EQ(headings(papers), QStringList{"Papers"});
    auto* m = papers.view()->arrangeModel();
    // Two rows come before the first paper, and one of them is the heading, so p-0 is at row 2.
    EXPECT_EQ(m->data(m->index(2), VaultArrangeModel::KeyRole).toString(), "vaultArrangeItem-p-0");
    auto* button = papers.findChild<GoldCtaButton*>(QStringLiteral("vaultArrangeSave"));
    EXPECT_FALSE(button->hasAction());
    // The last argument is a gap, not an index: gap 2 lies below the second paper and becomes
    // index 1, which puts p-0 behind p-1.
    papers.view()->dropInto(VaultArrangeModel::Kind::paper, 0, 2);
    EXPECT_EQ(papers.state()->papers()->front().id, "p-1");
    EXPECT_TRUE(button->hasAction());

    VaultArrangeScreen top(*container, QStringLiteral("Folders"), std::nullopt, nullptr);
    ASSERT_TRUE(spinUntil([&] { return top.state()->loaded(); }));
    EXPECT_EQ(headings(top), QStringList{"Folders"});
}

TEST_F(VaultArrangePage, AFailedLoadShowsTheErrorViewUntilARetryWorks) {
    // The first home() call throws and later ones go on to the in-memory vault, so a single retry
    // is enough. The throw happens inside the coroutine and so reaches whoever awaits it.
    class FailingHome : public ArrangeRepo {
    public:
        int fails = 1;
        QCoro::Task<VaultHome> home() override {
            if (fails-- > 0) throw VaultStateError(QStringLiteral("down"));
            // The qualified name calls the base version; a plain home() would call this override
            // again.
            auto t = MockVaultRepository::home();
            co_return co_await std::move(t);
        }
    };
    auto repo = std::make_shared<FailingHome>();
    // The fixture's container is already bound to the rig's repository, so the failing one needs a
    // container of its own.
    di::ProviderContainer c({vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo)),
                             vaultViewPrefsProvider.overrideWithValue(std::shared_ptr<VaultViewPrefs>(rig.prefs)),
                             platform::privateFilesProvider.overrideWithValue(std::make_shared<platform::PrivateFiles>(tmp.filePath("p2")))});
    VaultArrangeScreen screen(c, QStringLiteral("Folders"), std::nullopt, nullptr);
    ASSERT_TRUE(spinUntil([&] { return screen.state()->loadError() != nullptr; }));
    EXPECT_FALSE(screen.findChild<GoldCtaButton*>(QStringLiteral("vaultArrangeSave"))->hasAction());
    auto* retry = screen.findChild<QPushButton*>(QStringLiteral("vaultRetry"));
    ASSERT_TRUE(retry);
    retry->click();
    ASSERT_TRUE(spinUntil([&] { return screen.state()->loaded(); }));
    EXPECT_EQ(screen.state()->folders()->size(), 6u);
}
