/*
 * Checks when the conversation list controller fetches its list and what it then publishes. A
 * scripted repository counts the fetches, while the tests put events straight into the streams of
 * the real-time service. Events and polls refresh only a list that has loaded, so the tests begin
 * with load(). The refresh window is measured on a clock the tests move by hand, but the timers
 * run on the real event loop, so a test that waits for one has to spin as well.
 */
#include <gtest/gtest.h>

#include "app/features/chat/data/chat_realtime_service.h"
#include "app/features/chat/presentation/home/chat_conversations_controller.h"
#include "chat_presentation_support.h"
#include "support/run_task.h"

using namespace chat_presentation_test;
using test_support::runTask;
using test_support::spinUntil;

namespace {

// The order of the members matters. The container comes before the service read from it, and the
// controller is last, so it is destroyed first, while the clock and the streams it uses still
// exist.
struct ListFixture {
    di::ProviderContainer container{devOverrides()};
    std::shared_ptr<ScriptedChatRepository> repo = std::make_shared<ScriptedChatRepository>();
    std::shared_ptr<ChatRealtimeService> realtime = container.read(chatRealtimeServiceProvider);
    // The controller's clock in milliseconds. It stands still unless a test adds to it.
    qint64 now = 100000;
    // Held by pointer so that a test can destroy the controller alone and go on using the
    // repository and the streams.
    std::unique_ptr<ChatConversationsController> controller;

    explicit ListFixture(int typingMs = 6000) {
        // One conversation of each kind. Tests rely on these ids and on their order.
        repo->list = {conversation("c1"), conversation("g1", ChatConversationType::normalGroup),
                      conversation("d1", ChatConversationType::dealChat)};
        ChatConversationsTiming timing;
        timing.pollMs = 60 * 60 * 1000;  // out of the way unless a test wants it
        timing.typingExpiryMs = typingMs;
        // Captures this, so a fixture has to stay where it was built.
        timing.nowMs = [this] { return now; };
        controller = std::make_unique<ChatConversationsController>(repo, realtime, QStringLiteral("me"), timing);
    }
    // The message itself is empty, since its arrival is what triggers a refresh.
    void newMessage() { realtime->messageNew.add(ChatRealtimeMessage{QStringLiteral("c1"), ChatMessage{}}); }
    void typing(const char* conv, const char* user, bool on) {
        realtime->typingEvents.add(ChatRealtimeTyping{QString::fromLatin1(conv), QString::fromLatin1(user), on});
    }
};

// The first event fetches at once and opens a window of 2000 ms. Later events inside it share one
// delayed fetch, so a busy chat cannot flood the server.
TEST(ChatConversationsController, RealtimeBurstsRefreshAtOnceThenOncePerWindow) {
    ListFixture f;
    runTask(f.controller->load());
    ASSERT_EQ(f.controller->state().status, ChatConversationsStatus::loaded);
    ASSERT_EQ(f.repo->fetches, 1);

    f.newMessage();
    // Checked without spinning: the listener runs inside add(), and the fetch is counted before
    // add() returns.
    EXPECT_EQ(f.repo->fetches, 2) << "the first event refreshes at once";
    f.now += 500;
    f.newMessage();
    EXPECT_EQ(f.repo->fetches, 2);
    EXPECT_TRUE(f.controller->realtimeRefreshPending());
    // 500 ms of the 2000 ms window have passed, which leaves 1500.
    EXPECT_EQ(f.controller->realtimeRefreshWaitMs(), 1500);
    for (int i = 0; i < 10; ++i) f.newMessage();
    EXPECT_EQ(f.repo->fetches, 2) << "events during the wait add nothing";
    // Moving the clock ends the window but does not fire the timer, which still needs its real 1.5
    // seconds. Hence the limit of 4000 ms below.
    f.now += 1500;
    ASSERT_TRUE(spinUntil([&] { return f.repo->fetches == 3; }, 4000));
    EXPECT_FALSE(f.controller->realtimeRefreshPending());
}

TEST(ChatConversationsController, WhichRealtimeEventsRefresh) {
    ListFixture f;
    runTask(f.controller->load());
    const int base = f.repo->fetches;
    // The reader's id is compared with the "me" given to the controller, so a receipt from a peer
    // does not cause a fetch.
    f.realtime->readEvents.add(ChatRealtimeRead{QStringLiteral("c1"), QStringLiteral("peer"), 4});
    EXPECT_EQ(f.repo->fetches, base) << "someone else's read receipt";
    f.realtime->connection.set(ChatRealtimeConnection::connecting);
    EXPECT_EQ(f.repo->fetches, base);
    f.realtime->readEvents.add(ChatRealtimeRead{QStringLiteral("c1"), QStringLiteral("me"), 4});
    EXPECT_EQ(f.repo->fetches, base + 1) << "the user's own read elsewhere";
    // Steps past the window that the read event above opened. Without it the reconnect would only
    // schedule a delayed fetch and the count would not rise at once.
    f.now += 5000;
    f.realtime->connection.set(ChatRealtimeConnection::connected);
    EXPECT_EQ(f.repo->fetches, base + 2) << "a reconnect";
}

TEST(ChatConversationsController, NothingRefreshesOutsideTheLoadedList) {
    ListFixture f;
    f.repo->fail = [] { throw ChatReadException(QStringLiteral("chat_unavailable")); };
    runTask(f.controller->load());
    EXPECT_EQ(f.controller->state().status, ChatConversationsStatus::unavailable);
    f.newMessage();
    f.realtime->connection.set(ChatRealtimeConnection::connected);
    // The one fetch is load() itself. Neither the message nor the reconnect retries a list that
    // failed to load.
    EXPECT_EQ(f.repo->fetches, 1);
}

// The code chat_unavailable has its own status, and another chat code is kept under the general
// error. An exception of a different type has no code to keep and is reported as
// chat_network_error.
TEST(ChatConversationsController, FailuresMapToStatusAndCode) {
    struct Case {
        std::function<void()> fail;
        ChatConversationsStatus status;
        const char* code;
    };
    const std::vector<Case> cases{
        {[] { throw ChatReadException(QStringLiteral("chat_unavailable")); }, ChatConversationsStatus::unavailable, "chat_unavailable"},
        {[] { throw ChatReadException(QStringLiteral("chat_malformed")); }, ChatConversationsStatus::error, "chat_malformed"},
        {[] { throw std::runtime_error("boom"); }, ChatConversationsStatus::error, "chat_network_error"},
    };
    for (const Case& c : cases) {
        ListFixture f;
        f.repo->fail = c.fail;
        runTask(f.controller->load());
        EXPECT_EQ(f.controller->state().status, c.status) << c.code;
        EXPECT_EQ(f.controller->state().errorCode.value_or(QString()), QString::fromLatin1(c.code));
    }
}

TEST(ChatConversationsController, FailedRefreshKeepsALoadedListButReplacesAnErrorCode) {
    ListFixture f;
    runTask(f.controller->load());
    // The list is already on screen, so this failure changes nothing the user sees: the rows stay
    // and no code is set.
    f.repo->fail = [] { throw ChatReadException(QStringLiteral("chat_network_error")); };
    runTask(f.controller->refresh());
    EXPECT_EQ(f.controller->state().status, ChatConversationsStatus::loaded);
    EXPECT_EQ(f.controller->state().conversations.size(), 3u);
    EXPECT_FALSE(f.controller->state().errorCode);

    ListFixture g;
    g.repo->fail = [] { throw ChatReadException(QStringLiteral("chat_malformed")); };
    runTask(g.controller->load());
    // This list never loaded, so there is nothing to protect and the newer failure replaces the
    // older code.
    g.repo->fail = [] { throw ChatReadException(QStringLiteral("chat_network_error")); };
    runTask(g.controller->refresh());
    EXPECT_EQ(g.controller->state().errorCode.value_or(QString()), QStringLiteral("chat_network_error"));
    g.repo->fail = nullptr;
    runTask(g.controller->refresh());
    EXPECT_EQ(g.controller->state().status, ChatConversationsStatus::loaded);
    EXPECT_FALSE(g.controller->state().errorCode) << "a successful load starts without a code";
}

TEST(ChatConversationsController, RefreshNeverOverlapsItself) {
    ListFixture f;
    runTask(f.controller->load());
    // Keeps the first refresh waiting while the second is called.
    f.repo->delayMs = 80;
    auto first = test_support::startTask(f.controller->refresh());
    runTask(f.controller->refresh());  // returns at once
    // One fetch from load() and one from the first refresh. The second call added none.
    EXPECT_EQ(f.repo->fetches, 2);
    ASSERT_TRUE(spinUntil([&] { return first->done; }));
    runTask(f.controller->refresh());
    EXPECT_EQ(f.repo->fetches, 3) << "the flag is cleared when the refresh ends";
}

TEST(ChatConversationsController, TypingIsKeptForDirectChatsOfOthersOnly) {
    // A short expiry, so that the test can wait for it in real time.
    ListFixture f(150);
    runTask(f.controller->load());
    // None of these five events may show as typing: the user's own, those in a group and in a deal
    // chat, one for a conversation that is not in the list, and one without an id.
    f.typing("c1", "me", true);
    f.typing("g1", "peer", true);
    f.typing("d1", "peer", true);
    f.typing("missing", "peer", true);
    f.typing("", "peer", true);
    EXPECT_TRUE(f.controller->state().typingConversationIds.isEmpty());

    // Counting starts after the ignored events, so the 1 below belongs to the first valid one.
    int published = 0;
    const int id = f.controller->addListener([&](auto&, auto&) { ++published; });
    f.typing("c1", "peer", true);
    f.typing("c1", "peer", true);
    EXPECT_EQ(published, 1) << "a repeated event only restarts the timer";
    EXPECT_TRUE(f.controller->state().typingConversationIds.contains("c1"));
    // A reload replaces the rows, but the set of typing conversations has to be carried over.
    runTask(f.controller->refresh());
    EXPECT_TRUE(f.controller->state().typingConversationIds.contains("c1")) << "a reload keeps who types";
    ASSERT_TRUE(spinUntil([&] { return f.controller->state().typingConversationIds.isEmpty(); }, 2000)) << "expires";

    f.typing("c1", "peer", true);
    f.typing("c1", "peer", false);
    EXPECT_TRUE(f.controller->state().typingConversationIds.isEmpty()) << "a stop clears at once";
    // The callback refers to a local that is destroyed before the fixture, so it is removed first.
    f.controller->removeListener(id);
}

TEST(ChatConversationsController, RemoveLocallyDropsExactlyThatConversation) {
    ListFixture f;
    runTask(f.controller->load());
    // An unknown id leaves the list as it was.
    f.controller->removeLocally(QStringLiteral("nope"));
    EXPECT_EQ(f.controller->state().conversations.size(), 3u);
    f.controller->removeLocally(QStringLiteral("g1"));
    ASSERT_EQ(f.controller->state().conversations.size(), 2u);
    EXPECT_EQ(f.controller->state().conversations[0].id, QStringLiteral("c1"));
    EXPECT_EQ(f.controller->state().conversations[1].id, QStringLiteral("d1"));
    // Still only the fetch from load(): removing a row does not ask the server.
    EXPECT_EQ(f.repo->fetches, 1);
}

// An answer that arrives in the open thread is seen: no unread count on its row, and after
// the thread closes the server's count shows again.
TEST(ChatConversationsController, AnOpenThreadShowsNoUnreadCount) {
    ListFixture f;
    f.repo->list[0].unreadCount = 2;
    f.repo->list[1].unreadCount = 1;
    runTask(f.controller->load());
    f.controller->noteThreadOpen(QStringLiteral("c1"), true);
    EXPECT_EQ(f.controller->state().conversations[0].unreadCount, 0) << "at once";
    // The server goes on counting while the thread is open, so the row has to be cleared again
    // after every reload and not just once on opening.
    f.repo->list[0].unreadCount = 3;
    f.repo->list[0].isMarkedUnread = true;
    runTask(f.controller->refresh());
    EXPECT_EQ(f.controller->state().conversations[0].unreadCount, 0) << "the answer that arrived while open";
    EXPECT_FALSE(f.controller->state().conversations[0].isMarkedUnread);
    EXPECT_EQ(f.controller->state().conversations[1].unreadCount, 1) << "other rows keep theirs";
    f.controller->noteThreadOpen(QStringLiteral("c1"), false);
    runTask(f.controller->refresh());
    // The repository's 3 was hidden, not changed, so it shows again once the thread is closed and
    // the list is read.
    EXPECT_EQ(f.controller->state().conversations[0].unreadCount, 3);
}

TEST(ChatConversationsController, ReplyAfterDisposalIsDropped) {
    ListFixture f(50);
    // The answer is still on its way when the controller is destroyed below. The coroutine must
    // then finish without using the controller.
    f.repo->delayMs = 60;
    auto pending = test_support::startTask(f.controller->load());
    f.controller.reset();
    ASSERT_TRUE(spinUntil([&] { return pending->done; }));
    // Nothing left to fire: the realtime streams have no listener of the controller.
    EXPECT_FALSE(f.realtime->messageNew.hasListeners());
    EXPECT_FALSE(f.realtime->typingEvents.hasListeners());
}

// Builds its own controller, because the fixture's poll interval of an hour is too long to
// observe.
TEST(ChatConversationsController, PollRefreshesOnlyWhileLoaded) {
    di::ProviderContainer container{devOverrides()};
    auto repo = std::make_shared<ScriptedChatRepository>();
    repo->fail = [] { throw ChatReadException(QStringLiteral("chat_malformed")); };
    ChatConversationsTiming timing;
    timing.pollMs = 30;
    ChatConversationsController controller(repo, container.read(chatRealtimeServiceProvider), QStringLiteral("me"), timing);
    runTask(controller.load());
    // The condition never holds, so this just runs the event loop for 120 ms, time for several
    // polls of 30 ms. The count of 1 shows that none of them fetched.
    spinUntil([] { return false; }, 120);
    EXPECT_EQ(repo->fetches, 1) << "silent in the error state";
    repo->fail = nullptr;
    runTask(controller.load());
    // Two fetches come from the two load() calls, so reaching 4 needs at least two polls.
    ASSERT_TRUE(spinUntil([&] { return repo->fetches >= 4; }, 2000));
}

}  // namespace

#include "app/core/l10n/runtime_localizations.h"

namespace {

// A language switch reads the list again, so the rows' own words (a deal row's title) follow it
// without the user moving to another page.
TEST(ChatConversationsController, ALanguageSwitchReadsTheListAgain) {
    // Set before the controller exists, so the switch to English below is a real change and the
    // only cause of the second fetch.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    ListFixture f;
    runTask(f.controller->load());
    ASSERT_EQ(f.repo->fetches, 1);
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_TRUE(spinUntil([&] { return f.repo->fetches == 2; }, 3000));
    // Switching back shows that the controller keeps listening after the first change.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_TRUE(spinUntil([&] { return f.repo->fetches == 3; }, 3000));
}

}  // namespace
