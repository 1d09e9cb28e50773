/*
 * Drives the vault's paper picker and the folder tree used for moves against an in-memory
 * repository. Each picker test builds a container from the fixture, opens the screen on it and
 * polls with spinUntil, because answers come back through coroutines that need the event loop to
 * turn. The repository records what was asked and can hold an answer back, so the tests check both
 * the queries sent and which answer ends up in the list. Expected counts rest on the four papers
 * the fixture stores.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <qcoro/qcorotimer.h>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/presentation/picker/vault_picker_screen.h"
#include "app/features/vault/presentation/screens/vault_folder_menu.h"
#include "app/features/vault/presentation/screens/vault_slots.h"
#include "app/platform/platform_providers.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// The in-memory vault that records item queries and answers chosen ones late.
class PickerRepo : public MockVaultRepository {
public:
    // Appended as soon as a call comes in, before any delay, so size() shows that a request has
    // gone out even while its answer is still held back.
    QList<VaultItemsQuery> queries;
    QHash<QString, int> delayMs;  // by search text, or by folder id when not searching
    QCoro::Task<VaultItemsPage> items(VaultItemsQuery q) override {
        queries << q;
        // A search is looked up by its text alone, even if a folder is set too. A key without an
        // entry gives 0, so that query is not slowed.
        const int delay = q.query ? delayMs.value(*q.query) : delayMs.value(q.folderId.value_or(QStringLiteral("all")));
        auto inner = MockVaultRepository::items(q);
        VaultItemsPage page = co_await std::move(inner);
        // The page is already read at this point, so the wait holds back only its delivery.
        if (delay > 0) co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
        co_return page;
    }
};

// Runs the save to its end before returning, so the paper can be listed straight away. The bytes
// are filler; these tests compare titles, folders and ids.
VaultItem pickerAdd(MockVaultRepository& repo, const QString& title, std::optional<QString> folder) {
    VaultNewPaper p;
    p.bytes = QByteArray(10, 'x');
    p.contentType = QStringLiteral("application/pdf");
    p.title = title;
    p.folderId = std::move(folder);
    p.source = QStringLiteral("FILE");
    return runTask(repo.addPaper(std::move(p)));
}

// A list that has not loaded gives the same empty result as an empty one, so a wait for certain
// titles can start before the first answer.
QStringList pickerTitles(const std::optional<std::vector<VaultItem>>& items) {
    QStringList out;
    if (items)
        for (const VaultItem& i : *items) out << i.title;
    return out;
}

// Stores two papers in f-CAR, one in f-PERSONAL and one in no folder, so "All" holds 4 and each
// choice of folder gives a different list.
class PickerRig : public ::testing::Test {
protected:
    void SetUp() override {
        RuntimeLocalizations::use(QStringLiteral("en"));
        pickerAdd(*repo, "car license", QStringLiteral("f-CAR"));
        pickerAdd(*repo, "car insurance", QStringLiteral("f-CAR"));
        pickerAdd(*repo, "passport", QStringLiteral("f-PERSONAL"));
        pickerAdd(*repo, "abacus notes", std::nullopt);
    }
    // The language is set by a static call and outlives the fixture, so it is put to Arabic for
    // whatever runs next.
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
    // Every container made here shares the fixture's one repository, which lets a test read its
    // queries or add papers behind the screen's back. Private files go under the temporary folder,
    // which is deleted with the fixture.
    std::unique_ptr<di::ProviderContainer> make(std::vector<di::Override> extra = {}) {
        extra.push_back(vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo)));
        extra.push_back(platform::privateFilesProvider.overrideWithValue(std::make_shared<platform::PrivateFiles>(tmp.filePath("private"))));
        return std::make_unique<di::ProviderContainer>(std::move(extra));
    }
    QTemporaryDir tmp;
    std::shared_ptr<PickerRepo> repo = std::make_shared<PickerRepo>();
};

}  // namespace

TEST_F(PickerRig, BlankSearchListsTheCurrentFolderAndTextSearchesEverything) {
    auto c = make();
    VaultPickerScreen picker(*c, nullptr);
    ASSERT_TRUE(spinUntil([&] { return picker.items().has_value() && !picker.folders().empty(); }));
    EXPECT_EQ(picker.items()->size(), 4u);  // "All"
    picker.chooseFolder(QStringLiteral("f-CAR"));
    ASSERT_TRUE(spinUntil([&] { return picker.items()->size() == 2; }));
    picker.search()->setText(QStringLiteral("   "));
    // The third query: the first load, the folder and now the blank text. Spaces alone still ask
    // again, but as a plain listing of f-CAR.
    ASSERT_TRUE(spinUntil([&] { return repo->queries.size() == 3; }, 2000));
    EXPECT_FALSE(repo->queries.back().query.has_value());
    EXPECT_EQ(repo->queries.back().folderId.value_or(QString()), "f-CAR");
    // The text is trimmed and the folder is dropped, which is why "passport" from f-PERSONAL is
    // found while f-CAR is chosen.
    picker.search()->setText(QStringLiteral(" pass "));
    ASSERT_TRUE(spinUntil([&] { return repo->queries.size() == 4; }, 2000));
    EXPECT_EQ(repo->queries.back().query.value_or(QString()), "pass");
    EXPECT_FALSE(repo->queries.back().folderId.has_value());
    ASSERT_TRUE(spinUntil([&] { return pickerTitles(picker.items()) == QStringList{"passport"}; }));
}

TEST_F(PickerRig, AnAnswerForAnOlderSearchOrFolderIsDropped) {
    auto c = make();
    VaultPickerScreen picker(*c, nullptr);
    ASSERT_TRUE(spinUntil([&] { return picker.items().has_value(); }));
    repo->delayMs["a"] = 250;
    picker.search()->setText(QStringLiteral("a"));
    // Wait until "a" has really been asked. If the text changed sooner, that query might never go
    // out and there would be no late answer to drop.
    ASSERT_TRUE(spinUntil([&] { return repo->queries.size() == 2; }, 2000));
    picker.search()->setText(QStringLiteral("ab"));  // before "a" answers
    ASSERT_TRUE(spinUntil([&] { return pickerTitles(picker.items()) == QStringList{"abacus notes"}; }, 2000));
    // The condition never holds, so this just turns the event loop for 400 ms, longer than the 250
    // ms delay. All four titles contain an "a", so a late answer let in would change the list.
    spinUntil([] { return false; }, 400);  // the late answer for "a" arrives
    EXPECT_EQ(pickerTitles(picker.items()), QStringList{"abacus notes"});

    // A folder's late answer does not land under the chip chosen after it.
    picker.search()->clear();
    // Lets the query caused by clearing the box go out and be answered, so it cannot mix with the
    // folder answers below.
    spinUntil([] { return false; }, 450);
    repo->delayMs["f-CAR"] = 250;
    picker.chooseFolder(QStringLiteral("f-CAR"));
    // Chosen with no turn of the event loop in between, so the f-CAR answer is still held back
    // when the folder changes.
    picker.chooseFolder(QStringLiteral("f-PERSONAL"));
    ASSERT_TRUE(spinUntil([&] { return pickerTitles(picker.items()) == QStringList{"passport"}; }, 2000));
    spinUntil([] { return false; }, 400);
    EXPECT_EQ(pickerTitles(picker.items()), QStringList{"passport"});
}

TEST_F(PickerRig, PapersGoOutInTheOrderChosenAndAddedOnesComeSelected) {
    // The add flow stands in: it saves one paper into the folder it was given.
    std::shared_ptr<PickerRepo> r = repo;
    auto c = make({vaultAddFlowProvider.overrideWithValue(
        VaultAddFlow([r](QWidget*, std::optional<QString> folder, std::function<void()> onAdded) {
            pickerAdd(*r, QStringLiteral("new scan"), folder);
            // Called only after the save, so the new paper is in the repository when the screen
            // looks for it.
            onAdded();
        }))});
    VaultPickerScreen picker(*c, nullptr);
    // Stays empty until onSend runs, which tells "not sent" apart from "sent with no papers".
    std::optional<std::vector<VaultItem>> sent;
    picker.onSend = [&](std::vector<VaultItem> items) { sent = std::move(items); };
    ASSERT_TRUE(spinUntil([&] { return picker.items().has_value(); }));
    auto* send = picker.findChild<GoldCtaButton*>(QStringLiteral("vaultPickSend"));
    ASSERT_TRUE(send);
    EXPECT_FALSE(send->hasAction());
    EXPECT_EQ(send->text(), "Choose one paper or more");

    // A copy, because the screen's own list is replaced when the folder changes and these ids are
    // compared at the end.
    const std::vector<VaultItem> all = *picker.items();
    // Chosen as 2, 0, 1, then 1 again, which leaves 2 and 0. That differs from the list's order,
    // so the final check can tell the two orders apart.
    picker.toggle(all[2]);
    picker.toggle(all[0]);
    picker.toggle(all[1]);
    picker.toggle(all[1]);  // chosen twice: out again
    EXPECT_EQ(send->text(), "Send (2)");

    // The picks made under "All" must survive the change of folder: those 2 and the added paper
    // make the 3 awaited below.
    picker.chooseFolder(QStringLiteral("f-CAR"));
    ASSERT_TRUE(spinUntil([&] { return picker.items()->size() == 2; }));
    picker.search()->setText(QStringLiteral("car"));
    picker.add();
    ASSERT_TRUE(spinUntil([&] { return picker.picked().size() == 3; }));
    // Adding empties the search box; "new scan" does not contain "car".
    EXPECT_TRUE(picker.search()->text().isEmpty());
    EXPECT_EQ(picker.picked().back().title, "new scan");
    EXPECT_EQ(picker.picked().back().folderId.value_or(QString()), "f-CAR");

    send->click();
    ASSERT_TRUE(sent.has_value());
    ASSERT_EQ(sent->size(), 3u);
    EXPECT_EQ((*sent)[0].id, all[2].id);
    EXPECT_EQ((*sent)[1].id, all[0].id);
}

// The folder tree that every move picks from.
TEST_F(PickerRig, TheMoveTreeLeavesOutTheMovingFolderAndAnswersTheChosenOne) {
    auto c = make();
    const VaultFolder inner = runTask(repo->createFolder(QStringLiteral("inner"), std::nullopt, QStringLiteral("f-CAR")));
    runTask(repo->createFolder(QStringLiteral("deeper"), std::nullopt, inner.id));
    QWidget window;
    window.resize(420, 700);
    window.show();
    // Looks the button up afresh each time, since the sheets come and go. A null result means that
    // the row is not offered.
    const auto button = [&](const QString& key) { return window.findChild<QPushButton*>(key); };

    // Moving the folder "inner": it and its subfolder are not offered; the top is.
    auto folderMove = test_support::startTask(pickVaultFolderInTree(&window, c.get(), QStringLiteral("f-CAR"), inner.id));
    ASSERT_TRUE(spinUntil([&] { return button(QStringLiteral("vaultMoveTop")) != nullptr; }));
    EXPECT_TRUE(button(QStringLiteral("vaultMoveTop"))->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("vaultMoveTo-") + inner.id));
    EXPECT_FALSE(button(QStringLiteral("vaultMoveNoFolder")));
    EXPECT_FALSE(button(QStringLiteral("vaultMoveTo-f-CAR"))->isEnabled());  // where it is now
    button(QStringLiteral("vaultMoveTop"))->click();
    ASSERT_TRUE(spinUntil([&] { return folderMove->done; }));
    // The top is answered as an empty string, which differs from no answer at all; that would show
    // here as "none".
    EXPECT_EQ(folderMove->value->value_or(QStringLiteral("none")), "");
    spinUntil([] { return false; }, 300);  // the sheet leaves

    // Moving a paper of no folder: "No folder" is there but is where it is already.
    auto paperMove = test_support::startTask(pickVaultFolderInTree(&window, c.get(), std::nullopt));
    // Waits for the button to be visible as well as present. A paper has no subfolders to leave
    // out, so "inner" is offered this time.
    ASSERT_TRUE(spinUntil([&] {
        QPushButton* b = button(QStringLiteral("vaultMoveTo-") + inner.id);
        return b && b->isVisible();
    }));
    EXPECT_FALSE(button(QStringLiteral("vaultMoveNoFolder"))->isEnabled());
    button(QStringLiteral("vaultMoveTo-") + inner.id)->click();
    ASSERT_TRUE(spinUntil([&] { return paperMove->done; }));
    EXPECT_EQ(paperMove->value->value_or(QString()), inner.id);
}
