/*
 * Checks how the wallet is locked and opened, from the device check up to the gate widget that
 * covers the wallet page. The lower tests drive the authentication service, the stored preferences
 * and the unlock controller directly. The gate tests put the same parts into one container with a
 * fake device, clock, lifecycle and PIN check, then act as the user would. Time for the relock
 * timer moves only by hand, while the asynchronous answers still need the real event loop to spin.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/wallet/presentation/widgets/wallet_lock_gate.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_sheet.h"
#include "tests/support/run_task.h"
#include "wallet_fakes.h"

using test_support::runTask;
using test_support::spinUntil;
using namespace wallet_test;

namespace {

// Timers that fire only when the test moves the time on.
class FakeWalletClock : public WalletClock {
public:
    // Milliseconds since the test began. Change it through advance(), because setting it directly
    // would not fire the timers that fall due.
    qint64 now = 0;
    // Stores the deadline as an absolute time, so a 120000 ms timer started at 119000 is due at
    // 239000. Ids start at 1 and are not reused.
    int startTimer(int ms, std::function<void()> fire) override {
        const int id = ++next_;
        timers_[id] = {now + ms, std::move(fire)};
        return id;
    }
    // Cancelling an id that has already fired or was never given out does nothing.
    void cancelTimer(int id) override { timers_.erase(id); }
    // Time jumps to its end value before any timer fires, so a callback that starts a new timer
    // counts from the end of the jump. Due timers run in order of id, not of deadline, which
    // matters if a test ever has several due at once.
    void advance(qint64 ms) {
        now += ms;
        // The scan starts over after each callback, because a callback may add or cancel timers
        // and leave the iterator invalid. A callback that kept starting 0 ms timers would never
        // let this loop end.
        for (bool fired = true; fired;) {
            fired = false;
            for (auto it = timers_.begin(); it != timers_.end(); ++it)
                if (it->second.first <= now) {
                    // The callback is moved out and its entry erased before the call, so it may
                    // cancel its own id or start another timer without destroying the function
                    // that is running.
                    auto fire = std::move(it->second.second);
                    timers_.erase(it);
                    fire();
                    fired = true;
                    break;
                }
        }
    }
    // Lets a test prove that no timer is left behind, which the lock state alone cannot show.
    std::size_t pending() const { return timers_.size(); }

private:
    std::map<int, std::pair<qint64, std::function<void()>>> timers_;
    int next_ = 0;
};

TEST(WalletLockService, RetriesWithThePasscodeOnlyForMissingBiometrics) {
    struct Case {
        QStringList codes;
        WalletAuthResult result;
        int attempts;
    };
    // Each prompt uses up one code, and a prompt with no code left succeeds. So one "NotEnrolled"
    // fails the first prompt and the second one succeeds, while two of them use up both attempts
    // and the last code is reported. "auth_in_progress" and "PasscodeNotSet" end after one prompt,
    // as codes for which no second try is made.
    const Case cases[] = {
        {{}, {WalletAuthOutcome::success, {}}, 1},
        {{"NotEnrolled"}, {WalletAuthOutcome::success, {}}, 2},
        {{"LockedOut"}, {WalletAuthOutcome::success, {}}, 2},
        {{"NotEnrolled", "NotEnrolled"}, {WalletAuthOutcome::error, "NotEnrolled"}, 2},
        {{"auth_in_progress"}, {WalletAuthOutcome::error, "auth_in_progress"}, 1},
        {{"PasscodeNotSet"}, {WalletAuthOutcome::error, "PasscodeNotSet"}, 1},
    };
    for (const Case& c : cases) {
        // A new fake for each case, so its list of prompts starts empty and its size is the number
        // of attempts.
        auto device = std::make_shared<FakeDeviceCheck>();
        device->errorCodes = c.codes;
        WalletLockService service(device);
        EXPECT_EQ(runTask(service.authenticateDetailed("r", "c", "t")), c.result) << c.codes.join(',').toStdString();
        // Must be an ASSERT, because the next lines index into the list.
        ASSERT_EQ(device->prompts.size(), c.attempts);
        EXPECT_TRUE(device->prompts[0].biometricOnly);
        // The second prompt has to allow the device passcode. Asking for biometrics alone again
        // would fail for the same reason as the first.
        if (c.attempts == 2) { EXPECT_FALSE(device->prompts[1].biometricOnly); }
    }
    auto device = std::make_shared<FakeDeviceCheck>();
    // A refusal by the user is a different outcome from an error: it gives failed, not error.
    device->answer = false;
    EXPECT_EQ(runTask(WalletLockService(device).authenticateDetailed("r", "c", "t")).outcome, WalletAuthOutcome::failed);
    // The desktop authenticator reports "NotAvailable" when asked and says beforehand that it is
    // not supported, which is what sends the gate to the PIN instead.
    EXPECT_EQ(runTask(WalletLockService(std::make_shared<platform::DesktopDeviceAuthenticator>()).authenticateDetailed("r", "c", "t")),
              (WalletAuthResult{WalletAuthOutcome::error, "NotAvailable"}));
    EXPECT_FALSE(runTask(WalletLockService(std::make_shared<platform::DesktopDeviceAuthenticator>()).isSupported()));
}

TEST(WalletPreferences, DefaultsAndStrictReading) {
    auto store = std::make_shared<MemoryProtectedStore>();
    auto prefs = std::make_shared<SecureWalletPreferencesStore>(store);
    {
        // Both controllers start on an empty store, which must leave the lock off and the balance
        // visible. The inner block ends them before the store is changed below.
        WalletLockEnabledController lock(prefs);
        BalanceVisibilityController visible(prefs);
        // The condition is never true, so this simply runs the event loop for 20 ms and lets the
        // first reads finish.
        spinUntil([] { return false; }, 20);
        EXPECT_FALSE(lock.state());
        EXPECT_TRUE(visible.state());
    }
    // Only the exact text "true" switches the lock on. Near matches such as "TRUE" or "1" read as
    // false.
    for (const char* stored : {"TRUE", "1", "yes"}) {
        store->seed(QString::fromLatin1(SecureWalletPreferencesStore::kLockEnabledKey), QString::fromLatin1(stored));
        EXPECT_EQ(runTask(prefs->readWalletLockEnabled()), false) << stored;
    }
    store->failOn(MemoryProtectedStore::Op::Read);
    // A failed read gives no value rather than false, so the caller can tell it from a stored
    // choice to hide the balance.
    EXPECT_EQ(runTask(prefs->readBalanceVisible()), std::nullopt);
    store->clearFailures();

    BalanceVisibilityController visible(prefs);
    visible.toggle();
    // The state changes inside toggle() itself. The write to the store follows later, which is why
    // the next line waits for it.
    EXPECT_FALSE(visible.state());
    spinUntil([&] { return store->contains(QString::fromLatin1(SecureWalletPreferencesStore::kBalanceVisibleKey)); });
    EXPECT_EQ(store->value(QString::fromLatin1(SecureWalletPreferencesStore::kBalanceVisibleKey)), QStringLiteral("false"));
    WalletLockEnabledController lock(prefs);
    runTask(lock.set(true));
    EXPECT_EQ(store->value(QString::fromLatin1(SecureWalletPreferencesStore::kLockEnabledKey)), QStringLiteral("true"));
    store->failAll();
    runTask(lock.set(false));  // a failed write is swallowed
    // The choice still holds in memory although the store kept the old value.
    EXPECT_FALSE(lock.state());
}

// Unlocking starts one 120 s timer and each touch replaces it. In this trace the touch comes at
// 119000, which moves the deadline to 239000, so the controller is still open at 238000 and locks
// exactly at 239000.
TEST(WalletUnlock, RelocksAfter120SecondsWithoutATouch) {
    auto clock = std::make_shared<FakeWalletClock>();
    WalletUnlockController c(clock);
    EXPECT_FALSE(c.state());
    c.touch();  // locked: no timer
    EXPECT_EQ(clock->pending(), 0u);
    c.unlock();
    clock->advance(119000);
    EXPECT_TRUE(c.state());
    c.touch();
    clock->advance(119000);
    EXPECT_TRUE(c.state());  // 238 s after unlocking, 119 s after the touch
    clock->advance(1000);
    EXPECT_FALSE(c.state());
    c.unlock();
    c.lock();
    // Locking by hand must cancel the timer too, or an old one could cut short a later unlocked
    // period.
    EXPECT_EQ(clock->pending(), 0u);
    {
        // Destroying an unlocked controller has to cancel its timer. The shared clock lives on,
        // and its callback would otherwise reach an object that is gone.
        WalletUnlockController gone(clock);
        gone.unlock();
    }
    EXPECT_EQ(clock->pending(), 0u);
}

// Joins the real gate and its providers to fakes that the fixture also holds, so a test can change
// the device's answer or the time while the gate is running. Each test starts with the lock
// switched on and the wallet locked.
class WalletLockGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        RuntimeLocalizations::use(QStringLiteral("en"));
        // Seeded before the container exists, so the first read of the preference already finds
        // it.
        store->seed(QString::fromLatin1(SecureWalletPreferencesStore::kLockEnabledKey), QStringLiteral("true"));
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            protectedStoreProvider.overrideWithValue(store),
            platform::deviceAuthenticatorProvider.overrideWithValue(std::static_pointer_cast<platform::DeviceAuthenticator>(device)),
            walletClockProvider.overrideWithValue(std::static_pointer_cast<WalletClock>(clock)),
            platform::appLifecycleProvider.overrideWithValue(lifecycle),
            walletAuthRepositoryProvider.overrideWithValue(std::static_pointer_cast<WalletAuthRepository>(auth)),
            walletGateNavigatorProvider.overrideWithValue([this](di::ProviderContainer&) {
                // Records the route names instead of navigating. canPop is looked up at each call,
                // so a test can change it halfway through.
                return WalletGateNavigator{[this] { return canPop; }, [this] { navigation << "pop"; },
                                           [this] { navigation << "home"; }};
            }),
        });
        // The stored flag is read before the gate shows.
        container->read(walletLockEnabledProvider);
        // The first read only starts the loading and can still return the default, off. A gate
        // built at that moment would show the wallet page instead of the card, so the set-up waits
        // for the stored value.
        spinUntil([this] { return container->read(walletLockEnabledProvider); });
    }
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }

    // The caller owns the gate. Tests keep it in a local unique_ptr, so it is gone before the
    // fixture's container. The guarded page is remembered in child so that a test can click on it.
    WalletLockGate* makeGate() {
        auto* gate = new WalletLockGate(*container, child = new QWidget);
        gate->resize(400, 600);
        gate->show();
        QApplication::processEvents();
        return gate;
    }
    // Reads the shared lock state and not the gate's view of it, so a test can check that the two
    // agree.
    bool unlocked() { return container->read(walletUnlockedProvider); }

    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    std::shared_ptr<FakeDeviceCheck> device = std::make_shared<FakeDeviceCheck>();
    std::shared_ptr<FakeWalletClock> clock = std::make_shared<FakeWalletClock>();
    std::shared_ptr<platform::AppLifecycle> lifecycle = std::make_shared<platform::AppLifecycle>();
    std::shared_ptr<FakeWalletAuth> auth = std::make_shared<FakeWalletAuth>();
    std::unique_ptr<di::ProviderContainer> container;
    QWidget* child = nullptr;
    bool canPop = true;
    QStringList navigation;
};

TEST_F(WalletLockGateTest, LockedGateChecksOnceByItselfThenOnTheButton) {
    // Existing answer or not, the automatic check has to end without unlocking here, or the card
    // would vanish before the button could be tried.
    device->answer = false;  // the user cancels
    std::unique_ptr<WalletLockGate> gate(makeGate());
    EXPECT_EQ(gate->showing(), WalletLockGate::Showing::lockCard);
    spinUntil([&] { return device->prompts.size() == 1; });
    // Another turn of the event loop gives a wrongly repeated automatic check the chance to show
    // up before the count is taken.
    QApplication::processEvents();
    EXPECT_EQ(device->prompts.size(), 1);
    EXPECT_EQ(device->prompts[0].reason, QStringLiteral("Open your wallet to view your balance and transactions"));
    EXPECT_EQ(gate->showing(), WalletLockGate::Showing::lockCard);

    device->answer = true;
    gate->unlockButton()->click();
    spinUntil([&] { return gate->showing() == WalletLockGate::Showing::child; });
    EXPECT_EQ(gate->showing(), WalletLockGate::Showing::child);
    EXPECT_TRUE(unlocked());

    // A press on the guarded page keeps it open; 120 s without one locks it.
    clock->advance(100000);
    // The click lands on the guarded page, not on the gate, and must still count as a touch.
    // Counted from the unlock, it comes at 100 s and moves the deadline to 220 s, so the wallet is
    // open at 200 s and locked at 220 s.
    QTest::mouseClick(child, Qt::LeftButton);
    clock->advance(100000);
    EXPECT_TRUE(unlocked());
    clock->advance(20000);
    EXPECT_FALSE(unlocked());
    EXPECT_EQ(gate->showing(), WalletLockGate::Showing::lockCard);
    spinUntil([&] { return device->prompts.size() == 3; });  // a new locked period: one new automatic check
}

TEST_F(WalletLockGateTest, ASecondPressWhileCheckingStartsNothing) {
    // The delay keeps the first check open long enough for the further presses to meet it.
    device->delayMs = 100;
    std::unique_ptr<WalletLockGate> gate(makeGate());
    spinUntil([&] { return device->prompts.size() == 1; });  // the automatic check is running
    auto first = test_support::startTask(gate->unlock());
    auto second = test_support::startTask(gate->unlock());
    gate->unlockButton()->click();
    // Both calls must return at once instead of waiting for the running check, so they are done
    // before the event loop spins again.
    EXPECT_TRUE(first->done && second->done);
    spinUntil([&] { return unlocked(); });
    EXPECT_EQ(device->prompts.size(), 1);
}

TEST_F(WalletLockGateTest, AnErrorShowsItsTextAndKeepsTheCard) {
    // This code gets no second try with the passcode, so a single prompt is the complete exchange.
    device->errorCodes = {"PasscodeNotSet"};
    std::unique_ptr<WalletLockGate> gate(makeGate());
    spinUntil([&] { return device->prompts.size() == 1; });
    EXPECT_EQ(gate->showing(), WalletLockGate::Showing::lockCard);
    EXPECT_EQ(walletAuthErrorMessage("unknown"), QStringLiteral("Could not unlock the wallet with biometrics (code: unknown) — try again."));
    // An empty code is shown as "Unknown", so the message never has empty brackets where the code
    // belongs.
    EXPECT_EQ(walletAuthErrorMessage(""), QStringLiteral("Could not unlock the wallet with biometrics (code: Unknown) — try again."));
}

TEST_F(WalletLockGateTest, BackgroundLocksAndReturnGoesHome) {
    // Unlocked before the gate is built, so no automatic check starts. The empty prompt list at
    // the end depends on that.
    container->read(walletUnlockedProvider.notifier)->unlock();
    std::unique_ptr<WalletLockGate> gate(makeGate());
    EXPECT_EQ(gate->showing(), WalletLockGate::Showing::child);
    // Being inactive alone does not lock; only the step to paused does.
    lifecycle->publish(platform::AppLifecycleState::inactive);
    EXPECT_TRUE(unlocked());
    lifecycle->publish(platform::AppLifecycleState::paused);
    EXPECT_FALSE(unlocked());
    EXPECT_EQ(gate->showing(), WalletLockGate::Showing::blank);  // nothing of the wallet while away
    lifecycle->publish(platform::AppLifecycleState::resumed);
    spinUntil([&] { return !navigation.isEmpty(); });
    // Coming back leads to the home page and not to a new check, so the user has to open the
    // wallet again on purpose.
    EXPECT_EQ(navigation, (QStringList{"home"}));
    EXPECT_TRUE(device->prompts.isEmpty());
}

TEST_F(WalletLockGateTest, WithTheLockOffNothingLocks) {
    // Set-up stored the lock as on. Waiting for set() to finish makes sure the gate is built with
    // it off.
    runTask(container->read(walletLockEnabledProvider.notifier)->set(false));
    std::unique_ptr<WalletLockGate> gate(makeGate());
    // The wallet page shows although nothing called unlock(), since a lock that is off needs no
    // unlocking.
    EXPECT_EQ(gate->showing(), WalletLockGate::Showing::child);
    lifecycle->publish(platform::AppLifecycleState::hidden);
    lifecycle->publish(platform::AppLifecycleState::resumed);
    QApplication::processEvents();
    EXPECT_EQ(gate->showing(), WalletLockGate::Showing::child);
    EXPECT_TRUE(navigation.isEmpty());
}

TEST_F(WalletLockGateTest, WithoutADeviceCheckThePinUnlocks) {
    device->supported = false;
    std::unique_ptr<WalletLockGate> gate(makeGate());
    QApplication::processEvents();
    EXPECT_FALSE(gate->findChild<WalletPinSheet*>());  // no sheet pops up by itself
    // Opens the PIN sheet through the button and submits a PIN. An ASSERT inside a lambda leaves
    // only the lambda, so the test itself goes on after such a failure.
    const auto typePin = [&](const char* pin) {
        gate->unlockButton()->click();
        ASSERT_TRUE(spinUntil([&] {
            // The sheet is searched for from the gate's window, because it lies over the page and
            // not inside the gate. Sheets that are not visible are skipped, so one left from an
            // earlier try is not filled in by mistake.
            for (auto* s : gate->window()->findChildren<WalletPinSheet*>())
                if (s->isVisible()) return true;
            return false;
        }));
        for (auto* s : gate->window()->findChildren<WalletPinSheet*>())
            if (s->isVisible()) {
                s->pinField()->setText(QString::fromLatin1(pin));
                s->submit();
            }
    };
    // The enter sheet does not test a PIN's strength, so this one reaches the wallet's own check
    // and is refused there. The card must stay.
    typePin("000000");
    spinUntil([&] { return auth->calls.size() == 1; });
    QApplication::processEvents();
    EXPECT_FALSE(unlocked());
    EXPECT_EQ(gate->showing(), WalletLockGate::Showing::lockCard);
    typePin("482913");
    spinUntil([&] { return unlocked(); });
    EXPECT_EQ(gate->showing(), WalletLockGate::Showing::child);
    // With no device check supported, the PIN has to be the only way taken, and the device must
    // not be asked even once.
    EXPECT_TRUE(device->prompts.isEmpty());
}

TEST_F(WalletLockGateTest, BackLeavesTheMoneyPage) {
    device->answer = false;
    std::unique_ptr<WalletLockGate> gate(makeGate());
    // The event goes straight to the gate, so no keyboard focus is needed, and the same object
    // serves both presses.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(gate.get(), &esc);
    // With a page to go back to, Escape pops it. With none, it leads home, so the user is never
    // stuck on the card.
    canPop = false;
    QApplication::sendEvent(gate.get(), &esc);
    EXPECT_EQ(navigation, (QStringList{"pop", "home"}));
}

}  // namespace
