/*
 * Follows a pending incoming share through the chat home: offered to the share controller, shown
 * as a banner over the list, then consumed by discarding it or by a successful save. The fixture
 * builds the real screen on a scripted repository and a scripted vault, so a test decides whether
 * a save succeeds and can see what was handed over. Controller changes reach the screen at once,
 * which is why most checks follow them directly; only list loading and saving need spinning. The
 * same fixture also serves the check of the realtime note.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/session/sign_in_status.h"
#include "app/features/chat/presentation/home/chat_conversation_list.h"
#include "app/features/chat/presentation/home/chat_conversations_screen.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/data/chat_realtime_service.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/features/chat/presentation/home/chat_realtime_off_note.h"
#include "app/features/chat/presentation/home/chat_share_banner.h"
#include "chat_presentation_support.h"
#include "support/run_task.h"

using namespace chat_presentation_test;
using test_support::spinUntil;

namespace {

// The vault answer the test gives; every save is counted.
struct ShareVaultScript {
    // Read at each save, so a test can change it between two clicks on the same button.
    bool answer = false;
    int saves = 0;
    std::optional<IncomingSharePayload> last;
};

// The save is counted and its payload kept before the answer is given, so a refused save leaves
// the same traces as an accepted one.
QCoro::Task<bool> shareScriptedSave(std::shared_ptr<ShareVaultScript> script, IncomingSharePayload payload) {
    ++script->saves;
    script->last = payload;
    co_return script->answer;
}

struct ShareHomeFixture {
    std::shared_ptr<ScriptedChatRepository> repo = std::make_shared<ScriptedChatRepository>();
    std::shared_ptr<ShareVaultScript> vault = std::make_shared<ShareVaultScript>();
    std::unique_ptr<di::ProviderContainer> container;
    std::unique_ptr<QWidget> window;
    ChatConversationsScreen* screen = nullptr;

    ShareHomeFixture() {
        ChatConversation chat = conversation("c1");
        chat.displayName = QStringLiteral("Mona");
        // One ordinary chat and one deal chat, so the chats and the deals modes each have a
        // conversation of their own.
        repo->list = {chat, conversation("d1", ChatConversationType::dealChat)};
        auto overrides = devOverrides();
        overrides.push_back(chatRepositoryProvider.overrideWithValue(std::shared_ptr<ChatRepository>(repo)));
        overrides.push_back(signInStatusProvider.overrideWithValue(AuthStatus::authenticated));
        auto script = vault;
        overrides.push_back(chatShareVaultSaverProvider.overrideWith([script](di::Ref&) -> ChatShareVaultSaver {
            return [script](QWidget*, IncomingSharePayload p) { return shareScriptedSave(script, std::move(p)); };
        }));
        container = std::make_unique<di::ProviderContainer>(overrides);
        window = std::make_unique<QWidget>();
        di::ProviderScope::attach(window.get(), container.get());
        screen = new ChatConversationsScreen(*container, window.get());
        window->resize(420, 760);
        screen->resize(420, 760);
        window->show();
        // The list fills asynchronously; once the constructor returns, tests can rely on its first
        // rows being there.
        spinUntil([&] { return screen->listView()->listModel()->rowCount() > 0; });
    }
    ~ShareHomeFixture() {
        // Screen and banner are children of the window, so they are gone before the container they
        // read from.
        window.reset();
        container.reset();
    }
    std::shared_ptr<IncomingShareController> shares() const { return container->read(incomingShareProvider.notifier); }
    QWidget* banner() const { return screen->findChild<QWidget*>(QStringLiteral("incomingShareBanner")); }
    // isVisibleTo asks whether the banner would show if the screen did, so the result doesn't
    // depend on the window really being on display. A banner that doesn't exist counts as not
    // shown.
    bool bannerShown() const { return banner() && banner()->isVisibleTo(screen); }
};

TEST(ChatHomeShareBanner, SaysWhatIsWaiting) {
    // The locale is shared by the whole process, so it is put back at the end. The checks between
    // are EXPECT, not ASSERT, because an early return would skip that step.
    const QString before = RuntimeLocalizations::localeCode();
    RuntimeLocalizations::use(QStringLiteral("en"));
    IncomingSharePayload files;
    files.files = {IncomingShareFile{QStringLiteral("/a")}, IncomingShareFile{QStringLiteral("/b")}};
    EXPECT_EQ(ChatIncomingShareBanner::detailFor(files), QStringLiteral("Items ready to share: 2"));
    IncomingSharePayload text;
    text.text = QStringLiteral("hello");
    EXPECT_EQ(ChatIncomingShareBanner::detailFor(text), QStringLiteral("Text ready to share"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(ChatIncomingShareBanner::detailFor(files), QStringLiteral("العناصر الجاهزة للمشاركة: 2"));
    RuntimeLocalizations::use(before);
}

TEST(ChatHomeShareBanner, APendingShareHeadsTheChatsListWhateverSectionWasChosen) {
    ShareHomeFixture f;
    EXPECT_FALSE(f.bannerShown());
    // The deals section is chosen first so that the share has something to override:
    // sectionInForce must become chats although deals was the choice.
    test_support::runTask(f.container->read(chatSectionProvider.notifier)->choose(ChatSection::deals), 5000);
    ASSERT_EQ(f.screen->listMode(), ChatListMode::deals);
    f.shares()->offerText(QStringLiteral("shared words"));
    EXPECT_EQ(f.screen->sectionInForce(), ChatSection::chats);
    EXPECT_EQ(f.screen->listMode(), ChatListMode::chats);
    EXPECT_TRUE(f.bannerShown());
    EXPECT_EQ(f.screen->listView()->objectName(), QStringLiteral("chatChatsList"));

    // Merged, the all list carries it.
    test_support::runTask(f.container->read(chatSectionsMergedProvider.notifier)->merge(), 5000);
    EXPECT_EQ(f.screen->listMode(), ChatListMode::all);
    EXPECT_TRUE(f.bannerShown());

    // Consuming the share is enough to hide the banner, also in the merged list.
    f.shares()->consume();
    EXPECT_FALSE(f.bannerShown());
}

TEST(ChatHomeShareBanner, DiscardConsumesAndSaveConsumesOnlyWhatTheVaultKept) {
    ShareHomeFixture f;
    f.shares()->offerText(QStringLiteral("keep me"));
    ASSERT_TRUE(f.bannerShown());
    // These pointers are used again after the banner has been hidden and shown once more, so the
    // test relies on the banner being kept and not rebuilt.
    auto* save = f.banner()->findChild<QPushButton*>(QStringLiteral("incomingShareToVault"));
    auto* discard = f.banner()->findChild<QToolButton*>(QStringLiteral("incomingShareDiscard"));
    ASSERT_TRUE(save && discard);

    f.vault->answer = false;
    save->click();
    spinUntil([&] { return f.vault->saves == 1; });
    // The count rises before the screen has received the answer. The pause lets it act on the
    // refusal, so that a share wrongly consumed would be noticed below.
    QTest::qWait(20);
    ASSERT_TRUE(f.vault->last && f.vault->last->text);
    EXPECT_EQ(*f.vault->last->text, QStringLiteral("keep me"));
    EXPECT_TRUE(f.shares()->state().has_value()) << "not saved: the share stays";
    EXPECT_TRUE(f.bannerShown());

    f.vault->answer = true;
    save->click();
    // Here the share itself is the signal, as it disappears only after the accepted answer has
    // come back.
    spinUntil([&] { return !f.shares()->state().has_value(); });
    EXPECT_FALSE(f.bannerShown());

    f.shares()->offerText(QStringLiteral("drop me"));
    ASSERT_TRUE(f.bannerShown());
    discard->click();
    EXPECT_FALSE(f.shares()->state().has_value());
    // One refused save and one accepted save make two; the discard must not add a third.
    EXPECT_EQ(f.vault->saves, 2) << "discarding saves nothing";
}

}  // namespace

namespace {

// Realtime stopped as unavailable: the chat home says so in one quiet line until it is back.
TEST(ChatHomeRealtimeNote, ShowsOnlyWhileRealtimeIsUnavailable) {
    ShareHomeFixture f;
    auto* note = f.screen->findChild<QLabel*>(QStringLiteral("chatRealtimeOffNote"));
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->isVisibleTo(f.screen));
    // This is the service instance the screen listens to, so setting its connection by hand stands
    // for a real change of state.
    auto realtime = f.container->read(chatRealtimeServiceProvider);
    ASSERT_TRUE(realtime);
    realtime->connection.set(ChatRealtimeConnection::unavailable);
    EXPECT_TRUE(note->isVisibleTo(f.screen));
    EXPECT_EQ(note->text(), ChatRealtimeOffNote::text());
    EXPECT_FALSE(note->text().isEmpty());
    // Connecting is already enough to hide the note; it doesn't wait for an established
    // connection.
    realtime->connection.set(ChatRealtimeConnection::connecting);
    EXPECT_FALSE(note->isVisibleTo(f.screen));
}

}  // namespace
