/*
 * Removes a paper through its own screen, destroys that screen, and then takes the removal back
 * with the Undo button left in the window. The test and the provider container share one
 * repository, so the trash can be read directly while the screen works through the providers.
 * remove() is started and not run to its end, because it waits for a confirm button that the test
 * has yet to click.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/presentation/item/vault_item_screen.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;
using test_support::startTask;

// Deleting from the paper's own screen offers Undo, and Undo still works once that screen is gone.
TEST(VaultItemDelete, TrashedWithAnUndoThatOutlivesTheScreen) {
    auto repo = std::make_shared<MockVaultRepository>();
    VaultNewPaper p;
    p.bytes = "%PDF-1.7";
    p.contentType = QStringLiteral("application/pdf");
    p.title = QStringLiteral("Lease");
    p.source = QStringLiteral("FILE");
    const VaultItem item = runTask(repo->addPaper(p));
    di::ProviderContainer c({vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo))});
    QWidget window;
    di::ProviderScope::attach(&window, &c);
    window.resize(420, 760);
    QPointer<VaultItemScreen> screen = new VaultItemScreen(c, item.id, item, &window);
    window.show();

    auto removed = startTask(screen->remove());
    ASSERT_TRUE(spinUntil([&] { return window.findChild<QAbstractButton*>(QStringLiteral("vaultConfirmDelete")) != nullptr; }));
    window.findChild<QAbstractButton*>(QStringLiteral("vaultConfirmDelete"))->click();
    ASSERT_TRUE(spinUntil([&] { return removed->done; }));
    EXPECT_EQ(runTask(repo->trash()).items.size(), 1u);
    ASSERT_NE(window.findChild<QWidget*>(QStringLiteral("vaultTrashedSnack")), nullptr);

    // From here on Undo can use nothing that the screen owned; the button is found through the
    // window.
    delete screen;
    // Read before the click, since a rise above this value is the sign that Undo has gone through.
    const int before = c.read(vaultChangedProvider)->value();
    window.findChild<QAbstractButton*>(QStringLiteral("vaultTrashedUndo"))->click();
    ASSERT_TRUE(spinUntil([&] { return c.read(vaultChangedProvider)->value() > before; }));
    EXPECT_TRUE(runTask(repo->trash()).items.empty());
    EXPECT_EQ(runTask(repo->item(item.id)).title, "Lease");
}
