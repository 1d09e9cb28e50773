/*
 * Checks how the chat's look, its chosen section and the merged switch are restored from a
 * protected store and written back, with stores that are slow, fail or hold unknown words. The
 * controllers and start-up function run without a screen, over a SlowProtectedStore the test fills
 * first. The look also sets a palette shared by the whole process, so tests that change it end by
 * applying light. A last test covers the label of a row button.
 */
#include <gtest/gtest.h>

#include "app/core/theme/app_colors.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/features/chat/presentation/home/chat_page_frame.h"

#include <QAbstractButton>
#include <QKeySequence>
#include "chat_presentation_support.h"
#include "support/run_task.h"

using namespace chat_presentation_test;
using test_support::runTask;
using test_support::spinUntil;

namespace {

// Without a stored value the key is absent, which differs from an empty text. A broken store
// throws on reading, after its delay if it has one.
std::shared_ptr<SlowProtectedStore> lookStore(std::optional<QString> stored, int delayMs = 0, bool broken = false) {
    auto s = std::make_shared<SlowProtectedStore>();
    if (stored) s->values.insert(QString::fromLatin1(kChatLookKey), *stored);
    s->readDelayMs = delayMs;
    s->failReads = broken;
    return s;
}

TEST(ChatLook, StartUpReadsTheStoredLookWithinItsLimit) {
    struct Case {
        const char* name;
        std::shared_ptr<SlowProtectedStore> store;
        AppThemeMode expected;
    };
    // Only the exact word "dark", read in time, gives the dark look. A capital letter, a failed
    // read and an answer after 400 ms against a limit of 200 all end in light.
    const std::vector<Case> cases{
        {"nothing stored", lookStore(std::nullopt), AppThemeMode::light},
        {"capitalised", lookStore(QStringLiteral("Dark")), AppThemeMode::light},
        {"unreadable", lookStore(QStringLiteral("dark"), 0, true), AppThemeMode::light},
        {"answers after the limit", lookStore(QStringLiteral("dark"), 400), AppThemeMode::light},
        {"dark in time", lookStore(QStringLiteral("dark"), 20), AppThemeMode::dark},
    };
    for (const Case& c : cases) {
        // The opposite look is applied first, so the palette check below passes only if the
        // start-up call really set it, also where the result is the default.
        applyChatLook(c.expected == AppThemeMode::dark ? AppThemeMode::light : AppThemeMode::dark);
        const AppThemeMode got = runTask(initializeChatLook(std::make_shared<SecureChatLookPreferencesStore>(c.store), 200));
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(ChatAppColors::mode(), c.expected) << c.name << ": the palette follows at once";
    }
    applyChatLook(AppThemeMode::light);
}

TEST(ChatLook, TheRealLimitIs800Milliseconds) {
    QElapsedTimer clock;
    clock.start();
    // No limit is passed, so the built-in one applies. The store would answer "dark" after 3000
    // ms, so light shows that the limit decided.
    const AppThemeMode got =
        runTask(initializeChatLook(std::make_shared<SecureChatLookPreferencesStore>(lookStore(QStringLiteral("dark"), 3000))));
    EXPECT_EQ(got, AppThemeMode::light);
    // The floor lies 50 ms under the limit, which leaves room for a timer that fires slightly
    // early.
    EXPECT_GE(clock.elapsed(), 750);
    EXPECT_LT(clock.elapsed(), 3000) << "a slow store never holds the start back: done before it answered";
}

TEST(ChatLook, ChoosingTheCurrentLookWritesNothing) {
    auto store = lookStore(std::nullopt);
    ChatLookController controller(AppThemeMode::light, std::make_shared<SecureChatLookPreferencesStore>(store));
    runTask(controller.setMode(AppThemeMode::light));
    EXPECT_EQ(store->writes, 0);
    runTask(controller.setMode(AppThemeMode::dark));
    EXPECT_EQ(store->values.value(QString::fromLatin1(kChatLookKey)), QStringLiteral("dark"));
    EXPECT_EQ(ChatAppColors::mode(), AppThemeMode::dark);
    // The store throws before it inserts, so it still holds "dark" while the controller moves on
    // to light: the choice holds for this run even when it cannot be saved.
    store->failWrites = true;
    runTask(controller.setMode(AppThemeMode::light));  // a failed write is swallowed
    EXPECT_EQ(controller.state(), AppThemeMode::light);
    applyChatLook(AppThemeMode::light);
}

TEST(ChatSections, RestoreReadsExactNames) {
    // Names are matched letter for letter: "Deals" with a capital is as unknown as "bogus", and
    // both fall back to chats.
    for (auto [stored, expected] : std::vector<std::pair<const char*, ChatSection>>{
             {"statuses", ChatSection::statuses}, {"deals", ChatSection::deals}, {"Deals", ChatSection::chats}, {"bogus", ChatSection::chats}}) {
        auto store = std::make_shared<SlowProtectedStore>();
        store->values.insert(QString::fromLatin1(kChatSectionKey), QString::fromLatin1(stored));
        ChatSectionController c(std::make_shared<SecureChatSectionStore>(store));
        // The constructor starts the restore by itself and there is no task to wait for, so the
        // event loop runs for 20 ms before the state is read.
        spinUntil([] { return false; }, 20);
        EXPECT_EQ(c.state(), expected) << stored;
    }
    auto merged = std::make_shared<SlowProtectedStore>();
    // The merged switch is just as strict: "TRUE" is not "true" and leaves the sections apart.
    merged->values.insert(QString::fromLatin1(kChatSectionsMergedKey), QStringLiteral("TRUE"));
    ChatSectionsMergedController m(std::make_shared<SecureChatSectionsMergedStore>(merged), nullptr);
    spinUntil([] { return false; }, 20);
    EXPECT_FALSE(m.state());
}

TEST(ChatSections, AUserChoiceBeatsALateRestore) {
    auto store = std::make_shared<SlowProtectedStore>();
    store->values.insert(QString::fromLatin1(kChatSectionKey), QStringLiteral("statuses"));
    store->values.insert(QString::fromLatin1(kChatSectionsMergedKey), QStringLiteral("true"));
    // Set before the controllers are made, since a read takes over the delay at its start. Both
    // restores are then still under way when the user's choices are made.
    store->readDelayMs = 60;
    auto sections = std::make_shared<ChatSectionController>(std::make_shared<SecureChatSectionStore>(store));
    ChatSectionsMergedController merged(std::make_shared<SecureChatSectionsMergedStore>(store), sections);
    runTask(sections->choose(ChatSection::deals));
    runTask(merged.split());
    // Waits well past the 60 ms reads. By now "statuses" and "true" have arrived, and must not
    // replace the choices made meanwhile.
    spinUntil([] { return false; }, 150);
    EXPECT_EQ(sections->state(), ChatSection::deals);
    EXPECT_FALSE(merged.state());
}

TEST(ChatSections, MergingFromDealsSelectsChatsAndStoresBoth) {
    auto store = std::make_shared<SlowProtectedStore>();
    auto sections = std::make_shared<ChatSectionController>(std::make_shared<SecureChatSectionStore>(store));
    // The merged controller gets the section controller as well, because merging can change the
    // chosen section.
    ChatSectionsMergedController merged(std::make_shared<SecureChatSectionsMergedStore>(store), sections);
    runTask(sections->choose(ChatSection::deals));
    runTask(merged.merge());
    EXPECT_TRUE(merged.state());
    // The merged view has no separate deals list, so merging moves the section to chats and stores
    // that too.
    EXPECT_EQ(sections->state(), ChatSection::chats);
    EXPECT_EQ(store->values.value(QString::fromLatin1(kChatSectionKey)), QStringLiteral("chats"));
    EXPECT_EQ(store->values.value(QString::fromLatin1(kChatSectionsMergedKey)), QStringLiteral("true"));
    runTask(merged.split());
    EXPECT_EQ(sections->state(), ChatSection::chats) << "split leaves the section";
    // Splitting writes "false" and does not remove the key.
    EXPECT_EQ(store->values.value(QString::fromLatin1(kChatSectionsMergedKey)), QStringLiteral("false"));
}

}  // namespace

// A row's "&" is shown as itself: a button reads a lone one as its shortcut mark.
TEST(ChatRowButton, AnAmpersandShowsAsItself) {
    // Owns the button as its parent, so the button is destroyed with it at the end of the test.
    QWidget host;
    auto* b = qobject_cast<QAbstractButton*>(
        chat_ui::rowButton(QStringLiteral("row"), QString(), QStringLiteral("Privacy & protection"), {}, &host));
    ASSERT_TRUE(b);
    // In Qt a doubled "&&" is drawn as one "&" and gives no shortcut, so the stored text holds two
    // and its mnemonic is empty.
    EXPECT_TRUE(QKeySequence::mnemonic(b->text()).isEmpty());
    EXPECT_TRUE(b->text().contains(QStringLiteral("Privacy && protection")));
}
