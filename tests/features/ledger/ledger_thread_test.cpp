// The thread page with the notebook's real hooks over the sample ledger: lifting, dropping,
// automatic recording, the chip, the hint and the composer prefill.

#include "features/chat/thread/thread_test_support.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/presentation/thread/chat_composer.h"
#include "app/features/chat/presentation/thread/chat_message_list.h"
#include "app/features/chat/presentation/thread/chat_thread_screen.h"
#include "app/features/ledger/data/chat_ledger_repository.h"
#include "app/features/ledger/data/mock_chat_ledger_repository.h"
#include "app/features/ledger/ledger_module.h"
#include "app/features/ledger/presentation/controllers/ledger_recording.h"

using namespace thread_test;
using test_support::runTask;
using test_support::spinUntil;

namespace {

// Builds the minimum a page needs: an id, a type and a display name. The type decides whether the
// notebook appears at all, and the display name is what the hint test later looks for in the
// labels.
ChatConversation ledgerThreadConversation(ChatConversationType type = ChatConversationType::normalDirect) {
    ChatConversation c;
    c.id = QStringLiteral("conv-1");
    c.type = type;
    c.displayName = QStringLiteral(u"سلمى");
    return c;
}

// Counts what the sample ledger is asked.
class CountingLedger : public MockChatLedgerRepository {
public:
    // Tests compare this count before and after an action to prove that a reload took place.
    int overviews = 0;
    std::vector<RecordInput> records;
    // While true, each overview call fails. The flag can be flipped mid-test, so a page can load
    // normally first and then meet an error on its next reload.
    bool failOverview = false;
    QCoro::Task<ChatLedgerDto> overview(QString conversationId) override {
        // Counted before the failure check, so a refused request still shows up in the count.
        ++overviews;
        if (failOverview) throw std::runtime_error("offline");
        auto t = MockChatLedgerRepository::overview(conversationId);
        co_return co_await std::move(t);
    }
    QCoro::Task<ChatLedgerLineDto> record(RecordInput input) override {
        // The input is kept before the sample ledger handles it, so tests see exactly what the
        // page sent. The call still goes through, which lets a later overview include the new
        // line.
        records.push_back(input);
        auto t = MockChatLedgerRepository::record(input);
        co_return co_await std::move(t);
    }
};

// The parameter is the interface language code. GoogleTest builds a new fixture for each test and
// parameter, so the counters, the protected store and the message list start afresh every time.
class LedgerThreadTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        RuntimeLocalizations::use(QString::fromLatin1(GetParam()));
        AuthUser me;
        me.userId = QStringLiteral("me");
        // Answers from the server list at call time, so a test can push a message and then
        // refresh. Without a since value everything is returned; with since = 3 and m4 (seq 4)
        // just pushed, only m4 is.
        repo->onFetch = [this](std::optional<qint64> since) {
            std::vector<ChatMessage> out;
            for (const auto& m : server)
                if (!since || m.seq > *since) out.push_back(m);
            return pageOf(out);
        };
        // Every outside dependency is replaced here, before a page exists to read it. The hooks
        // are the exception: they are built by the real factory, over the counting ledger and the
        // live word mode notifier, so changing the mode in a test reaches them.
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            chatRepositoryProvider.overrideWithValue(repo),
            chatMessageToolsRepositoryProvider.overrideWithValue(std::shared_ptr<ChatMessageToolsRepository>(tools)),
            chatClockProvider.overrideWithValue(std::shared_ptr<ChatClock>(clock)),
            currentUserProvider.overrideWithValue(std::optional<AuthUser>(me)),
            protectedStoreProvider.overrideWithValue(std::shared_ptr<ProtectedStore>(store)),
            chatLedgerRepositoryProvider.overrideWithValue(std::shared_ptr<ChatLedgerRepository>(ledger)),
            chatThreadLedgerHooksProvider.overrideWith([](di::Ref& ref) {
                return makeLedgerThreadHooks(ref.watch(chatLedgerRepositoryProvider), ref.watch(ledgerWordModeProvider.notifier));
            }),
        });
    }
    void TearDown() override {
        // The page was constructed with a reference to the container, so it has to go first.
        // Deleting is harmless when the pointer is null.
        delete screen;
        container.reset();
        // The language is set through a static call and outlives the fixture, so it is put back
        // after the "en" runs.
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }
    // Opens a page and returns once both the messages and the notebook summary are there. The id
    // argument replaces the one from the helper. To open a second page, delete the current one
    // first, because the pointer is simply overwritten.
    ChatThreadScreen* open(ChatConversationType type = ChatConversationType::normalDirect, const QString& id = QStringLiteral("conv-1")) {
        ChatConversation c = ledgerThreadConversation(type);
        c.id = id;
        screen = new ChatThreadScreen(*container, id, c);
        di::ProviderScope::attach(screen, container.get());
        screen->resize(420, 700);
        screen->show();
        screen->start();
        // Messages and summary arrive separately, so waiting for the loaded status alone could let
        // a test run with no ledger yet.
        EXPECT_TRUE(spinUntil([&] { return screen->controller()->state().status == ChatThreadStatus::loaded && screen->ledger(); }));
        settle();
        return screen;
    }
    // Runs a fixed number of event loop passes. It suits checks that nothing happened, where there
    // is no condition to wait for; expected results are better awaited with spinUntil.
    void settle() {
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
    }
    ChatMessage peerNow(const QString& id, qint64 seq, const QString& body) {
        ChatMessage m = msg(id, seq, QStringLiteral("peer"), body, QStringLiteral("conv-1"));
        // Stamped with the fake clock's current time, which is what makes the message fresh for
        // automatic recording.
        m.sentAt = clock->now();
        return m;
    }

    // The order matters: tests take messages[2] as the peer's message with an amount phrase. The
    // id m-0 matters too, since the sample ledger already holds it as recorded, while m3 starts
    // unrecorded.
    std::vector<ChatMessage> server = {msg("m1", 1, "peer", "first", "conv-1"), msg("m-0", 2, "me", QStringLiteral(u"عليك 500"), "conv-1"),
                                       msg("m3", 3, "peer", QStringLiteral(u"ليك 2 الف جنيه"), "conv-1")};
    std::shared_ptr<FakeChatClock> clock = std::make_shared<FakeChatClock>();
    std::shared_ptr<ScriptedThreadRepository> repo = std::make_shared<ScriptedThreadRepository>();
    std::shared_ptr<ScriptedTools> tools = std::make_shared<ScriptedTools>();
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    std::shared_ptr<CountingLedger> ledger = std::make_shared<CountingLedger>();
    std::unique_ptr<di::ProviderContainer> container;
    // Owned by the fixture and freed in TearDown. A test that deletes it early sets it to null, so
    // that it cannot be deleted twice.
    ChatThreadScreen* screen = nullptr;
};

TEST_P(LedgerThreadTest, RowsLiftOnlyWithTheNotebookOnAndBubblesMarkItsPhrases) {
    open();
    ASSERT_TRUE(screen->ledgerOn());
    const auto& messages = screen->controller()->state().messages;
    EXPECT_TRUE(screen->pocketable(messages[2]));
    EXPECT_FALSE(screen->list()->chatModel()->ledgerWordsOf(*messages[2].body).empty());
    EXPECT_TRUE(screen->list()->chatModel()->isRecorded(QStringLiteral("m-0")));
    EXPECT_FALSE(screen->list()->chatModel()->isRecorded(QStringLiteral("m3")));
    // Only the failed flag differs from the message accepted above, so the refusal can come from
    // nothing else.
    ChatMessage failed = messages[2];
    failed.failed = true;
    EXPECT_FALSE(screen->pocketable(failed));

    // A group conversation has no notebook on the page: no lifting, no phrases, no marks.
    delete screen;
    screen = nullptr;
    // The id stays the same and only the type changes, so the sample data for conv-1 is still
    // there and m-0 loses its mark purely because this is a group.
    open(ChatConversationType::normalGroup, QStringLiteral("conv-1"));
    EXPECT_FALSE(screen->ledgerOn());
    EXPECT_FALSE(screen->pocketable(screen->controller()->state().messages[2]));
    EXPECT_TRUE(screen->list()->chatModel()->ledgerWordsOf(QStringLiteral(u"ليك 2 الف جنيه")).empty());
    EXPECT_FALSE(screen->list()->chatModel()->isRecorded(QStringLiteral("m-0")));
}

TEST_P(LedgerThreadTest, TappedPhraseLiftsWithItsPocketAndTheDropRecordsAndReloads) {
    open();
    // Copied rather than referenced, so it stays valid when the drop reloads the page.
    const ChatMessage peer = screen->controller()->state().messages[2];
    const LedgerWord word = screen->list()->chatModel()->ledgerWordsOf(*peer.body).at(0);
    screen->onLedgerWord(peer, word);
    ASSERT_TRUE(screen->pockets());
    // Holding a share keeps the first lift alive after the page lets go of it, so its closed state
    // can still be asked.
    std::shared_ptr<ChatLedgerLift> lift = screen->pockets();
    // A new lift replaces the open one.
    screen->onLedgerWord(peer, word);
    EXPECT_FALSE(lift->isOpen());
    ASSERT_TRUE(screen->pockets());

    const int before = ledger->overviews;
    // The pocket sets the direction: dropping the peer's message in "mine" must give OWES_ME.
    runTask(screen->dropInPocket(peer, ChatLedgerPocket::mine, word));
    ASSERT_EQ(ledger->records.size(), 1u);
    EXPECT_EQ(ledger->records[0].direction, QStringLiteral("OWES_ME"));
    EXPECT_EQ(ledger->records[0].sourceMessageId, QStringLiteral("m3"));
    EXPECT_GT(ledger->overviews, before);
    EXPECT_TRUE(screen->ledger()->isRecorded(QStringLiteral("m3")));
}

TEST_P(LedgerThreadTest, AutoRecordTakesOnlyFreshMessagesOnce) {
    // Set before the page opens, so the three listed messages are met with automatic recording
    // already on.
    runTask(container->read(ledgerWordModeProvider.notifier)->set(LedgerWordMode::autoRecord));
    open();
    settle();
    // The listed messages are old: seen and left alone.
    EXPECT_TRUE(ledger->records.empty());

    server.push_back(peerNow(QStringLiteral("m4"), 4, QStringLiteral(u"ليك 75 جنيه")));
    runTask(screen->controller()->refresh());
    // Recording follows the refresh without being part of its task, so it is awaited separately.
    ASSERT_TRUE(spinUntil([&] { return ledger->records.size() == 1; }));
    EXPECT_EQ(ledger->records[0].sourceMessageId, QStringLiteral("m4"));

    server.push_back(peerNow(QStringLiteral("m5"), 5, QStringLiteral("thanks")));
    runTask(screen->controller()->refresh());
    // m5 has no amount phrase, and this explicit extra pass meets m4 again. The count staying at 1
    // covers both the plain message and the repeat.
    runTask(screen->ledgerAutoRecord());
    settle();
    EXPECT_EQ(ledger->records.size(), 1u);

    // Tap mode records nothing by itself.
    runTask(container->read(ledgerWordModeProvider.notifier)->set(LedgerWordMode::tap));
    // As fresh as m4 and with a phrase of the same shape, so the mode alone keeps it out.
    server.push_back(peerNow(QStringLiteral("m6"), 6, QStringLiteral(u"ليك 90 جنيه")));
    runTask(screen->controller()->refresh());
    settle();
    EXPECT_EQ(ledger->records.size(), 1u);
}

TEST_P(LedgerThreadTest, ChipFlashesOnlyWhenTheCurrentPageChanged) {
    open();
    EXPECT_FALSE(screen->ledgerChip()->isVisible());  // the first load never flashes
    runTask(screen->loadLedger());
    EXPECT_FALSE(screen->ledgerChip()->isVisible());  // same counts
    const ChatMessage peer = screen->controller()->state().messages[2];
    runTask(screen->dropInPocket(peer, ChatLedgerPocket::theirs, screen->list()->chatModel()->ledgerWordsOf(*peer.body).at(0)));
    EXPECT_TRUE(screen->ledgerChip()->isVisible());
    // The chip hides by itself; the longer limit leaves time for that.
    EXPECT_TRUE(spinUntil([&] { return !screen->ledgerChip()->isVisible(); }, 5000));

    // A failed reload keeps the summary.
    ledger->failOverview = true;
    runTask(screen->loadLedger());
    EXPECT_TRUE(screen->ledgerOn());
}

TEST_P(LedgerThreadTest, HintShowsInThreeConversationsAndADropHidesItForGood) {
    open();
    ASSERT_TRUE(spinUntil([&] { return screen->ledgerHint()->isVisible(); }));
    const ChatMessage peer = screen->controller()->state().messages[2];
    runTask(screen->dropInPocket(peer, ChatLedgerPocket::mine, screen->list()->chatModel()->ledgerWordsOf(*peer.body).at(0)));
    EXPECT_FALSE(screen->ledgerHint()->isVisible());
    EXPECT_EQ(runTask(store->read(QStringLiteral("ledger_pockets_hint_seen"))), QStringLiteral("1"));

    // Without the seen mark: a fourth conversation is refused and marks it seen.
    runTask(store->remove(QStringLiteral("ledger_pockets_hint_seen")));
    // Three conversations are already listed, so conv-1 would be the fourth. The seen mark had to
    // be removed first, or it alone would explain a hidden hint.
    runTask(store->write(QStringLiteral("ledger_pockets_hint_chats"), QStringLiteral("a,b,c")));
    delete screen;
    screen = nullptr;
    // The container and store are kept, so the new page reads the values just written.
    open();
    settle();
    EXPECT_FALSE(screen->ledgerHint()->isVisible());
    EXPECT_EQ(runTask(store->read(QStringLiteral("ledger_pockets_hint_seen"))), QStringLiteral("1"));
}

TEST_P(LedgerThreadTest, HintNamesThePeerBeforeTheNotebookKnowsHer) {
    // No page yet in this conversation, so the notebook names no peer: the conversation does.
    open(ChatConversationType::normalDirect, QStringLiteral("conv-salma"));
    ASSERT_TRUE(spinUntil([&] { return screen->ledgerHint()->isVisible(); }));
    QStringList hintTexts;
    // Joining the texts of all labels keeps the check independent of which label carries the name.
    for (QLabel* l : screen->ledgerHint()->findChildren<QLabel*>()) hintTexts << l->text();
    EXPECT_TRUE(hintTexts.join(u'|').contains(QStringLiteral(u"سلمى"))) << hintTexts.join(u'|').toStdString();
}

TEST_P(LedgerThreadTest, PrefillForThisConversationFillsTheComposerOnce) {
    open();
    auto prefill = container->read(ledgerComposerPrefillProvider.notifier);
    // Addressed to another conversation, so this page must leave its composer empty.
    prefill->put(LedgerComposerPrefill{QStringLiteral("other"), QStringLiteral("not here")});
    settle();
    EXPECT_TRUE(screen->composer()->text().isEmpty());
    const int before = ledger->overviews;
    prefill->put(LedgerComposerPrefill{QStringLiteral("conv-1"), QStringLiteral(u"فاضل 200")});
    settle();
    EXPECT_EQ(screen->composer()->text(), QStringLiteral(u"فاضل 200"));
    // Taking the prefill also clears it, so it cannot fill the composer a second time.
    EXPECT_FALSE(container->read(ledgerComposerPrefillProvider).has_value());
    EXPECT_TRUE(spinUntil([&] { return ledger->overviews > before; }));
}

// Runs each test in both interface languages. The message texts stay Arabic either way, so phrases
// must be recognised under an English interface too.
INSTANTIATE_TEST_SUITE_P(BothLanguages, LedgerThreadTest, ::testing::Values("ar", "en"));

}  // namespace
