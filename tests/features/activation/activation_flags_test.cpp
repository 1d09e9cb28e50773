/*
 * Checks the two saved activation flags, reels seen and card dismissed, first through the prefs
 * store and then through their controllers. All tests work over an in-memory protected store,
 * which the controller tests put in place by overriding a provider in the container. A
 * controller's state changes at once while saving and restoring finish later, so these tests spin
 * the event loop until the stored value or the state appears.
 */
#include <gtest/gtest.h>

#include "app/core/activation/activation_flags.h"
#include "app/core/activation/secure_activation_prefs_store.h"
#include "app/core/storage/memory_protected_store.h"
#include "support/run_task.h"

namespace {

struct FlagsFixture {
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    // Each container gets the fixture's one store, so a second container sees what the first one
    // saved, as a new run of the app would.
    di::ProviderContainer container() {
        return di::ProviderContainer({protectedStoreProvider.overrideWithValue(std::static_pointer_cast<ProtectedStore>(store))});
    }
};

}  // namespace

TEST(ActivationFlags, OnlyTheTextTrueReadsAsSet) {
    const std::vector<std::pair<std::optional<QString>, std::optional<bool>>> cases = {
        {std::nullopt, std::nullopt}, {QStringLiteral("true"), true}, {QStringLiteral("TRUE"), false},
        {QStringLiteral("1"), false},  {QStringLiteral("yes"), false}, {QString(), false},
    };
    for (const auto& [stored, expected] : cases) {
        auto memory = std::make_shared<MemoryProtectedStore>();
        // A case without a value leaves the key out of the store, which must read as no answer
        // rather than as false.
        if (stored) memory->seed(SecureActivationPrefsStore::kHasSeenReelsKey, *stored);
        SecureActivationPrefsStore prefs(memory);
        EXPECT_EQ(test_support::runTask(prefs.readHasSeenReels()), expected) << stored.value_or(QStringLiteral("<none>")).toStdString();
        EXPECT_EQ(test_support::runTask(prefs.readCardDismissed()), std::nullopt);
    }
}

TEST(ActivationFlags, StoreFailuresNeverSurface) {
    auto memory = std::make_shared<MemoryProtectedStore>();
    memory->seed(SecureActivationPrefsStore::kCardDismissedKey, QStringLiteral("true"));
    memory->failAll();
    SecureActivationPrefsStore prefs(memory);
    EXPECT_EQ(test_support::runTask(prefs.readCardDismissed()), std::nullopt);
    EXPECT_NO_THROW(test_support::runTask(prefs.writeHasSeenReels()));
    memory->clearFailures();
    EXPECT_FALSE(memory->contains(SecureActivationPrefsStore::kHasSeenReelsKey));
}

TEST(ActivationFlags, ActsAreSavedAndRestoredOnTheNextRun) {
    FlagsFixture f;
    {
        auto c = f.container();
        EXPECT_FALSE(c.read(reelsSeenControllerProvider));
        c.read(reelsSeenControllerProvider.notifier)->markSeen();
        c.read(activationCardDismissedControllerProvider.notifier)->dismiss();
        EXPECT_TRUE(c.read(reelsSeenControllerProvider));
        EXPECT_TRUE(c.read(activationCardDismissedControllerProvider));
        // Both writes must reach the store before this scope ends and the container goes away; the
        // state checks above do not wait for them.
        ASSERT_TRUE(test_support::spinUntil([&] { return f.store->values().size() == 2; }));
    }
    EXPECT_EQ(f.store->value(QStringLiteral("corvelpay.activation.has_seen_reels")), QStringLiteral("true"));
    EXPECT_EQ(f.store->value(QStringLiteral("corvelpay.activation.card_dismissed")), QStringLiteral("true"));
    // Forget the first run's writes, or the last check would find them and fail.
    f.store->clearCalls();
    auto next = f.container();
    next.read(reelsSeenControllerProvider.notifier);
    ASSERT_TRUE(test_support::spinUntil([&] { return next.read(reelsSeenControllerProvider); }));
    // A second view writes nothing more.
    next.read(reelsSeenControllerProvider.notifier)->markSeen();
    EXPECT_FALSE(f.store->calls().contains(QStringLiteral("write:corvelpay.activation.has_seen_reels")));
}

TEST(ActivationFlags, ARestoreNeverUndoesANewerAct) {
    FlagsFixture f;
    // This text reads as false, so a restore that won over markSeen would turn the state back.
    f.store->seed(SecureActivationPrefsStore::kHasSeenReelsKey, QStringLiteral("no"));
    f.store->setDelay(std::chrono::milliseconds(30));
    auto c = f.container();
    auto seen = c.read(reelsSeenControllerProvider.notifier);
    seen->markSeen();
    ASSERT_TRUE(test_support::spinUntil([&] { return f.store->value(SecureActivationPrefsStore::kHasSeenReelsKey) == QStringLiteral("true"); }));
    // The predicate never holds, so this spends the whole time limit and lets a late restore land
    // before the state is checked.
    test_support::spinUntil([] { return false; }, 80);
    EXPECT_TRUE(seen->state());
}
