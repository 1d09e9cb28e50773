/*
 * Tests the vault's home and folder screens, the add button that hides on scrolling, and the sheet
 * that turns the vault lock on and off. The screens run on in-memory repositories put into a
 * provider container, and their loads finish later on the event loop, so the tests spin until the
 * expected state appears. Screens on one container share its providers, which is how a change
 * announced once reaches both the home and an open folder. The slow repository and the counting
 * PIN asker make reply order and number of questions visible.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <qcoro/qcorotimer.h>

#include "app/core/di/provider_container.h"
#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_theme.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/presentation/list/vault_paper_list.h"
#include "app/features/vault/presentation/lock/vault_lock.h"
#include "app/features/vault/presentation/lock/vault_lock_sheet.h"
#include "app/features/vault/presentation/screens/vault_hiding_fab.h"
#include "app/features/vault/presentation/screens/vault_folder_screen.h"
#include "app/features/vault/presentation/screens/vault_folder_state.h"
#include "app/features/vault/presentation/screens/vault_home_screen.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {
// The first home load answers late, every later one at once: the late one must not land.
class HomeTestSlowFirstRepo : public MockVaultRepository {
public:
    // Counts calls as they arrive, while answered counts them as they finish. The two differ while
    // a slow reply is still on its way.
    int homes = 0;
    int answered = 0;
    QCoro::Task<VaultHome> home() override {
        // Copied before the wait, because a second call may raise homes while this one sleeps.
        const int n = ++homes;
        // 300 ms against 5 ms makes the second reply overtake the first.
        co_await QCoro::sleepFor(std::chrono::milliseconds(n == 1 ? 300 : 5));
        auto t = MockVaultRepository::home();
        VaultHome h = co_await std::move(t);
        // The call's number travels in usedBytes, so the screen's value tells which reply it took.
        h.usage.usedBytes = n;
        ++answered;
        co_return h;
    }
};

// Adds a PDF without a folder, using the title as its content, and waits until it is stored.
VaultItem homeTestPaper(MockVaultRepository& repo, const QString& title) {
    VaultNewPaper p;
    p.bytes = title.toUtf8();
    p.contentType = QStringLiteral("application/pdf");
    p.title = title;
    p.source = QStringLiteral("FILE");
    return runTask(repo.addPaper(std::move(p)));
}

// Shared by the tests in this process, so a test sets it to zero before counting.
int homeTestAsks = 0;
// Stands in for the PIN dialog: it counts the question and gives the prepared answer, where no
// value means the user entered none.
QCoro::Task<std::optional<QString>> homeTestPin(std::optional<QString> pin) {
    ++homeTestAsks;
    co_return pin;
}
}  // namespace

TEST(VaultFabShownAfter, TheAddButtonFollowsTheScrolling) {
    struct Case {
        const char* name;
        VaultScrollNote note;
        bool before, after;
    };
    // As the cases show, a note holds the nesting depth, the user's scroll movement if there is
    // one, the distance left below and the distance from the top. A nested area is ignored first,
    // then the movement decides, and the two edges count only without one. In the last case both
    // distances are 0 and would show the button, yet the movement of 5 hides it.
    const Case cases[] = {
        {"nested area: unchanged", {1, 40, 100, 50}, true, true},
        {"toward the end hides", {0, 12, 100, 50}, true, false},
        {"toward the start shows", {0, -12, 100, 50}, false, true},
        {"nothing left below shows", {0, std::nullopt, 0, 50}, false, true},
        {"at the top shows", {0, std::nullopt, 100, 0}, false, true},
        {"otherwise unchanged", {0, std::nullopt, 100, 50}, false, false},
        {"the user's direction comes first", {0, 5, 0, 0}, true, false},
    };
    for (const Case& c : cases) EXPECT_EQ(vaultFabShownAfter(c.note, c.before), c.after) << c.name;
}

TEST(VaultHidingFab, HiddenItFadesSlidesDownAndLetsTapsThrough) {
    auto* button = new QPushButton(QStringLiteral("Add"));
    button->setFixedSize(100, 40);
    int taps = 0;
    QObject::connect(button, &QPushButton::clicked, [&taps] { ++taps; });
    VaultHidingFab fab(button);
    fab.resize(100, 40);
    fab.show();
    EXPECT_EQ(button->y(), 0);
    fab.setShown(false);
    // Taps pass through as soon as hiding begins, while the button is still sliding, so it cannot
    // be hit on its way out.
    EXPECT_TRUE(button->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The button is 40 high and slides down by twice that, from 0 to 80.
    ASSERT_TRUE(spinUntil([&] { return button->y() == 80; }, 1000)) << "twice its height";
    fab.setShown(true);
    EXPECT_FALSE(button->testAttribute(Qt::WA_TransparentForMouseEvents));
    ASSERT_TRUE(spinUntil([&] { return button->y() == 0; }, 1000));
}

TEST(VaultHome, AnOlderLoadThatAnswersLateDoesNotLand) {
    auto repo = std::make_shared<HomeTestSlowFirstRepo>();
    di::ProviderContainer c({vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo))});
    VaultScreen screen(c);
    // The screen has already begun a load of its own when it was built, so this is the second call
    // and its reply carries 2.
    screen.load();
    ASSERT_TRUE(spinUntil([&] { return screen.home().has_value(); }));
    EXPECT_EQ(screen.home()->usage.usedBytes, 2);
    // Waits until the slow reply has really been given; checking earlier would pass even if it
    // landed afterwards.
    ASSERT_TRUE(spinUntil([&] { return repo->answered == 2; }));
    // Gives the screen a turn of the event loop to act on the late reply before its value is read
    // again.
    QCoreApplication::processEvents();
    EXPECT_EQ(screen.home()->usage.usedBytes, 2) << "the first, slower reply came last and was dropped";
}

TEST(VaultHome, SearchShowsMatchesOverTheWholeVaultAndBlankGoesBack) {
    auto repo = std::make_shared<MockVaultRepository>();
    homeTestPaper(*repo, QStringLiteral("Car license"));
    homeTestPaper(*repo, QStringLiteral("Lease"));
    // Pinned before the screen is built, so its first load already has something for the strip.
    const VaultItem pinned = homeTestPaper(*repo, QStringLiteral("Passport"));
    runTask(repo->pinItem(pinned.id, true));
    di::ProviderContainer c({vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo))});
    VaultScreen screen(c);
    ASSERT_TRUE(spinUntil([&] { return screen.home().has_value(); }));
    EXPECT_NE(screen.findChild<QWidget*>(QStringLiteral("vaultPinned-") + pinned.id), nullptr) << "the pinned strip";
    auto* list = screen.findChild<VaultPaperListView*>();
    ASSERT_NE(list, nullptr);

    screen.searchField()->setText(QStringLiteral("Lea"));
    EXPECT_FALSE(screen.results()) << "the search waits for the typing to stop";
    ASSERT_TRUE(spinUntil([&] { return screen.results().has_value(); }));
    ASSERT_EQ(screen.results()->size(), 1u);
    EXPECT_EQ(screen.results()->front().title, QStringLiteral("Lease"));
    // While results are shown the list holds matching papers only, without the home's folders.
    EXPECT_TRUE(list->paperModel()->folders().empty());
    EXPECT_EQ(list->paperModel()->papers().size(), 1u);

    screen.searchField()->setText(QStringLiteral("nothing like it"));
    // A search without matches gives an empty list, while no value means that no search is shown.
    ASSERT_TRUE(spinUntil([&] { return screen.results() && screen.results()->empty(); }));
    screen.searchField()->clear();
    // Clearing the field drops the results at once, without the delay that typing has.
    EXPECT_FALSE(screen.results());
    EXPECT_FALSE(list->paperModel()->folders().empty()) << "the home's folders are back";
}

// In a dark window the light chat look's vault still shows its back arrow, its menu and its add
// button: their text and icons take the chat look's colours, not the window's.
TEST(VaultHome, HeaderButtonsAndAddButtonReadInTheChatLookOfADarkWindow) {
    // The expectations below hold for the light chat look, so the test stops here if another one
    // is active.
    ASSERT_TRUE(ChatAppColors::isLight());
    auto repo = std::make_shared<MockVaultRepository>();
    di::ProviderContainer c({vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo))});
    QWidget window;
    applyAppTheme(&window, AppThemeMode::dark);
    // The window owns the screen and was declared after the container, so the screen is gone
    // before its providers are.
    auto* screen = new VaultScreen(c, &window);
    window.resize(800, 700);
    window.show();
    ASSERT_TRUE(spinUntil([&] { return screen->home().has_value(); }));
    // The distance between two colours in grey value, from 0 to 255, as a plain measure of how
    // well one reads on the other.
    const auto apart = [](const QColor& a, const QColor& b) { return std::abs(qGray(a.rgb()) - qGray(b.rgb())); };
    const QColor page = ChatAppColors::background();
    for (const char* key : {"vaultBack", "vaultHomeMenu"}) {
        auto* b = screen->findChild<QPushButton*>(QString::fromLatin1(key));
        ASSERT_NE(b, nullptr) << key;
        const QColor ink = b->palette().color(QPalette::ButtonText);
        EXPECT_EQ(ink, ChatAppColors::textPrimary()) << key;
        EXPECT_GT(apart(ink, page), 100) << key << " on the page";
        // A flat button does not draw its face, so its text is compared with the page alone.
        if (!b->isFlat()) { EXPECT_GT(apart(ink, b->palette().color(QPalette::Button)), 100) << key << " on its face"; }
    }
    // The add button is the product's gold with dark ink, apart from the page either way.
    auto* add = screen->findChild<QPushButton*>(QStringLiteral("vaultAddFab"));
    ASSERT_NE(add, nullptr);
    const QColor face = add->palette().color(QPalette::Button);
    EXPECT_GT(apart(add->palette().color(QPalette::ButtonText), face), 100) << "its ink on its face";
    EXPECT_GT(apart(face, page), 80) << "its face on the page";
}

TEST(VaultLockSheet, TurningOnWithANewVaultPinAsksForItAndOpensTheVault) {
    auto repo = std::make_shared<MockVaultRepository>();
    di::ProviderContainer c({vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo))});
    VaultLockSheet sheet(c);
    // The sheet works from the current lock setting, so that has to be loaded before anything is
    // saved.
    ASSERT_TRUE(spinUntil([&] { return c.read(vaultLockProvider).hasData(); }));
    homeTestAsks = 0;

    // No PIN given: nothing is stored.
    sheet.setNewPinAsker([](QWidget*) { return homeTestPin(std::nullopt); });
    runTask(sheet.save(true, QStringLiteral("OWN_PIN")));
    EXPECT_EQ(homeTestAsks, 1);
    EXPECT_FALSE(runTask(repo->lockStatus()).enabled);

    sheet.setNewPinAsker([](QWidget*) { return homeTestPin(QStringLiteral("4321")); });
    runTask(sheet.save(true, QStringLiteral("OWN_PIN")));
    EXPECT_EQ(homeTestAsks, 2);
    const VaultLock* lock = c.read(vaultLockProvider).valueOrNull();
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->enabled);
    EXPECT_TRUE(lock->usesOwnPin());
    EXPECT_TRUE(lock->hasOwnPin);
    EXPECT_TRUE(c.read(vaultUnlockedProvider)) << "a saved setting opens the vault";
    // Asks the repository itself, so the PIN is known to have been stored and not just marked as
    // set. An exception here would fail the test.
    runTask(repo->verifyLockPin(QStringLiteral("4321")));

    // With a vault PIN already set, turning off and on again asks nothing; a new PIN asks.
    runTask(sheet.save(false));
    // No kind is named, so the lock comes back on with the vault PIN that is already there.
    runTask(sheet.save(true));
    EXPECT_EQ(homeTestAsks, 2);
    EXPECT_TRUE(c.read(vaultLockProvider).valueOrNull()->enabled);
    // The last argument asks for a new PIN although one exists, which raises the count to 3.
    runTask(sheet.save(true, std::nullopt, true));
    EXPECT_EQ(homeTestAsks, 3);
    // The wallet PIN never asks for a vault PIN.
    runTask(sheet.save(true, QStringLiteral("WALLET_PIN")));
    EXPECT_EQ(homeTestAsks, 3);
    EXPECT_FALSE(c.read(vaultLockProvider).valueOrNull()->usesOwnPin());
}

TEST(VaultHomeAndFolder, AVaultChangeReloadsTheHomeAndAnOpenFolder) {
    auto repo = std::make_shared<MockVaultRepository>();
    di::ProviderContainer c({vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo))});
    // Both screens are built on one container, so they listen to the same change notifier.
    VaultScreen home(c);
    VaultFolderScreen folder(c, QStringLiteral("f-CAR"), std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return home.home().has_value() && folder.state()->papers().has_value(); }));
    EXPECT_TRUE(folder.state()->papers()->empty());
    VaultNewPaper p;
    p.bytes = "x";
    p.contentType = QStringLiteral("image/png");
    p.title = QStringLiteral("license");
    p.folderId = QStringLiteral("f-CAR");
    p.source = QStringLiteral("FILE");
    // Added straight to the repository, which tells no screen, so both still show their old
    // content.
    runTask(repo->addPaper(std::move(p)));
    // This is the announcement that makes the screens load again; without it the waits below would
    // run out.
    c.read(vaultChangedProvider)->bump();
    // The two screens reload separately and in no fixed order, so each gets its own wait.
    ASSERT_TRUE(spinUntil([&] { return folder.state()->papers()->size() == 1; }));
    ASSERT_TRUE(spinUntil([&] { return home.home()->recent.size() == 1; }));
}
