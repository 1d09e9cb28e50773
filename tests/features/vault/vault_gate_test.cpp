#include <gtest/gtest.h>

#include <QLabel>

#include "app/core/di/provider_container.h"
#include "app/features/vault/presentation/lock/vault_lock.h"
#include "app/features/vault/presentation/lock/vault_lock_gate.h"
#include "app/features/vault/presentation/screens/vault_home_screen.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {
std::shared_ptr<MockVaultRepository> vaultGateRepo(bool lockOn) {
    auto repo = std::make_shared<MockVaultRepository>();
    if (lockOn) runTask(repo->setLock(true, QStringLiteral("WALLET_PIN"), std::nullopt));
    return repo;
}
}  // namespace

TEST(VaultLockGate, LockOffShowsTheScreenAtOnceWhileLocked) {
    auto repo = vaultGateRepo(false);
    di::ProviderContainer c({vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo))});
    auto* child = new QLabel(QStringLiteral("screen"));
    VaultLockGate gate(c, child);
    ASSERT_TRUE(spinUntil([&] { return gate.showing() != VaultLockGate::Showing::loading; }));
    EXPECT_EQ(gate.showing(), VaultLockGate::Showing::child);
    EXPECT_FALSE(c.read(vaultUnlockedProvider));
}

TEST(VaultLockGate, LockOnCoversTheScreenAndKeepsItAcrossARelock) {
    auto repo = vaultGateRepo(true);
    di::ProviderContainer c({vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo))});
    QPointer<QLabel> child = new QLabel(QStringLiteral("screen"));
    VaultLockGate gate(c, child);
    ASSERT_TRUE(spinUntil([&] { return gate.showing() != VaultLockGate::Showing::loading; }));
    EXPECT_EQ(gate.showing(), VaultLockGate::Showing::locked);
    EXPECT_NE(gate.findChild<QWidget*>(QStringLiteral("vaultUnlockPin")), nullptr);
    // A wrong PIN is refused by the vault; the stand-in of the wallet PIN opens it.
    EXPECT_THROW(runTask(repo->verifyLockPin(QStringLiteral("0000"))), VaultStateError);
    runTask(repo->verifyLockPin(MockVaultRepository::walletPinStandIn()));
    c.read(vaultUnlockedProvider.notifier)->unlock();
    EXPECT_EQ(gate.showing(), VaultLockGate::Showing::child);
    // Another gate opens without a prompt: one unlock state for the run.
    VaultLockGate second(c, new QLabel);
    EXPECT_EQ(second.showing(), VaultLockGate::Showing::child);
    c.read(vaultUnlockedProvider.notifier)->lock();
    EXPECT_EQ(gate.showing(), VaultLockGate::Showing::locked);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->text(), QStringLiteral("screen")) << "the screen is kept under the locked page";
}

TEST(VaultTrash, DeleteAndRestoreThroughTheTrashPage) {
    auto repo = vaultGateRepo(false);
    VaultNewPaper p;
    p.bytes = "x";
    p.contentType = QStringLiteral("image/png");
    p.title = QStringLiteral("paper");
    p.source = QStringLiteral("FILE");
    const VaultItem item = runTask(repo->addPaper(std::move(p)));
    runTask(repo->deleteItems({item.id}));
    di::ProviderContainer c({vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo))});
    int bumps = 0;
    QObject::connect(c.read(vaultChangedProvider).get(), &VaultChanged::changed, [&bumps] { ++bumps; });
    VaultTrashScreen trash(c, {});
    ASSERT_TRUE(spinUntil([&] { return trash.items().has_value(); }));
    ASSERT_EQ(trash.items()->size(), 1u);
    runTask(trash.restore({item.id}));
    EXPECT_EQ(bumps, 1);
    EXPECT_TRUE(trash.items()->empty());
    EXPECT_EQ(runTask(repo->home()).recent.size(), 1u);
}
