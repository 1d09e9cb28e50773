/*
 * Drives the lock gate, the lock settings and the trash page over an in-memory vault put in place
 * through provider overrides. A gate reads the lock setting in the background, so a test first
 * waits for it to leave its loading state; after that it follows the shared unlock state at once,
 * without spinning. The PIN test goes through real widgets found by object name, typing into the
 * prompt and reading the snack bar. The last two tests check that settings survive a new
 * repository and that a restore is announced once.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/core/di/provider_container.h"
#include "app/features/vault/presentation/lock/vault_lock.h"
#include "app/features/vault/presentation/lock/vault_lock_gate.h"
#include "app/features/vault/presentation/screens/vault_home_screen.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"
#include "app/core/storage/memory_protected_store.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {
// The lock is switched on before any gate exists, so the first status a gate reads is already the
// final one.
std::shared_ptr<MockVaultRepository> vaultGateRepo(bool lockOn) {
    auto repo = std::make_shared<MockVaultRepository>();
    if (lockOn) runTask(repo->setLock(true, QStringLiteral("WALLET_PIN"), std::nullopt));
    return repo;
}
}  // namespace

TEST(VaultLockGate, LockOffShowsTheScreenAtOnceWhileLocked) {
    auto repo = vaultGateRepo(false);
    // The pointer is cast to the interface type so that the override holds the same type as the
    // provider's value.
    di::ProviderContainer c({vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo))});
    auto* child = new QLabel(QStringLiteral("screen"));
    VaultLockGate gate(c, child);
    ASSERT_TRUE(spinUntil([&] { return gate.showing() != VaultLockGate::Showing::loading; }));
    EXPECT_EQ(gate.showing(), VaultLockGate::Showing::child);
    // The gate let the screen through because the lock is off, not because the vault was unlocked;
    // the unlock state itself stays false.
    EXPECT_FALSE(c.read(vaultUnlockedProvider));
}

TEST(VaultLockGate, LockOnCoversTheScreenAndKeepsItAcrossARelock) {
    auto repo = vaultGateRepo(true);
    di::ProviderContainer c({vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo))});
    // A QPointer turns null when its widget is destroyed, so the check after the relock can tell a
    // kept screen from a rebuilt one.
    QPointer<QLabel> child = new QLabel(QStringLiteral("screen"));
    VaultLockGate gate(c, child);
    ASSERT_TRUE(spinUntil([&] { return gate.showing() != VaultLockGate::Showing::loading; }));
    EXPECT_EQ(gate.showing(), VaultLockGate::Showing::locked);
    EXPECT_NE(gate.findChild<QWidget*>(QStringLiteral("vaultUnlockPin")), nullptr);
    // A wrong PIN is refused by the vault; the stand-in of the wallet PIN opens it.
    EXPECT_THROW(runTask(repo->verifyLockPin(QStringLiteral("0000"))), VaultStateError);
    // This asks the vault alone whether the PIN is right. The gate opens on the next line, when
    // the unlock state changes.
    runTask(repo->verifyLockPin(MockVaultRepository::walletPinStandIn()));
    c.read(vaultUnlockedProvider.notifier)->unlock();
    EXPECT_EQ(gate.showing(), VaultLockGate::Showing::child);
    // Another gate opens without a prompt: one unlock state for the run.
    VaultLockGate second(c, new QLabel);
    // There is no wait here: with the vault already unlocked a new gate shows its child straight
    // from construction.
    EXPECT_EQ(second.showing(), VaultLockGate::Showing::child);
    c.read(vaultUnlockedProvider.notifier)->lock();
    EXPECT_EQ(gate.showing(), VaultLockGate::Showing::locked);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->text(), QStringLiteral("screen")) << "the screen is kept under the locked page";
}

// Where the device has no check of its own the PIN is the page's main button and the page
// asks for it at once; a wrong PIN is told with the vault's failure text and keeps the lock.
TEST(VaultLockGate, WithoutADeviceCheckThePinLeadsAndAWrongOneIsTold) {
    // Each case pairs whether the device offers a check with whether its button should be visible.
    struct Case {
        bool supported;
        bool fingerprintShown;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        // The snack bar text is compared in English below, so the language is set for each pass
        // and put back to Arabic on the way out.
        RuntimeLocalizations::use(QStringLiteral("en"));
        auto check = std::make_shared<platform::fakes::FakeDeviceAuthenticator>();
        check->supported = c.supported;
        check->answer = false;  // a supported check that the user cancels
        auto repo = vaultGateRepo(true);
        di::ProviderContainer container(
            {vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo)),
             platform::deviceAuthenticatorProvider.overrideWithValue(std::shared_ptr<platform::DeviceAuthenticator>(check))});
        // The window is declared after the container, so it and the gate inside it are destroyed
        // first, while the providers they use still exist.
        QWidget window;
        window.resize(420, 760);
        // The window is the Qt parent and deletes the gate. The PIN field and the snack bar are
        // also looked up from the window.
        auto* gate = new VaultLockGate(container, new QLabel(QStringLiteral("screen")), &window);
        gate->resize(420, 760);
        window.show();
        ASSERT_TRUE(spinUntil([&] { return gate->showing() == VaultLockGate::Showing::locked; }));
        auto* fingerprint = gate->findChild<QWidget*>(QStringLiteral("vaultUnlockFingerprint"));
        // A missing button and a hidden one both count as not shown. isVisible() is true only
        // because the window was shown before.
        EXPECT_EQ(fingerprint != nullptr && fingerprint->isVisible(), c.fingerprintShown) << c.supported;
        // A cancelled check leaves the gate locked, and the PIN steps below apply only to a device
        // without a check.
        if (c.supported) {
            RuntimeLocalizations::use(QStringLiteral("ar"));
            continue;
        }
        // The cast succeeds only for the gold button class, which proves that the PIN is drawn as
        // the main action.
        EXPECT_TRUE(qobject_cast<GoldCtaButton*>(gate->findChild<QWidget*>(QStringLiteral("vaultUnlockPin"))));
        // Without a check the PIN prompt opens by itself.
        QLineEdit* pin = nullptr;
        // The field is looked up again on each turn and kept in pin, because the prompt appears
        // some time after the gate locks.
        ASSERT_TRUE(spinUntil([&] { return (pin = window.findChild<QLineEdit*>(QStringLiteral("vaultPinField"))) != nullptr; }));
        QTest::keyClicks(pin, QStringLiteral("1111"));
        window.findChild<QPushButton*>(QStringLiteral("vaultPinOk"))->click();
        AppText* snack = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            for (QWidget* bar : window.findChildren<QWidget*>(QStringLiteral("appSnackBar")))
                if (auto* t = bar->findChild<AppText*>()) snack = t;
            return snack != nullptr;
        }));
        // The vault's refusal reaches the user as the general failure text, and the gate does not
        // move.
        EXPECT_EQ(snack->text(), QStringLiteral("Could not do that — try again"));
        EXPECT_EQ(gate->showing(), VaultLockGate::Showing::locked);
        // The right one opens it.
        gate->findChild<GoldCtaButton*>(QStringLiteral("vaultUnlockPin"))->click();
        // The first prompt may still exist under the same object name with "1111" in it, so the
        // wait is for a field that is both visible and empty.
        ASSERT_TRUE(spinUntil([&] {
            for (QLineEdit* f : window.findChildren<QLineEdit*>(QStringLiteral("vaultPinField")))
                if (f->isVisible()) pin = f;
            return pin && pin->isVisible() && pin->text().isEmpty();
        }));
        QTest::keyClicks(pin, MockVaultRepository::walletPinStandIn());
        // Return submits the prompt too; the wrong PIN went through the OK button, so both ways
        // are covered.
        QTest::keyClick(pin, Qt::Key_Return);
        ASSERT_TRUE(spinUntil([&] { return gate->showing() == VaultLockGate::Showing::child; }));
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }
}

// The lock settings outlast a restart of the "dev" vault, as they would on the server.
TEST(VaultLockSettings, DevVaultKeepsThemInTheProtectedStore) {
    // The store is made outside the block so that it outlives the first repository.
    auto store = std::make_shared<MemoryProtectedStore>();
    {
        MockVaultRepository first;
        first.keepLockIn(store);
        runTask(first.setLock(true, QStringLiteral("OWN_PIN"), QStringLiteral("2468")));
    }
    MockVaultRepository second;
    // The second repository has had no setLock call of its own, so what it reports can only come
    // from the store.
    second.keepLockIn(store);
    const VaultLock lock = runTask(second.lockStatus());
    EXPECT_TRUE(lock.enabled);
    EXPECT_TRUE(lock.usesOwnPin());
    EXPECT_TRUE(lock.hasOwnPin);
    runTask(second.verifyLockPin(QStringLiteral("2468")));
    // With an own PIN chosen, the wallet PIN no longer opens the vault.
    EXPECT_THROW(runTask(second.verifyLockPin(MockVaultRepository::walletPinStandIn())), VaultStateError);
}

TEST(VaultTrash, DeleteAndRestoreThroughTheTrashPage) {
    auto repo = vaultGateRepo(false);
    VaultNewPaper p;
    p.bytes = "x";
    p.contentType = QStringLiteral("image/png");
    p.title = QStringLiteral("paper");
    p.source = QStringLiteral("FILE");
    const VaultItem item = runTask(repo->addPaper(std::move(p)));
    // Deleted before the page is built, so the page's first load already finds the paper in the
    // trash.
    runTask(repo->deleteItems({item.id}));
    di::ProviderContainer c({vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo))});
    int bumps = 0;
    // Connected after the delete and before the restore, so the count covers the page's work
    // alone.
    QObject::connect(c.read(vaultChangedProvider).get(), &VaultChanged::changed, [&bumps] { ++bumps; });
    VaultTrashScreen trash(c, {});
    ASSERT_TRUE(spinUntil([&] { return trash.items().has_value(); }));
    ASSERT_EQ(trash.items()->size(), 1u);
    runTask(trash.restore({item.id}));
    // One restore sends one change signal, however the page refreshes its own list.
    EXPECT_EQ(bumps, 1);
    EXPECT_TRUE(trash.items()->empty());
    EXPECT_EQ(runTask(repo->home()).recent.size(), 1u);
}
